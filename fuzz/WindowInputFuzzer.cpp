// Random message streams through the window procedure's input rules on the
// scripted platform: keys, system keys with and without Alt, characters,
// mouse messages with any button bits and position, wheel deltas, input-method
// results of any length, touch messages with any count, timers, close requests
// (refused by the close hook, so the process lives on), pumps and polls. A
// model (WindowInputModel.h) predicts every queue, and which input stays in the
// platform's queue while a queue the program reads is full; after each step the
// framework's queues, touch points and the platform's pending messages must
// equal it.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "WindowInputModel.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// More posted messages than this per input add nothing but run time.
constexpr std::size_t MAX_POSTED = 20000;

// Set back to 0 for each input, because CheckQueues compares it with model.closeRequests, which a
// fresh Model starts anew.
int closeHookCalls = 0;
// Runs on across inputs and is not reset, so a test of it has to take the difference between two
// readings, as the pump step does.
int beforeMessagesCalls = 0;

// Installed once by ResetForInput as the close hook. Counting the calls lets CheckQueues notice a
// close request that was lost or delivered twice.
bool RefuseClose(void *)
{
    ++closeHookCalls;
    return false;
}

// Pumps again from inside the pump's own hook: the guard must make that call
// return without taking a single message.
void PumpFromHook(void *)
{
    // Counted on entry, so a nested pump that got as far as calling the hook again would add to
    // the count that the pump step requires to rise by exactly one.
    ++beforeMessagesCalls;
    // Both readings are taken before the nested call: the pending count shows a message removed
    // from the queue, the dispatched list one that was handed on.
    const int pending = KuScriptPendingMessages();
    const std::size_t dispatched = KuScriptRecorded().dispatched.size();
    KuProcessMessages();
    FUZZ_CHECK(KuScriptPendingMessages() == pending && KuScriptRecorded().dispatched.size() == dispatched,
               "the pump ran again from inside its hook");
}

// Puts one message into the platform's queue and the same one into model.pending, so both sides
// hold equal messages in equal order. The last field is the character code of a key; plain
// messages carry 0.
void Post(Model &model, unsigned message, KuWParam wParam, KuLParam lParam)
{
    // The limit is tested before either side is touched. A message over the limit is dropped from
    // both, and the pending counts still agree.
    if (model.posted >= MAX_POSTED)
        return;
    ++model.posted;
    KuScriptPostMessage(message, wParam, lParam);
    model.pending.push_back({message, wParam, lParam, 0});
}

// Like Post, for a key that brings its translated character along. The script is given only the
// key and its lParam, so the model has to work out by itself which message kind results.
void PostKey(Model &model, int vk, int charCode, KuLParam lParam)
{
    if (model.posted >= MAX_POSTED)
        return;
    ++model.posted;
    KuScriptPostKey(vk, charCode, lParam);
    // Key 0x79 is a system key with or without Alt. Any other key is one only with the Alt bit set
    // and Ctrl up, so Alt with Ctrl held becomes KU_WM_KEYDOWN. Ctrl is looked up as it stands at
    // posting, not when the message is dispatched.
    const bool system = vk == 0x79 || ((lParam & KU_KF_ALTDOWN_BIT) && !model.keyDown[KU_VK_CONTROL]);
    model.pending.push_back({system ? KU_WM_SYSKEYDOWN : KU_WM_KEYDOWN, KuWParam(vk), lParam, charCode});
}

// A key message's lParam: repeat count 1, Alt bit 29 as chosen, sometimes
// other bits set as well.
KuLParam KeyLParam(FuzzInput &in)
{
    const std::uint8_t mode = in.Byte();
    KuLParam l = 1;
    if (mode & 1)
        l |= KU_KF_ALTDOWN_BIT;
    // The Alt bit is masked out of the random bits, so bit 0 of the mode alone decides whether Alt
    // is set: mode 2 gives random bits without Alt, mode 3 the same with Alt.
    if (mode & 2)
        l |= KuLParam(in.U32() & ~std::uint32_t(KU_KF_ALTDOWN_BIT));
    return l;
}

// Of the 256 modes, 240 give a code from 0 to 255 and the other 16 a full 64-bit value. On
// exhausted input the mode reads as 0 and so does the code.
KuWParam VirtualKey(FuzzInput &in)
{
    const std::uint8_t mode = in.Byte();
    if (mode < 240)
        return in.Byte();
    return KuWParam(in.U64());  // far outside the key range
}

// The mouse step picks from this table with a literal 7, so a message added here is never chosen
// until that number grows too.
const unsigned kMouseMessages[] = {KU_WM_MOUSEMOVE, KU_WM_LBUTTONDOWN, KU_WM_LBUTTONUP, KU_WM_MBUTTONDOWN,
                                   KU_WM_MBUTTONUP, KU_WM_RBUTTONDOWN, KU_WM_RBUTTONUP};

// Messages without any queue entry, and those that ask to close the window.
const unsigned kOtherMessages[] = {KU_WM_KEYUP,      KU_WM_SYSKEYUP, KU_WM_SYSCHAR, KU_WM_IME_CHAR,
                                   KU_WM_SYSCOMMAND, KU_WM_CLOSE,    KU_WM_PAINT,   KU_WM_NULL};

// Any input message with random parameters, for posting or sending directly.
void RandomMessage(FuzzInput &in, unsigned &message, KuWParam &wParam, KuLParam &lParam)
{
    static const unsigned kinds[] = {KU_WM_KEYDOWN,   KU_WM_SYSKEYDOWN,      KU_WM_CHAR,    KU_WM_MOUSEMOVE,
                                     KU_WM_LBUTTONUP, KU_WM_MOUSEWHEEL,      KU_WM_TIMER,   KU_WM_APP,
                                     KU_WM_KEYUP,     KU_WM_SYSCOMMAND,      KU_WM_SYSCHAR, KU_WM_CLOSE,
                                     KU_WM_IME_CHAR,  KU_WM_IME_COMPOSITION, KU_WM_TOUCH,   KU_WM_RBUTTONDOWN};
    // The count comes from the array itself, so a kind can be added without another change.
    // Inserting one in the middle changes what existing saved inputs mean.
    message = kinds[in.Below(sizeof kinds / sizeof kinds[0])];
    // A selector byte before each parameter chooses its width, so values that fill the upper 32
    // bits and values that leave them clear both occur.
    wParam = in.Bit() ? KuWParam(in.U64()) : KuWParam(in.U32());
    lParam = in.Bit() ? KuLParam(in.U64()) : KuLParam(in.U32());
}

// Chooses a composition result and the byte count reported for it, and gives the same pair to
// model and script. The two may disagree on purpose, to test how the reader copes with a count
// that does not fit the text.
void SetImeResult(FuzzInput &in, Model &model)
{
    std::vector<std::uint16_t> units;
    const std::uint8_t lengthMode = in.Byte();
    // Six of eight length modes give a short result of 0 to 7 units, the other two one of up to
    // 1199.
    std::size_t length = lengthMode % 8 < 6 ? in.Below(8) : in.U16() % 1200;
    const std::uint16_t first = in.U16();
    const bool fromInput = in.Bit();
    // Units come from the input or count up from the first one: first 65 and length 3 give 65, 66,
    // 67. The counting form makes a long result out of a few input bytes.
    for (std::size_t i = 0; i < length; ++i)
        units.push_back(fromInput ? in.U16() : std::uint16_t(first + i));
    // Two bytes per unit, so 3 units report 6. The switch below keeps this true count for two of
    // its six values.
    long bytes = long(units.size() * 2);
    // The odd count for 3 units is 5. For an empty result it is -1, which is the same as the first
    // failing value of case 1.
    switch (in.Byte() % 6) {
    case 0: bytes = 0; break;
    case 1: bytes = -1 - long(in.Byte()); break;        // the query fails
    case 2: bytes = long(in.I32()); break;              // anything at all
    case 3: bytes = long(units.size() * 2) - 1; break;  // an odd length
    default: break;
    }
    // One value in eight takes the input context away, while the result set alongside it stays in
    // place.
    model.imeContext = in.Byte() % 8 != 0;
    model.imeUnits = units;
    model.imeBytes = bytes;
    KuScriptSetImeContext(model.imeContext);
    KuScriptSetImeResult(units, bytes);
}

// Fills 0 to 199 touch records and hands them to model and script alike. They replace the earlier
// set at once, also for touch messages posted before and still pending.
void SetTouchRecords(FuzzInput &in, Model &model)
{
    std::vector<KuTouchInput> records(in.Below(200));
    const bool fromInput = in.Bit();
    for (std::size_t i = 0; i < records.size(); ++i) {
        KuTouchInput &r = records[i];
        // The platform's record holds 32-bit hundredths of a pixel.
        r.x = fromInput ? long(in.I32()) : long(i) * 150;
        // The generated points go up in steps of 1.5 pixels in x and 2.5 in y, starting 40 pixels
        // above zero, so y is negative for the first 16 records and 0 at index 16.
        r.y = fromInput ? long(in.I32()) : long(i) * 250 - 4000;
        r.id = unsigned(i);
        r.flags = fromInput ? in.Byte() : unsigned(i % 5);
    }
    model.touchRecords = records;
    // False for one value in eight; the script gets the same flag, so both sides take the records
    // as unavailable together.
    model.touchFetch = in.Byte() % 8 != 0;
    KuScriptSetTouchInputs(records, model.touchFetch);
}

// Compares the framework's whole input state with the model and aborts at the first difference. It
// must leave that state unchanged, or the check itself would alter what the next step does.
FUZZ_NO_COVERAGE void CheckQueues(const Model &model)
{
    const KuFrameworkState &s = KuState();
    FUZZ_CHECK(s.keyCount >= 0 && s.keyCount <= KU_KEY_QUEUE_CAPACITY, "key count " + std::to_string(s.keyCount));
    FUZZ_CHECK(s.charCount >= 0 && s.charCount <= KU_CHAR_QUEUE_CAPACITY, "char count " + std::to_string(s.charCount));
    FUZZ_CHECK(s.mouseCount >= 0 && s.mouseCount <= KU_MOUSE_QUEUE_CAPACITY,
               "mouse count " + std::to_string(s.mouseCount));
    FUZZ_CHECK(s.touchCount >= 0 && s.touchCount <= KU_TOUCH_POINT_CAPACITY,
               "touch count " + std::to_string(s.touchCount));

    // Copies are inspected here instead of calling the polling functions, which would take entries
    // out and mark the queues as read.
    const std::vector<KuInputRecord> keys = KuQueuedInputs(KUINPUT_KEY);
    const std::vector<KuInputRecord> chars = KuQueuedInputs(KUINPUT_CHAR);
    const std::vector<KuInputRecord> mouse = KuQueuedInputs(KUINPUT_MOUSE);
    FUZZ_CHECK(std::size_t(s.keyCount) == keys.size() && std::size_t(s.charCount) == chars.size() &&
                   std::size_t(s.mouseCount) == mouse.size(),
               "the counts per kind differ from the records queued");
    // The sizes are compared first, so the loop that follows can index both lists by the model's
    // length.
    FUZZ_CHECK(keys.size() == model.keys.size(),
               "keys queued " + std::to_string(keys.size()) + ", expected " + std::to_string(model.keys.size()));
    for (std::size_t i = 0; i < model.keys.size(); ++i)
        FUZZ_CHECK(keys[i].code == model.keys[i], "key " + std::to_string(i) + " is " + std::to_string(keys[i].code) +
                                                      ", expected " + std::to_string(model.keys[i]));
    FUZZ_CHECK(chars.size() == model.chars.size(),
               "chars queued " + std::to_string(chars.size()) + ", expected " + std::to_string(model.chars.size()));
    for (std::size_t i = 0; i < model.chars.size(); ++i)
        FUZZ_CHECK(chars[i].code == model.chars[i], "char " + std::to_string(i) + " is " +
                                                        std::to_string(chars[i].code) + ", expected " +
                                                        std::to_string(model.chars[i]));
    FUZZ_CHECK(mouse.size() == model.mouse.size(),
               "mouse events " + std::to_string(mouse.size()) + ", expected " + std::to_string(model.mouse.size()));
    for (std::size_t i = 0; i < model.mouse.size(); ++i)
        FUZZ_CHECK(SameMouse(mouse[i].mouse, model.mouse[i]),
                   "mouse " + std::to_string(i) + " is " + Show(mouse[i].mouse) + ", expected " + Show(model.mouse[i]));

    // Arrival numbers rise within each kind and are never shared between
    // kinds, so KuNextInputKind always names exactly one oldest entry.
    std::vector<std::uint64_t> arrivals;
    // Checks one queue and adds its arrival numbers to the common list. The test for i == 0 comes
    // first and keeps records[i - 1] from being read for the first entry.
    const auto collect = [&](const std::vector<KuInputRecord> &records, const char *queue) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            FUZZ_CHECK(records[i].arrival < s.nextArrival, std::string(queue) + " entry from the future");
            FUZZ_CHECK(i == 0 || records[i - 1].arrival < records[i].arrival,
                       std::string(queue) + " arrivals out of order at " + std::to_string(i));
            arrivals.push_back(records[i].arrival);
        }
    };
    collect(keys, "key");
    collect(chars, "char");
    collect(mouse, "mouse");
    // Sorting puts equal numbers next to each other. The strict rise within one kind is already
    // proved, so a pair found here comes from two different kinds.
    std::sort(arrivals.begin(), arrivals.end());
    FUZZ_CHECK(std::adjacent_find(arrivals.begin(), arrivals.end()) == arrivals.end(),
               "two entries share an arrival number");
    FUZZ_CHECK(s.keyQueueRead == model.keyRead && s.charQueueRead == model.charRead &&
                   s.mouseQueueRead == model.mouseRead,
               "queues read: keys " + std::to_string(s.keyQueueRead) + ", characters " +
                   std::to_string(s.charQueueRead) + ", mouse " + std::to_string(s.mouseQueueRead));
    // Asking KuNextInputKind reads all three queues, which changes what the
    // next pump does; before the program reads, the oldest entry is looked
    // up in the arrival numbers instead.
    int oldest = KUINPUT_NONE;
    if (model.keyRead && model.charRead && model.mouseRead) {
        oldest = KuNextInputKind();
    } else {
        std::uint64_t first = 0;
        // Looking at the front of each queue is enough, since collect has shown that the numbers
        // rise. With fronts of key 7, character 5 and mouse 9, the key is taken first, then
        // replaced by the character, and the mouse entry changes nothing.
        const auto consider = [&](const std::vector<KuInputRecord> &records, int kind) {
            if (!records.empty() && (oldest == KUINPUT_NONE || records[0].arrival < first)) {
                oldest = kind;
                first = records[0].arrival;
            }
        };
        consider(keys, KUINPUT_KEY);
        consider(chars, KUINPUT_CHAR);
        consider(mouse, KUINPUT_MOUSE);
    }
    FUZZ_CHECK(oldest == model.OldestKind(),
               "oldest input kind " + std::to_string(oldest) + ", expected " + std::to_string(model.OldestKind()));

    // The count is settled before the points are fetched by index.
    FUZZ_CHECK(KuTouchPointCount() == int(model.touch.size()), "touch points " + std::to_string(KuTouchPointCount()) +
                                                                   ", expected " + std::to_string(model.touch.size()));
    for (std::size_t i = 0; i < model.touch.size(); ++i) {
        const KuTouchPoint p = KuTouchPointAt(int(i));
        FUZZ_CHECK(p.x == model.touch[i].x && p.y == model.touch[i].y,
                   "touch " + std::to_string(i) + " at (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                       "), expected (" + std::to_string(model.touch[i].x) + "," + std::to_string(model.touch[i].y) +
                       ")");
    }

    FUZZ_CHECK(std::size_t(KuScriptPendingMessages()) == model.pending.size(),
               "pending messages " + std::to_string(KuScriptPendingMessages()) + ", expected " +
                   std::to_string(model.pending.size()));
    FUZZ_CHECK(closeHookCalls == model.closeRequests, "close requests " + std::to_string(closeHookCalls) +
                                                          ", expected " + std::to_string(model.closeRequests));
    // The platform's count is a running total over the whole process, which is why the model
    // starts from the value found at the beginning of the input.
    FUZZ_CHECK(KuScriptTouchHandlesClosed() == model.touchClosed,
               "touch handles closed " + std::to_string(KuScriptTouchHandlesClosed()) + ", expected " +
                   std::to_string(model.touchClosed));
    // An input context obtained while handling a message must have been given back by the time the
    // step ends.
    FUZZ_CHECK(KuScriptImeContextsHeld() == 0, "input contexts held " + std::to_string(KuScriptImeContextsHeld()));
    // A guard left set would make the next pump return without taking a message, as the nested
    // call in PumpFromHook does.
    FUZZ_CHECK(!s.pumpGuard, "pump guard left set");
    FUZZ_CHECK(s.redrawRequested == model.redraw, "redraw flag " + std::to_string(s.redrawRequested));
}

// Takes one entry of each queue through the polling functions.
FUZZ_NO_COVERAGE void Poll(Model &model)
{
    // Asked before anything is removed, because the answer depends on the fronts of the three
    // queues.
    const int kind = KuNextInputKind();
    FUZZ_CHECK(kind == model.OldestKind(),
               "KuNextInputKind " + std::to_string(kind) + ", expected " + std::to_string(model.OldestKind()));
    // KuNextInputKind counts as reading all three queues, so the model has to record that too; it
    // affects which input later pumps hold back.
    model.ReadAll();
    const int expectedKey = model.keys.empty() ? KUKEY_NULL : model.keys.front();
    if (!model.keys.empty()) {
        // The key and its order entry are removed together. If the two lists got out of step, the
        // model would name the wrong oldest kind later on.
        model.keys.erase(model.keys.begin());
        model.keyOrder.erase(model.keyOrder.begin());
    }
    const int key = KuNextKey();
    FUZZ_CHECK(key == expectedKey, "KuNextKey " + std::to_string(key) + ", expected " + std::to_string(expectedKey));

    // An empty character queue is expected to answer 0.
    const int expectedChar = model.chars.empty() ? 0 : model.chars.front();
    if (!model.chars.empty()) {
        model.chars.erase(model.chars.begin());
        model.charOrder.erase(model.charOrder.begin());
    }
    const int c = KuNextChar();
    FUZZ_CHECK(c == expectedChar, "KuNextChar " + std::to_string(c) + ", expected " + std::to_string(expectedChar));

    KuMouseEvent expected;
    if (!model.mouse.empty()) {
        expected = model.mouse.front();
        model.mouse.erase(model.mouse.begin());
        model.mouseOrder.erase(model.mouseOrder.begin());
    } else {
        // The live state: cursor in client coordinates, buttons only while in front.
        expected.x = model.cursorX - CLIENT_X;
        // With no event queued, the poll reports the present state: the screen position less the
        // client area's origin. A cursor exactly at CLIENT_X, CLIENT_Y gives 0, 0.
        expected.y = model.cursorY - CLIENT_Y;
        expected.lButton = model.foreground && model.buttons[0];
        expected.mButton = model.foreground && model.buttons[1];
        expected.rButton = model.foreground && model.buttons[2];
    }
    KuMouseEvent got;
    got.type = KuNextMouseEvent(got.lButton, got.mButton, got.rButton, got.x, got.y);
    // Copied from the expected event, so that SameMouse judges only what the call returns.
    got.shift = expected.shift;  // not returned
    got.ctrl = expected.ctrl;
    FUZZ_CHECK(SameMouse(got, expected), "KuNextMouseEvent " + Show(got) + ", expected " + Show(expected));

    const int redraw = KuTakeRedrawRequest();
    FUZZ_CHECK(redraw == model.redraw, "KuTakeRedrawRequest " + std::to_string(redraw));
    // Taking the request also clears it, and the next CheckQueues requires the framework's flag to
    // be 0 as well.
    model.redraw = 0;
}

// Back to an open window with empty queues and the platform's defaults.
void ResetForInput()
{
    // The window and hooks are set up for the first input and kept for later ones. That relies on
    // RefuseClose, since nothing here would create a second window.
    static bool opened = false;
    if (!opened) {
        KuState() = KuFrameworkState();
        KuScriptReset();
        KuCreateMainWindow(WINDOW_X, WINDOW_Y, 640, 480, 1);
        KuHooks hooks;
        hooks.onCloseRequest = RefuseClose;
        hooks.onBeforeMessages = PumpFromHook;
        KuSetHooks(hooks);
        opened = true;
    }
    KuFrameworkState &s = KuState();
    KuClearInputQueue();
    s.touchCount = 0;
    // Reset with the queues, because an input begins with a Model that has read nothing, and these
    // flags influence what a pump holds back.
    s.keyQueueRead = s.charQueueRead = s.mouseQueueRead = false;
    s.redrawRequested = 0;
    KuScriptClearMessages();
    // Both records would otherwise keep growing from one input to the next.
    KuScriptRecorded().dispatched.clear();
    KuScriptRecorded().defaultHandled.clear();
    KuScriptSetImeContext(true);
    KuScriptSetImeResult({}, 0);
    KuScriptSetTouchInputs({}, true);
    KuScriptSetForeground(true);
    KuScriptSetCursor(0, 0);
    // Keys held by an earlier input would change the outcome of this one, and a saved input could
    // then fail or pass depending on what ran before it.
    for (int vk = 0; vk < 256; ++vk)
        KuScriptSetKeyDown(vk, false);
    for (int vk : {KU_VK_LBUTTON, KU_VK_MBUTTON, KU_VK_RBUTTON})
        KuScriptSetButtonDown(vk, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ResetForInput();
    FuzzInput in(data, size);
    Model model;
    closeHookCalls = 0;
    // Read after the reset, as the starting value for the model's own count.
    const int touchClosedBefore = KuScriptTouchHandlesClosed();
    model.touchClosed = touchClosedBefore;

    // Each pass takes at least the operation byte, so the loop ends. A step cut short by the end
    // of the input is completed with zeros.
    while (!in.empty()) {
        const std::uint8_t op = in.Byte() % 16;
        switch (op) {
        case 0: {  // a key with its translation
            const int vk = int(in.Byte());
            const std::uint8_t charMode = in.Byte();
            // Half of the modes give no character, 128 to 219 a small letter and the rest any
            // 32-bit code. Mode 130 is 5 times 26 and gives 'a', 131 gives 'b'.
            const int charCode = charMode < 128 ? 0 : charMode < 220 ? 'a' + charMode % 26 : int(in.I32());
            PostKey(model, vk, charCode, KeyLParam(in));
            break;
        }
        case 1: {
            // Read into a variable first: C++ does not fix the order in which arguments are
            // evaluated, and the same input must give the same run everywhere.
            const KuWParam vk = VirtualKey(in);
            Post(model, KU_WM_KEYDOWN, vk, KeyLParam(in));
            break;
        }
        case 2: {
            const KuWParam vk = VirtualKey(in);
            Post(model, KU_WM_SYSKEYDOWN, vk, KeyLParam(in));
            break;
        }
        case 3: Post(model, KU_WM_CHAR, in.Bit() ? KuWParam(in.U64()) : KuWParam(in.U32()), 1); break;
        case 4: {
            const unsigned message = kMouseMessages[in.Below(7)];
            // Seven in eight messages use just the low five bits; the others set any of the 64.
            const KuWParam bits = in.Byte() % 8 == 0 ? KuWParam(in.U64()) : KuWParam(in.Byte() & 0x1F);
            Post(model, message, bits, in.Byte() % 8 == 0 ? KuLParam(in.U64()) : KuLParam(in.U32()));
            break;
        }
        case 5: {  // a run of moves, to fill or coalesce
            const KuWParam bits = in.Byte() & 0x1F;
            // A run has 1 to 12 moves, or 1 to 300 when the bit is set.
            const std::size_t count = 1 + in.Below(in.Bit() ? 300 : 12);
            const std::uint32_t start = in.U32();
            for (std::size_t i = 0; i < count; ++i)
                Post(model, KU_WM_MOUSEMOVE, bits, KuLParam(start + 7 * i));
            break;
        }
        case 6: {
            const std::uint8_t mode = in.Byte();
            KuWParam w;
            // One mode in four gives a random 64-bit value, one a whole number of wheel notches
            // from -128 to 127 (byte 129 gives a delta of 120), and two give random halves.
            if (mode % 4 == 0)
                w = KuWParam(in.U64());
            else if (mode % 4 == 1)
                w = KuWheelWParam(120 * (int(in.Byte()) - 128), 0);
            else
                w = KuMakeWParam(in.U16(), in.U16());
            Post(model, KU_WM_MOUSEWHEEL, w, KuLParam(in.U32()));
            break;
        }
        case 7:
            // Set at posting, not at dispatch: script and model hold one current result, so a
            // composition message still waiting meets the newest one on both sides.
            SetImeResult(in, model);
            Post(model, KU_WM_IME_COMPOSITION, 0, in.Bit() ? KU_GCS_RESULTSTR : KuLParam(in.U32()));
            break;
        case 8: {
            SetTouchRecords(in, model);
            // The announced number is either the true one or any 32-bit value, so it can be larger
            // or smaller than the records available.
            const KuWParam n = in.Bit() ? KuWParam(model.touchRecords.size()) : KuWParam(in.U32());
            Post(model, KU_WM_TOUCH, n, KuLParam(in.U32()));
            break;
        }
        case 9: {
            const unsigned message = in.Bit() ? KU_WM_TIMER : KU_WM_APP;
            const std::size_t count = 1 + in.Below(30);
            for (std::size_t i = 0; i < count; ++i)
                Post(model, message, i, 0);
            break;
        }
        case 10: {
            const unsigned message = kOtherMessages[in.Below(sizeof kOtherMessages / sizeof kOtherMessages[0])];
            KuWParam w = in.U16();
            // The low four bits stay random because the platform uses them itself; the command has
            // to be recognised with those bits left out.
            if (message == KU_WM_SYSCOMMAND && in.Bit())
                w = (in.Bit() ? KU_SC_KEYMENU : KU_SC_CLOSE) | (w & 0xF);
            Post(model, message, w, KuLParam(in.Bit() ? in.Byte() | KU_KF_ALTDOWN_BIT : in.U32()));
            break;
        }
        case 11: {
            // Remembered so that the check below sees this pump's calls alone. More than one would
            // mean that the nested pump was let through.
            const int hookCalls = beforeMessagesCalls;
            KuProcessMessages();
            model.Pump();
            FUZZ_CHECK(beforeMessagesCalls == hookCalls + 1,
                       "the pump called its hook " + std::to_string(beforeMessagesCalls - hookCalls) + " times");
            break;
        }
        case 12: Poll(model); break;
        case 13: {  // straight into the window procedure, as during a platform's own loop
            unsigned message;
            KuWParam w;
            KuLParam l;
            RandomMessage(in, message, w, l);
            // The records must be in place before the call, since the window procedure handles the
            // message at once. The same holds for the composition result.
            if (message == KU_WM_TOUCH)
                SetTouchRecords(in, model);
            if (message == KU_WM_IME_COMPOSITION)
                SetImeResult(in, model);
            // A reference to the live list, so its size after the call includes what the call
            // added; entries from handledBefore onwards belong to this message.
            const std::vector<KuMessage> &handled = KuScriptRecorded().defaultHandled;
            const std::size_t handledBefore = handled.size();
            const KuLResult answer = KuWindowProc(KuState().mainWindow, message, w, l);
            const KuLResult expected = model.Handle(message, w, l);
            FUZZ_CHECK(answer == expected, "message " + std::to_string(message) + " answered " +
                                               std::to_string(answer) + ", expected " + std::to_string(expected));
            // The message itself comes first; what the default handling sends on follows it.
            const bool wentToDefault = handled.size() > handledBefore && handled[handledBefore].message == message &&
                                       handled[handledBefore].wParam == w && handled[handledBefore].lParam == l;
            // Checked both ways: a message meant for the default handling must get there with its
            // parameters unchanged, and one handled here must add nothing to the list.
            if (Model::DefaultHandled(message, w, l))
                FUZZ_CHECK(wentToDefault, "message " + std::to_string(message) + " got no default handling");
            else
                FUZZ_CHECK(handled.size() == handledBefore,
                           "message " + std::to_string(message) + " reached the default handling");
            break;
        }
        case 14: {
            // Halving keeps the position within about plus or minus 1073741824, so subtracting the
            // client origin in Poll cannot overflow an int.
            model.cursorX = in.I32() / 2;  // screen positions well inside the int range
            model.cursorY = in.I32() / 2;
            model.foreground = in.Byte() % 4 != 0;
            const std::uint8_t b = in.Byte();
            // Bits 0, 1 and 2 stand for left, middle and right, the order in which the script
            // calls below and Poll use the array.
            for (int i = 0; i < 3; ++i)
                model.buttons[i] = (b >> i) & 1;
            KuScriptSetCursor(model.cursorX, model.cursorY);
            KuScriptSetForeground(model.foreground);
            KuScriptSetButtonDown(KU_VK_LBUTTON, model.buttons[0]);
            KuScriptSetButtonDown(KU_VK_MBUTTON, model.buttons[1]);
            KuScriptSetButtonDown(KU_VK_RBUTTON, model.buttons[2]);
            break;
        }
        default: {
            // A key goes down or up (Ctrl turns Alt keys into plain key-downs),
            // then KuIsKeyDown is asked about any code.
            const std::uint8_t which = in.Byte();
            // Half of the values go to Ctrl because it changes how PostKey classifies Alt keys.
            // The lowest bit gives the direction: 1 presses Ctrl, 2 releases it, 129 presses the
            // key named by the next byte.
            const int vk = which < 128 ? KU_VK_CONTROL : int(in.Byte());
            const bool down = (which & 1) != 0;
            model.keyDown[vk] = down;
            KuScriptSetKeyDown(vk, down);
            // The first form stays between -2 and KUKEY_NUM_KEYCODES + 1, so it also tries codes
            // just past both ends of the table; the second tries any int.
            const int code = in.Bit() ? int(in.Byte() % (KUKEY_NUM_KEYCODES + 4)) - 2 : in.I32();
            const int keyVk = KuKeyToVirtualKey(code);
            // A code without a virtual key must read as up, and so must a held key while the
            // window is not in front. The mask keeps the index within 0 to 255.
            const int expected = model.foreground && keyVk != 0 && model.keyDown[keyVk & 0xFF] ? 1 : 0;
            const int got = KuIsKeyDown(code);
            FUZZ_CHECK(got == expected, "KuIsKeyDown(" + std::to_string(code) + ") " + std::to_string(got));
            break;
        }
        }
        // Posting and platform settings leave the queues alone; only what
        // reaches the window procedure or reads a queue needs the full check.
        if (op == 11 || op == 12 || op == 13)
            CheckQueues(model);
        else
            FUZZ_CHECK(std::size_t(KuScriptPendingMessages()) == model.pending.size(),
                       "pending messages " + std::to_string(KuScriptPendingMessages()) + ", expected " +
                           std::to_string(model.pending.size()));
    }
    // Steps that only post or change settings had the short check, so the full comparison is made
    // once more before draining.
    CheckQueues(model);
    // Whatever is left is dispatched by the next pumps; input held back
    // for a full queue goes on once a poll has made room.
    while (!model.pending.empty()) {
        // The size before the pump shows whether it made progress. If nothing left the queue,
        // input is being held back, and without the Poll below this loop would not end.
        const std::size_t before = model.pending.size();
        KuProcessMessages();
        model.Pump();
        CheckQueues(model);
        if (model.pending.size() == before) {
            Poll(model);
            CheckQueues(model);
        }
    }
    return 0;
}

// Random message streams through the window procedure's input rules on the
// scripted platform: keys, system keys with and without Alt, characters,
// mouse messages with any button bits and position, wheel deltas, input-method
// results of any length, touch messages with any count, timers, close requests
// (refused by the close hook, so the process lives on), pumps and polls. A
// model kept here predicts every queue; after each step the framework's queues,
// touch points and the platform's pending messages must equal it.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "KuKeyCode.h"
#include "KuScriptedBackEnd.h"
#include "KuSimpleWindowInternal.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace {

// The window's outer corner, as opened below; the scripted frame puts the
// client origin at this corner plus the frame's left and top sizes.
constexpr int WINDOW_X = 10;
constexpr int WINDOW_Y = 20;
constexpr int CLIENT_X = WINDOW_X + KU_SCRIPT_FRAME_LEFT;
constexpr int CLIENT_Y = WINDOW_Y + KU_SCRIPT_FRAME_TOP;

// More posted messages than this per input add nothing but run time.
constexpr std::size_t MAX_POSTED = 20000;

struct Posted {
    unsigned message;
    KuWParam wParam;
    KuLParam lParam;
    int translatedChar;  // character message the platform's translation adds
};

// The virtual keys WM_SYSKEYDOWN takes while Alt is held, listed apart from
// the framework's own test of them.
FUZZ_NO_COVERAGE bool InAltSet(int vk)
{
    static const int singles[] = {0x0D, 0x12, 0x1B, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F, 0x90, 0xBA, 0xBB, 0xBC,
                                  0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xE2};
    for (int s : singles)
        if (vk == s)
            return true;
    return (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x69) ||
           (vk >= 0x70 && vk <= 0x7B && vk != 0x73);
}

FUZZ_NO_COVERAGE bool IsMouseMessage(unsigned m)
{
    return m == KU_WM_MOUSEMOVE || m == KU_WM_LBUTTONDOWN || m == KU_WM_LBUTTONUP || m == KU_WM_MBUTTONDOWN ||
           m == KU_WM_MBUTTONUP || m == KU_WM_RBUTTONDOWN || m == KU_WM_RBUTTONUP;
}

FUZZ_NO_COVERAGE int MouseType(unsigned m)
{
    switch (m) {
    case KU_WM_LBUTTONDOWN: return KUMOUSE_LDOWN;
    case KU_WM_LBUTTONUP: return KUMOUSE_LUP;
    case KU_WM_MBUTTONDOWN: return KUMOUSE_MDOWN;
    case KU_WM_MBUTTONUP: return KUMOUSE_MUP;
    case KU_WM_RBUTTONDOWN: return KUMOUSE_RDOWN;
    case KU_WM_RBUTTONUP: return KUMOUSE_RUP;
    default: return KUMOUSE_MOVE;
    }
}

FUZZ_NO_COVERAGE bool SameMouse(const KuMouseEvent &a, const KuMouseEvent &b)
{
    return a.type == b.type && a.lButton == b.lButton && a.mButton == b.mButton && a.rButton == b.rButton &&
           a.x == b.x && a.y == b.y && a.shift == b.shift && a.ctrl == b.ctrl;
}

std::string Show(const KuMouseEvent &e)
{
    return "{type " + std::to_string(e.type) + " l" + std::to_string(e.lButton) + " m" + std::to_string(e.mButton) +
           " r" + std::to_string(e.rButton) + " (" + std::to_string(e.x) + "," + std::to_string(e.y) + ") s" +
           std::to_string(e.shift) + " c" + std::to_string(e.ctrl) + "}";
}

struct Model {
    std::deque<Posted> pending;
    std::size_t posted = 0;
    std::vector<std::int32_t> keys;
    std::vector<std::int32_t> chars;
    std::vector<KuMouseEvent> mouse;
    std::vector<KuTouchPoint> touch;
    int redraw = 0;
    int closeRequests = 0;
    int touchClosed = 0;

    // Platform state the rules read while a message is handled.
    bool imeContext = true;
    std::vector<std::uint16_t> imeUnits;
    long imeBytes = 0;
    std::vector<KuTouchInput> touchRecords;
    bool touchFetch = true;
    bool keyDown[256] = {};  // key states by virtual key
    bool foreground = true;
    bool buttons[3] = {};  // left, middle, right
    int cursorX = 0;
    int cursorY = 0;

    // The order in which the queued entries arrived, beside each queue: an
    // entry that is queued takes the next number, a dropped one none, and a
    // move merged into the last one keeps the number it had.
    std::uint64_t nextOrder = 0;
    std::vector<std::uint64_t> keyOrder;
    std::vector<std::uint64_t> charOrder;
    std::vector<std::uint64_t> mouseOrder;

    FUZZ_NO_COVERAGE void AppendKey(std::int32_t code)
    {
        if (code != KUKEY_NULL && keys.size() < std::size_t(KU_KEY_QUEUE_CAPACITY)) {
            keys.push_back(code);
            keyOrder.push_back(nextOrder++);
        }
    }
    FUZZ_NO_COVERAGE void AppendChar(std::int32_t code)
    {
        if (chars.size() < std::size_t(KU_CHAR_QUEUE_CAPACITY)) {
            chars.push_back(code);
            charOrder.push_back(nextOrder++);
        }
    }

    // The queue whose first entry arrived first, as KuNextInputKind names it.
    FUZZ_NO_COVERAGE int OldestKind() const
    {
        int kind = KUINPUT_NONE;
        std::uint64_t first = 0;
        const auto consider = [&](const std::vector<std::uint64_t> &order, int queueKind) {
            if (!order.empty() && (kind == KUINPUT_NONE || order.front() < first)) {
                kind = queueKind;
                first = order.front();
            }
        };
        consider(keyOrder, KUINPUT_KEY);
        consider(charOrder, KUINPUT_CHAR);
        consider(mouseOrder, KUINPUT_MOUSE);
        return kind;
    }

    FUZZ_NO_COVERAGE void Mouse(unsigned message, KuWParam wParam, KuLParam lParam)
    {
        if (mouse.size() >= std::size_t(KU_MOUSE_QUEUE_CAPACITY))
            return;
        KuMouseEvent e;
        e.type = MouseType(message);
        e.lButton = (wParam & 0x0001) ? 1 : 0;
        e.rButton = (wParam & 0x0002) ? 1 : 0;
        e.shift = (wParam & 0x0004) ? 1 : 0;
        e.ctrl = (wParam & 0x0008) ? 1 : 0;
        e.mButton = (wParam & 0x0010) ? 1 : 0;
        e.x = std::int32_t(std::uint32_t(lParam) & 0xFFFF);  // decoded here, not by the code under test
        e.y = std::int32_t((std::uint32_t(lParam) >> 16) & 0xFFFF);
        if (e.type == KUMOUSE_MOVE && !mouse.empty()) {
            KuMouseEvent &last = mouse.back();
            if (last.type == KUMOUSE_MOVE && last.lButton == e.lButton && last.mButton == e.mButton &&
                last.rButton == e.rButton && last.shift == e.shift && last.ctrl == e.ctrl) {
                last.x = e.x;
                last.y = e.y;
                return;
            }
        }
        mouse.push_back(e);
        mouseOrder.push_back(nextOrder++);
    }

    FUZZ_NO_COVERAGE void Wheel(KuWParam wParam)
    {
        const int d = std::int16_t(std::uint16_t(wParam >> 16));
        const int notches = d > 0 ? (d - 1) / 120 + 1 : d < 0 ? (-d - 1) / 120 + 1 : 0;
        for (int i = 0; i < notches; ++i)
            AppendKey(d > 0 ? KUKEY_WHEELUP : KUKEY_WHEELDOWN);
    }

    FUZZ_NO_COVERAGE void Touch(KuWParam wParam)
    {
        ++touchClosed;
        if (!touchFetch)
            return;
        const std::size_t n = std::min<std::size_t>(wParam & 0xFFFF, touchRecords.size());
        touch.clear();
        for (std::size_t i = 0; i < n && touch.size() < std::size_t(KU_TOUCH_POINT_CAPACITY); ++i) {
            const KuTouchInput &r = touchRecords[i];
            if ((r.flags & 3) == 0)
                continue;
            KuTouchPoint p;
            p.x = std::int32_t(r.x / 100) - CLIENT_X;
            p.y = std::int32_t(r.y / 100) - CLIENT_Y;
            touch.push_back(p);
        }
    }

    // The effect of one message on the queues, and the window procedure's answer.
    FUZZ_NO_COVERAGE KuLResult Handle(unsigned message, KuWParam wParam, KuLParam lParam)
    {
        const int vk = int(wParam);
        const bool alt = (lParam & KU_KF_ALTDOWN_BIT) != 0;
        switch (message) {
        case KU_WM_KEYDOWN: AppendKey(KuVirtualKeyToKey(vk)); return 1;
        case KU_WM_CHAR: AppendChar(std::int32_t(wParam)); return 1;
        case KU_WM_SYSKEYDOWN:
            if (vk == 0x79 || (alt && InAltSet(vk))) {
                AppendKey(KuVirtualKeyToKey(vk));
                return 0;
            }
            if (vk == 0x73 && alt)
                ++closeRequests;  // Alt+F4 closes (the hook refuses)
            return 0;
        case KU_WM_SYSCOMMAND:
            if ((wParam & ~KuWParam(0xF)) == KU_SC_CLOSE)
                ++closeRequests;
            return 0;
        case KU_WM_CLOSE: ++closeRequests; return 0;
        case KU_WM_IME_COMPOSITION:
            if (imeContext && imeBytes > 0) {
                const std::size_t count = std::min<std::size_t>(std::size_t(imeBytes) / 2, imeUnits.size());
                for (std::size_t i = 0; i < count; ++i)
                    AppendChar(imeUnits[i]);
            }
            return 0;
        case KU_WM_IME_CHAR: return 1;
        case KU_WM_MOUSEWHEEL: Wheel(wParam); return 1;
        case KU_WM_TOUCH: Touch(wParam); return 0;
        case KU_WM_PAINT: redraw = 1; return 0;
        default:
            if (IsMouseMessage(message)) {
                Mouse(message, wParam, lParam);
                return 1;
            }
            return 0;  // key ups, system characters, timers: no entry
        }
    }

    // Whether the message itself reaches the platform's default handling.
    FUZZ_NO_COVERAGE static bool DefaultHandled(unsigned message, KuWParam wParam, KuLParam lParam)
    {
        const int vk = int(wParam);
        const bool alt = (lParam & KU_KF_ALTDOWN_BIT) != 0;
        switch (message) {
        case KU_WM_KEYUP:
        case KU_WM_SYSCHAR:
        case KU_WM_IME_COMPOSITION:
        case KU_WM_PAINT:
        case KU_WM_TIMER:
        case KU_WM_APP: return true;
        case KU_WM_SYSKEYDOWN: return !(vk == 0x79 || (alt && InAltSet(vk)));
        case KU_WM_SYSCOMMAND: {
            const bool keyMenu = (wParam & ~KuWParam(0xF)) == KU_SC_KEYMENU;
            const bool alnum = (lParam >= '0' && lParam <= '9') || (lParam >= 'A' && lParam <= 'Z') ||
                               (lParam >= 'a' && lParam <= 'z');
            return !(keyMenu && alnum);
        }
        default: return false;  // queued or ignored input, and the refused close
        }
    }

    // One KuProcessMessages: every pending message, but no more than ten
    // WM_APP/WM_TIMER; a key's character message follows it at once.
    FUZZ_NO_COVERAGE void Pump()
    {
        int counted = 0;
        while (!pending.empty()) {
            const Posted m = pending.front();
            pending.pop_front();
            const bool limited = m.message == KU_WM_APP || m.message == KU_WM_TIMER;
            if (limited)
                ++counted;
            if (m.translatedChar != 0 && (m.message == KU_WM_KEYDOWN || m.message == KU_WM_SYSKEYDOWN)) {
                const unsigned charMessage = m.message == KU_WM_SYSKEYDOWN ? KU_WM_SYSCHAR : KU_WM_CHAR;
                pending.push_front({charMessage, KuWParam(m.translatedChar), m.lParam, 0});
            }
            Handle(m.message, m.wParam, m.lParam);
            if (limited && counted >= KU_PUMP_COUNTED_LIMIT)
                break;
        }
    }
};

int closeHookCalls = 0;
int beforeMessagesCalls = 0;

bool RefuseClose(void *)
{
    ++closeHookCalls;
    return false;
}

// Pumps again from inside the pump's own hook: the guard must make that call
// return without taking a single message.
void PumpFromHook(void *)
{
    ++beforeMessagesCalls;
    const int pending = KuScriptPendingMessages();
    const std::size_t dispatched = KuScriptRecorded().dispatched.size();
    KuProcessMessages();
    FUZZ_CHECK(KuScriptPendingMessages() == pending && KuScriptRecorded().dispatched.size() == dispatched,
               "the pump ran again from inside its hook");
}

void Post(Model &model, unsigned message, KuWParam wParam, KuLParam lParam)
{
    if (model.posted >= MAX_POSTED)
        return;
    ++model.posted;
    KuScriptPostMessage(message, wParam, lParam);
    model.pending.push_back({message, wParam, lParam, 0});
}

void PostKey(Model &model, int vk, int charCode, KuLParam lParam)
{
    if (model.posted >= MAX_POSTED)
        return;
    ++model.posted;
    KuScriptPostKey(vk, charCode, lParam);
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
    if (mode & 2)
        l |= KuLParam(in.U32() & ~std::uint32_t(KU_KF_ALTDOWN_BIT));
    return l;
}

KuWParam VirtualKey(FuzzInput &in)
{
    const std::uint8_t mode = in.Byte();
    if (mode < 240)
        return in.Byte();
    return KuWParam(in.U64());  // far outside the key range
}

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
    message = kinds[in.Below(sizeof kinds / sizeof kinds[0])];
    wParam = in.Bit() ? KuWParam(in.U64()) : KuWParam(in.U32());
    lParam = in.Bit() ? KuLParam(in.U64()) : KuLParam(in.U32());
}

void SetImeResult(FuzzInput &in, Model &model)
{
    std::vector<std::uint16_t> units;
    const std::uint8_t lengthMode = in.Byte();
    std::size_t length = lengthMode % 8 < 6 ? in.Below(8) : in.U16() % 1200;
    const std::uint16_t first = in.U16();
    const bool fromInput = in.Bit();
    for (std::size_t i = 0; i < length; ++i)
        units.push_back(fromInput ? in.U16() : std::uint16_t(first + i));
    long bytes = long(units.size() * 2);
    switch (in.Byte() % 6) {
    case 0: bytes = 0; break;
    case 1: bytes = -1 - long(in.Byte()); break;        // the query fails
    case 2: bytes = long(in.I32()); break;              // anything at all
    case 3: bytes = long(units.size() * 2) - 1; break;  // an odd length
    default: break;
    }
    model.imeContext = in.Byte() % 8 != 0;
    model.imeUnits = units;
    model.imeBytes = bytes;
    KuScriptSetImeContext(model.imeContext);
    KuScriptSetImeResult(units, bytes);
}

void SetTouchRecords(FuzzInput &in, Model &model)
{
    std::vector<KuTouchInput> records(in.Below(200));
    const bool fromInput = in.Bit();
    for (std::size_t i = 0; i < records.size(); ++i) {
        KuTouchInput &r = records[i];
        // The platform's record holds 32-bit hundredths of a pixel.
        r.x = fromInput ? long(in.I32()) : long(i) * 150;
        r.y = fromInput ? long(in.I32()) : long(i) * 250 - 4000;
        r.id = unsigned(i);
        r.flags = fromInput ? in.Byte() : unsigned(i % 5);
    }
    model.touchRecords = records;
    model.touchFetch = in.Byte() % 8 != 0;
    KuScriptSetTouchInputs(records, model.touchFetch);
}

FUZZ_NO_COVERAGE void CheckQueues(const Model &model)
{
    const KuFrameworkState &s = KuState();
    FUZZ_CHECK(s.keyCount >= 0 && s.keyCount <= KU_KEY_QUEUE_CAPACITY, "key count " + std::to_string(s.keyCount));
    FUZZ_CHECK(s.charCount >= 0 && s.charCount <= KU_CHAR_QUEUE_CAPACITY, "char count " + std::to_string(s.charCount));
    FUZZ_CHECK(s.mouseCount >= 0 && s.mouseCount <= KU_MOUSE_QUEUE_CAPACITY,
               "mouse count " + std::to_string(s.mouseCount));
    FUZZ_CHECK(s.touchCount >= 0 && s.touchCount <= KU_TOUCH_POINT_CAPACITY,
               "touch count " + std::to_string(s.touchCount));

    FUZZ_CHECK(std::size_t(s.keyCount) == model.keys.size(),
               "keys queued " + std::to_string(s.keyCount) + ", expected " + std::to_string(model.keys.size()));
    for (std::size_t i = 0; i < model.keys.size(); ++i)
        FUZZ_CHECK(s.keyQueue[i] == model.keys[i], "key " + std::to_string(i) + " is " + std::to_string(s.keyQueue[i]) +
                                                       ", expected " + std::to_string(model.keys[i]));
    FUZZ_CHECK(std::size_t(s.charCount) == model.chars.size(),
               "chars queued " + std::to_string(s.charCount) + ", expected " + std::to_string(model.chars.size()));
    for (std::size_t i = 0; i < model.chars.size(); ++i)
        FUZZ_CHECK(s.charQueue[i] == model.chars[i], "char " + std::to_string(i) + " is " +
                                                         std::to_string(s.charQueue[i]) + ", expected " +
                                                         std::to_string(model.chars[i]));
    FUZZ_CHECK(std::size_t(s.mouseCount) == model.mouse.size(),
               "mouse events " + std::to_string(s.mouseCount) + ", expected " + std::to_string(model.mouse.size()));
    for (std::size_t i = 0; i < model.mouse.size(); ++i)
        FUZZ_CHECK(SameMouse(s.mouseQueue[i], model.mouse[i]), "mouse " + std::to_string(i) + " is " +
                                                                   Show(s.mouseQueue[i]) + ", expected " +
                                                                   Show(model.mouse[i]));

    // Arrival numbers rise within each queue and are never shared between
    // queues, so KuNextInputKind always names exactly one oldest entry.
    std::vector<std::uint64_t> arrivals;
    const auto collect = [&](const std::uint64_t *arrival, int count, const char *queue) {
        for (int i = 0; i < count; ++i) {
            FUZZ_CHECK(arrival[i] < s.nextArrival, std::string(queue) + " entry from the future");
            FUZZ_CHECK(i == 0 || arrival[i - 1] < arrival[i],
                       std::string(queue) + " arrivals out of order at " + std::to_string(i));
            arrivals.push_back(arrival[i]);
        }
    };
    collect(s.keyArrival, s.keyCount, "key");
    collect(s.charArrival, s.charCount, "char");
    collect(s.mouseArrival, s.mouseCount, "mouse");
    std::sort(arrivals.begin(), arrivals.end());
    FUZZ_CHECK(std::adjacent_find(arrivals.begin(), arrivals.end()) == arrivals.end(),
               "two entries share an arrival number");
    FUZZ_CHECK(KuNextInputKind() == model.OldestKind(), "KuNextInputKind " + std::to_string(KuNextInputKind()) +
                                                            ", expected " + std::to_string(model.OldestKind()));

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
    FUZZ_CHECK(KuScriptTouchHandlesClosed() == model.touchClosed,
               "touch handles closed " + std::to_string(KuScriptTouchHandlesClosed()) + ", expected " +
                   std::to_string(model.touchClosed));
    FUZZ_CHECK(KuScriptImeContextsHeld() == 0, "input contexts held " + std::to_string(KuScriptImeContextsHeld()));
    FUZZ_CHECK(!s.pumpGuard, "pump guard left set");
    FUZZ_CHECK(s.redrawRequested == model.redraw, "redraw flag " + std::to_string(s.redrawRequested));
}

// Takes one entry of each queue through the polling functions.
FUZZ_NO_COVERAGE void Poll(Model &model)
{
    const int expectedKey = model.keys.empty() ? KUKEY_NULL : model.keys.front();
    if (!model.keys.empty()) {
        model.keys.erase(model.keys.begin());
        model.keyOrder.erase(model.keyOrder.begin());
    }
    const int key = KuNextKey();
    FUZZ_CHECK(key == expectedKey, "KuNextKey " + std::to_string(key) + ", expected " + std::to_string(expectedKey));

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
        expected.y = model.cursorY - CLIENT_Y;
        expected.lButton = model.foreground && model.buttons[0];
        expected.mButton = model.foreground && model.buttons[1];
        expected.rButton = model.foreground && model.buttons[2];
    }
    KuMouseEvent got;
    got.type = KuNextMouseEvent(got.lButton, got.mButton, got.rButton, got.x, got.y);
    got.shift = expected.shift;  // not returned
    got.ctrl = expected.ctrl;
    FUZZ_CHECK(SameMouse(got, expected), "KuNextMouseEvent " + Show(got) + ", expected " + Show(expected));

    const int redraw = KuTakeRedrawRequest();
    FUZZ_CHECK(redraw == model.redraw, "KuTakeRedrawRequest " + std::to_string(redraw));
    model.redraw = 0;
}

// Back to an open window with empty queues and the platform's defaults.
void ResetForInput()
{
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
    s.keyCount = s.charCount = s.mouseCount = s.touchCount = 0;
    s.redrawRequested = 0;
    KuScriptClearMessages();
    KuScriptRecorded().dispatched.clear();
    KuScriptRecorded().defaultHandled.clear();
    KuScriptSetImeContext(true);
    KuScriptSetImeResult({}, 0);
    KuScriptSetTouchInputs({}, true);
    KuScriptSetForeground(true);
    KuScriptSetCursor(0, 0);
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
    const int touchClosedBefore = KuScriptTouchHandlesClosed();
    model.touchClosed = touchClosedBefore;

    while (!in.empty()) {
        const std::uint8_t op = in.Byte() % 16;
        switch (op) {
        case 0: {  // a key with its translation
            const int vk = int(in.Byte());
            const std::uint8_t charMode = in.Byte();
            const int charCode = charMode < 128 ? 0 : charMode < 220 ? 'a' + charMode % 26 : int(in.I32());
            PostKey(model, vk, charCode, KeyLParam(in));
            break;
        }
        case 1: {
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
            const KuWParam bits = in.Byte() % 8 == 0 ? KuWParam(in.U64()) : KuWParam(in.Byte() & 0x1F);
            Post(model, message, bits, in.Byte() % 8 == 0 ? KuLParam(in.U64()) : KuLParam(in.U32()));
            break;
        }
        case 5: {  // a run of moves, to fill or coalesce
            const KuWParam bits = in.Byte() & 0x1F;
            const std::size_t count = 1 + in.Below(in.Bit() ? 300 : 12);
            const std::uint32_t start = in.U32();
            for (std::size_t i = 0; i < count; ++i)
                Post(model, KU_WM_MOUSEMOVE, bits, KuLParam(start + 7 * i));
            break;
        }
        case 6: {
            const std::uint8_t mode = in.Byte();
            KuWParam w;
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
            SetImeResult(in, model);
            Post(model, KU_WM_IME_COMPOSITION, 0, in.Bit() ? KU_GCS_RESULTSTR : KuLParam(in.U32()));
            break;
        case 8: {
            SetTouchRecords(in, model);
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
            if (message == KU_WM_SYSCOMMAND && in.Bit())
                w = (in.Bit() ? KU_SC_KEYMENU : KU_SC_CLOSE) | (w & 0xF);
            Post(model, message, w, KuLParam(in.Bit() ? in.Byte() | KU_KF_ALTDOWN_BIT : in.U32()));
            break;
        }
        case 11: {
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
            if (message == KU_WM_TOUCH)
                SetTouchRecords(in, model);
            if (message == KU_WM_IME_COMPOSITION)
                SetImeResult(in, model);
            const std::vector<KuMessage> &handled = KuScriptRecorded().defaultHandled;
            const std::size_t handledBefore = handled.size();
            const KuLResult answer = KuWindowProc(KuState().mainWindow, message, w, l);
            const KuLResult expected = model.Handle(message, w, l);
            FUZZ_CHECK(answer == expected, "message " + std::to_string(message) + " answered " +
                                               std::to_string(answer) + ", expected " + std::to_string(expected));
            // The message itself comes first; what the default handling sends on follows it.
            const bool wentToDefault = handled.size() > handledBefore && handled[handledBefore].message == message &&
                                       handled[handledBefore].wParam == w && handled[handledBefore].lParam == l;
            if (Model::DefaultHandled(message, w, l))
                FUZZ_CHECK(wentToDefault, "message " + std::to_string(message) + " got no default handling");
            else
                FUZZ_CHECK(handled.size() == handledBefore,
                           "message " + std::to_string(message) + " reached the default handling");
            break;
        }
        case 14: {
            model.cursorX = in.I32() / 2;  // screen positions well inside the int range
            model.cursorY = in.I32() / 2;
            model.foreground = in.Byte() % 4 != 0;
            const std::uint8_t b = in.Byte();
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
            const int vk = which < 128 ? KU_VK_CONTROL : int(in.Byte());
            const bool down = (which & 1) != 0;
            model.keyDown[vk] = down;
            KuScriptSetKeyDown(vk, down);
            const int code = in.Bit() ? int(in.Byte() % (KUKEY_NUM_KEYCODES + 4)) - 2 : in.I32();
            const int keyVk = KuKeyToVirtualKey(code);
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
    CheckQueues(model);
    // Whatever is left is dispatched by the next pumps.
    while (!model.pending.empty()) {
        KuProcessMessages();
        model.Pump();
        CheckQueues(model);
    }
    return 0;
}

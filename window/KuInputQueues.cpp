// The message pump and the queues the application polls.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

namespace {

KuInputRecord &RecordAt(KuFrameworkState &s, int index)
{
    return s.inputRecords[(s.inputFirst + index) % KU_INPUT_QUEUE_CAPACITY];
}

int &CountOf(KuFrameworkState &s, int kind)
{
    return kind == KUINPUT_KEY ? s.keyCount : kind == KUINPUT_CHAR ? s.charCount : s.mouseCount;
}

// Appends a record of its kind with the next arrival number; dropped when
// that kind already holds capacity records (the queued ones stay).
KuInputRecord *Append(int kind, int capacity)
{
    KuFrameworkState &s = KuState();
    int &count = CountOf(s, kind);
    if (count >= capacity)
        return nullptr;
    KuInputRecord &r = RecordAt(s, s.inputSize);
    r = KuInputRecord();
    r.kind = kind;
    r.arrival = s.nextArrival++;
    ++s.inputSize;
    ++count;
    return &r;
}

// Takes the oldest record of a kind into `taken`; false when none is queued.
// The oldest record of all leaves from the front; one behind records of
// other kinds leaves a gap that the records before it close.
bool TakeOldest(int kind, KuInputRecord &taken)
{
    KuFrameworkState &s = KuState();
    int &count = CountOf(s, kind);
    if (count == 0)
        return false;
    int at = 0;
    while (RecordAt(s, at).kind != kind)
        ++at;
    taken = RecordAt(s, at);
    for (int i = at; i > 0; --i)
        RecordAt(s, i) = RecordAt(s, i - 1);
    s.inputFirst = (s.inputFirst + 1) % KU_INPUT_QUEUE_CAPACITY;
    --s.inputSize;
    --count;
    return true;
}

}  // namespace

void KuAppendKey(std::int32_t keyCode)
{
    if (KuInputRecord *r = Append(KUINPUT_KEY, KU_KEY_QUEUE_CAPACITY)) {
        r->code = keyCode;
        // The key state follows the message being handled: the modifiers
        // as they were at this press, whatever happens before it is read.
        r->modifiers = std::uint8_t((KuBackEndKeyDown(KU_VK_SHIFT) ? KUMOD_SHIFT : 0) |
                                    (KuBackEndKeyDown(KU_VK_CONTROL) ? KUMOD_CTRL : 0) |
                                    (KuBackEndKeyDown(KU_VK_MENU) ? KUMOD_ALT : 0));
    }
}

void KuAppendChar(std::int32_t charCode)
{
    if (KuInputRecord *r = Append(KUINPUT_CHAR, KU_CHAR_QUEUE_CAPACITY))
        r->code = charCode;
}

void KuAppendMouseEvent(const KuMouseEvent &event)
{
    if (KuInputRecord *r = Append(KUINPUT_MOUSE, KU_MOUSE_QUEUE_CAPACITY))
        r->mouse = event;
}

KuMouseEvent *KuNewestMouseEvent()
{
    KuFrameworkState &s = KuState();
    if (s.mouseCount == 0)
        return nullptr;
    int at = s.inputSize - 1;
    while (RecordAt(s, at).kind != KUINPUT_MOUSE)
        --at;
    return &RecordAt(s, at).mouse;
}

std::vector<KuInputRecord> KuQueuedInputs(int kind)
{
    KuFrameworkState &s = KuState();
    std::vector<KuInputRecord> records;
    for (int i = 0; i < s.inputSize; ++i) {
        if (RecordAt(s, i).kind == kind)
            records.push_back(RecordAt(s, i));
    }
    return records;
}

void KuClearInputQueue()
{
    KuFrameworkState &s = KuState();
    s.inputFirst = s.inputSize = 0;
    s.keyCount = s.charCount = s.mouseCount = 0;
}

void KuProcessMessages()
{
    KuFrameworkState &s = KuState();
    if (s.pumpGuard)
        return;  // entered again from inside a message being dispatched or a hook
    // The guard is up before the hook runs, so a hook that pumps returns at
    // once instead of recursing without end.
    s.pumpGuard = true;
    if (s.hooks.onBeforeMessages)
        s.hooks.onBeforeMessages(s.hooks.userData);
    int counted = 0;
    KuMessage message;
    // Input that does not fit a full queue stays in the platform's queue and
    // ends this call; the next one takes it once the application has read.
    while (KuBackEndPeekMessage(message, KuMessageFitsQueues)) {
        const bool limited = (message.message == KU_WM_APP || message.message == KU_WM_TIMER);
        if (limited)
            ++counted;
        KuBackEndTranslateMessage(message);
        KuBackEndDispatchMessage(message);
        if (limited && counted >= KU_PUMP_COUNTED_LIMIT)
            break;  // the rest wait for the next call
    }
    s.pumpGuard = false;
}

int KuNextKey()
{
    KuFrameworkState &s = KuState();
    s.keyQueueRead = true;
    KuInputRecord r;
    if (!TakeOldest(KUINPUT_KEY, r)) {
        s.lastKeyModifiers = 0;
        return KUKEY_NULL;
    }
    s.lastKeyModifiers = r.modifiers;
    return r.code;
}

int KuLastKeyModifiers()
{
    return KuState().lastKeyModifiers;
}

int KuNextChar()
{
    KuFrameworkState &s = KuState();
    s.charQueueRead = true;
    KuInputRecord r;
    return TakeOldest(KUINPUT_CHAR, r) ? r.code : 0;
}

int KuNextMouseEvent(int &lButton, int &mButton, int &rButton, int &x, int &y)
{
    KuFrameworkState &s = KuState();
    s.mouseQueueRead = true;
    KuInputRecord r;
    if (TakeOldest(KUINPUT_MOUSE, r)) {
        const KuMouseEvent &e = r.mouse;
        lButton = e.lButton;
        mButton = e.mButton;
        rButton = e.rButton;
        x = e.x;
        y = e.y;
        return e.type;
    }
    // Empty queue: the live state.
    x = 0;
    y = 0;
    if (s.mainWindow) {
        KuBackEndCursorPos(s.mainWindow, x, y);
        x = KuToUnits(x);
        y = KuToUnits(y);
    }
    const bool front = s.mainWindow && KuBackEndForegroundWindow() == s.mainWindow;
    lButton = (front && KuBackEndButtonDown(KU_VK_LBUTTON)) ? 1 : 0;
    mButton = (front && KuBackEndButtonDown(KU_VK_MBUTTON)) ? 1 : 0;
    rButton = (front && KuBackEndButtonDown(KU_VK_RBUTTON)) ? 1 : 0;
    return KUMOUSE_NONE;
}

int KuNextInputKind()
{
    KuExpireClipboardRequests();
    KuFrameworkState &s = KuState();
    // A program that takes the kind named here reads all three queues.
    s.keyQueueRead = s.charQueueRead = s.mouseQueueRead = true;
    if (!s.clipboardRequests.empty())
        return s.clipboardRequests.front().answered ? KUINPUT_CLIPBOARD : KUINPUT_NONE;
    return s.inputSize > 0 ? RecordAt(s, 0).kind : KUINPUT_NONE;
}

int KuTakeRedrawRequest()
{
    KuFrameworkState &s = KuState();
    const int requested = s.redrawRequested;
    s.redrawRequested = 0;
    return requested;
}

int KuIsKeyDown(int keyCode)
{
    KuFrameworkState &s = KuState();
    const KuWindowHandle front = KuBackEndForegroundWindow();
    if (!front || front != s.mainWindow)
        return 0;
    const int vk = KuKeyToVirtualKey(keyCode);
    if (vk == 0)
        return 0;
    return KuBackEndKeyDown(vk) ? 1 : 0;
}

int KuTouchPointCount()
{
    return KuState().touchCount;
}

KuTouchPoint KuTouchPointAt(int index)
{
    const KuFrameworkState &s = KuState();
    if (index < 0 || index >= s.touchCount)
        return KuTouchPoint();
    return s.touchPoints[index];
}

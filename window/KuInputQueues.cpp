// The message pump and the queues the application polls.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

namespace {

// Removes the entry at index 0 and moves the rest, with their arrival
// numbers, one place towards it.
template <typename T>
T TakeOldest(T *queue, std::uint64_t *arrival, int &count)
{
    T oldest = queue[0];
    for (int i = 1; i < count; ++i) {
        queue[i - 1] = queue[i];
        arrival[i - 1] = arrival[i];
    }
    --count;
    return oldest;
}

template <typename T>
void Append(T *queue, std::uint64_t *arrival, int &count, int capacity, const T &entry)
{
    KuFrameworkState &s = KuState();
    if (count >= capacity)
        return;  // dropped: the queued entries stay
    queue[count] = entry;
    arrival[count] = s.nextArrival++;
    ++count;
}

}  // namespace

void KuAppendKey(std::int32_t keyCode)
{
    KuFrameworkState &s = KuState();
    if (s.keyCount < KU_KEY_QUEUE_CAPACITY) {
        // The key state follows the message being handled: the modifiers
        // as they were at this press, whatever happens before it is read.
        s.keyModifiers[s.keyCount] = std::uint8_t((KuBackEndKeyDown(KU_VK_SHIFT) ? KUMOD_SHIFT : 0) |
                                                  (KuBackEndKeyDown(KU_VK_CONTROL) ? KUMOD_CTRL : 0) |
                                                  (KuBackEndKeyDown(KU_VK_MENU) ? KUMOD_ALT : 0));
    }
    Append(s.keyQueue, s.keyArrival, s.keyCount, KU_KEY_QUEUE_CAPACITY, keyCode);
}

void KuAppendChar(std::int32_t charCode)
{
    KuFrameworkState &s = KuState();
    Append(s.charQueue, s.charArrival, s.charCount, KU_CHAR_QUEUE_CAPACITY, charCode);
}

void KuAppendMouseEvent(const KuMouseEvent &event)
{
    KuFrameworkState &s = KuState();
    Append(s.mouseQueue, s.mouseArrival, s.mouseCount, KU_MOUSE_QUEUE_CAPACITY, event);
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
    if (s.keyCount == 0) {
        s.lastKeyModifiers = 0;
        return KUKEY_NULL;
    }
    s.lastKeyModifiers = s.keyModifiers[0];
    for (int i = 1; i < s.keyCount; ++i)
        s.keyModifiers[i - 1] = s.keyModifiers[i];
    return TakeOldest(s.keyQueue, s.keyArrival, s.keyCount);
}

int KuLastKeyModifiers()
{
    return KuState().lastKeyModifiers;
}

int KuNextChar()
{
    KuFrameworkState &s = KuState();
    s.charQueueRead = true;
    if (s.charCount == 0)
        return 0;
    return TakeOldest(s.charQueue, s.charArrival, s.charCount);
}

int KuNextMouseEvent(int &lButton, int &mButton, int &rButton, int &x, int &y)
{
    KuFrameworkState &s = KuState();
    s.mouseQueueRead = true;
    if (s.mouseCount > 0) {
        const KuMouseEvent e = TakeOldest(s.mouseQueue, s.mouseArrival, s.mouseCount);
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
    if (s.mainWindow)
        KuBackEndCursorPos(s.mainWindow, x, y);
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
    int kind = KUINPUT_NONE;
    std::uint64_t first = 0;
    const auto consider = [&](int count, const std::uint64_t *arrival, int queueKind) {
        if (count > 0 && (kind == KUINPUT_NONE || arrival[0] < first)) {
            kind = queueKind;
            first = arrival[0];
        }
    };
    consider(s.keyCount, s.keyArrival, KUINPUT_KEY);
    consider(s.mouseCount, s.mouseArrival, KUINPUT_MOUSE);
    consider(s.charCount, s.charArrival, KUINPUT_CHAR);
    return kind;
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

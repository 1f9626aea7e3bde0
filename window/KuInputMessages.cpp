// Input messages of the window procedure: keys, characters, the system-key
// and keyboard-menu rules, input-method results, mouse, wheel and touch.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

#include <algorithm>
#include <vector>

namespace {

// The virtual keys taken from WM_SYSKEYDOWN while Alt is held (80 in all).
bool InAltSet(int vk)
{
    if (vk == KU_VK_RETURN || vk == KU_VK_MENU || vk == KU_VK_ESCAPE)
        return true;
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A))
        return true;
    if (vk >= KU_VK_NUMPAD0 && vk <= KU_VK_DIVIDE && vk != 0x6C)  // 0x6C (separator) is not in it
        return true;
    if (vk >= KU_VK_F1 && vk <= KU_VK_F12 && vk != KU_VK_F4)
        return true;
    if (vk == KU_VK_NUMLOCK)
        return true;
    if (vk >= KU_VK_OEM_1 && vk <= KU_VK_OEM_3)
        return true;
    if (vk >= KU_VK_OEM_4 && vk <= KU_VK_OEM_8)
        return true;
    return vk == 0xE1 || vk == KU_VK_OEM_102;
}

void AppendTranslatedKey(KuWParam wParam)
{
    const int code = KuVirtualKeyToKey(int(wParam));
    if (code != KUKEY_NULL)
        KuAppendKey(code);
}

KuLResult OnSysKeyDown(KuWindowHandle window, KuWParam wParam, KuLParam lParam)
{
    const int vk = int(wParam);
    const bool altDown = (lParam & KU_KF_ALTDOWN_BIT) != 0;
    if (vk == KU_VK_F10 || (altDown && InAltSet(vk))) {
        // Taken: neither the menu nor the beep.
        AppendTranslatedKey(wParam);
        return 0;
    }
    return KuBackEndDefWindowProc(window, KU_WM_SYSKEYDOWN, wParam, lParam);
}

KuLResult OnSysCommand(KuWindowHandle window, KuWParam wParam, KuLParam lParam)
{
    if ((wParam & ~KuWParam(0xF)) == KU_SC_KEYMENU) {
        const KuLParam c = lParam;
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return 0;  // Alt + letter or digit: no menu, no beep
    }
    return KuBackEndDefWindowProc(window, KU_WM_SYSCOMMAND, wParam, lParam);
}

// The code units of the composition's result string: none without an input
// context, for an empty result or a failed query.
std::vector<std::uint16_t> ImeResultUnits(KuWindowHandle window)
{
    std::vector<std::uint16_t> units;
    if (void *context = KuBackEndImeGetContext(window)) {
        const long bytes = KuBackEndImeResultString(context, units);
        units.resize(bytes > 0 ? std::min<std::size_t>(std::size_t(bytes) / 2, units.size()) : 0);
        KuBackEndImeReleaseContext(window, context);
    }
    return units;
}

KuLResult OnImeComposition(KuWindowHandle window, KuWParam wParam, KuLParam lParam)
{
    // The result is asked for on every composition message.
    for (std::uint16_t unit : ImeResultUnits(window))
        KuAppendChar(unit);
    // The default handling sends the result again as WM_IME_CHAR, which is ignored.
    return KuBackEndDefWindowProc(window, KU_WM_IME_COMPOSITION, wParam, lParam);
}

int MouseEventType(unsigned message)
{
    switch (message) {
    case KU_WM_LBUTTONDOWN: return KUMOUSE_LDOWN;
    case KU_WM_LBUTTONUP: return KUMOUSE_LUP;
    case KU_WM_MBUTTONDOWN: return KUMOUSE_MDOWN;
    case KU_WM_MBUTTONUP: return KUMOUSE_MUP;
    case KU_WM_RBUTTONDOWN: return KUMOUSE_RDOWN;
    case KU_WM_RBUTTONUP: return KUMOUSE_RUP;
    case KU_WM_MOUSEMOVE: return KUMOUSE_MOVE;
    default: return KUMOUSE_NONE;
    }
}

void OnMouse(unsigned message, KuWParam wParam, KuLParam lParam)
{
    KuFrameworkState &s = KuState();
    if (s.mouseCount >= KU_MOUSE_QUEUE_CAPACITY)
        return;
    KuMouseEvent e;
    e.type = MouseEventType(message);
    e.lButton = (wParam & KU_MK_LBUTTON) ? 1 : 0;
    e.mButton = (wParam & KU_MK_MBUTTON) ? 1 : 0;
    e.rButton = (wParam & KU_MK_RBUTTON) ? 1 : 0;
    e.shift = (wParam & KU_MK_SHIFT) ? 1 : 0;
    e.ctrl = (wParam & KU_MK_CONTROL) ? 1 : 0;
    e.x = std::int32_t(KuToUnits(int(KuLowWord(lParam))));
    e.y = std::int32_t(KuToUnits(int(KuHighWord(lParam))));
    if (e.type == KUMOUSE_MOVE && s.mouseCount > 0) {
        KuMouseEvent &last = *KuNewestMouseEvent();
        if (last.type == KUMOUSE_MOVE && last.lButton == e.lButton && last.mButton == e.mButton &&
            last.rButton == e.rButton && last.shift == e.shift && last.ctrl == e.ctrl) {
            // Consecutive moves collapse into the latest position; the
            // entry keeps its place in the arrival order.
            last.x = e.x;
            last.y = e.y;
            return;
        }
    }
    KuAppendMouseEvent(e);
}

// One code per started notch of 120.
int WheelCodeCount(KuWParam wParam)
{
    const int d = KuWheelDelta(wParam);
    return d > 0 ? (d - 1) / 120 + 1 : d < 0 ? (-d - 1) / 120 + 1 : 0;
}

void OnWheel(KuWParam wParam)
{
    const int code = KuWheelDelta(wParam) > 0 ? KUKEY_WHEELUP : KUKEY_WHEELDOWN;
    for (int i = WheelCodeCount(wParam); i > 0; --i)
        KuAppendKey(code);
}

void OnTouch(KuWindowHandle window, KuWParam wParam, KuLParam lParam)
{
    KuFrameworkState &s = KuState();
    const unsigned n = KuLowWord(wParam);
    std::vector<KuTouchInput> records;
    if (KuBackEndGetTouchInputs(lParam, n, records)) {
        s.touchCount = 0;
        for (const KuTouchInput &r : records) {
            if (s.touchCount >= KU_TOUCH_POINT_CAPACITY)
                break;
            int x = int(r.x / 100);  // hundredths of a pixel, truncated towards zero
            int y = int(r.y / 100);
            KuBackEndScreenToClient(window, x, y);
            if (r.flags & (KU_TOUCHEVENTF_MOVE | KU_TOUCHEVENTF_DOWN)) {
                s.touchPoints[s.touchCount].x = KuToUnits(x);
                s.touchPoints[s.touchCount].y = KuToUnits(y);
                ++s.touchCount;
            }
        }
    }
    KuBackEndCloseTouchInputHandle(lParam);
}

// The queue an input message appends to: the key queue for keys and wheel
// notches, the character queue for characters and input-method results,
// the mouse queue for buttons and moves; KUINPUT_NONE for other messages.
// The pump's hold-back and the handling below both go by it.
int QueueOf(unsigned message)
{
    switch (message) {
    case KU_WM_KEYDOWN:
    case KU_WM_SYSKEYDOWN:
    case KU_WM_MOUSEWHEEL: return KUINPUT_KEY;
    case KU_WM_CHAR:
    case KU_WM_IME_COMPOSITION: return KUINPUT_CHAR;
    default: return MouseEventType(message) != KUMOUSE_NONE ? KUINPUT_MOUSE : KUINPUT_NONE;
    }
}

// How many entries a message appends to its queue.
int EntriesOf(const KuMessage &message)
{
    switch (message.message) {
    case KU_WM_MOUSEWHEEL: return WheelCodeCount(message.wParam);
    case KU_WM_IME_COMPOSITION: return int(ImeResultUnits(message.window).size());
    default: return 1;
    }
}

// Room for entries more in a queue holding count of capacity; a list longer
// than the whole queue needs it empty. A queue nobody reads never fills up
// for good, so it holds nothing back and drops as it always has.
bool Room(int count, int capacity, int entries, bool read)
{
    return !read || count + std::min(entries, capacity) <= capacity;
}

}  // namespace

bool KuMessageFitsQueues(const KuMessage &message)
{
    const KuFrameworkState &s = KuState();
    const int kind = QueueOf(message.message);
    if (kind == KUINPUT_NONE)
        return true;
    const int count = kind == KUINPUT_KEY ? s.keyCount : kind == KUINPUT_CHAR ? s.charCount : s.mouseCount;
    const bool read = kind == KUINPUT_KEY ? s.keyQueueRead : kind == KUINPUT_CHAR ? s.charQueueRead : s.mouseQueueRead;
    const int capacity = kind == KUINPUT_KEY    ? KU_KEY_QUEUE_CAPACITY
                         : kind == KUINPUT_CHAR ? KU_CHAR_QUEUE_CAPACITY
                                                : KU_MOUSE_QUEUE_CAPACITY;
    // An empty queue, or one nobody reads, takes anything, so the entries
    // (an input-method result is looked at as its handling will read it)
    // are counted only for a queue that is read and holds some.
    return count == 0 || !read || Room(count, capacity, EntriesOf(message), true);
}

bool KuHandleInputMessage(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam, KuLResult &answer)
{
    if (QueueOf(message) == KUINPUT_MOUSE) {
        OnMouse(message, wParam, lParam);
        answer = 1;
        return true;
    }
    switch (message) {
    case KU_WM_KEYDOWN:
        AppendTranslatedKey(wParam);
        answer = 1;
        return true;
    case KU_WM_KEYUP: answer = KuBackEndDefWindowProc(window, message, wParam, lParam); return true;
    case KU_WM_CHAR:
        KuAppendChar(std::int32_t(wParam));
        answer = 1;
        return true;
    case KU_WM_SYSKEYDOWN: answer = OnSysKeyDown(window, wParam, lParam); return true;
    case KU_WM_SYSKEYUP: answer = 0; return true;
    case KU_WM_SYSCOMMAND: answer = OnSysCommand(window, wParam, lParam); return true;
    case KU_WM_IME_COMPOSITION: answer = OnImeComposition(window, wParam, lParam); return true;
    case KU_WM_IME_CHAR: answer = 1; return true;
    case KU_WM_MOUSEWHEEL:
        OnWheel(wParam);
        answer = 1;
        return true;
    case KU_WM_TOUCH:
        OnTouch(window, wParam, lParam);
        answer = 0;
        return true;
    default: return false;
    }
}

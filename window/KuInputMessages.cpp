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

KuLResult OnImeComposition(KuWindowHandle window, KuWParam wParam, KuLParam lParam)
{
    // The result is asked for on every composition message.
    if (void *context = KuBackEndImeGetContext(window)) {
        std::vector<std::uint16_t> units;
        const long bytes = KuBackEndImeResultString(context, units);
        if (bytes > 0) {
            const std::size_t count = std::min<std::size_t>(std::size_t(bytes) / 2, units.size());
            for (std::size_t i = 0; i < count; ++i)
                KuAppendChar(units[i]);
        }
        KuBackEndImeReleaseContext(window, context);
    }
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
    e.x = std::int32_t(KuLowWord(lParam));
    e.y = std::int32_t(KuHighWord(lParam));
    if (e.type == KUMOUSE_MOVE && s.mouseCount > 0) {
        KuMouseEvent &last = s.mouseQueue[s.mouseCount - 1];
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

void OnWheel(KuWParam wParam)
{
    const int d = KuWheelDelta(wParam);
    if (d > 0) {
        for (int i = 0; i < (d - 1) / 120 + 1; ++i)
            KuAppendKey(KUKEY_WHEELUP);
    } else if (d < 0) {
        for (int i = 0; i < (-d - 1) / 120 + 1; ++i)
            KuAppendKey(KUKEY_WHEELDOWN);
    }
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
                s.touchPoints[s.touchCount].x = x;
                s.touchPoints[s.touchCount].y = y;
                ++s.touchCount;
            }
        }
    }
    KuBackEndCloseTouchInputHandle(lParam);
}

}  // namespace

bool KuHandleInputMessage(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam, KuLResult &answer)
{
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
    case KU_WM_MOUSEMOVE:
    case KU_WM_LBUTTONDOWN:
    case KU_WM_LBUTTONUP:
    case KU_WM_MBUTTONDOWN:
    case KU_WM_MBUTTONUP:
    case KU_WM_RBUTTONDOWN:
    case KU_WM_RBUTTONUP:
        OnMouse(message, wParam, lParam);
        answer = 1;
        return true;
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

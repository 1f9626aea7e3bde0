/*
 * Turns a message the application leaves over into its default effect, mostly by calling
 * KuWindowProc again with the follow-up message. Alt+F4 thus passes through WM_SYSCOMMAND and
 * WM_CLOSE before the window is destroyed, all nested inside the first call. A separate lookup,
 * which keeps no state, gives the control character for a key pressed with Ctrl.
 */
#include "KuEmulatedDefaults.h"

#include "KuSimpleWindowInternal.h"

KuLResult KuEmulatedDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam)
{
    switch (message) {
    case KU_WM_CLOSE:
        KuEmuDestroyWindow(window);
        return 0;
    case KU_WM_SYSKEYDOWN:
        if (int(wParam) == KU_VK_F4 && (lParam & KU_KF_ALTDOWN_BIT))
            KuWindowProc(window, KU_WM_SYSCOMMAND, KU_SC_CLOSE, 0);
        return 0;
    case KU_WM_SYSCHAR:
        // Alt + character: the keyboard menu is asked for with the character.
        if (lParam & KU_KF_ALTDOWN_BIT)
            KuWindowProc(window, KU_WM_SYSCOMMAND, KU_SC_KEYMENU, KuLParam(wParam));
        return 0;
    case KU_WM_SYSCOMMAND:
        // Win32 keeps the low four bits of the command for the system, so they are masked off
        // before the comparison.
        if ((wParam & ~KuWParam(0xF)) == KU_SC_CLOSE)
            KuWindowProc(window, KU_WM_CLOSE, 0, 0);
        return 0;  // no menu bar, so the keyboard menu has nothing to open
    case KU_WM_PAINT:
        KuEmuValidateWindow(window);
        return 0;
    case KU_WM_IME_COMPOSITION:
        if (lParam & KU_GCS_RESULTSTR) {
            for (std::uint16_t unit : KuEmuImeResult(window))
                KuWindowProc(window, KU_WM_IME_CHAR, unit, 1);
        }
        return 0;
    case KU_WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

int KuEmuControlCharacter(int virtualKey, bool shift)
{
    // Letters come first, so Shift makes no difference to them: 'C' gives 67 - 65 + 1 = 3.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    if (shift) {
        switch (virtualKey) {
        // Zero is a real character here; only -1 means that nothing is typed.
        case '2': return 0x00;
        case '6': return 0x1E;
        case KU_VK_OEM_MINUS: return 0x1F;
        default: return -1;
        }
    }
    switch (virtualKey) {
    case KU_VK_OEM_4: return 0x1B;
    case KU_VK_OEM_5: return 0x1C;
    case KU_VK_OEM_102: return 0x1C;
    case KU_VK_OEM_6: return 0x1D;
    case KU_VK_BACK: return 0x7F;
    case KU_VK_ESCAPE: return 0x1B;
    case KU_VK_RETURN: return 0x0A;
    case KU_VK_SPACE: return 0x20;
    case 0x03: return 0x03;  // VK_CANCEL, Ctrl+Break
    default: return -1;
    }
}

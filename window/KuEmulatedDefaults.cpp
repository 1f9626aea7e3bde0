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

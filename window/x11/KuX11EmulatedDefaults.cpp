// What the X11 back end supplies to the emulated default window procedure
// (KuEmulatedWin32.cpp): destroying the window, validating it, and the result
// of the composition being handled.
#include "KuEmulatedWin32.h"
#include "KuSimpleWindowInternal.h"
#include "KuX11State.h"

void KuEmuDestroyWindow(KuWindowHandle window)
{
    KuX11Window *w = KuX11WindowOf(window);
    if (w->xwin) {
        glXMakeCurrent(kuX11.display, None, nullptr);
        XDestroyWindow(kuX11.display, w->xwin);  // and its spare child
        XFlush(kuX11.display);
        w->spare = 0;
    }
    KuWindowProc(window, KU_WM_DESTROY, 0, 0);
}

void KuEmuValidateWindow(KuWindowHandle window)
{
    KuX11WindowOf(window)->invalid = false;
}

std::vector<std::uint16_t> KuEmuImeResult(KuWindowHandle)
{
    return kuX11.current.imeResult;
}

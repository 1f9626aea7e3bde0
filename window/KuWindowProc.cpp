// The window procedure: the messages of the window's life here, the input
// messages in KuInputMessages.cpp.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

namespace {

// The palette is null for formats that are not palette-based, and then palette messages get only
// the default handling.
void SelectPaletteIfAny()
{
    KuFrameworkState &s = KuState();
    if (s.palette) {
        // Selecting comes first because realizing maps the palette currently selected into the
        // device context.
        KuBackEndSelectPalette(s.deviceContext, s.palette, false);
        KuBackEndRealizePalette(s.deviceContext);
    }
}

}  // namespace

KuLResult KuWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam)
{
    KuFrameworkState &s = KuState();
    KuLResult answer = 0;
    // Input messages end here with the answer the handler filled in; the switch sees only what it
    // declined.
    if (KuHandleInputMessage(window, message, wParam, lParam, answer))
        return answer;

    switch (message) {
    case KU_WM_CREATE: return KuCreateContext(window);
    case KU_WM_SIZE:
        s.frameKept = false;  // a buffer of the new size holds no frame yet
        // The message carries device pixels, the hook gets units rounded down: at scale 2, a width
        // of 1601 arrives as 800.
        if (s.hooks.onResize)
            s.hooks.onResize(s.hooks.userData, unsigned(KuToUnits(int(KuLowWord(lParam)))),
                             unsigned(KuToUnits(int(KuHighWord(lParam)))));
        KuBackEndMakeCurrent(s.deviceContext, s.glContext);
        return 1;
    case KU_WM_PAINT:
        KuBackEndMakeCurrent(s.deviceContext, s.glContext);
        // Makes KuEventsPending return 1, so a main loop relying on it does not sleep before
        // redrawing.
        s.redrawRequested = 1;
        if (s.hooks.onPaint)
            s.hooks.onPaint(s.hooks.userData);
        if (s.hooks.onPaintAfter)
            s.hooks.onPaintAfter(s.hooks.userData);
        return KuBackEndDefWindowProc(window, message, wParam, lParam);  // validates the window
    case KU_WM_CLOSE:
        // A hook returning zero keeps the window open; with no hook, closing goes ahead.
        if (s.hooks.onCloseRequest && !s.hooks.onCloseRequest(s.hooks.userData))
            return 0;
        return KuBackEndDefWindowProc(window, message, wParam, lParam);  // destroys the window
    // KuExit does not return, so control cannot fall into the next case.
    case KU_WM_DESTROY: s.mainWindow = nullptr; KuExit(1);
    case KU_WM_DPICHANGED: return KuOnDpiChanged(window, wParam, lParam);
    // Nonzero tells the platform the background is dealt with, so it erases nothing itself.
    case KU_WM_ERASEBKGND:
    case KU_WM_COMMAND: return 1;
    case KU_WM_QUERYNEWPALETTE:
    case KU_WM_PALETTECHANGED: SelectPaletteIfAny(); return KuBackEndDefWindowProc(window, message, wParam, lParam);
    default: return KuBackEndDefWindowProc(window, message, wParam, lParam);
    }
}

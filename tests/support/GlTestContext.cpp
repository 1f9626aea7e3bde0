#include "GlTestContext.h"

#include "KuSimpleWindow.h"

#include <X11/Xlib.h>

// The renderer tests draw through the framework's own window and context, as
// the program does; the framework ends the process when it cannot open one,
// so the display is checked first.
bool OpenTestGlContext(int width, int height)
{
    static bool opened = false;
    if (opened)
        return true;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    KuCreateMainWindow(0, 0, width, height, 1);
    opened = true;
    return true;
}

void SwapTestGlContext()
{
    KuSwapBuffers();
}

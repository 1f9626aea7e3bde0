#include "GlTestContext.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {
Display *display = nullptr;
Window window = 0;
GLXContext context = nullptr;
}  // namespace

bool OpenTestGlContext(int width, int height)
{
    if (context)
        return true;
    display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                        GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 1, None};
    XVisualInfo *visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual)
        return false;
    Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes swa = {};
    swa.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    swa.event_mask = ExposureMask;
    window = XCreateWindow(display, root, 0, 0, width, height, 0, visual->depth, InputOutput,
                           visual->visual, CWColormap | CWEventMask, &swa);
    XMapWindow(display, window);
    context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    if (!context)
        return false;
    glXMakeCurrent(display, window, context);
    glViewport(0, 0, width, height);
    XSync(display, False);
    return true;
}

void SwapTestGlContext()
{
    if (context)
        glXSwapBuffers(display, window);
}

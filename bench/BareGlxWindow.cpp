/*
 * Builds the window and the GL context from one framebuffer configuration, so the two match when
 * the caller makes the context current, which is left to it. The handles reach the caller only
 * after every step has succeeded.
 */
#include "BareGlxWindow.h"

#include <X11/Xutil.h>

const char *OpenBareGlxWindow(const char *name, long eventMask, BareGlxWindow &out)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return "cannot open the X display";
    const int screen = DefaultScreen(display);

    // clang-format off
    const int attributes[] = {
        GLX_X_RENDERABLE, True,
        GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
        GLX_RENDER_TYPE, GLX_RGBA_BIT,
        GLX_DOUBLEBUFFER, True,
        GLX_RED_SIZE, 8,
        GLX_GREEN_SIZE, 8,
        GLX_BLUE_SIZE, 8,
        GLX_DEPTH_SIZE, 24,
        GLX_STENCIL_SIZE, 8,
        None};
    // clang-format on
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display, screen, attributes, &count);
    if (!configs || count == 0)
        return "no double-buffered RGBA visual";
    // GLX sorts the matches best first. The handle is copied out, so it outlives the freed array.
    const GLXFBConfig config = configs[0];
    XFree(configs);
    XVisualInfo *visual = glXGetVisualFromFBConfig(display, config);
    if (!visual)
        return "no X visual for the GLX configuration";

    const Window root = RootWindow(display, screen);
    XSetWindowAttributes windowAttributes{};
    // The chosen visual may differ from the root window's, and X rejects a window whose colormap
    // belongs to another visual.
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    windowAttributes.event_mask = StructureNotifyMask | ExposureMask | eventMask;
    const Window window = XCreateWindow(display, root, 0, 0, 640, 480, 0, visual->depth, InputOutput, visual->visual,
                                        CWColormap | CWEventMask, &windowAttributes);
    XFree(visual);
    XStoreName(display, window, name);

    const GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (!context)
        return "cannot create a GL context";
    // Mapping is only requested here; StructureNotifyMask lets callers wait for MapNotify before
    // drawing.
    XMapWindow(display, window);
    out = {display, window, context};
    return nullptr;
}

// The floor of the key-to-frame latency: a bare Xlib + GLX window that blocks
// in XNextEvent and, on every key press, clears to the other of two colours
// and presents. It does nothing else, so the time from a key sent to its
// frame is what the X server, Xlib and Mesa take. Runs until it is ended.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace {

int Fail(const char *what)
{
    std::fprintf(stderr, "zentaku-bare-responder: %s\n", what);
    return 1;
}

void Present(Display *display, Window window, bool dark)
{
    const float level = dark ? 0.2f : 0.9f;
    glClearColor(level, level, level, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glXSwapBuffers(display, window);
}

}  // namespace

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return Fail("cannot open the X display");
    const int screen = DefaultScreen(display);

    // The same kind of buffer the converter asks for.
    const int attributes[] = {GLX_X_RENDERABLE,
                              True,
                              GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              24,
                              GLX_STENCIL_SIZE,
                              8,
                              None};
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display, screen, attributes, &count);
    if (!configs || count == 0)
        return Fail("no double-buffered RGBA visual");
    const GLXFBConfig config = configs[0];
    XFree(configs);
    XVisualInfo *visual = glXGetVisualFromFBConfig(display, config);
    if (!visual)
        return Fail("no X visual for the GLX configuration");

    const Window root = RootWindow(display, screen);
    XSetWindowAttributes windowAttributes{};
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    windowAttributes.event_mask = StructureNotifyMask | ExposureMask | KeyPressMask;
    Window window = XCreateWindow(display, root, 0, 0, 640, 480, 0, visual->depth, InputOutput, visual->visual,
                                  CWColormap | CWEventMask, &windowAttributes);
    XFree(visual);
    XStoreName(display, window, "zentaku-bare-responder");

    const GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (!context)
        return Fail("cannot create a GL context");
    XMapWindow(display, window);

    bool dark = false;
    bool current = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !current) {
            if (!glXMakeCurrent(display, window, context))
                return Fail("cannot make the GL context current");
            glViewport(0, 0, 640, 480);
            current = true;
            Present(display, window, dark);  // shown: the first frame
        } else if (current && (event.type == KeyPress || event.type == Expose)) {
            if (event.type == KeyPress)
                dark = !dark;
            Present(display, window, dark);
        }
    }
}

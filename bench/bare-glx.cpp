// The least a GLX program can do before its first frame: open a 640 x 480
// double-buffered window with a GL context, wait until it is mapped, clear
// and present once, then exit. The program benchmark sets the converter's
// time to its first frame against this one.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace {

Bool IsMapNotify(Display *, XEvent *event, XPointer window)
{
    return event->type == MapNotify && event->xmap.window == *reinterpret_cast<Window *>(window);
}

int Fail(const char *what)
{
    std::fprintf(stderr, "zentaku-bare-glx: %s\n", what);
    return 1;
}

}  // namespace

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return Fail("cannot open the X display");
    const int screen = DefaultScreen(display);

    // The same kind of buffer the converter asks for: RGBA, double-buffered,
    // with depth and stencil.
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
    windowAttributes.event_mask = StructureNotifyMask | ExposureMask;
    Window window = XCreateWindow(display, root, 0, 0, 640, 480, 0, visual->depth, InputOutput, visual->visual,
                                  CWColormap | CWEventMask, &windowAttributes);
    XFree(visual);
    XStoreName(display, window, "zentaku-bare-glx");

    const GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (!context)
        return Fail("cannot create a GL context");
    XMapWindow(display, window);
    XEvent event;
    XIfEvent(display, &event, IsMapNotify, reinterpret_cast<XPointer>(&window));
    if (!glXMakeCurrent(display, window, context))
        return Fail("cannot make the GL context current");

    glViewport(0, 0, 640, 480);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glXSwapBuffers(display, window);
    glFinish();

    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}

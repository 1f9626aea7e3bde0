// The least a GLX program can do before its first frame: open a 640 x 480
// double-buffered window with a GL context, wait until it is mapped, clear
// and present once, then exit. The program benchmark sets the converter's
// time to its first frame against this one.
#include "BareGlxWindow.h"

#include <GL/gl.h>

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
    BareGlxWindow bare;
    if (const char *error = OpenBareGlxWindow("zentaku-bare-glx", 0, bare))
        return Fail(error);
    Display *display = bare.display;
    Window window = bare.window;
    const GLXContext context = bare.context;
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

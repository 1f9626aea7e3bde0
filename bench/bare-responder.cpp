// The floor of the key-to-frame latency: a bare Xlib + GLX window that blocks
// in XNextEvent and, on every key press, clears to the other of two colours
// and presents. It does nothing else, so the time from a key sent to its
// frame is what the X server, Xlib and Mesa take. Runs until it is ended.
#include "BareGlxWindow.h"

#include <GL/gl.h>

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
    BareGlxWindow bare;
    if (const char *error = OpenBareGlxWindow("zentaku-bare-responder", KeyPressMask, bare))
        return Fail(error);
    Display *display = bare.display;
    const Window window = bare.window;
    const GLXContext context = bare.context;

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

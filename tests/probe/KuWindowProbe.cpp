// Opens the framework's window and reports what reaches its queues, one line
// per entry on standard output, for the tests that drive it with xdotool.
//
//   kuwindow-probe [--title T] [--x N] [--y N] [--width N] [--height N]
//                  [--default-title] [--single] [--show N] [--second]
//                  [--swap-single] [--watch] [--wait MS]
//                  [--timeout SECONDS] [--name APPLICATION]
//
// Lines at start: "client W H", "folder RC", "glstate ...", "projection ...",
// two "pixel X Y R G B", "glerror N", "ready". Then "key CODE NAME shift=S
// ctrl=C alt=A lshift=L rshift=R pressshift=P" (the state after the pump,
// then P, whether Shift was held at the key's press), "char CODE",
// "mouse TYPE L M R X Y",
// "size W H viewport X Y W H" and "redraw". F12 is a marker: once everything
// queued before it has been reported, "cursor L M R X Y" gives the live cursor
// state. With --watch, "live L M R X Y shift=S" reports the live cursor state
// of every iteration in which the queue ran empty with other values than the
// last report (S: KuIsKeyDown of Shift). With --wait, an iteration that
// leaves nothing queued waits for the next message with KuWaitForMessages
// (at most MS milliseconds) instead of pausing 1 ms, and reports "wait 1"
// when a message ended the wait, "wait 0" when the time ran out. ESC ends the probe with exit code 0; after the timeout it ends with
// exit code 3.
#include "KuSimpleWindow.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

#if defined(__GNUC__)
void Line(const char *format, ...) __attribute__((format(printf, 1, 2)));
#endif

void Line(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The drawing state as opening the window left it, and one black point
// drawn with it at client pixel (10, 20), read back with its right neighbour.
void ReportInitialGlState(int height)
{
    GLint viewport[4] = {};
    GLfloat clear[4] = {};
    GLint shade = 0;
    GLfloat projection[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    Line("glstate viewport %d %d %d %d clear %g %g %g %g depthtest %d shade 0x%X draw 0x%X", viewport[0], viewport[1],
         viewport[2], viewport[3], clear[0], clear[1], clear[2], clear[3], int(glIsEnabled(GL_DEPTH_TEST)),
         unsigned(shade), unsigned(drawBuffer));
    Line("projection %.6g %.6g %.6g %.6g", projection[0], projection[5], projection[12], projection[13]);

    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_POINTS);  // immediate mode: a compatibility context
    glVertex2i(10, 20);
    glEnd();
    glFinish();
    glReadBuffer(GLenum(drawBuffer));  // front for a single-buffered window
    unsigned char pixels[6] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(10, height - 1 - 20, 2, 1, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    Line("pixel 10 20 %d %d %d", pixels[0], pixels[1], pixels[2]);
    Line("pixel 11 20 %d %d %d", pixels[3], pixels[4], pixels[5]);
    Line("glerror %d", int(glGetError()));
}

}  // namespace

int main(int argc, char **argv)
{
    KuWindowOptions options;
    options.x = 0;
    options.y = 0;
    options.width = 640;
    options.height = 480;
    options.title = "KuProbe";
    options.doubleBuffered = true;
    bool second = false;
    bool swapSingle = false;
    bool watch = false;
    int waitMs = 0;
    long timeoutSeconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : "0";
        if (arg == "--title") {
            options.title = value;
            ++i;
        } else if (arg == "--x") {
            options.x = std::atoi(value);
            ++i;
        } else if (arg == "--y") {
            options.y = std::atoi(value);
            ++i;
        } else if (arg == "--width") {
            options.width = std::atoi(value);
            ++i;
        } else if (arg == "--height") {
            options.height = std::atoi(value);
            ++i;
        } else if (arg == "--show") {
            options.showMode = std::atoi(value);
            ++i;
        } else if (arg == "--wait") {
            waitMs = std::atoi(value);
            ++i;
        } else if (arg == "--timeout") {
            timeoutSeconds = std::atol(value);
            ++i;
        } else if (arg == "--name") {
            KuSetApplicationName(value);
            ++i;
        } else if (arg == "--default-title")
            options.title = nullptr;
        else if (arg == "--single")
            options.doubleBuffered = false;
        else if (arg == "--second")
            second = true;
        else if (arg == "--swap-single") {
            options.doubleBuffered = false;
            swapSingle = true;
        } else if (arg == "--watch")
            watch = true;
        else {
            std::fprintf(stderr, "kuwindow-probe: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }

    KuCreateMainWindowFromOptions(options);
    int width = 0;
    int height = 0;
    KuClientSize(width, height);
    Line("client %d %d", width, height);
    Line("folder %d", KuEnterProgramFolder());
    ReportInitialGlState(height);
    if (second)
        KuCreateMainWindow(0, 0, 320, 240, 1);
    if (swapSingle)
        KuSwapBuffers();
    // A program that presents no frame gets its input method at its second
    // pump; composed text typed before that would not be composed.
    KuProcessMessages();
    KuProcessMessages();
    Line("ready");

    std::string lastLive;
    const std::int64_t deadline = KuClockMilliseconds() + timeoutSeconds * 1000;
    while (KuClockMilliseconds() < deadline) {
        KuProcessMessages();
        bool marker = false;
        for (int key = KuNextKey(); key != KUKEY_NULL; key = KuNextKey()) {
            Line("key %d %s shift=%d ctrl=%d alt=%d lshift=%d rshift=%d pressshift=%d", key, KuKeyName(key),
                 KuIsKeyDown(KUKEY_SHIFT), KuIsKeyDown(KUKEY_CTRL), KuIsKeyDown(KUKEY_ALT),
                 KuIsKeyDown(KUKEY_LEFT_SHIFT), KuIsKeyDown(KUKEY_RIGHT_SHIFT),
                 (KuLastKeyModifiers() & KUMOD_SHIFT) != 0);
            if (key == KUKEY_ESC)
                return 0;
            marker = marker || key == KUKEY_F12;
        }
        for (int c = KuNextChar(); c != 0; c = KuNextChar())
            Line("char %d", c);
        for (;;) {
            int l = 0, m = 0, r = 0, x = 0, y = 0;
            const int type = KuNextMouseEvent(l, m, r, x, y);
            if (type == KUMOUSE_NONE) {
                // The queue is empty: these are the live state, as the converter polls it.
                const std::string live = "live " + std::to_string(l) + " " + std::to_string(m) + " " +
                                         std::to_string(r) + " " + std::to_string(x) + " " + std::to_string(y) +
                                         " shift=" + std::to_string(KuIsKeyDown(KUKEY_SHIFT));
                if (watch && live != lastLive)
                    Line("%s", live.c_str());
                lastLive = live;
                break;
            }
            Line("mouse %d %d %d %d %d %d", type, l, m, r, x, y);
        }
        if (marker) {
            int l = 0, m = 0, r = 0, x = 0, y = 0;
            KuNextMouseEvent(l, m, r, x, y);  // the queue is empty: the live state
            Line("cursor %d %d %d %d %d", l, m, r, x, y);
        }
        int w = 0;
        int h = 0;
        KuClientSize(w, h);
        if (w != width || h != height) {
            width = w;
            height = h;
            GLint viewport[4] = {};
            glGetIntegerv(GL_VIEWPORT, viewport);  // as the probe last set it
            Line("size %d %d viewport %d %d %d %d", w, h, viewport[0], viewport[1], viewport[2], viewport[3]);
        }
        if (KuTakeRedrawRequest()) {
            glViewport(0, 0, w, h);
            glClearColor(0.9f, 0.9f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (options.doubleBuffered)
                KuSwapBuffers();
            else
                glFlush();
            Line("redraw");
        }
        if (waitMs <= 0)
            KuPause(1);
        else if (!KuEventsPending())
            Line("wait %d", KuWaitForMessages(waitMs));
    }
    return 3;
}

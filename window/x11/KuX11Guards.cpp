// What keeps an X11 program from hanging or ending without a word: standard
// streams that were closed or lead nowhere, a server that goes away, and a
// window larger than the GL driver draws.
#include "KuX11State.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

void KuX11GuardStandardStreams()
{
    // A program started with standard input, output or error closed would
    // give the X connection one of those descriptors, and its console lines
    // would be written into the connection: each closed one is opened on
    // /dev/null first.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", O_RDWR);  // the lowest free descriptor: fd
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    // Console output to a pipe nobody reads, or a write to a server that has
    // gone, fails with EPIPE instead of ending the process without a word.
    std::signal(SIGPIPE, SIG_IGN);
}

int KuX11ConnectionLost(Display *)
{
    // The window is gone with the server: as with a destroyed window, exit
    // code 1, but not without a word.
    std::fputs("lost the connection to the X server\n", stderr);
    std::fflush(stderr);
    std::exit(1);
}

namespace {

// No more than this either way, which keeps the buffers of one frame within
// a few hundred megabytes.
constexpr int kLargestClient = 8192;

}  // namespace

void KuX11LimitWindowSize(KuX11Window &w)
{
    // The driver's largest viewport, within kLargestClient. The window manager
    // is told through the size hints; without one, a larger size is taken
    // back when it arrives (KuX11OnEvent).
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    w.maxWidth = dims[0] > 0 ? std::min(int(dims[0]), kLargestClient) : kLargestClient;
    w.maxHeight = dims[1] > 0 ? std::min(int(dims[1]), kLargestClient) : kLargestClient;
    w.normalHints.flags |= PMaxSize;
    w.normalHints.max_width = w.maxWidth;
    w.normalHints.max_height = w.maxHeight;
    XSetWMNormalHints(kuX11.display, w.xwin, &w.normalHints);
}

namespace {

bool WithinLimit(const KuX11Window &w, unsigned width, unsigned height)
{
    return int(width) <= w.maxWidth && int(height) <= w.maxHeight;
}

bool ServerSize(const KuX11Window &w, unsigned &width, unsigned &height)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned border = 0, depth = 0;
    return XGetGeometry(kuX11.display, w.xwin, &root, &x, &y, &width, &height, &border, &depth) != 0;
}

}  // namespace

bool KuX11TakeDrawableSize(KuX11Window &w, GLXContext context)
{
    Display *display = kuX11.display;
    kuX11.connectionUsed = true;
    // The driver asks the server for the size at its first call after a swap
    // or a change of drawable, and draws and presents a whole frame at it:
    // at 32767 x 32767 a frame is 4 GB, which the connection cannot carry.
    // Another client can resize the window at any moment without a window
    // manager, so the look and the driver's own question are made under a
    // server grab, with nothing in between.
    // While the grab is held no other client of the server is served: a
    // program stopped inside it (Ctrl+Z in its terminal, a background
    // program's terminal access) would freeze the whole desktop until it
    // ran again. The stop signals wait until the grab is let go.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int stop : {SIGTSTP, SIGTTIN, SIGTTOU})
        sigaddset(&stops, stop);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    XGrabServer(display);
    unsigned width = 0, height = 0;
    bool fits = ServerSize(w, width, height) && (w.maxWidth == 0 || WithinLimit(w, width, height));
    if (!fits && w.maxWidth > 0) {
        // Taken back first. Without a window manager the server obeys at
        // once; with one, the request waits for it.
        XResizeWindow(display, w.xwin, std::min(width, unsigned(w.maxWidth)), std::min(height, unsigned(w.maxHeight)));
        fits = ServerSize(w, width, height) && WithinLimit(w, width, height);
    }
    if (fits) {
        if (w.oversized && glXMakeCurrent(display, w.xwin, context))
            w.oversized = false;
        // A clear of no buffer draws nothing and changes no state: the
        // driver takes the size now, inside the grab.
        if (!w.oversized)
            glClear(0);
        w.driverWidth = int(width);
        w.driverHeight = int(height);
    } else if (w.spare && glXMakeCurrent(display, w.spare, context)) {
        w.oversized = true;
        w.driverWidth = -1;
        w.driverHeight = -1;
    }
    XUngrabServer(display);
    XFlush(display);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return !w.oversized;
}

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
    XSizeHints *hints = XAllocSizeHints();
    long supplied = 0;
    XGetWMNormalHints(kuX11.display, w.xwin, hints, &supplied);
    hints->flags |= PMaxSize;
    hints->max_width = w.maxWidth;
    hints->max_height = w.maxHeight;
    XSetWMNormalHints(kuX11.display, w.xwin, hints);
    XFree(hints);
}

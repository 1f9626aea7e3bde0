// The X11 back end's process services: the message box (an Xlib window of
// its own, KuX11MessageBox.cpp) and what POSIX provides: the monotonic tick,
// sleeping, the executable's path and the working directory.
#include "KuBackEnd.h"
#include "KuX11State.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace {

KuX11Backend &x11 = kuX11;

}  // namespace

void KuBackEndMessageBox(KuWindowHandle owner, const char *text, const char *caption)
{
    const Window ownerWindow = (owner && x11.windowExists) ? KuX11WindowOf(owner)->xwin : 0;
    KuX11ShowMessageBox(x11.display, ownerWindow, text, caption);
}

std::uint32_t KuBackEndTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
    return std::uint32_t(ms);  // folded to 32 bits like the Win32 tick count
}

void KuBackEndSleep(int milliseconds)
{
    timespec request{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

bool KuBackEndExecutablePath(std::string &path)
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (length < 0)
            return false;
        if (std::size_t(length) < buffer.size()) {
            buffer.resize(std::size_t(length));
            path = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);  // possibly cut: read again with more room
    }
}

int KuBackEndChangeDirectory(const std::string &path)
{
    return ::chdir(path.c_str()) == 0 ? 0 : -1;
}

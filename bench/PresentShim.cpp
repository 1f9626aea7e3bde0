// A preloaded library (LD_PRELOAD) that watches a program's presented frames:
// it wraps glXSwapBuffers, counts the calls and notes when the first one
// returned. After every swap it rewrites the file named by
// ZENTAKU_PRESENT_LOG with one line
//     first_ns=<ns> frames=<count>
// first_ns is CLOCK_MONOTONIC at the return of the first swap, minus
// ZENTAKU_PRESENT_T0_NS (the launcher's CLOCK_MONOTONIC just before it
// started the process), so it is the time to the first presented frame.
// Without ZENTAKU_PRESENT_T0_NS the raw clock value is written. The file is
// replaced by a rename, so a reader never sees a half-written line.
// With ZENTAKU_PRESENT_TIMES naming a file, the raw CLOCK_MONOTONIC time (ns)
// at the return of every swap is appended to it, one line each, for the
// key-to-frame latency.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <GL/glx.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using SwapFn = void (*)(Display *, GLXDrawable);

SwapFn realSwap = nullptr;
std::uint64_t frames = 0;
std::int64_t firstNs = -1;

std::int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The launcher's start time; 0 when it gave none or an unreadable one.
std::int64_t StartNs()
{
    const char *text = std::getenv("ZENTAKU_PRESENT_T0_NS");
    if (!text || !*text)
        return 0;
    errno = 0;
    char *end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0)
        return 0;
    return value;
}

void WriteLog()
{
    const char *path = std::getenv("ZENTAKU_PRESENT_LOG");
    if (!path || !*path)
        return;
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE *file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return;
    std::fprintf(file, "first_ns=%lld frames=%llu\n", static_cast<long long>(firstNs),
                 static_cast<unsigned long long>(frames));
    const bool written = std::fflush(file) == 0;
    if (std::fclose(file) == 0 && written)
        std::rename(temporary.c_str(), path);
    else
        std::remove(temporary.c_str());
}

// Appends one swap's return time; the file stays open for the next ones.
void AppendTime(std::int64_t ns)
{
    static int fd = -2;
    if (fd == -2) {
        const char *path = std::getenv("ZENTAKU_PRESENT_TIMES");
        fd = (path && *path) ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (fd < 0)
        return;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(ns));
    if (length > 0 && write(fd, line, std::size_t(length)) != length)
        fd = -1;  // a short write would garble the file: stop writing
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    if (!realSwap)
        realSwap = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (!realSwap) {
        // Without the real entry point nothing can be presented; say so once
        // and let the count show it.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "present shim: glXSwapBuffers not found: %s\n", dlerror());
        told = true;
        return;
    }
    realSwap(display, drawable);
    const std::int64_t returned = MonotonicNs();
    AppendTime(returned);
    ++frames;
    if (firstNs < 0)
        firstNs = returned - StartNs();
    WriteLog();
}

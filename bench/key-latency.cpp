// Sends key presses through XTest at a steady pace and prints the moment of
// each send, for the key-to-frame latency of tools/bench-program:
//
//   zentaku-key-latency COUNT INTERVAL_MS KEY1 KEY2
//
// Sends COUNT presses (each followed by its release), alternating the keys
// named by the keysyms KEY1 and KEY2, INTERVAL_MS apart, to whichever window
// has the focus. Each line of output is the CLOCK_MONOTONIC time in
// nanoseconds taken just before a press went out; the program's frames are
// stamped on the same clock by the present shim. With INTERVAL_MS 0 the
// presses go out as one burst, with no pause and no wait for the server, and
// the one line of output is the moment the first went out.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

std::int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void SleepUntil(std::int64_t ns)
{
    timespec at{time_t(ns / 1000000000LL), long(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {}
}

int Usage()
{
    std::fprintf(stderr, "usage: zentaku-key-latency COUNT INTERVAL_MS KEY1 KEY2\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        return Usage();
    const int count = std::atoi(argv[1]);
    const int intervalMs = std::atoi(argv[2]);
    if (count <= 0 || intervalMs < 0)
        return Usage();
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "zentaku-key-latency: cannot open the X display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "zentaku-key-latency: the X server has no XTest\n");
        return 1;
    }
    KeyCode keys[2];
    for (int i = 0; i < 2; ++i) {
        const KeySym keysym = XStringToKeysym(argv[3 + i]);
        keys[i] = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
        if (keys[i] == 0) {
            std::fprintf(stderr, "zentaku-key-latency: no key for %s\n", argv[3 + i]);
            return 1;
        }
    }
    if (intervalMs == 0) {
        const std::int64_t start = MonotonicNs();
        for (int i = 0; i < count; ++i) {
            XTestFakeKeyEvent(display, keys[i % 2], True, CurrentTime);
            XTestFakeKeyEvent(display, keys[i % 2], False, CurrentTime);
        }
        XSync(display, False);
        XCloseDisplay(display);
        std::printf("%lld\n", static_cast<long long>(start));
        return 0;
    }
    std::vector<std::int64_t> sent;
    sent.reserve(std::size_t(count));
    std::int64_t next = MonotonicNs();
    for (int i = 0; i < count; ++i) {
        SleepUntil(next);
        sent.push_back(MonotonicNs());
        XTestFakeKeyEvent(display, keys[i % 2], True, CurrentTime);
        XTestFakeKeyEvent(display, keys[i % 2], False, CurrentTime);
        XFlush(display);
        next += std::int64_t(intervalMs) * 1000000LL;
    }
    XSync(display, False);
    XCloseDisplay(display);
    for (const std::int64_t t : sent)
        std::printf("%lld\n", static_cast<long long>(t));
    return 0;
}

// Drawing in a window as the X server reports it (DAMAGE), for tests that
// look at the screen: a look is due only when something has been drawn since
// the last one, so a test waits for the drawing instead of looking again
// after a pause.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>

class WindowDrawn {
public:
    explicit WindowDrawn(unsigned long window) : display_(XOpenDisplay(nullptr))
    {
        int error = 0;
        if (display_ && XDamageQueryExtension(display_, &event_, &error))
            damage_ = XDamageCreate(display_, Window(window), XDamageReportNonEmpty);
        if (display_)
            XFlush(display_);
    }
    ~WindowDrawn()
    {
        if (damage_)
            XDamageDestroy(display_, damage_);
        if (display_)
            XCloseDisplay(display_);
    }
    bool Watching() const { return damage_ != 0; }

    // Waits until the window has been drawn in since the last call, or
    // until `end`; false when nothing was drawn by then.
    bool Wait(std::chrono::steady_clock::time_point end)
    {
        for (;;) {
            bool drawn = false;
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                drawn = drawn || event.type == event_ + XDamageNotify;
            }
            if (drawn) {
                XDamageSubtract(display_, damage_, None, None);
                XFlush(display_);
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, int(left.count()));
        }
    }

private:
    Display *display_;
    int event_ = 0;
    Damage damage_ = 0;
};

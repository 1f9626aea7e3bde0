// An owned connection to the test's X display (DISPLAY): opened when made,
// closed when it goes out of scope, also when an ASSERT returns early. It
// converts to the Display * that Xlib calls take (Xlib's macros, which
// cast, want get()); null when the display cannot be opened. Xlib's header
// is left to the test, whose GoogleTest headers must come before it.
#pragma once

struct _XDisplay;
extern "C" struct _XDisplay *XOpenDisplay(const char *name);
extern "C" int XCloseDisplay(struct _XDisplay *display);

class XDisplay {
public:
    XDisplay() : display_(XOpenDisplay(nullptr)) {}
    ~XDisplay()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    struct _XDisplay *get() const { return display_; }
    operator struct _XDisplay *() const { return display_; }

private:
    struct _XDisplay *display_;
};

// A bare 640 x 480 Xlib + GLX window with the kind of buffer the converter
// asks for (RGBA, double-buffered, depth and stencil), for the benchmarks'
// reference programs.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

struct BareGlxWindow {
    Display *display = nullptr;
    Window window = 0;
    GLXContext context = nullptr;
};

// Opens the display, creates the window (titled `name`, reporting
// `eventMask` besides structure and exposure events) and its GL context, and
// maps it. Returns null on success, else what failed.
const char *OpenBareGlxWindow(const char *name, long eventMask, BareGlxWindow &out);

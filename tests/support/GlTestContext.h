// A window with a current OpenGL compatibility context for renderer tests.
#pragma once

// Opens (once per process) a width x height window on $DISPLAY with a
// double-buffered RGBA visual and makes a GL context current on it. Returns
// false when no display or no GL visual is available.
bool OpenTestGlContext(int width = 640, int height = 480);

// Presents the back buffer of the test window.
void SwapTestGlContext();

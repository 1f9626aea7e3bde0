// The framework's window with its current OpenGL context, for renderer tests.
#pragma once

// Opens (once per process) the framework's double-buffered width x height
// window at the screen origin, which makes its GL context current. Returns
// false when there is no X display.
bool OpenTestGlContext(int width = 640, int height = 480);

// Presents the back buffer of the test window.
void SwapTestGlContext();

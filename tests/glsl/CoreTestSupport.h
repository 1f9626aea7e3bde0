// Helpers for the renderer-library tests: the GL context, console capture,
// GL functions the library itself does not wrap, pixel read-back and a
// recorder of glDrawArrays calls.
#pragma once

#include "QvGLSLEntryPoints.h"

#include <string>
#include <vector>

// Opens the shared test window (640 x 480) with a current context, puts the
// platform's entry-point lookup in force and resets the viewport. False
// without a display.
bool PrepareTestGl(int viewportWid = 640, int viewportHei = 480);

// Runs fn with standard output (or standard error) captured and returns what
// it printed.
template <typename Fn>
std::string CapturedStdout(Fn fn);
template <typename Fn>
std::string CapturedStderr(Fn fn);

// An OpenGL function looked up by name through the platform (for queries the
// library does not need, such as glGetVertexAttribiv).
template <typename Proc>
Proc TestGlProc(const char *name)
{
    return reinterpret_cast<Proc>(QvGLSLPlatformProcAddress(name));
}

GLint CurrentProgram();
bool VertexAttribArrayEnabled(GLint index);

// RGBA pixels of the back buffer, rows bottom-up as OpenGL returns them.
struct TestImage {
    int wid = 0;
    int hei = 0;
    std::vector<unsigned char> rgba;
    const unsigned char *At(int x, int y) const { return &rgba[(size_t(y) * wid + x) * 4]; }
};
TestImage ReadBackBuffer();

// Every glDrawArrays call made while recording: mode, first, count.
struct RecordedDraw {
    GLenum mode;
    GLint first;
    GLsizei count;
};
void StartRecordingDraws();
std::vector<RecordedDraw> StopRecordingDraws();

#include <gtest/gtest.h>

template <typename Fn>
std::string CapturedStdout(Fn fn)
{
    fflush(stdout);
    testing::internal::CaptureStdout();
    fn();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

template <typename Fn>
std::string CapturedStderr(Fn fn)
{
    fflush(stderr);
    testing::internal::CaptureStderr();
    fn();
    fflush(stderr);
    return testing::internal::GetCapturedStderr();
}

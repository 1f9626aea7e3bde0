// Helpers for the tests of the texture renderer, the 3D renderer family and
// the shared renderer set: a GL context on the X display, console capture,
// the GL queries the library does not wrap, drawing from client arrays and
// pixel read-back.
#pragma once

#include "QvGLSL3DRenderer.h"
#include "QvGLSLEntryPoints.h"

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A renderer kind as its enumerator is named, for GoogleTest's messages
// about parameterised cases (which would otherwise print a bare number).
void PrintTo(QvGLSL3DRendererKind kind, std::ostream *os);

// Opens the shared 640 x 480 test window with a current context, sets a
// viewport of the given size at the origin, and clears to black. False when no
// display is available.
bool PrepareRendererGl(int viewportWid = 640, int viewportHei = 480);

// What fn printed on standard output and standard error.
struct ConsoleText {
    std::string out;
    std::string err;
};
ConsoleText CaptureConsole(const std::function<void()> &fn);

// Runs a check in a freshly started copy of the test program (the shared set
// is filled once per process). fn returns an empty text on success or what
// went wrong, which the caller sees as the child's standard error.
void ExpectInFreshProcess(const std::function<std::string()> &fn);

// Uniform values of a program, read back with glGetUniformfv / glGetUniformiv.
std::vector<float> UniformFloats(GLuint program, const char *name, int count);
std::vector<int> UniformInts(GLuint program, const char *name, int count);

// One attribute array of a draw: location, components per vertex, values.
struct TestAttrib {
    int location;
    int size;
    std::vector<float> values;
};

// Puts program in use, sets constant attribute values (location, 4 values)
// and arrays, draws count vertices in mode from client memory, and disables
// the arrays again.
void DrawWithProgram(GLuint program, GLenum mode, int count, const std::vector<TestAttrib> &arrays,
                     const std::vector<std::pair<int, std::array<float, 4>>> &constants = {});

// RGBA of one pixel of the back buffer, x from the left, y from the bottom.
std::array<int, 4> PixelAt(int x, int y);

// True when the pixel differs from the black clear colour.
bool IsDrawn(int x, int y);

// Uniform setters over the vector entry points.
void SetUniform2f(GLint location, float x, float y);
void SetUniform3f(GLint location, float x, float y, float z);
void SetUniform4f(GLint location, float x, float y, float z, float w);

// A 3D renderer of the given kind, created on first use in this process (its
// build output swallowed) and kept; null when the creator failed.
struct QvGLSL3DRenderer;
QvGLSL3DRenderer *TestRendererOfKind(int kind);

// Column-major 4x4 matrices.
typedef std::array<float, 16> Matrix4;
Matrix4 IdentityMatrix();
// glFrustum's matrix.
Matrix4 FrustumMatrix(float left, float right, float bottom, float top, float nearZ, float farZ);
// Window pixel (x from the left, y from the bottom) of an eye-space point.
std::array<float, 2> ProjectToPixel(const Matrix4 &projection, float x, float y, float z, int viewportWid = 640,
                                    int viewportHei = 480);
void SetMatrixUniform(GLint location, const Matrix4 &matrix);

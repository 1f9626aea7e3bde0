// Shader program build helpers shared by the renderers: the common prelude,
// joining line arrays, compiling and linking with diagnostics on the console,
// attribute binding, location lookups and small matrix routines.
#pragma once

#include "QvGLSLEntryPoints.h"

// Every shader source of the shared renderers begins with these lines: the
// QVGLSL_ macro definitions, a blank line, the block that defines the
// precision words LOWP, MIDP and HIGHP, and two blank lines.
const int QvGLSLPreludeLineCount = 48;
extern const char *const QvGLSLPrelude[QvGLSLPreludeLineCount];

// The same 48 lines as an initializer list, for the renderers' own line
// arrays (which begin with them): QVGLSL_PRELUDE_LINES, "first own line\n", ...
// A list of literals keeps those arrays constant data, free of start-up order.
// clang-format off
#define QVGLSL_PRELUDE_LINES \
    "#define QVGLSL_TEX_TYPE_NONE 0\n", \
    "#define QVGLSL_TEX_TYPE_TILING 1\n", \
    "#define QVGLSL_TEX_TYPE_BILLBOARD 2\n", \
    "#define QVGLSL_TEX_TYPE_3DTILING 3\n", \
    "#define QVGLSL_TEX_TYPE_ATTRIBUTE 4\n", \
    "#define QVGLSL_TEX_BILLBOARD_PERS 0\n", \
    "#define QVGLSL_TEX_BILLBOARD_ORTHO 1\n", \
    "#define QVGLSL_TEX_WRAP_CUTOFF 0\n", \
    "#define QVGLSL_TEX_WRAP_REPEAT 1\n", \
    "#define QVGLSL_POINTSPRITE_CLIPPING_NONE 0\n", \
    "#define QVGLSL_POINTSPRITE_CLIPPING_CIRCLE 1\n", \
    "#define QVGLSL_BILLBOARD_CLIPPING_NONE QVGLSL_POINTSPRITE_CLIPPING_NONE\n", \
    "#define QVGLSL_BILLBOARD_CLIPPING_CIRCLE QVGLSL_POINTSPRITE_CLIPPING_CIRCLE\n", \
    "#define QVGLSL_MARKER_TYPE_PLAIN 0\n", \
    "#define QVGLSL_MARKER_TYPE_CIRCLE 1\n", \
    "#define QVGLSL_MARKER_TYPE_RECT 2\n", \
    "#define QVGLSL_MARKER_TYPE_STAR 3\n", \
    "#define QVGLSL_MARKER_TYPE_EMPTY_RECT 4\n", \
    "#define QVGLSL_MARKER_TYPE_EMPTY_CIRCLE 5\n", \
    "#define QVGLSL_MARKER_TYPE_EMPTY_STAR 6\n", \
    "#define QVGLSL_MAX_NUM_LIGHT 8\n", \
    "#define QVGLSL_POINTSPRITE_SIZE_IN_PIXEL 0\n", \
    "#define QVGLSL_POINTSPRITE_SIZE_IN_3DSPACE 1\n", \
    "#define QVGLSL_RENDERER_TYPE_NONE 0\n", \
    "#define QVGLSL_RENDERER_TYPE_PLAIN2D 1\n", \
    "#define QVGLSL_RENDERER_TYPE_MARKER2D 2\n", \
    "#define QVGLSL_RENDERER_TYPE_POINTSPRITE2D 3\n", \
    "#define QVGLSL_RENDERER_TYPE_PLAIN3D 10\n", \
    "#define QVGLSL_RENDERER_TYPE_SHADED3D 11\n", \
    "#define QVGLSL_RENDERER_TYPE_FLASH 12\n", \
    "#define QVGLSL_RENDERER_TYPE_MARKER3D 13\n", \
    "#define QVGLSL_RENDERER_TYPE_POINTSPRITE3D 14\n", \
    "#define QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE 3\n", \
    "#define QVGLSL_SHADOWMAP_NONE 0\n", \
    "#define QVGLSL_SHADOWMAP_USE 1\n", \
    "#define QVGLSL_SHADOWMAP_DEBUG 2\n", \
    "\n", \
    "#ifdef GL_ES\n", \
    "  #define LOWP lowp\n", \
    "  #define MIDP mediump\n", \
    "  #define HIGHP highp\n", \
    "#else\n", \
    "  #define LOWP\n", \
    "  #define MIDP\n", \
    "  #define HIGHP\n", \
    "#endif\n", \
    "\n", \
    "\n"
// clang-format on

// Put in front of every vertex and fragment source by the build.
extern const char QvGLSLVersionLine[];  // "#version 120\n"

// The longest attribute name the build looks at; a longer one is not bound
// and not reported, and is left for the linker to place.
const int QvGLSLMaxAttribNameLength = 255;

// Concatenates the head lines and then the body lines into one newly
// allocated NUL-terminated text (free it with free()); null when memory runs
// out.
char *QvGLSLJoinSource(int headLineCount, const char *const headLines[], int bodyLineCount,
                       const char *const bodyLines[]);

// Puts the version line in front of each source, compiles both shaders,
// binds the attributes the renderers rely on (vertex to 0; texCoord, color
// and colorIn to 1, 2, ... in the order declared), attaches both shaders and
// links. Compile and link failures are printed on standard output with the
// numbered source listing; every build prints its "Attrib Name" lines.
// Returns 1 when everything succeeded, else 0. The three objects stay the
// caller's: nothing is deleted.
int QvGLSLCompileAndLinkProgram(GLuint programIdent, GLuint vertexShaderIdent, int vertexLineCount,
                                const char *const vertexLines[], GLuint fragmentShaderIdent, int fragmentLineCount,
                                const char *const fragmentLines[]);

// Binds the attribute locations declared by a vertex source (step of the
// build above, before the link) and prints their "Attrib Name" lines.
void QvGLSLBindAttribLocations(GLuint programIdent, int vertexLineCount, const char *const vertexLines[]);

// Location of a uniform / attribute, or -1. A missing name is reported on
// standard error with the caller's name; it is counted in *errorCount, or,
// without a counter, reported as possibly normal.
GLint QvGLSLLocateUniform(int *errorCount, const char *callerName, GLuint programIdent, const char *uniformName);
GLint QvGLSLLocateAttrib(int *errorCount, const char *callerName, GLuint programIdent, const char *attribName);

// Uploads the 4x4 identity to a mat4 uniform (-1 is passed on; GL ignores it).
void QvGLSLSetUniformIdentity(GLint uniformPos);
// Column-major 4x4 matrices of 16 consecutive floats.
void QvGLSLMakeIdentityMatrix4(float matrix[16]);
void QvGLSLCopyMatrix4(float destination[16], const float source[16]);

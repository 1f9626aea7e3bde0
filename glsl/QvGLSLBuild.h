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
int QvGLSLCompileAndLinkProgram(GLuint programIdent, GLuint vertexShaderIdent,
                                int vertexLineCount, const char *const vertexLines[],
                                GLuint fragmentShaderIdent, int fragmentLineCount,
                                const char *const fragmentLines[]);

// Binds the attribute locations declared by a vertex source (step of the
// build above, before the link) and prints their "Attrib Name" lines.
void QvGLSLBindAttribLocations(GLuint programIdent, int vertexLineCount,
                               const char *const vertexLines[]);

// Location of a uniform / attribute, or -1. A missing name is reported on
// standard error with the caller's name; it is counted in *errorCount, or,
// without a counter, reported as possibly normal.
GLint QvGLSLLocateUniform(int *errorCount, const char *callerName, GLuint programIdent,
                          const char *uniformName);
GLint QvGLSLLocateAttrib(int *errorCount, const char *callerName, GLuint programIdent,
                         const char *attribName);

// Uploads the 4x4 identity to a mat4 uniform (-1 is passed on; GL ignores it).
void QvGLSLSetUniformIdentity(GLint uniformPos);
// Column-major 4x4 matrices of 16 consecutive floats.
void QvGLSLMakeIdentityMatrix4(float matrix[16]);
void QvGLSLCopyMatrix4(float destination[16], const float source[16]);

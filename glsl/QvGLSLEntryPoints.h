// OpenGL 2.0 entry points (and glActiveTexture of OpenGL 1.3) under their
// OpenGL names, for platforms whose OpenGL library exports only OpenGL 1.1.
//
// Each function looks its driver entry point up on its first call (through
// glXGetProcAddressARB on X11, wglGetProcAddress on Win32: this is the
// program's one entry-point lookup), keeps it for the life of the process and
// forwards its arguments unchanged. An address of null, 1, 2, 3 or -1 (the
// last four are what some Windows drivers answer for a function they lack)
// means the entry point is missing: the function then prints "Function <name> unavailable."
// on standard output (every call; glActiveTexture stays silent), leaves its
// output arguments untouched and returns 0 (glCreateProgram), the all-ones
// value (glCreateShader) or -1 (glGetAttribLocation, glGetUniformLocation).
//
// The lookup answers for the context current on the calling thread: the first
// call of each function must come after the window's context is current.
//
// These are C++ functions of our own; the platform headers included by QvGL.h
// declare none of them, so they never clash with the driver's exports.
#pragma once

#include "QvGL.h"

void glActiveTexture(GLenum texture);
void glAttachShader(GLuint program, GLuint shader);
void glBindAttribLocation(GLuint program, GLuint index, const GLchar *name);
void glCompileShader(GLuint shader);
GLuint glCreateProgram(void);
GLuint glCreateShader(GLenum type);
void glDeleteProgram(GLuint program);
void glDeleteShader(GLuint shader);
void glDisableVertexAttribArray(GLuint index);
void glEnableVertexAttribArray(GLuint index);
GLint glGetAttribLocation(GLuint program, const GLchar *name);
void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei *length, GLchar *infoLog);
void glGetProgramiv(GLuint program, GLenum pname, GLint *params);
void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *infoLog);
void glGetShaderiv(GLuint shader, GLenum pname, GLint *params);
GLint glGetUniformLocation(GLuint program, const GLchar *name);
void glLinkProgram(GLuint program);
void glShaderSource(GLuint shader, GLsizei count, const GLchar *const *string, const GLint *length);
void glUniform1f(GLint location, GLfloat v0);
void glUniform1fv(GLint location, GLsizei count, const GLfloat *value);
void glUniform1i(GLint location, GLint v0);
void glUniform1iv(GLint location, GLsizei count, const GLint *value);
void glUniform2fv(GLint location, GLsizei count, const GLfloat *value);
void glUniform3fv(GLint location, GLsizei count, const GLfloat *value);
void glUniform4fv(GLint location, GLsizei count, const GLfloat *value);
void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat *value);
void glUseProgram(GLuint program);
void glVertexAttrib4fv(GLuint index, const GLfloat *v);
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void *pointer);

// --- Test seam (the program never calls these) ------------------------------

// An entry-point lookup: the address of the named function, or null (or one
// of the driver's stand-ins for null, which the functions above refuse).
typedef void (*QvGLSLProcAddress)(void);
typedef QvGLSLProcAddress (*QvGLSLProcAddressLookup)(const char *name);

// The platform's own lookup (glXGetProcAddressARB / wglGetProcAddress).
QvGLSLProcAddress QvGLSLPlatformProcAddress(const char *name);

// Replaces the lookup (null puts the platform's back) and forgets every entry
// point found so far, so that the next call of each function asks the new
// lookup. Returns the lookup that was in force.
QvGLSLProcAddressLookup QvGLSLSetProcAddressLookup(QvGLSLProcAddressLookup lookup);

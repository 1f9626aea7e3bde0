/*
 * Defines the GL 2.x functions under their own names and forwards each call to the driver's entry
 * point, found by name at run time. A wrapper asks Resolve for its cached pointer; the first call
 * goes through the current lookup function, and later ones use the cache directly. When an entry
 * point is missing the call does nothing, or returns a fixed failure value, and output parameters
 * stay as the caller set them. Replacing the lookup function empties every cache, so pointers from
 * two lookups are never mixed.
 */
#include "QvGLSLEntryPoints.h"

#include "QvGLSLConsole.h"

#include <cstdint>
#include <cstdio>

#ifdef _WIN32
// wglGetProcAddress comes with windows.h (wingdi.h).
#else
#include <GL/glx.h>
#endif

// The default lookup. On Windows wglGetProcAddress needs a current GL context and answers null
// without one; Resolve keeps no failures, so a call made too early does not spoil later ones.
QvGLSLProcAddress QvGLSLPlatformProcAddress(const char *name)
{
#ifdef _WIN32
    return reinterpret_cast<QvGLSLProcAddress>(wglGetProcAddress(name));
#else
    // GLX declares the name as unsigned bytes, hence the inner cast; the characters are passed
    // unchanged.
    return reinterpret_cast<QvGLSLProcAddress>(glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name)));
#endif
}

namespace {

// Never null: it starts as the platform lookup, and the setter below turns null back into that.
// Its initializer is a constant, so it is already set when constructors of static objects run.
QvGLSLProcAddressLookup lookup = QvGLSLPlatformProcAddress;

// Each type must match GL's signature for its function, calling convention included: Resolve casts
// the looked-up address to it, and the compiler cannot check that cast. A new function needs a
// type here, a cache, a reset line in QvGLSLSetProcAddressLookup and a wrapper.
typedef void(QVGL_APIENTRY *ActiveTextureProc)(GLenum);
typedef void(QVGL_APIENTRY *AttachShaderProc)(GLuint, GLuint);
typedef void(QVGL_APIENTRY *BindAttribLocationProc)(GLuint, GLuint, const GLchar *);
typedef void(QVGL_APIENTRY *CompileShaderProc)(GLuint);
typedef GLuint(QVGL_APIENTRY *CreateProgramProc)(void);
typedef GLuint(QVGL_APIENTRY *CreateShaderProc)(GLenum);
typedef void(QVGL_APIENTRY *DeleteProgramProc)(GLuint);
typedef void(QVGL_APIENTRY *DeleteShaderProc)(GLuint);
typedef void(QVGL_APIENTRY *DisableVertexAttribArrayProc)(GLuint);
typedef void(QVGL_APIENTRY *EnableVertexAttribArrayProc)(GLuint);
typedef GLint(QVGL_APIENTRY *GetAttribLocationProc)(GLuint, const GLchar *);
typedef void(QVGL_APIENTRY *GetProgramInfoLogProc)(GLuint, GLsizei, GLsizei *, GLchar *);
typedef void(QVGL_APIENTRY *GetProgramivProc)(GLuint, GLenum, GLint *);
typedef void(QVGL_APIENTRY *GetShaderInfoLogProc)(GLuint, GLsizei, GLsizei *, GLchar *);
typedef void(QVGL_APIENTRY *GetShaderivProc)(GLuint, GLenum, GLint *);
typedef GLint(QVGL_APIENTRY *GetUniformLocationProc)(GLuint, const GLchar *);
typedef void(QVGL_APIENTRY *LinkProgramProc)(GLuint);
typedef void(QVGL_APIENTRY *ShaderSourceProc)(GLuint, GLsizei, const GLchar *const *, const GLint *);
typedef void(QVGL_APIENTRY *Uniform1fProc)(GLint, GLfloat);
typedef void(QVGL_APIENTRY *Uniform1fvProc)(GLint, GLsizei, const GLfloat *);
typedef void(QVGL_APIENTRY *Uniform1iProc)(GLint, GLint);
typedef void(QVGL_APIENTRY *Uniform1ivProc)(GLint, GLsizei, const GLint *);
typedef void(QVGL_APIENTRY *Uniform2fvProc)(GLint, GLsizei, const GLfloat *);
typedef void(QVGL_APIENTRY *Uniform3fvProc)(GLint, GLsizei, const GLfloat *);
typedef void(QVGL_APIENTRY *Uniform4fvProc)(GLint, GLsizei, const GLfloat *);
typedef void(QVGL_APIENTRY *UniformMatrix4fvProc)(GLint, GLsizei, GLboolean, const GLfloat *);
typedef void(QVGL_APIENTRY *UseProgramProc)(GLuint);
typedef void(QVGL_APIENTRY *VertexAttrib4fvProc)(GLuint, const GLfloat *);
typedef void(QVGL_APIENTRY *VertexAttribPointerProc)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void *);

// One cache per function, null until its first successful lookup.
ActiveTextureProc cacheActiveTexture;
AttachShaderProc cacheAttachShader;
BindAttribLocationProc cacheBindAttribLocation;
CompileShaderProc cacheCompileShader;
CreateProgramProc cacheCreateProgram;
CreateShaderProc cacheCreateShader;
DeleteProgramProc cacheDeleteProgram;
DeleteShaderProc cacheDeleteShader;
DisableVertexAttribArrayProc cacheDisableVertexAttribArray;
EnableVertexAttribArrayProc cacheEnableVertexAttribArray;
GetAttribLocationProc cacheGetAttribLocation;
GetProgramInfoLogProc cacheGetProgramInfoLog;
GetProgramivProc cacheGetProgramiv;
GetShaderInfoLogProc cacheGetShaderInfoLog;
GetShaderivProc cacheGetShaderiv;
GetUniformLocationProc cacheGetUniformLocation;
LinkProgramProc cacheLinkProgram;
ShaderSourceProc cacheShaderSource;
Uniform1fProc cacheUniform1f;
Uniform1fvProc cacheUniform1fv;
Uniform1iProc cacheUniform1i;
Uniform1ivProc cacheUniform1iv;
Uniform2fvProc cacheUniform2fv;
Uniform3fvProc cacheUniform3fv;
Uniform4fvProc cacheUniform4fv;
UniformMatrix4fvProc cacheUniformMatrix4fv;
UseProgramProc cacheUseProgram;
VertexAttrib4fvProc cacheVertexAttrib4fv;
VertexAttribPointerProc cacheVertexAttribPointer;

// Whether a looked-up address can be a function. Besides null, some Windows
// drivers answer 1, 2, 3 or -1 for a function they do not have; calling such
// an address would crash, so they count as missing too.
bool IsFunctionAddress(QvGLSLProcAddress address)
{
    // A signed integer type, so that an address with all bits set compares equal to -1.
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(address);
    return !(value == 0 || value == 1 || value == 2 || value == 3 || value == -1);
}

// Looks the name up while the cache is null; a failed lookup is not
// remembered, so the next call asks again. Returns whether the entry point
// is there, printing the unavailability line when it is not and `report`.
template <typename Proc>
bool Resolve(Proc &cache, const char *name, bool report = true)
{
    if (!cache) {
        const QvGLSLProcAddress address = lookup(name);
        // A rejected address leaves the cache null, so a non-null cache is always callable and the
        // wrappers need no test beyond Resolve's result.
        if (IsFunctionAddress(address))
            cache = reinterpret_cast<Proc>(address);
    }
    if (cache)
        return true;
    // Since failures are not remembered, the line appears again at each call to a missing
    // function. It goes through the console, so it is held back with the other lines while keeping
    // is on.
    if (report)
        QvGLSLConsolePrintf(stdout, "Function %s unavailable.\n", name);
    return false;
}

}  // namespace

// Installs another lookup, with null meaning the platform's, and returns the one it replaces;
// passing that result back in restores the earlier state.
QvGLSLProcAddressLookup QvGLSLSetProcAddressLookup(QvGLSLProcAddressLookup newLookup)
{
    QvGLSLProcAddressLookup previous = lookup;
    lookup = newLookup ? newLookup : QvGLSLPlatformProcAddress;
    // Every cache has to be emptied here. One left out would go on calling the function found by
    // the previous lookup, while the others move to the new one.
    cacheActiveTexture = nullptr;
    cacheAttachShader = nullptr;
    cacheBindAttribLocation = nullptr;
    cacheCompileShader = nullptr;
    cacheCreateProgram = nullptr;
    cacheCreateShader = nullptr;
    cacheDeleteProgram = nullptr;
    cacheDeleteShader = nullptr;
    cacheDisableVertexAttribArray = nullptr;
    cacheEnableVertexAttribArray = nullptr;
    cacheGetAttribLocation = nullptr;
    cacheGetProgramInfoLog = nullptr;
    cacheGetProgramiv = nullptr;
    cacheGetShaderInfoLog = nullptr;
    cacheGetShaderiv = nullptr;
    cacheGetUniformLocation = nullptr;
    cacheLinkProgram = nullptr;
    cacheShaderSource = nullptr;
    cacheUniform1f = nullptr;
    cacheUniform1fv = nullptr;
    cacheUniform1i = nullptr;
    cacheUniform1iv = nullptr;
    cacheUniform2fv = nullptr;
    cacheUniform3fv = nullptr;
    cacheUniform4fv = nullptr;
    cacheUniformMatrix4fv = nullptr;
    cacheUseProgram = nullptr;
    cacheVertexAttrib4fv = nullptr;
    cacheVertexAttribPointer = nullptr;
    return previous;
}

void glActiveTexture(GLenum texture)
{
    // The one function that fails silently: without multitexturing there is
    // only unit 0, which is where everything goes anyway.
    if (Resolve(cacheActiveTexture, "glActiveTexture", false))
        cacheActiveTexture(texture);
}

void glAttachShader(GLuint program, GLuint shader)
{
    if (Resolve(cacheAttachShader, "glAttachShader"))
        cacheAttachShader(program, shader);
}

// The binding takes effect only at the next glLinkProgram, which is why the build calls this
// before it links.
void glBindAttribLocation(GLuint program, GLuint index, const GLchar *name)
{
    if (Resolve(cacheBindAttribLocation, "glBindAttribLocation"))
        cacheBindAttribLocation(program, index, name);
}

void glCompileShader(GLuint shader)
{
    if (Resolve(cacheCompileShader, "glCompileShader"))
        cacheCompileShader(shader);
}

GLuint glCreateProgram(void)
{
    if (Resolve(cacheCreateProgram, "glCreateProgram"))
        return cacheCreateProgram();
    // Zero is also GL's own answer when a program cannot be created, so one check covers both
    // cases.
    return 0;
}

GLuint glCreateShader(GLenum type)
{
    if (Resolve(cacheCreateShader, "glCreateShader"))
        return cacheCreateShader(type);
    // All bits set, which is 4294967295 for a 32-bit GLuint; this differs from the 0 that
    // glCreateProgram above returns.
    return ~GLuint(0);
}

void glDeleteProgram(GLuint program)
{
    if (Resolve(cacheDeleteProgram, "glDeleteProgram"))
        cacheDeleteProgram(program);
}

// GL only marks a shader that is still attached to a program; it is really deleted once no program
// holds it.
void glDeleteShader(GLuint shader)
{
    if (Resolve(cacheDeleteShader, "glDeleteShader"))
        cacheDeleteShader(shader);
}

void glDisableVertexAttribArray(GLuint index)
{
    if (Resolve(cacheDisableVertexAttribArray, "glDisableVertexAttribArray"))
        cacheDisableVertexAttribArray(index);
}

void glEnableVertexAttribArray(GLuint index)
{
    if (Resolve(cacheEnableVertexAttribArray, "glEnableVertexAttribArray"))
        cacheEnableVertexAttribArray(index);
}

GLint glGetAttribLocation(GLuint program, const GLchar *name)
{
    if (Resolve(cacheGetAttribLocation, "glGetAttribLocation"))
        return cacheGetAttribLocation(program, name);
    // The same value GL gives for a name that is not an active attribute, so QvGLSLLocateAttrib
    // reports both cases alike.
    return -1;
}

// When the function is missing, neither length nor infoLog is written; the build zeroes its buffer
// first and so prints an empty message.
void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei *length, GLchar *infoLog)
{
    if (Resolve(cacheGetProgramInfoLog, "glGetProgramInfoLog"))
        cacheGetProgramInfoLog(program, bufSize, length, infoLog);
}

// A missing function leaves *params alone. The build presets its status to 99999, which is not 1,
// so the link then counts as failed.
void glGetProgramiv(GLuint program, GLenum pname, GLint *params)
{
    if (Resolve(cacheGetProgramiv, "glGetProgramiv"))
        cacheGetProgramiv(program, pname, params);
}

void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *infoLog)
{
    if (Resolve(cacheGetShaderInfoLog, "glGetShaderInfoLog"))
        cacheGetShaderInfoLog(shader, bufSize, length, infoLog);
}

// As with glGetProgramiv, *params keeps the caller's preset when the function is missing, and
// CompileShader reads that as a failure.
void glGetShaderiv(GLuint shader, GLenum pname, GLint *params)
{
    if (Resolve(cacheGetShaderiv, "glGetShaderiv"))
        cacheGetShaderiv(shader, pname, params);
}

GLint glGetUniformLocation(GLuint program, const GLchar *name)
{
    if (Resolve(cacheGetUniformLocation, "glGetUniformLocation"))
        return cacheGetUniformLocation(program, name);
    // GL ignores uniform uploads to location -1, so a caller may pass this result on to the
    // setters below.
    return -1;
}

void glLinkProgram(GLuint program)
{
    if (Resolve(cacheLinkProgram, "glLinkProgram"))
        cacheLinkProgram(program);
}

// A null length array means that each string ends at its NUL, which is how the build passes its
// joined text. GL copies the strings, so the build can free them afterwards.
void glShaderSource(GLuint shader, GLsizei count, const GLchar *const *string, const GLint *length)
{
    if (Resolve(cacheShaderSource, "glShaderSource"))
        cacheShaderSource(shader, count, string, length);
}

// This and the other uniform setters act on the program currently in use, so glUseProgram has to
// come first.
void glUniform1f(GLint location, GLfloat v0)
{
    if (Resolve(cacheUniform1f, "glUniform1f"))
        cacheUniform1f(location, v0);
}

void glUniform1fv(GLint location, GLsizei count, const GLfloat *value)
{
    if (Resolve(cacheUniform1fv, "glUniform1fv"))
        cacheUniform1fv(location, count, value);
}

void glUniform1i(GLint location, GLint v0)
{
    if (Resolve(cacheUniform1i, "glUniform1i"))
        cacheUniform1i(location, v0);
}

void glUniform1iv(GLint location, GLsizei count, const GLint *value)
{
    if (Resolve(cacheUniform1iv, "glUniform1iv"))
        cacheUniform1iv(location, count, value);
}

void glUniform2fv(GLint location, GLsizei count, const GLfloat *value)
{
    if (Resolve(cacheUniform2fv, "glUniform2fv"))
        cacheUniform2fv(location, count, value);
}

// The count is in vectors, not floats: a count of 2 reads 6 floats here, and 8 in glUniform4fv.
void glUniform3fv(GLint location, GLsizei count, const GLfloat *value)
{
    if (Resolve(cacheUniform3fv, "glUniform3fv"))
        cacheUniform3fv(location, count, value);
}

void glUniform4fv(GLint location, GLsizei count, const GLfloat *value)
{
    if (Resolve(cacheUniform4fv, "glUniform4fv"))
        cacheUniform4fv(location, count, value);
}

// Each matrix takes 16 floats, read column by column when transpose is GL_FALSE.
void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat *value)
{
    if (Resolve(cacheUniformMatrix4fv, "glUniformMatrix4fv"))
        cacheUniformMatrix4fv(location, count, transpose, value);
}

void glUseProgram(GLuint program)
{
    if (Resolve(cacheUseProgram, "glUseProgram"))
        cacheUseProgram(program);
}

// Sets the constant value a shader sees for this attribute while its vertex array is disabled.
void glVertexAttrib4fv(GLuint index, const GLfloat *v)
{
    if (Resolve(cacheVertexAttrib4fv, "glVertexAttrib4fv"))
        cacheVertexAttrib4fv(index, v);
}

// With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset into it. Otherwise it is the
// caller's memory, which GL reads only when drawing, so it must stay valid until then.
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void *pointer)
{
    if (Resolve(cacheVertexAttribPointer, "glVertexAttribPointer"))
        cacheVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

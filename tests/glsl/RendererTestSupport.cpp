/*
 * Gives the renderer tests a prepared GL context, captured console output, child processes, and
 * helpers to draw and read back results. A test first calls PrepareRendererGl, since the GL
 * helpers work on the current context. Its clear to black is what lets IsDrawn recognise drawn
 * pixels afterwards. Matrices are column-major throughout, so the same sixteen floats serve for
 * ProjectToPixel and for upload. Renderers from TestRendererOfKind are made once per process and
 * shared.
 */
#include "RendererTestSupport.h"

#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

template <typename Proc>
Proc GlProc(const char *name)
{
    Proc proc = reinterpret_cast<Proc>(QvGLSLPlatformProcAddress(name));
    if (!proc) {
        fprintf(stderr, "OpenGL function %s is missing\n", name);
        abort();
    }
    return proc;
}

// Redirects one file descriptor into a temporary file until Finish.
class FdCapture {
public:
    explicit FdCapture(int fd) : fd_(fd)
    {
        // The redirection works on the descriptor, so it also catches output that bypasses stdio.
        // The old target is kept in saved_ for Finish, which may run only once because it closes
        // both.
        file_ = tmpfile();
        saved_ = dup(fd_);
        dup2(fileno(file_), fd_);
    }
    std::string Finish()
    {
        dup2(saved_, fd_);
        close(saved_);
        std::string text;
        // The redirected descriptor shared its file position with file_, so reading would
        // otherwise begin at the end of the text.
        rewind(file_);
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, file_)) > 0)
            text.append(buffer, n);
        fclose(file_);
        return text;
    }

private:
    int fd_;
    int saved_;
    FILE *file_;
};

}  // namespace

bool PrepareRendererGl(int viewportWid, int viewportHei)
{
    if (!OpenTestGlContext())
        return false;
    glViewport(0, 0, viewportWid, viewportHei);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

ConsoleText CaptureConsole(const std::function<void()> &fn)
{
    // Text still buffered from before must go to the real console, or it would land in the
    // capture. The flush after fn is the counterpart: without it, late text would escape the
    // capture.
    fflush(stdout);
    fflush(stderr);
    FdCapture out(1);
    FdCapture err(2);
    fn();
    fflush(stdout);
    fflush(stderr);
    ConsoleText text;
    text.err = err.Finish();
    text.out = out.Finish();
    return text;
}

void ExpectInFreshProcess(const std::function<std::string()> &fn)
{
    // In this style the child runs the test binary anew instead of continuing from a fork, so it
    // starts without the parent's GL context or renderer set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failure = fn();
            fputs(failure.c_str(), stderr);
            fflush(stderr);
            _exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

std::vector<float> UniformFloats(GLuint program, const char *name, int count)
{
    typedef void (*GetUniformfv)(GLuint, GLint, GLfloat *);
    static const GetUniformfv getUniformfv = GlProc<GetUniformfv>("glGetUniformfv");
    // The filler stays in place when the name is not found, so a missing uniform is not mistaken
    // for one holding zeros. count must cover the whole uniform, since GL writes all its
    // components.
    std::vector<float> values(count, -12345.0f);
    const GLint location = glGetUniformLocation(program, name);
    if (location >= 0)
        getUniformfv(program, location, values.data());
    return values;
}

std::vector<int> UniformInts(GLuint program, const char *name, int count)
{
    typedef void (*GetUniformiv)(GLuint, GLint, GLint *);
    static const GetUniformiv getUniformiv = GlProc<GetUniformiv>("glGetUniformiv");
    std::vector<int> values(count, -12345);
    const GLint location = glGetUniformLocation(program, name);
    if (location >= 0)
        getUniformiv(program, location, values.data());
    return values;
}

void DrawWithProgram(GLuint program, GLenum mode, int count, const std::vector<TestAttrib> &arrays,
                     const std::vector<std::pair<int, std::array<float, 4>>> &constants)
{
    glUseProgram(program);
    // Constants apply to attributes without an enabled array. Locations of -1 are passed over, so
    // one list can serve programs that lack some attributes.
    for (const auto &constant : constants) {
        if (constant.first >= 0)
            glVertexAttrib4fv(constant.first, constant.second.data());
    }
    for (const TestAttrib &attrib : arrays) {
        if (attrib.location < 0)
            continue;
        glEnableVertexAttribArray(attrib.location);
        glVertexAttribPointer(attrib.location, attrib.size, GL_FLOAT, GL_FALSE, 0, attrib.values.data());
    }
    glDrawArrays(mode, 0, count);
    // The arrays point into the caller's vectors. Left enabled, they could make a later draw read
    // memory that is already freed.
    for (const TestAttrib &attrib : arrays) {
        if (attrib.location >= 0)
            glDisableVertexAttribArray(attrib.location);
    }
    glFinish();
}

std::array<int, 4> PixelAt(int x, int y)
{
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool IsDrawn(int x, int y)
{
    const std::array<int, 4> p = PixelAt(x, y);
    return p[0] != 0 || p[1] != 0 || p[2] != 0;
}

void SetUniform2f(GLint location, float x, float y)
{
    const float v[2] = {x, y};
    glUniform2fv(location, 1, v);
}

void SetUniform3f(GLint location, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    glUniform3fv(location, 1, v);
}

void SetUniform4f(GLint location, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    glUniform4fv(location, 1, v);
}

#include "QvGLSL3DRenderer.h"

QvGLSL3DRenderer *TestRendererOfKind(int kind)
{
    static QvGLSL3DRenderer *renderers[QVGLSL3D_KIND_COUNT];
    static bool tried[QVGLSL3D_KIND_COUNT];
    // A failed creation is remembered as well: later calls return null without building again.
    // kind is used as an index unchecked and must lie below QVGLSL3D_KIND_COUNT.
    if (!tried[kind]) {
        tried[kind] = true;
        typedef QvGLSL3DRenderer *(*Creator)(void);
        const Creator creators[QVGLSL3D_KIND_COUNT] = {
            QvGLSLFlash3DRendererCreate,
            QvGLSLFlashByPointSprite3DRendererCreate,
            QvGLSLVariColor3DRendererCreate,
            QvGLSLVariColorBillBoard3DRendererCreate,
            QvGLSLVariColorMarker3DRendererCreate,
            QvGLSLVariColorMarkerByPointSprite3DRendererCreate,
            QvGLSLVariColorPerPixShading3DRendererCreate,
            QvGLSLVariColorPerVtxShading3DRendererCreate,
            QvGLSLVariColorPointSprite3DRendererCreate,
        };
        CaptureConsole([&] { renderers[kind] = creators[kind](); });
    }
    return renderers[kind];
}

Matrix4 IdentityMatrix()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 FrustumMatrix(float l, float r, float b, float t, float n, float f)
{
    // With l and b at -1, r, t and n at 1 and f at 3, m[10] is -2 and m[14] is -3. A point at z=-1
    // then gets depth -1, and one at z=-3 gets 3/3=1.
    Matrix4 m = {};
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    m[10] = -(f + n) / (f - n);
    m[11] = -1;
    m[14] = -2 * f * n / (f - n);
    return m;
}

std::array<float, 2> ProjectToPixel(const Matrix4 &m, float x, float y, float z, int wid, int hei)
{
    // Depth is not needed, so that row is left out. cw must not be 0. With the identity matrix,
    // x=0 and wid=200 give pixel 100.
    const float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
    const float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
    return {(cx / cw + 1) * 0.5f * wid, (cy / cw + 1) * 0.5f * hei};
}

void SetMatrixUniform(GLint location, const Matrix4 &matrix)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, matrix.data());
}

void PrintTo(QvGLSL3DRendererKind kind, std::ostream *os)
{
    static const char *const names[QVGLSL3D_KIND_COUNT] = {"QVGLSL3D_FLASH",
                                                           "QVGLSL3D_FLASH_BY_POINT_SPRITE",
                                                           "QVGLSL3D_VARI_COLOR",
                                                           "QVGLSL3D_VARI_COLOR_BILLBOARD",
                                                           "QVGLSL3D_VARI_COLOR_MARKER",
                                                           "QVGLSL3D_VARI_COLOR_MARKER_BY_POINT_SPRITE",
                                                           "QVGLSL3D_VARI_COLOR_PER_PIX_SHADING",
                                                           "QVGLSL3D_VARI_COLOR_PER_VTX_SHADING",
                                                           "QVGLSL3D_VARI_COLOR_POINT_SPRITE"};
    if (kind >= 0 && kind < QVGLSL3D_KIND_COUNT)
        *os << names[kind];
    else
        *os << "QvGLSL3DRendererKind(" << int(kind) << ")";
}

/*
 * Prepares the shared GL context for a test, reads GL state and pixels back, and logs draw calls.
 * The log is filled by the glDrawArrays defined here, which records only between
 * StartRecordingDraws and StopRecordingDraws but passes every call on. The GL queries need
 * PrepareTestGl to have succeeded first.
 */
#include "CoreTestSupport.h"

#include "GlTestContext.h"

#include <dlfcn.h>

bool PrepareTestGl(int viewportWid, int viewportHei)
{
    if (!OpenTestGlContext(640, 480))
        return false;
    QvGLSLSetProcAddressLookup(nullptr);
    glViewport(0, 0, viewportWid, viewportHei);
    return true;
}

GLint CurrentProgram()
{
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

bool VertexAttribArrayEnabled(GLint index)
{
    typedef void(QVGL_APIENTRY * GetVertexAttribiv)(GLuint, GLenum, GLint *);
    static GetVertexAttribiv get = TestGlProc<GetVertexAttribiv>("glGetVertexAttribiv");
    // -1 is neither of GL's answers, so a query that writes nothing counts as not enabled.
    GLint enabled = -1;
    get(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled == 1;
}

TestImage ReadBackBuffer()
{
    TestImage image;
    image.wid = 640;
    image.hei = 480;
    image.rgba.assign(size_t(image.wid) * image.hei * 4, 0);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.wid, image.hei, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

namespace {
bool recording = false;
std::vector<RecordedDraw> recorded;
}  // namespace

void StartRecordingDraws()
{
    recorded.clear();
    recording = true;
}

std::vector<RecordedDraw> StopRecordingDraws()
{
    recording = false;
    return recorded;
}

// Takes the place of the GL library's glDrawArrays in the test executable,
// notes the call and hands it on to the real one.
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    typedef void (*DrawArrays)(GLenum, GLint, GLsizei);
    // RTLD_NEXT searches past this definition; a default search could find this very function and
    // recurse without end.
    static DrawArrays real = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    if (recording)
        recorded.push_back({mode, first, count});
    real(mode, first, count);
}

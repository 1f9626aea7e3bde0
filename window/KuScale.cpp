// The whole scale k for high-resolution screens. The framework owns it and
// the application never sees it: the client area is k times the size the
// application is told (KuClientSize), pointer positions and touch points
// come in units of k device pixels, the application draws its frame at its
// size in the back buffer's bottom-left corner as always, and the swap
// enlarges that frame k times by nearest sampling before presenting. At
// k = 1 nothing of this runs.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

#ifdef _WIN32
#include <windows.h>  // GL/gl.h needs its calling-convention macros
#endif
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int KU_BASE_DPI = 96;
constexpr int KU_MAX_SCALE = 4;

// OpenGL names beyond 1.1, which Windows' headers lack.
constexpr GLenum KU_GL_CLAMP_TO_EDGE = 0x812F;
constexpr GLenum KU_GL_TEXTURE0 = 0x84C0;
constexpr GLenum KU_GL_ACTIVE_TEXTURE = 0x84E0;
constexpr GLenum KU_GL_CURRENT_PROGRAM = 0x8B8D;
constexpr GLenum KU_GL_PIXEL_UNPACK_BUFFER_BINDING = 0x88EF;

#ifdef _WIN32
#define KU_GL_API APIENTRY
#else
#define KU_GL_API
#endif
using UseProgramFunction = void(KU_GL_API *)(GLuint);
using ActiveTextureFunction = void(KU_GL_API *)(GLenum);

// ZENTAKU_SCALE as 1..4, 0 when unset or anything else.
int ScaleFromEnvironment()
{
    const char *value = std::getenv("ZENTAKU_SCALE");
    if (!value || std::strlen(value) != 1 || value[0] < '1' || value[0] > '0' + KU_MAX_SCALE)
        return 0;
    return value[0] - '0';
}

}  // namespace

int KuScaleOfDpi(int dpi)
{
    if (dpi <= 0)
        return 1;
    const int k = (dpi + KU_BASE_DPI / 2) / KU_BASE_DPI;
    return k < 1 ? 1 : k > KU_MAX_SCALE ? KU_MAX_SCALE : k;
}

void KuChooseScale(int x, int y)
{
    KuFrameworkState &s = KuState();
    const int fixed = ScaleFromEnvironment();
    s.scaleFixed = fixed != 0;
    s.scale = fixed != 0 ? fixed : KuScaleOfDpi(KuBackEndScreenDpi(x, y));
}

int KuToUnits(int devicePixels)
{
    const int k = KuState().scale;
    // Floor, also for positions left of or above the client area.
    return devicePixels >= 0 ? devicePixels / k : -((-devicePixels + k - 1) / k);
}

KuLResult KuOnDpiChanged(KuWindowHandle window, KuWParam wParam, KuLParam lParam)
{
    KuFrameworkState &s = KuState();
    if (!s.scaleFixed)
        s.scale = KuScaleOfDpi(int(KuLowWord(wParam)));
    // The suggested outer rectangle (left, top, right, bottom), as Win32
    // gives it.
    if (const std::int32_t *r = reinterpret_cast<const std::int32_t *>(lParam))
        KuBackEndSetWindowRect(window, r[0], r[1], r[2] - r[0], r[3] - r[1]);
    s.redrawRequested = 1;
    return 0;
}

void KuEnlargeFrame()
{
    KuFrameworkState &s = KuState();
    const int k = s.scale;
    int deviceWid = 0, deviceHei = 0;
    KuBackEndClientSize(s.mainWindow, deviceWid, deviceHei);
    const int wid = deviceWid / k, hei = deviceHei / k;
    if (wid <= 0 || hei <= 0)
        return;

    // What the enlargement changes and the attribute stack does not keep.
    GLint program = 0, activeUnit = GLint(KU_GL_TEXTURE0), unpackBuffer = 0;
    glGetIntegerv(KU_GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(KU_GL_ACTIVE_TEXTURE, &activeUnit);
    glGetIntegerv(KU_GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    auto useProgram = reinterpret_cast<UseProgramFunction>(KuBackEndGlProcAddress("glUseProgram"));
    auto activeTexture = reinterpret_cast<ActiveTextureFunction>(KuBackEndGlProcAddress("glActiveTexture"));
    if ((program != 0 && !useProgram) || (activeUnit != GLint(KU_GL_TEXTURE0) && !activeTexture) || unpackBuffer != 0)
        return;  // a state the fixed-function copy below cannot work in
    if (program != 0)
        useProgram(0);
    if (activeUnit != GLint(KU_GL_TEXTURE0))
        activeTexture(KU_GL_TEXTURE0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The frame, wid x hei from the back buffer's corner, into a texture of
    // its size.
    if (s.scaleTexture == 0)
        glGenTextures(1, &s.scaleTexture);
    glBindTexture(GL_TEXTURE_2D, s.scaleTexture);
    if (s.scaleTextureWid != wid || s.scaleTextureHei != hei) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, wid, hei, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(KU_GL_CLAMP_TO_EDGE));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(KU_GL_CLAMP_TO_EDGE));
        s.scaleTextureWid = wid;
        s.scaleTextureHei = hei;
    }
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, wid, hei);

    // Drawn over the whole client area, the frame's top row at the top: a
    // client area that is no multiple of k keeps a strip of fewer than k
    // pixels at the right and the bottom, cleared.
    for (GLenum capability :
         {GL_ALPHA_TEST, GL_BLEND, GL_COLOR_LOGIC_OP, GL_CULL_FACE, GL_DEPTH_TEST, GL_DITHER, GL_FOG, GL_LIGHTING,
          GL_POLYGON_STIPPLE, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_1D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
        glDisable(capability);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const int top = deviceHei - hei * k;  // rows below the enlarged frame
    if (top > 0 || deviceWid > wid * k) {
        glViewport(0, 0, deviceWid, deviceHei);
        glEnable(GL_SCISSOR_TEST);
        glScissor(wid * k, 0, deviceWid - wid * k, deviceHei);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(0, 0, deviceWid, top);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glViewport(0, top, wid * k, hei * k);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopAttrib();  // also the matrix mode, the texture binding, the viewport
    if (activeUnit != GLint(KU_GL_TEXTURE0))
        activeTexture(GLenum(activeUnit));
    if (program != 0)
        useProgram(GLuint(program));
}

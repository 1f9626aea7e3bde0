// The texture renderer on real Mesa: its creation report and defaults, the
// three placement modes of its vertex stage, and the alpha cut-off.
#include "QvGLSLTextureRenderer.h"

#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

const GLenum rgba32f = 0x8814;  // GL_RGBA32F: texel alphas stored exactly

class TextureRendererTest : public testing::Test {
protected:
    static QvGLSLTextureRenderer *renderer;
    static ConsoleText creation;

    void SetUp() override
    {
        if (!PrepareRendererGl())
            GTEST_SKIP() << "no X display";
        if (!renderer)
            creation = CaptureConsole([] { renderer = QvGLSLTextureRendererCreate(); });
        ASSERT_NE(renderer, nullptr);
        glUseProgram(renderer->programIdent);
        glUniform1f(renderer->viewportWidPos, 640.0f);
        glUniform1f(renderer->viewportHeiPos, 480.0f);
        glUniform1i(renderer->viewportOriginPos, 0);
        glUniform1i(renderer->transformationTypePos, 1);
        SetIdentity(renderer->projectionPos);
        SetIdentity(renderer->modelViewPos);
        // A white opaque texel everywhere unless a test uploads another image.
        Upload({1, 1, 1, 1}, 1);
    }

    static void SetIdentity(int location)
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(location, 1, GL_FALSE, identity);
    }

    // Puts a one-row image of float RGBA texels into the reserved texture.
    static void Upload(const std::vector<float> &texels, int wid)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, renderer->reservedTextureIdent);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, rgba32f, wid, 1, 0, GL_RGBA, GL_FLOAT, texels.data());
    }

    // A quad: four corners of four components, their offsets and texture
    // coordinates.
    static void DrawQuad(const std::vector<float> &corners, const std::vector<float> &offsets,
                         const std::vector<float> &texCoords = {0, 0, 1, 0, 1, 1, 0, 1})
    {
        DrawWithProgram(renderer->programIdent, GL_TRIANGLE_FAN, 4,
                        {{renderer->vertexPos, 4, corners},
                         {renderer->offsetPos, 2, offsets},
                         {renderer->texCoordPos, 2, texCoords}});
    }
};

QvGLSLTextureRenderer *TextureRendererTest::renderer = nullptr;
ConsoleText TextureRendererTest::creation;

std::string Line(const char *format, int value)
{
    char text[128];
    snprintf(text, sizeof text, format, value);
    return text;
}

TEST_F(TextureRendererTest, CreationReportsLocationsAndReservesANearestTexture)
{
    const GLuint p = renderer->programIdent;
    const std::string expected = "Attrib Name=vertex -> 0\nAttrib Name=offset\nAttrib Name=texCoord -> 1\n" +
                                 Line("projectionPos=%d\n", glGetUniformLocation(p, "projection")) +
                                 Line("modelViewPos=%d\n", glGetUniformLocation(p, "modelView")) +
                                 Line("viewportWidPos=%d\n", glGetUniformLocation(p, "viewportWid")) +
                                 Line("viewportHeiPos=%d\n", glGetUniformLocation(p, "viewportHei")) +
                                 Line("texturePos=%d\n", glGetUniformLocation(p, "texture")) +
                                 Line("transformationTypePos=%d\n", glGetUniformLocation(p, "transformationType")) +
                                 Line("viewportOriginPos=%d\n", glGetUniformLocation(p, "viewportOrigin")) +
                                 Line("alphaCutOffPos=%d\n", glGetUniformLocation(p, "alphaCutOff")) +
                                 Line("vertexPos=%d\n", glGetAttribLocation(p, "vertex")) +
                                 Line("offsetPos=%d\n", glGetAttribLocation(p, "offset")) +
                                 Line("texCoordPos=%d\n", glGetAttribLocation(p, "texCoord")) +
                                 Line("Reserve Texture Id=%d\n", int(renderer->reservedTextureIdent));
    EXPECT_EQ(creation.out, expected);
    EXPECT_EQ(creation.err, "");
    // Every name is used by the shaders, so every location was found.
    for (int location :
         {renderer->projectionPos, renderer->modelViewPos, renderer->viewportWidPos, renderer->viewportHeiPos,
          renderer->texturePos, renderer->transformationTypePos, renderer->viewportOriginPos, renderer->alphaCutOffPos,
          renderer->vertexPos, renderer->offsetPos, renderer->texCoordPos})
        EXPECT_GE(location, 0);
    EXPECT_EQ(renderer->vertexPos, 0);
    EXPECT_EQ(renderer->texCoordPos, 1);

    ASSERT_NE(renderer->reservedTextureIdent, 0u);
    glBindTexture(GL_TEXTURE_2D, renderer->reservedTextureIdent);
    GLint minFilter = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
}

TEST(TextureRendererCreation, SetsDefaultsAndLeavesTheCallersStateAlone)
{
    if (!PrepareRendererGl())
        GTEST_SKIP() << "no X display";
    GLuint textures[2];
    glGenTextures(2, textures);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glUseProgram(0);

    QvGLSLTextureRenderer *created = nullptr;
    CaptureConsole([&] { created = QvGLSLTextureRendererCreate(); });
    ASSERT_NE(created, nullptr);
    // A renderer made outside the shared set belongs to the test.
    const std::unique_ptr<QvGLSLTextureRenderer> owned(created);

    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(GLuint(value), textures[1]);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(GLuint(value), textures[0]);
    EXPECT_NE(created->reservedTextureIdent, textures[0]);
    EXPECT_NE(created->reservedTextureIdent, textures[1]);

    const GLuint p = created->programIdent;
    EXPECT_EQ(UniformInts(p, "texture", 1)[0], 0);
    EXPECT_EQ(UniformInts(p, "transformationType", 1)[0], 1);
    EXPECT_EQ(UniformInts(p, "viewportOrigin", 1)[0], 0);
    EXPECT_FLOAT_EQ(UniformFloats(p, "alphaCutOff", 1)[0], 0.01f);
}

// The default mode works in window pixels of the viewport given by the
// uniforms viewportWid and viewportHei: they start as the viewport current at
// creation, or 1 x 1 when it is empty, never 0 (a division by zero would put
// every corner at infinity). The matrices start as the identity.
struct ViewportDefaultCase {
    const char *name;
    int viewportWid, viewportHei;
    float expectedWid, expectedHei;
};

void PrintTo(const ViewportDefaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextureRendererViewportDefaults : public testing::TestWithParam<ViewportDefaultCase> {};

TEST_P(TextureRendererViewportDefaults, StartFromTheViewportAndNeverZero)
{
    const ViewportDefaultCase c = GetParam();
    if (!PrepareRendererGl(c.viewportWid, c.viewportHei))
        GTEST_SKIP() << "no X display";
    QvGLSLTextureRenderer *created = nullptr;
    CaptureConsole([&] { created = QvGLSLTextureRendererCreate(); });
    ASSERT_NE(created, nullptr);
    const std::unique_ptr<QvGLSLTextureRenderer> owned(created);
    const GLuint p = created->programIdent;
    EXPECT_EQ(UniformFloats(p, "viewportWid", 1)[0], c.expectedWid);
    EXPECT_EQ(UniformFloats(p, "viewportHei", 1)[0], c.expectedHei);
    const Matrix4 identity = IdentityMatrix();
    for (const char *matrix : {"projection", "modelView"}) {
        const std::vector<float> m = UniformFloats(p, matrix, 16);
        EXPECT_EQ(std::vector<float>(identity.begin(), identity.end()), m) << matrix;
    }
}

INSTANTIATE_TEST_SUITE_P(Viewports, TextureRendererViewportDefaults,
                         testing::Values(ViewportDefaultCase{"HalfWindow", 320, 240, 320, 240},
                                         ViewportDefaultCase{"Empty", 0, 0, 1, 1},
                                         ViewportDefaultCase{"NoHeight", 200, 0, 200, 1}),
                         [](const testing::TestParamInfo<ViewportDefaultCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(TextureRendererCreation, DrawsInWindowPixelsWithItsDefaultsAlone)
{
    // Nothing set after creation: a 20 x 20 quad at window pixels 100..120,
    // 50..70 (y down) lands there, in rows 410..429 counted from the bottom.
    if (!PrepareRendererGl())
        GTEST_SKIP() << "no X display";
    QvGLSLTextureRenderer *created = nullptr;
    CaptureConsole([&] { created = QvGLSLTextureRendererCreate(); });
    ASSERT_NE(created, nullptr);
    const std::unique_ptr<QvGLSLTextureRenderer> owned(created);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, created->reservedTextureIdent);
    const float white[4] = {1, 1, 1, 1};
    glTexImage2D(GL_TEXTURE_2D, 0, rgba32f, 1, 1, 0, GL_RGBA, GL_FLOAT, white);
    DrawWithProgram(created->programIdent, GL_TRIANGLE_FAN, 4,
                    {{created->vertexPos, 4, {100, 50, 0, 1, 120, 50, 0, 1, 120, 70, 0, 1, 100, 70, 0, 1}},
                     {created->offsetPos, 2, std::vector<float>(8, 0)},
                     {created->texCoordPos, 2, {0, 0, 1, 0, 1, 1, 0, 1}}});
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_TRUE(IsDrawn(100, 410));
    EXPECT_TRUE(IsDrawn(119, 429));
    EXPECT_FALSE(IsDrawn(99, 420));
    EXPECT_FALSE(IsDrawn(120, 420));
    EXPECT_FALSE(IsDrawn(110, 409));
    EXPECT_FALSE(IsDrawn(110, 430));
}

// Window-pixel placement: the quad's pixels in OpenGL's bottom-up rows.
struct WindowCase {
    const char *name;
    int origin;
    float offsetX, offsetY;
    int left, bottom;  // expected lower-left pixel of a 20 x 20 quad
};

void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

// The quad spans window pixels x 100..120 and y 50..70.
const WindowCase windowCases[] = {
    {"TopOrigin", 0, 0, 0, 100, 480 - 70},
    {"BottomOrigin", 1, 0, 0, 100, 50},
    {"TopOriginOffset", 0, 10, 10, 110, 480 - 70 + 10},
    {"BottomOriginOffset", 1, 10, 10, 110, 60},
};

class TextureRendererWindow : public TextureRendererTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(TextureRendererWindow, PlacesCornersInWindowPixels)
{
    const WindowCase c = GetParam();
    glUniform1i(renderer->viewportOriginPos, c.origin);
    const float ox = c.offsetX, oy = c.offsetY;
    DrawQuad({100, 50, 0, 1, 120, 50, 0, 1, 120, 70, 0, 1, 100, 70, 0, 1}, {ox, oy, ox, oy, ox, oy, ox, oy});
    EXPECT_TRUE(IsDrawn(c.left, c.bottom));
    EXPECT_TRUE(IsDrawn(c.left + 19, c.bottom + 19));
    EXPECT_FALSE(IsDrawn(c.left - 1, c.bottom + 10));
    EXPECT_FALSE(IsDrawn(c.left + 20, c.bottom + 10));
    EXPECT_FALSE(IsDrawn(c.left + 10, c.bottom - 1));
    EXPECT_FALSE(IsDrawn(c.left + 10, c.bottom + 20));
}

INSTANTIATE_TEST_SUITE_P(Modes, TextureRendererWindow, testing::ValuesIn(windowCases),
                         [](const testing::TestParamInfo<WindowCase> &info) { return std::string(info.param.name); });

TEST_F(TextureRendererTest, WindowCornersOfTheViewportMapToItsEdges)
{
    // (0, 0) is the top-left corner and (640, 480) the bottom-right one.
    DrawQuad({0, 0, 0, 1, 640, 0, 0, 1, 640, 480, 0, 1, 0, 480, 0, 1}, std::vector<float>(8, 0));
    for (int x : {0, 639})
        for (int y : {0, 479})
            EXPECT_TRUE(IsDrawn(x, y)) << x << "," << y;
}

// 3D placement: clip-space quads through identity matrices.
struct SpaceCase {
    const char *name;
    int mode;
    float wScale;  // projection element [15]: the clip w of every corner
    std::vector<float> offsets;
    int left, right, bottom, top;  // expected extent in pixels, inclusive
};

void PrintTo(const SpaceCase &c, std::ostream *os)
{
    *os << c.name;
}

const SpaceCase spaceCases[] = {
    // Mode 0: eye-space offsets around the point (0.25, 0): clip 0.25 +- 0.125.
    {"EyeSpaceOffset", 0, 1.0f, {-0.125f, -0.25f, 0.125f, -0.25f, 0.125f, 0.25f, -0.125f, 0.25f}, 360, 439, 180, 299},
    // Mode 2: pixel offsets of 10 around the projected point (pixel 400, 240).
    {"PixelOffset", 2, 1.0f, {-10, -10, 10, -10, 10, 10, -10, 10}, 390, 409, 230, 249},
    // Any other mode behaves as mode 2.
    {"OtherModeAsPixelOffset", 7, 1.0f, {-10, -10, 10, -10, 10, 10, -10, 10}, 390, 409, 230, 249},
    // The pixel offset is not scaled by w: with w = 2 it shrinks to 5 pixels
    // around the point, which now projects to pixel 360 (clip x 0.125).
    {"PixelOffsetUnscaledByW", 2, 2.0f, {-10, -10, 10, -10, 10, 10, -10, 10}, 355, 364, 235, 244},
};

class TextureRendererSpace : public TextureRendererTest, public testing::WithParamInterface<SpaceCase> {};

TEST_P(TextureRendererSpace, PlacesCornersFromTheirPoint)
{
    const SpaceCase c = GetParam();
    glUniform1i(renderer->transformationTypePos, c.mode);
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, c.wScale};
    glUniformMatrix4fv(renderer->projectionPos, 1, GL_FALSE, projection);
    const float x = 0.25f;
    DrawQuad({x, 0, 0, 1, x, 0, 0, 1, x, 0, 0, 1, x, 0, 0, 1}, c.offsets);
    EXPECT_TRUE(IsDrawn(c.left, c.bottom));
    EXPECT_TRUE(IsDrawn(c.right, c.top));
    EXPECT_FALSE(IsDrawn(c.left - 1, (c.bottom + c.top) / 2));
    EXPECT_FALSE(IsDrawn(c.right + 1, (c.bottom + c.top) / 2));
    EXPECT_FALSE(IsDrawn((c.left + c.right) / 2, c.bottom - 1));
    EXPECT_FALSE(IsDrawn((c.left + c.right) / 2, c.top + 1));
}

INSTANTIATE_TEST_SUITE_P(Modes, TextureRendererSpace, testing::ValuesIn(spaceCases),
                         [](const testing::TestParamInfo<SpaceCase> &info) { return std::string(info.param.name); });

TEST_F(TextureRendererTest, DrawsTexelsUnchangedAboveTheCutOff)
{
    // Four texels side by side: alpha 0.01 (at the default cut-off), 0.02,
    // 0 and 1; each covers 10 pixel columns.
    Upload({1, 0, 0, 0.01f, 0.2f, 0.4f, 0.6f, 0.02f, 0, 1, 0, 0, 0.2f, 0.4f, 0.6f, 1}, 4);
    DrawQuad({0, 0, 0, 1, 40, 0, 0, 1, 40, 10, 0, 1, 0, 10, 0, 1}, std::vector<float>(8, 0));
    const int row = 475;
    EXPECT_FALSE(IsDrawn(5, row)) << "alpha equal to the cut-off is discarded";
    EXPECT_TRUE(IsDrawn(15, row)) << "alpha 0.02 is drawn";
    EXPECT_FALSE(IsDrawn(25, row)) << "alpha 0 is discarded";
    const std::array<int, 4> opaque = PixelAt(35, row);
    EXPECT_NEAR(opaque[0], 51, 1);
    EXPECT_NEAR(opaque[1], 102, 1);
    EXPECT_NEAR(opaque[2], 153, 1);
    EXPECT_EQ(PixelAt(15, row)[1], opaque[1]) << "no tint whatever the alpha";
}

}  // namespace

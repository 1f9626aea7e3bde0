// Billboards on real Mesa, for anchors off the viewing axis: the billboard
// kind and texture type BILLBOARD of the plain and shading kinds both turn a
// billboard to face the eye point, upright, with perpendicular axes; an
// anchor at the eye itself faces along the view axis.
//
// The expected pictures come from the geometry alone: the frame a billboard
// centred on A must have (normal from A towards the eye, right axis
// horizontal, up axis completing the frame), its points projected with the
// test's own frustum, and a texture of four coloured quadrants that shows
// which part of the billboard lands on a pixel.
#include "QvGLSL3DRenderer.h"

#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

typedef std::array<float, 3> Vec3;

Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Vec3 operator*(float s, Vec3 a)
{
    return {s * a[0], s * a[1], s * a[2]};
}
Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 Unit(Vec3 a)
{
    return (1.0f / std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])) * a;
}

// The frame of a billboard centred on the eye-space point a that faces the
// eye (at the origin) and stands upright.
struct Frame {
    Vec3 right, up, normal;
};

Frame FacingFrame(Vec3 a)
{
    Frame f;
    f.normal = Unit(-1.0f * a);
    f.right = Unit(Cross({0, 1, 0}, f.normal));
    f.up = Cross(f.normal, f.right);
    return f;
}

// A wide frustum (135 degrees across at near 1 on a 4:3 viewport), so that
// anchors well off the axis stay in view.
const Matrix4 &Projection()
{
    static const Matrix4 m = FrustumMatrix(-2.4f, 2.4f, -1.8f, 1.8f, 1.0f, 20.0f);
    return m;
}

// Quadrant colours of the 2 x 2 texture: left-bottom red, right-bottom green,
// left-top blue, right-top white (texture coordinates 0..1, t up).
std::array<int, 3> QuadrantColour(float u, float v)
{
    if (v < 0)
        return u < 0 ? std::array<int, 3>{255, 0, 0} : std::array<int, 3>{0, 255, 0};
    return u < 0 ? std::array<int, 3>{0, 0, 255} : std::array<int, 3>{255, 255, 255};
}

std::array<int, 3> RgbAt(int x, int y)
{
    const std::array<int, 4> p = PixelAt(x, y);
    return {p[0], p[1], p[2]};
}

GLuint MakeQuadrantTexture()
{
    const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texture;
}

// An anchor off the viewing axis and the billboard's half-size.
struct AnchorCase {
    const char *name;
    Vec3 anchor;
    float half;
};

void PrintTo(const AnchorCase &c, std::ostream *os)
{
    *os << c.name;
}

const AnchorCase anchorCases[] = {
    // Towards (1, 1, -1): 45 degrees off the axis both ways.
    {"TowardsOneOneMinusOne", {1.5f, 1.5f, -1.5f}, 0.5f},
    {"LeftAndBelow", {-2.0f, -1.0f, -3.0f}, 0.6f},
    {"RightAndBelow", {1.2f, -0.9f, -1.8f}, 0.4f},
};

// Points of the billboard's own plane, in units of its half-size: inside
// (u, v within -1..1, each showing its quadrant's colour, some close to the
// middle lines so that a frame turned the wrong way shows the wrong colour)
// and outside (a quarter of the half-size beyond an edge).
struct PlanePoint {
    float u, v;
};
const PlanePoint insidePoints[] = {
    {0.6f, 0.6f},  {-0.6f, 0.6f},  {0.6f, -0.6f}, {-0.6f, -0.6f}, {0.8f, 0.2f},  {0.8f, -0.2f},
    {-0.8f, 0.2f}, {-0.8f, -0.2f}, {0.2f, 0.8f},  {-0.2f, 0.8f},  {0.2f, -0.8f}, {-0.2f, -0.8f},
};
const PlanePoint outsidePoints[] = {{1.25f, 0}, {-1.25f, 0}, {0, 1.25f}, {0, -1.25f}};

// The window pixel where point (u, v) of the billboard lands.
std::array<int, 2> PixelOf(const AnchorCase &c, PlanePoint q)
{
    const Frame f = FacingFrame(c.anchor);
    const Vec3 p = c.anchor + (q.u * c.half) * f.right + (q.v * c.half) * f.up;
    const std::array<float, 2> px = ProjectToPixel(Projection(), p[0], p[1], p[2]);
    return {static_cast<int>(std::floor(px[0])), static_cast<int>(std::floor(px[1]))};
}

// Checks the inside points' colours and, when asked, that the outside points
// stay clear.
void ExpectBillboardPicture(const AnchorCase &c, bool checkOutside)
{
    for (PlanePoint q : insidePoints) {
        const std::array<int, 2> px = PixelOf(c, q);
        EXPECT_EQ(RgbAt(px[0], px[1]), QuadrantColour(q.u, q.v))
            << "point (" << q.u << ", " << q.v << ") at pixel " << px[0] << "," << px[1];
    }
    if (!checkOutside)
        return;
    for (PlanePoint q : outsidePoints) {
        const std::array<int, 2> px = PixelOf(c, q);
        EXPECT_FALSE(IsDrawn(px[0], px[1])) << "point (" << q.u << ", " << q.v << ")";
    }
}

class BillBoardPixels : public testing::Test {
protected:
    GLuint texture = 0;

    void SetUp() override
    {
        if (!PrepareRendererGl())
            GTEST_SKIP() << "no X display";
        texture = MakeQuadrantTexture();
    }
    void TearDown() override
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
    }
};

class BillBoardFrames : public BillBoardPixels, public testing::WithParamInterface<AnchorCase> {};

TEST_P(BillBoardFrames, BillBoardKindFacesTheEyePointUpright)
{
    // Every corner carries the anchor and its offset in the billboard's
    // frame; the renderer builds the frame.
    const AnchorCase c = GetParam();
    QvGLSL3DRenderer *r = TestRendererOfKind(QVGLSL3D_VARI_COLOR_BILLBOARD);
    ASSERT_NE(r, nullptr);
    QvGLSL3DRendererSetDefaults(r);
    glUseProgram(r->programIdent);
    SetMatrixUniform(r->projectionPos, Projection());
    const Vec3 a = c.anchor;
    const float h = c.half;
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                    {{r->vertexPos, 3, {a[0], a[1], a[2], a[0], a[1], a[2], a[0], a[1], a[2], a[0], a[1], a[2]}},
                     {r->viewOffsetPos, 3, {-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0}},
                     {r->texCoordPos, 2, {-1, -1, 1, -1, 1, 1, -1, 1}}},
                    {{r->colorInPos, {1, 1, 1, 1}}});
    ExpectBillboardPicture(c, true);
}

TEST_P(BillBoardFrames, TextureTypeBillBoardMapsThePlaneFacingTheEyePoint)
{
    // The test draws the quad in the plane that faces the eye (corners from
    // its own frame); the renderer's texture coordinates must put the
    // texture's quadrants where that plane's quadrants are.
    const AnchorCase c = GetParam();
    for (QvGLSL3DRendererKind kind :
         {QVGLSL3D_VARI_COLOR, QVGLSL3D_VARI_COLOR_PER_VTX_SHADING, QVGLSL3D_VARI_COLOR_PER_PIX_SHADING}) {
        SCOPED_TRACE(kind);
        PrepareRendererGl();
        QvGLSL3DRenderer *r = TestRendererOfKind(kind);
        ASSERT_NE(r, nullptr);
        QvGLSL3DRendererSetDefaults(r);
        glUseProgram(r->programIdent);
        SetMatrixUniform(r->projectionPos, Projection());
        glUniform1i(r->textureTypePos, 2);  // QVGLSL_TEX_TYPE_BILLBOARD
        glUniform1f(r->useTexturePos, 1.0f);
        SetUniform3f(r->textureSampleCoeffPos, 1, 0, 0);
        SetUniform3f(r->billBoardCenterPos, c.anchor[0], c.anchor[1], c.anchor[2]);
        SetUniform2f(r->billBoardDimensionPos, c.half, c.half);
        // The lit kinds show the vertex colour unchanged: ambient white, no lights.
        SetUniform3f(r->ambientColorPos, 1, 1, 1);
        const float noLights[8] = {};
        glUniform1fv(r->lightEnabledPos, 8, noLights);

        const Frame f = FacingFrame(c.anchor);
        std::vector<float> corners;
        for (PlanePoint q : {PlanePoint{-1, -1}, PlanePoint{1, -1}, PlanePoint{1, 1}, PlanePoint{-1, 1}}) {
            const Vec3 p = c.anchor + (q.u * c.half) * f.right + (q.v * c.half) * f.up;
            corners.insert(corners.end(), p.begin(), p.end());
        }
        DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4, {{r->vertexPos, 3, corners}},
                        {{r->colorInPos, {1, 1, 1, 1}}, {r->normalPos, {f.normal[0], f.normal[1], f.normal[2], 0}}});
        ExpectBillboardPicture(c, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, BillBoardFrames, testing::ValuesIn(anchorCases),
                         [](const testing::TestParamInfo<AnchorCase> &info) { return std::string(info.param.name); });

// An anchor at the eye has no direction towards the eye: the billboard then
// faces along the view axis, exactly as the orthographic transform places
// it, instead of vanishing into an undefined frame. With the identity
// projection a billboard of half-size 0.2 covers pixels 256..383 by 192..287.
class BillBoardAtTheEye : public BillBoardPixels {};

TEST_F(BillBoardAtTheEye, BillBoardKindFacesAlongTheViewAxis)
{
    QvGLSL3DRenderer *r = TestRendererOfKind(QVGLSL3D_VARI_COLOR_BILLBOARD);
    ASSERT_NE(r, nullptr);
    QvGLSL3DRendererSetDefaults(r);  // perspective transform type, identity matrices
    const float s = 0.2f;
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                    {{r->vertexPos, 3, std::vector<float>(12, 0.0f)},
                     {r->viewOffsetPos, 3, {-s, -s, 0, s, -s, 0, s, s, 0, -s, s, 0}},
                     {r->texCoordPos, 2, {-1, -1, 1, -1, 1, 1, -1, 1}}},
                    {{r->colorInPos, {1, 1, 1, 1}}});
    EXPECT_EQ(RgbAt(257, 193), QuadrantColour(-1, -1));
    EXPECT_EQ(RgbAt(382, 193), QuadrantColour(1, -1));
    EXPECT_EQ(RgbAt(257, 286), QuadrantColour(-1, 1));
    EXPECT_EQ(RgbAt(382, 286), QuadrantColour(1, 1));
    EXPECT_FALSE(IsDrawn(254, 240));
    EXPECT_FALSE(IsDrawn(385, 240));
}

TEST_F(BillBoardAtTheEye, TextureTypeBillBoardUsesTheViewAxes)
{
    // Centre at the eye, a quad in the plane z = 0 spanning -0.5..0.5: the
    // quadrants of the texture follow the eye's x and y.
    QvGLSL3DRenderer *r = TestRendererOfKind(QVGLSL3D_VARI_COLOR);
    ASSERT_NE(r, nullptr);
    QvGLSL3DRendererSetDefaults(r);
    glUseProgram(r->programIdent);
    glUniform1i(r->textureTypePos, 2);
    glUniform1f(r->useTexturePos, 1.0f);
    SetUniform3f(r->textureSampleCoeffPos, 1, 0, 0);
    SetUniform2f(r->billBoardDimensionPos, 0.5f, 0.5f);
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                    {{r->vertexPos, 3, {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0}}},
                    {{r->colorInPos, {1, 1, 1, 1}}});
    // The quad covers pixels 160..479 by 120..359.
    EXPECT_EQ(RgbAt(200, 150), QuadrantColour(-1, -1));
    EXPECT_EQ(RgbAt(440, 150), QuadrantColour(1, -1));
    EXPECT_EQ(RgbAt(200, 330), QuadrantColour(-1, 1));
    EXPECT_EQ(RgbAt(440, 330), QuadrantColour(1, 1));
}

}  // namespace

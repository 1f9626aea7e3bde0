// Pixels drawn by the screen-facing kinds on real Mesa: marker shapes of
// both marker kinds, marker corners under perspective, flashes of both flash
// kinds, point-sprite sizes, cells and clipping, and billboards.
#include "QvGLSL3DRenderer.h"

#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const int RECT = 2, CIRCLE = 1, PLAIN = 0, STAR = 3, EMPTY_RECT = 4, EMPTY_CIRCLE = 5, EMPTY_STAR = 6;

// Window pixel (x, y) to clip coordinates of the 640 x 480 viewport.
float ClipX(float x)
{
    return 2 * x / 640 - 1;
}
float ClipY(float y)
{
    return 2 * y / 480 - 1;
}

QvGLSL3DRenderer *Ready(QvGLSL3DRendererKind kind)
{
    QvGLSL3DRenderer *r = TestRendererOfKind(kind);
    if (!r)
        return nullptr;
    PrepareRendererGl();
    QvGLSL3DRendererSetDefaults(r);
    glUseProgram(r->programIdent);
    glUniform1f(r->viewportWidPos, 640.0f);
    glUniform1f(r->viewportHeiPos, 480.0f);
    return r;
}

class ScreenFacingPixels : public testing::Test {
protected:
    void SetUp() override
    {
        if (!PrepareRendererGl())
            GTEST_SKIP() << "no X display";
        glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
        glEnable(GL_POINT_SPRITE);
    }
    void TearDown() override
    {
        glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
        glDisable(GL_POINT_SPRITE);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
};

// One probe of a marker shape: type, size, and the point where pixel
// (320, 240)'s centre lies relative to the marker: pixels from its point for
// the corner kind, -1..1 across the point for the point-sprite kind.
struct MarkerProbe {
    int type;
    float dimension;
    float x, y;
    bool drawn;
};

void PrintTo(const MarkerProbe &p, std::ostream *os)
{
    *os << "type " << p.type << ", dimension " << p.dimension << ", at (" << p.x << ", " << p.y << "), "
        << (p.drawn ? "drawn" : "not drawn");
}

std::string ProbeName(const MarkerProbe &p)
{
    const char *types[] = {"Plain", "Circle", "Rect", "Star", "EmptyRect", "EmptyCircle", "EmptyStar"};
    char name[96];
    snprintf(name, sizeof name, "%s_D%g_at_%g_%g", p.type < 7 ? types[p.type] : "Unknown", p.dimension, p.x, p.y);
    std::string s = name;
    for (char &c : s)
        if (c == '.' || c == '-')
            c = c == '.' ? 'p' : 'm';
    return s;
}

// Corner kind: dimension is the half size in pixels; the quad reaches three
// pixels beyond it.
const MarkerProbe cornerProbes[] = {
    {EMPTY_RECT, 5, 4.5f, 0, true},
    {EMPTY_RECT, 5, 3, 3, false},
    {EMPTY_RECT, 5, 6, 0, false},
    {EMPTY_RECT, 5, 0, -4.5f, true},
    {RECT, 5, 4.5f, 4.5f, true},
    {RECT, 5, 5.5f, 0, false},
    {RECT, 5, 0, -5.5f, false},
    {CIRCLE, 5, 3, 3.9f, true},
    {CIRCLE, 5, 3.6f, 3.6f, false},
    {EMPTY_CIRCLE, 5, 0, 0, false},
    {EMPTY_CIRCLE, 5, 4.5f, 0, true},
    {EMPTY_CIRCLE, 5, 0, 5.5f, false},
    {PLAIN, 5, 7, 7, true},
    {7, 5, 7, -7, true},  // an unknown type cuts nothing
    // Stars of outer radius 20 pixels, probed at (0,0), (0,0.9), (0.5,0),
    // (0.5,0.5) and (0,-0.9) of the unit star.
    {STAR, 20, 0, 0, true},
    {STAR, 20, 0, 18, true},
    {STAR, 20, 10, 0, true},
    {STAR, 20, 10, 10, false},
    {STAR, 20, 0, -18, false},
    {EMPTY_STAR, 20, 0, 0, false},
    {EMPTY_STAR, 20, 0, 18, true},
    {EMPTY_STAR, 20, -14, 5.8f, true},  // left point, (-0.7, 0.29)
    {EMPTY_STAR, 20, 9, -11, true},     // lower right point, (0.45, -0.55)
    {STAR, 20, -14, 5.8f, true},
    {EMPTY_STAR, 20, 10, 10, false},
};

class MarkerCornerShapes : public ScreenFacingPixels, public testing::WithParamInterface<MarkerProbe> {};

TEST_P(MarkerCornerShapes, CutTheShapeFromThePixelOffsets)
{
    const MarkerProbe p = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR_MARKER);
    ASSERT_NE(r, nullptr);
    glUniform1i(r->markerTypePos, p.type);
    glUniform1f(r->dimensionPos, p.dimension);
    // The marker's point, placed so that the probed pixel centre is at (x, y).
    const float cx = ClipX(320.5f - p.x), cy = ClipY(240.5f - p.y);
    const float e = p.dimension + 3;
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                    {{r->vertexPos, 3, {cx, cy, 0, cx, cy, 0, cx, cy, 0, cx, cy, 0}},
                     {r->pixelOffsetPos, 2, {-e, -e, e, -e, e, e, -e, e}}},
                    {{r->colorInPos, {1, 1, 1, 1}}});
    EXPECT_EQ(IsDrawn(320, 240), p.drawn);
}

INSTANTIATE_TEST_SUITE_P(Probes, MarkerCornerShapes, testing::ValuesIn(cornerProbes),
                         [](const testing::TestParamInfo<MarkerProbe> &info) { return ProbeName(info.param); });

// Point-sprite kind: dimension is the full width in pixels; (x, y) run from
// -1 to 1 across the point with y up.
const MarkerProbe spriteProbes[] = {
    {RECT, 20, 0.95f, 0.95f, true},       {RECT, 20, -0.95f, -0.95f, true},      {CIRCLE, 20, 0.6f, 0.6f, true},
    {CIRCLE, 20, 0.8f, 0.8f, false},      {EMPTY_RECT, 20, 0, 0, false},         {EMPTY_RECT, 20, 0.95f, 0, true},
    {EMPTY_RECT, 20, 0.8f, 0.8f, false},  {EMPTY_CIRCLE, 20, 0, 0, false},       {EMPTY_CIRCLE, 20, 0.95f, 0, true},
    {EMPTY_CIRCLE, 20, 0.7f, 0.7f, true}, {EMPTY_CIRCLE, 20, 0.8f, 0.8f, false}, {STAR, 20, 0, 0.85f, true},
    {STAR, 20, 0, -0.85f, false},  // y runs up: the top point is at +y
    {STAR, 20, 0.5f, 0.5f, false},        {EMPTY_STAR, 20, 0, 0, false},         {EMPTY_STAR, 20, 0, 0.85f, true},
    {PLAIN, 20, 0.95f, -0.95f, true},
};

class MarkerSpriteShapes : public ScreenFacingPixels, public testing::WithParamInterface<MarkerProbe> {};

TEST_P(MarkerSpriteShapes, CutTheShapeFromThePoint)
{
    const MarkerProbe p = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR_MARKER_BY_POINT_SPRITE);
    ASSERT_NE(r, nullptr);
    glUniform1i(r->markerTypePos, p.type);
    glUniform1f(r->dimensionPos, p.dimension);
    const float half = p.dimension / 2;
    const float cx = ClipX(320.5f - p.x * half), cy = ClipY(240.5f - p.y * half);
    DrawWithProgram(r->programIdent, GL_POINTS, 1, {{r->vertexPos, 3, {cx, cy, 0}}}, {{r->colorInPos, {1, 1, 1, 1}}});
    EXPECT_EQ(IsDrawn(320, 240), p.drawn);
}

INSTANTIATE_TEST_SUITE_P(Probes, MarkerSpriteShapes, testing::ValuesIn(spriteProbes),
                         [](const testing::TestParamInfo<MarkerProbe> &info) { return ProbeName(info.param); });

// Width in pixels of the drawn run along row y through column x.
int DrawnRunWidth(int x, int y)
{
    int left = x, right = x;
    while (left > 0 && IsDrawn(left - 1, y))
        --left;
    while (right < 639 && IsDrawn(right + 1, y))
        ++right;
    return IsDrawn(x, y) ? right - left + 1 : 0;
}

TEST_F(ScreenFacingPixels, RectMarkersOfBothKindsAreDimensionWide)
{
    // The corner kind fills |x|, |y| <= D: 2D pixels; the sprite kind's point
    // is D pixels.
    QvGLSL3DRenderer *corner = Ready(QVGLSL3D_VARI_COLOR_MARKER);
    ASSERT_NE(corner, nullptr);
    glUniform1i(corner->markerTypePos, RECT);
    glUniform1f(corner->dimensionPos, 6.0f);
    const float e = 9;
    DrawWithProgram(corner->programIdent, GL_TRIANGLE_FAN, 4,
                    {{corner->vertexPos, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                     {corner->pixelOffsetPos, 2, {-e, -e, e, -e, e, e, -e, e}}},
                    {{corner->colorInPos, {1, 1, 1, 1}}});
    EXPECT_EQ(DrawnRunWidth(320, 240), 12);

    QvGLSL3DRenderer *sprite = Ready(QVGLSL3D_VARI_COLOR_MARKER_BY_POINT_SPRITE);
    ASSERT_NE(sprite, nullptr);
    glUniform1i(sprite->markerTypePos, RECT);
    glUniform1f(sprite->dimensionPos, 12.0f);
    DrawWithProgram(sprite->programIdent, GL_POINTS, 1, {{sprite->vertexPos, 3, {0, 0, 0}}},
                    {{sprite->colorInPos, {1, 1, 1, 1}}});
    EXPECT_EQ(DrawnRunWidth(320, 240), 12);
}

class MarkerPerspective : public ScreenFacingPixels, public testing::WithParamInterface<float> {};

TEST_P(MarkerPerspective, CornersStayPixelOffsetFromTheProjectedPoint)
{
    const float depth = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR_MARKER);
    ASSERT_NE(r, nullptr);
    const Matrix4 projection = FrustumMatrix(-0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 10.0f);
    SetMatrixUniform(r->projectionPos, projection);
    const float x = 0.3f * depth / 2, y = -0.2f * depth / 2, z = -depth;
    const std::array<float, 2> at = ProjectToPixel(projection, x, y, z);
    const float e = 10;
    DrawWithProgram(
        r->programIdent, GL_TRIANGLE_FAN, 4,
        {{r->vertexPos, 3, {x, y, z, x, y, z, x, y, z, x, y, z}}, {r->pixelOffsetPos, 2, {-e, -e, e, -e, e, e, -e, e}}},
        {{r->colorInPos, {1, 1, 1, 1}}});
    const int cx = int(std::floor(at[0])), cy = int(std::floor(at[1]));
    for (float d : {-9.4f, 9.4f}) {
        EXPECT_TRUE(IsDrawn(int(std::floor(at[0] + d)), cy)) << "x offset " << d;
        EXPECT_TRUE(IsDrawn(cx, int(std::floor(at[1] + d)))) << "y offset " << d;
    }
    for (float d : {-10.6f, 10.6f}) {
        EXPECT_FALSE(IsDrawn(int(std::floor(at[0] + d)), cy)) << "x offset " << d;
        EXPECT_FALSE(IsDrawn(cx, int(std::floor(at[1] + d)))) << "y offset " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, MarkerPerspective, testing::Values(1.5f, 3.0f, 8.0f));

// Flash probes in the flash's local coordinates uv (-1..1 across its square).
struct FlashProbe {
    const char *name;
    float u, v;
    bool drawn;
    std::array<int, 3> color;  // expected when drawn, colour (0.2, 0.3, 0.4)
};

void PrintTo(const FlashProbe &c, std::ostream *os)
{
    *os << c.name;
}

const float deg = 3.1415927f / 180;

const FlashProbe flashProbes[] = {
    // The core brightens to white at its centre...
    {"CoreCentreWhite", 0, 0, true, {255, 255, 255}},
    // ...and by sin(pi/4) * 1.1 halfway out.
    {"CoreHalfway", 0.1f, 0, true, {249, 255, 255}},
    // Rays along 0, 60, ... degrees keep the colour.
    {"RayCentre", 0.6f, 0, true, {51, 77, 102}},
    {"RaySixtyDegrees", 0.9f * std::cos(60 * deg), 0.9f * std::sin(60 * deg), true, {51, 77, 102}},
    {"RayNearItsReach", 0.995f, 0, true, {51, 77, 102}},
    // Halfway between rays nothing reaches beyond the core.
    {"BetweenRays", 0.5f * std::cos(30 * deg), 0.5f * std::sin(30 * deg), false, {}},
    {"BetweenRaysJustOutsideCore", 0.21f * std::cos(90 * deg), 0.21f * std::sin(90 * deg), false, {}},
    // 10 degrees off a ray its reach is radius1 + 0.8 * (2/3)^4.
    {"OffTheRayBeyondItsReach", 0.5f * std::cos(10 * deg), 0.5f * std::sin(10 * deg), false, {}},
    {"OffTheRayWithinItsReach", 0.3f * std::cos(10 * deg), 0.3f * std::sin(10 * deg), true, {51, 77, 102}},
};

class FlashPixels : public ScreenFacingPixels,
                    public testing::WithParamInterface<std::tuple<QvGLSL3DRendererKind, FlashProbe>> {
protected:
    // Draws a flash so that pixel (320, 240)'s centre is at uv (u, v).
    static void DrawFlashAt(const QvGLSL3DRenderer *r, QvGLSL3DRendererKind kind, float u, float v,
                            std::array<float, 4> color)
    {
        if (kind == QVGLSL3D_FLASH) {
            // Dimension 0.5 in clip units: 160 pixels across half the square in
            // x, 120 in y.
            const float cx = ClipX(320.5f - u * 160), cy = ClipY(240.5f - v * 120);
            DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                            {{r->vertexPos, 3, {cx, cy, 0, cx, cy, 0, cx, cy, 0, cx, cy, 0}},
                             {r->viewOffsetPos, 3, {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}}},
                            {{r->colorInPos, color}});
        } else {
            // A 100-pixel point; uv follows gl_PointCoord, whose y runs down.
            const float cx = ClipX(320.5f - u * 50), cy = ClipY(240.5f + v * 50);
            DrawWithProgram(r->programIdent, GL_POINTS, 1, {{r->vertexPos, 3, {cx, cy, 0}}},
                            {{r->colorInPos, color}, {r->pointSizeInAttribPos, {100, 0, 0, 1}}});
        }
    }
};

TEST_P(FlashPixels, DrawCoreAndRays)
{
    const QvGLSL3DRendererKind kind = std::get<0>(GetParam());
    const FlashProbe p = std::get<1>(GetParam());
    QvGLSL3DRenderer *r = Ready(kind);
    ASSERT_NE(r, nullptr);
    DrawFlashAt(r, kind, p.u, p.v, {0.2f, 0.3f, 0.4f, 1.0f});
    ASSERT_EQ(IsDrawn(320, 240), p.drawn);
    if (p.drawn) {
        const std::array<int, 4> px = PixelAt(320, 240);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(px[i], p.color[i], 1.5) << "component " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlashPixels,
                         testing::Combine(testing::Values(QVGLSL3D_FLASH, QVGLSL3D_FLASH_BY_POINT_SPRITE),
                                          testing::ValuesIn(flashProbes)),
                         [](const testing::TestParamInfo<std::tuple<QvGLSL3DRendererKind, FlashProbe>> &info) {
                             return std::string(std::get<0>(info.param) == QVGLSL3D_FLASH ? "Corners" : "Sprite") +
                                    std::get<1>(info.param).name;
                         });

TEST_F(ScreenFacingPixels, FlashRaysFadeInAlphaTowardsTheirReach)
{
    // Blended over black, a ray pixel shows colour x alpha: 1 - (r - 0.2) / 0.8
    // on the ray's centre line.
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_FLASH);
    ASSERT_NE(r, nullptr);
    struct Fade {
        float r;
        float alpha;
    };
    for (const Fade f : {Fade{0.6f, 0.5f}, Fade{0.4f, 0.75f}, Fade{0.9f, 0.125f}}) {
        PrepareRendererGl();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(r->programIdent);
        const float cx = ClipX(320.5f - f.r * 160), cy = ClipY(240.5f);
        DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                        {{r->vertexPos, 3, {cx, cy, 0, cx, cy, 0, cx, cy, 0, cx, cy, 0}},
                         {r->viewOffsetPos, 3, {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}}},
                        {{r->colorInPos, {1, 1, 1, 1}}});
        EXPECT_NEAR(PixelAt(320, 240)[0], 255 * f.alpha, 2.0) << "r " << f.r;
    }
}

// Point sprites: 3D size under perspective, pixel size by default.
struct SpriteSizeCase {
    const char *name;
    float inPixel, in3D;
    float pointSizeIn;
    float depth;
    int expectedWid;
};

void PrintTo(const SpriteSizeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Frustum of half-height 0.375 at near 1: an eye-space height h at distance d
// spans 480 / 2 * h * (1 / 0.375) / d pixels.
const SpriteSizeCase spriteSizeCases[] = {
    {"ThreeDNear", 0, 1, 0.25f, 4, 40},
    {"ThreeDFar", 0, 1, 0.25f, 8, 20},
    {"PixelsNear", 1, 0, 16, 4, 16},
    {"PixelsFar", 1, 0, 16, 8, 16},
};

class SpriteSizes : public ScreenFacingPixels, public testing::WithParamInterface<SpriteSizeCase> {};

TEST_P(SpriteSizes, FollowTheSizeWeights)
{
    const SpriteSizeCase c = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR_POINT_SPRITE);
    ASSERT_NE(r, nullptr);
    if (c.inPixel != 1 || c.in3D != 0) {
        glUniform1f(r->usePointSizeInPixelPos, c.inPixel);
        glUniform1f(r->usePointSizeIn3DPos, c.in3D);
    }
    const Matrix4 projection = FrustumMatrix(-0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 20.0f);
    SetMatrixUniform(r->projectionPos, projection);
    DrawWithProgram(r->programIdent, GL_POINTS, 1, {{r->vertexPos, 3, {0, 0, -c.depth}}},
                    {{r->colorInPos, {1, 1, 1, 1}}, {r->pointSizeInAttribPos, {c.pointSizeIn, 0, 0, 1}}});
    EXPECT_NEAR(DrawnRunWidth(320, 240), c.expectedWid, 1);
}

INSTANTIATE_TEST_SUITE_P(Weights, SpriteSizes, testing::ValuesIn(spriteSizeCases),
                         [](const testing::TestParamInfo<SpriteSizeCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(ScreenFacingPixels, SpritesShowTheirTextureCellAndClipToACircle)
{
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR_POINT_SPRITE);
    ASSERT_NE(r, nullptr);
    // Texture: red left half, green right half.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const unsigned char texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

    struct Case {
        float useTexture, range, clip;
        int x, y;  // probed pixel; the 40-pixel point covers 300..339, 220..259
        std::array<int, 3> color;
    };
    const Case cases[] = {
        {1, 1, 0, 305, 240, {255, 0, 0}},      // left half of the cell
        {1, 1, 0, 335, 240, {0, 255, 0}},      // right half
        {1, 0.5f, 0, 335, 240, {255, 0, 0}},   // a cell half as wide: all red
        {0, 1, 0, 305, 240, {255, 255, 255}},  // untextured: the colour
        {0, 1, 0, 301, 221, {255, 255, 255}},  // a corner, unclipped
        {0, 1, 1, 301, 221, {0, 0, 0}},        // the corner clipped away
        {0, 1, 1, 320, 240, {255, 255, 255}},  // the centre stays
    };
    for (const Case &c : cases) {
        PrepareRendererGl();
        glUseProgram(r->programIdent);
        glUniform1f(r->useTexturePos, c.useTexture);
        glUniform1f(r->texCoordRangePos, c.range);
        glUniform1f(r->usePointClippingCirclePos, c.clip);
        DrawWithProgram(
            r->programIdent, GL_POINTS, 1, {{r->vertexPos, 3, {0, 0, 0}}},
            {{r->colorInPos, {1, 1, 1, 1}}, {r->texCoordPos, {0, 0, 0, 1}}, {r->pointSizeInAttribPos, {40, 0, 0, 1}}});
        const std::array<int, 4> p = PixelAt(c.x, c.y);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p[i], c.color[i]) << "pixel " << c.x << "," << c.y << " useTexture " << c.useTexture << " range "
                                        << c.range << " clip " << c.clip;
    }
    glDeleteTextures(1, &texture);
}

// Draws a kind's primitive around the viewing axis at eye depth z, covering
// pixel (320, 240), in colour (a white texture on unit 0 for the billboard).
void DrawAround(QvGLSL3DRendererKind kind, const QvGLSL3DRenderer *r, float z, std::array<float, 4> color)
{
    const std::vector<float> at4 = {0, 0, z, 0, 0, z, 0, 0, z, 0, 0, z};
    switch (kind) {
    case QVGLSL3D_VARI_COLOR_MARKER:
        DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                        {{r->vertexPos, 3, at4}, {r->pixelOffsetPos, 2, {-10, -10, 10, -10, 10, 10, -10, 10}}},
                        {{r->colorInPos, color}});
        break;
    case QVGLSL3D_VARI_COLOR_BILLBOARD:
        DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                        {{r->vertexPos, 3, at4},
                         {r->viewOffsetPos, 3, {-0.2f, -0.2f, 0, 0.2f, -0.2f, 0, 0.2f, 0.2f, 0, -0.2f, 0.2f, 0}},
                         {r->texCoordPos, 2, {-1, -1, 1, -1, 1, 1, -1, 1}}},
                        {{r->colorInPos, color}});
        break;
    case QVGLSL3D_FLASH:
        DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                        {{r->vertexPos, 3, at4}, {r->viewOffsetPos, 3, {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}}},
                        {{r->colorInPos, color}});
        break;
    default:  // the point-sprite kinds
        glUniform1f(r->dimensionPos, 20.0f);
        DrawWithProgram(r->programIdent, GL_POINTS, 1, {{r->vertexPos, 3, {0, 0, z}}},
                        {{r->colorInPos, color}, {r->pointSizeInAttribPos, {20, 0, 0, 1}}});
        break;
    }
}

const QvGLSL3DRendererKind screenFacingKinds[] = {QVGLSL3D_VARI_COLOR_MARKER,
                                                  QVGLSL3D_VARI_COLOR_MARKER_BY_POINT_SPRITE,
                                                  QVGLSL3D_VARI_COLOR_POINT_SPRITE,
                                                  QVGLSL3D_VARI_COLOR_BILLBOARD,
                                                  QVGLSL3D_FLASH,
                                                  QVGLSL3D_FLASH_BY_POINT_SPRITE};

std::string KindName(const testing::TestParamInfo<QvGLSL3DRendererKind> &info)
{
    const char *names[QVGLSL3D_KIND_COUNT] = {"Flash",      "FlashByPointSprite",  "VariColor", "BillBoard",
                                              "Marker",     "MarkerByPointSprite", "PerPix",    "PerVtx",
                                              "PointSprite"};
    return names[info.param];
}

class ScreenFacingFog : public ScreenFacingPixels, public testing::WithParamInterface<QvGLSL3DRendererKind> {};

TEST_P(ScreenFacingFog, LeavesOnePercentAtTheFogDistance)
{
    const QvGLSL3DRendererKind kind = GetParam();
    QvGLSL3DRenderer *r = Ready(kind);
    ASSERT_NE(r, nullptr);
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    // Unfogged first: the colour itself (the flash core turns it white).
    DrawAround(kind, r, -0.5f, {1, 1, 0, 1});
    EXPECT_EQ(PixelAt(320, 240)[0], 255);

    PrepareRendererGl();
    glUseProgram(r->programIdent);
    glUniform1f(r->fogEnabledPos, 1.0f);
    glUniform1f(r->fogDensityPos, 2.146f / 0.5f);
    SetUniform4f(r->fogColorPos, 0, 0, 1, 1);
    DrawAround(kind, r, -0.5f, {1, 1, 0, 1});
    EXPECT_NEAR(PixelAt(320, 240)[0], 2.55, 1.0);
    EXPECT_GE(PixelAt(320, 240)[2], 252);
    glDeleteTextures(1, &white);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenFacingFog, testing::ValuesIn(screenFacingKinds), KindName);

class ScreenFacingAlpha : public ScreenFacingPixels, public testing::WithParamInterface<QvGLSL3DRendererKind> {};

TEST_P(ScreenFacingAlpha, OnlyKindsThatLocateTheCutOffDiscardTransparentColour)
{
    // The marker and flash kinds never cut by alpha (the markers' cut-off is
    // never located and stays 0); the others discard below the default 0.005.
    const QvGLSL3DRendererKind kind = GetParam();
    QvGLSL3DRenderer *r = Ready(kind);
    ASSERT_NE(r, nullptr);
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    DrawAround(kind, r, -0.5f, {1, 1, 1, 0.0f});
    const bool cuts = kind == QVGLSL3D_VARI_COLOR_POINT_SPRITE || kind == QVGLSL3D_VARI_COLOR_BILLBOARD;
    EXPECT_EQ(IsDrawn(320, 240), !cuts);
    glDeleteTextures(1, &white);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenFacingAlpha, testing::ValuesIn(screenFacingKinds), KindName);

class BillboardPixels : public ScreenFacingPixels {
protected:
    QvGLSL3DRenderer *r = nullptr;
    GLuint white = 0;

    void SetUp() override
    {
        ScreenFacingPixels::SetUp();
        if (IsSkipped())
            return;
        r = Ready(QVGLSL3D_VARI_COLOR_BILLBOARD);
        ASSERT_NE(r, nullptr);
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        const unsigned char texel[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    void TearDown() override
    {
        glDeleteTextures(1, &white);
        ScreenFacingPixels::TearDown();
    }

    // A billboard of half-size 0.2 anchored at (x, 0, -0.5), corners carrying
    // texture coordinates -1..1.
    void DrawBillboard(float x)
    {
        const float s = 0.2f;
        DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                        {{r->vertexPos, 3, {x, 0, -0.5f, x, 0, -0.5f, x, 0, -0.5f, x, 0, -0.5f}},
                         {r->viewOffsetPos, 3, {-s, -s, 0, s, -s, 0, s, s, 0, -s, s, 0}},
                         {r->texCoordPos, 2, {-1, -1, 1, -1, 1, 1, -1, 1}}},
                        {{r->colorInPos, {1, 1, 1, 1}}});
    }
};

TEST_F(BillboardPixels, ClippingCircleCutsOnlyTheCorners)
{
    // The billboard covers pixels 256..383 by 192..287 in orthographic mode.
    glUniform1i(r->billBoardTransformTypePos, 1);
    DrawBillboard(0);
    EXPECT_TRUE(IsDrawn(258, 194));
    EXPECT_TRUE(IsDrawn(320, 240));
    PrepareRendererGl();
    glUseProgram(r->programIdent);
    glUniform1f(r->usePointClippingCirclePos, 1.0f);
    DrawBillboard(0);
    EXPECT_FALSE(IsDrawn(258, 194));
    EXPECT_TRUE(IsDrawn(320, 240));
    EXPECT_TRUE(IsDrawn(258, 240));
}

TEST_F(BillboardPixels, PerspectiveBillboardsFaceTheEyePoint)
{
    // With an identity projection the screen shows eye-space x directly. A
    // billboard 45 degrees off the axis turns towards the eye: its width
    // shrinks by cos 45 against the orthographic one, its height does not.
    glUniform1i(r->billBoardTransformTypePos, 1);
    DrawBillboard(0.5f);
    const int orthoWid = DrawnRunWidth(480, 240);
    PrepareRendererGl();
    glUseProgram(r->programIdent);
    glUniform1i(r->billBoardTransformTypePos, 0);
    DrawBillboard(0.5f);
    const int persWid = DrawnRunWidth(480, 240);
    EXPECT_NEAR(orthoWid, 128, 1);
    EXPECT_NEAR(persWid, 128 * std::cos(45 * deg), 1.5);
    int persHei = 0;
    for (int y = 0; y < 480; ++y)
        persHei += IsDrawn(480, y) ? 1 : 0;
    EXPECT_NEAR(persHei, 96, 1);
}

}  // namespace

// Pixels drawn by the plain, per-vertex-shading and per-pixel-shading kinds
// on real Mesa: fog, lighting, the alpha cut-off, texture coordinates and
// modulation, shadow maps, the depth offset and the point size.
#include "QvGLSL3DRenderer.h"

#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const GLenum rgba32f = 0x8814;  // GL_RGBA32F

// Uploads a one-row float RGBA image into a new texture on the given unit,
// then selects unit 0 again.
GLuint MakeTexture(int unit, const std::vector<float> &texels, int wid)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, rgba32f, wid, 1, 0, GL_RGBA, GL_FLOAT, texels.data());
    glActiveTexture(GL_TEXTURE0);
    return texture;
}

void UnbindTextures()
{
    for (int unit : {6, 5, 4, 0}) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

// Sets up a kind's renderer with its defaults, its program in use.
QvGLSL3DRenderer *Ready(QvGLSL3DRendererKind kind)
{
    QvGLSL3DRenderer *r = TestRendererOfKind(kind);
    if (!r)
        return nullptr;
    QvGLSL3DRendererSetDefaults(r);
    glUseProgram(r->programIdent);
    return r;
}

// A square of clip half-size 0.2 around the viewing axis at eye depth z
// (pixels 256..383 by 192..287), with constant colour and normal.
void DrawSquare(const QvGLSL3DRenderer *r, float z, std::array<float, 4> color,
                std::array<float, 4> normal = {0, 0, 1, 0}, const std::vector<float> &texCoords = {})
{
    std::vector<TestAttrib> arrays = {
        {r->vertexPos, 3, {-0.2f, -0.2f, z, 0.2f, -0.2f, z, 0.2f, 0.2f, z, -0.2f, 0.2f, z}}};
    if (!texCoords.empty())
        arrays.push_back({r->texCoordPos, 2, texCoords});
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4, arrays, {{r->colorInPos, color}, {r->normalPos, normal}});
}

class ShadingPixels : public testing::Test {
protected:
    void SetUp() override
    {
        if (!PrepareRendererGl())
            GTEST_SKIP() << "no X display";
    }
    void TearDown() override { UnbindTextures(); }
};

// Fog on the plain kind: fogDensity 2.146 / V leaves 1 % of the colour at
// eye distance V.
struct FogCase {
    float depth;     // eye distance of the square
    float fraction;  // expected share of the square's own colour
};

void PrintTo(const FogCase &c, std::ostream *os)
{
    *os << "depth " << c.depth << ", own colour " << c.fraction;
}

class FogPixels : public ShadingPixels, public testing::WithParamInterface<FogCase> {};

TEST_P(FogPixels, BlendsTowardsTheFogColourWithDistance)
{
    const FogCase c = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR);
    ASSERT_NE(r, nullptr);
    const float V = 0.5f;
    glUniform1f(r->fogEnabledPos, 1.0f);
    glUniform1f(r->fogDensityPos, 2.146f / V);
    SetUniform4f(r->fogColorPos, 0.0f, 0.0f, 1.0f, 1.0f);
    DrawSquare(r, -c.depth, {1, 1, 0, 1});
    const std::array<int, 4> p = PixelAt(320, 240);
    EXPECT_NEAR(p[0], 255 * c.fraction, 1.0);
    EXPECT_NEAR(p[2], 255 * (1 - c.fraction), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Distances, FogPixels,
                         testing::Values(FogCase{0.5f, 0.01f}, FogCase{0.0f, 1.0f},
                                         FogCase{0.25f, std::exp(-1.073f * 1.073f)}));

TEST_F(ShadingPixels, FogOffLeavesTheColourWhateverTheDensity)
{
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR);
    ASSERT_NE(r, nullptr);
    glUniform1f(r->fogDensityPos, 50.0f);
    SetUniform4f(r->fogColorPos, 0.0f, 0.0f, 1.0f, 1.0f);
    DrawSquare(r, -0.9f, {1, 1, 0, 1});
    EXPECT_EQ(PixelAt(320, 240)[0], 255);
    EXPECT_EQ(PixelAt(320, 240)[2], 0);
}

// Lighting of both shading kinds, with the square on the viewing axis at eye
// depth 0.5 and light 0 of the defaults (towards +z, weight 1, white).
struct LightCase {
    const char *name;
    std::array<float, 4> normal;
    float ambient;      // grey ambient colour
    float specular;     // grey specular colour
    float lightWeight;  // lightEnabled[0]
    std::array<float, 3> lightColor;
    std::array<float, 3> expected;  // as a share of 255
};

void PrintTo(const LightCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::array<float, 4> vertexColor = {0.6f, 0.4f, 0.2f, 1.0f};

const LightCase lightCases[] = {
    {"FacingLightFullDiffuse", {0, 0, 1, 0}, 0, 0, 1, {1, 1, 1}, {0.6f, 0.4f, 0.2f}},
    {"FacingAwayAmbientOnly", {0, 0, -1, 0}, 0, 1, 1, {1, 1, 1}, {0, 0, 0}},
    {"FacingAwayGreyAmbient", {0, 0, -1, 0}, 0.5f, 1, 1, {1, 1, 1}, {0.3f, 0.2f, 0.1f}},
    {"LightWeightZero", {0, 0, 1, 0}, 0, 1, 0, {1, 1, 1}, {0, 0, 0}},
    {"LightColourTints", {0, 0, 1, 0}, 0, 0, 1, {1, 0.5f, 0}, {0.6f, 0.2f, 0}},
    {"SpecularAddsOnTheAxis", {0, 0, 1, 0}, 0, 0.25f, 1, {1, 1, 1}, {0.85f, 0.65f, 0.45f}},
};

class LightingPixels : public ShadingPixels,
                       public testing::WithParamInterface<std::tuple<QvGLSL3DRendererKind, LightCase>> {};

TEST_P(LightingPixels, FollowTheStandardLighting)
{
    const QvGLSL3DRendererKind kind = std::get<0>(GetParam());
    const LightCase c = std::get<1>(GetParam());
    QvGLSL3DRenderer *r = Ready(kind);
    ASSERT_NE(r, nullptr);
    SetUniform3f(r->ambientColorPos, c.ambient, c.ambient, c.ambient);
    SetUniform3f(r->specularColorPos, c.specular, c.specular, c.specular);
    float weights[8] = {c.lightWeight, 0, 0, 0, 0, 0, 0, 0};
    glUniform1fv(r->lightEnabledPos, 8, weights);
    SetUniform3f(r->lightColorPos, c.lightColor[0], c.lightColor[1], c.lightColor[2]);
    if (kind == QVGLSL3D_VARI_COLOR_PER_VTX_SHADING) {
        // Per vertex the corners see the specular highlight off axis: keep
        // the square small so that every corner is practically on the axis.
        const float s = 0.01f, z = -0.5f;
        DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                        {{r->vertexPos, 3, {-s, -s, z, s, -s, z, s, s, z, -s, s, z}}},
                        {{r->colorInPos, vertexColor}, {r->normalPos, c.normal}});
    } else {
        DrawSquare(r, -0.5f, vertexColor, c.normal);
    }
    const std::array<int, 4> p = PixelAt(320, 240);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p[i], 255 * c.expected[i], 1.5) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LightingPixels,
    testing::Combine(testing::Values(QVGLSL3D_VARI_COLOR_PER_VTX_SHADING, QVGLSL3D_VARI_COLOR_PER_PIX_SHADING),
                     testing::ValuesIn(lightCases)),
    [](const testing::TestParamInfo<std::tuple<QvGLSL3DRendererKind, LightCase>> &info) {
        return std::string(std::get<0>(info.param) == QVGLSL3D_VARI_COLOR_PER_VTX_SHADING ? "PerVtx" : "PerPix") +
               std::get<1>(info.param).name;
    });

TEST_F(ShadingPixels, EveryLightCountsByItsWeight)
{
    // Light 7 alone, half weight, from +z: half the diffuse colour.
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR_PER_PIX_SHADING);
    ASSERT_NE(r, nullptr);
    SetUniform3f(r->specularColorPos, 0, 0, 0);
    const float weights[8] = {0, 0, 0, 0, 0, 0, 0, 0.5f};
    glUniform1fv(r->lightEnabledPos, 8, weights);
    DrawSquare(r, -0.5f, {1, 1, 1, 1});
    EXPECT_NEAR(PixelAt(320, 240)[0], 127.5, 1.0);
}

// The alpha cut-off of the kinds that have one: equal alpha survives.
class CutOffPixels : public ShadingPixels, public testing::WithParamInterface<QvGLSL3DRendererKind> {};

TEST_P(CutOffPixels, DiscardsOnlyAlphaBelowTheCutOff)
{
    QvGLSL3DRenderer *r = Ready(GetParam());
    ASSERT_NE(r, nullptr);
    glUniform1f(r->alphaCutOffPos, 0.5f);
    SetUniform3f(r->ambientColorPos, 1, 1, 1);  // lit kinds show the colour
    DrawSquare(r, -0.5f, {1, 1, 1, 0.5f});
    EXPECT_TRUE(IsDrawn(320, 240)) << "alpha equal to the cut-off";
    PrepareRendererGl();
    glUseProgram(r->programIdent);
    DrawSquare(r, -0.5f, {1, 1, 1, 0.49f});
    EXPECT_FALSE(IsDrawn(320, 240)) << "alpha below the cut-off";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CutOffPixels,
                         testing::Values(QVGLSL3D_VARI_COLOR, QVGLSL3D_VARI_COLOR_PER_VTX_SHADING,
                                         QVGLSL3D_VARI_COLOR_PER_PIX_SHADING));

// Texture coordinates and modulation on the plain kind, with a texture whose
// left half is red and right half green, drawn over the whole viewport.
struct TexCoordCase {
    const char *name;
    int textureType;
    int remap;  // useNegativeOneToPositiveOneTexCoord
    float useTexture;
    int pixelX;  // probed column
    std::array<int, 3> expected;
};

void PrintTo(const TexCoordCase &c, std::ostream *os)
{
    *os << c.name;
}

const TexCoordCase texCoordCases[] = {
    // Tiling takes the model-space vertex through textureTileTransform
    // (identity): x -1..1, remapped to 0..1 across the screen.
    {"TilingRemappedLeft", 1, 1, 1, 100, {255, 0, 0}},
    {"TilingRemappedRight", 1, 1, 1, 500, {0, 255, 0}},
    // Without the remap x 0.06 (pixel 340) is already in the red half.
    {"TilingNotRemapped", 1, 0, 1, 340, {255, 0, 0}},
    {"TilingRemappedPastMiddle", 1, 1, 1, 340, {0, 255, 0}},
    {"ThreeDTilingAsTiling", 3, 1, 1, 500, {0, 255, 0}},
    // The attribute carries x too, but is never remapped.
    {"AttributeNotRemapped", 4, 1, 1, 340, {255, 0, 0}},
    {"AttributeRight", 4, 1, 1, 600, {0, 255, 0}},
    // No texture type: coordinate (0, 0), the red texel, everywhere.
    {"NoneSamplesTheOrigin", 0, 1, 1, 600, {255, 0, 0}},
    // useTexture 0 leaves the colour whatever the texture holds.
    {"UseTextureOffKeepsColour", 4, 1, 0, 600, {255, 255, 255}},
    {"HalfModulation", 4, 1, 0.5f, 600, {128, 255, 128}},
};

class TexCoordPixels : public ShadingPixels, public testing::WithParamInterface<TexCoordCase> {};

TEST_P(TexCoordPixels, SampleWhereTheTextureTypeSays)
{
    const TexCoordCase c = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR);
    ASSERT_NE(r, nullptr);
    MakeTexture(0, {1, 0, 0, 1, 0, 1, 0, 1}, 2);
    glUniform1i(r->textureTypePos, c.textureType);
    glUniform1i(r->useNegativeOneToPositiveOneTexCoordPos, c.remap);
    glUniform1f(r->useTexturePos, c.useTexture);
    SetUniform3f(r->textureSampleCoeffPos, 1, 0, 0);
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4,
                    {{r->vertexPos, 3, {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}},
                     {r->texCoordPos, 2, {-1, 0.5f, 1, 0.5f, 1, 0.5f, -1, 0.5f}}},
                    {{r->colorInPos, {1, 1, 1, 1}}});
    const std::array<int, 4> p = PixelAt(c.pixelX, 240);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p[i], c.expected[i], 1) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(Types, TexCoordPixels, testing::ValuesIn(texCoordCases),
                         [](const testing::TestParamInfo<TexCoordCase> &info) { return std::string(info.param.name); });

TEST_F(ShadingPixels, SampleCoefficientsBlendThreeProjections)
{
    // 3D tiling, coordinates remapped to ((x+1)/2, (y+1)/2, (z+1)/2) with z
    // 0.75 from the tile transform. The texture varies along its first
    // coordinate only, so s0 at (x,y) and s1 at (x,z) follow x, s2 at (y,z)
    // follows y.
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR);
    ASSERT_NE(r, nullptr);
    MakeTexture(0, {1, 0, 0, 1, 0, 1, 0, 1}, 2);
    glUniform1i(r->textureTypePos, 3);
    glUniform1f(r->useTexturePos, 1.0f);
    SetUniform3f(r->textureSampleCoeffPos, 0.5f, 0.25f, 0.25f);
    Matrix4 tile = IdentityMatrix();
    tile[14] = 0.75f;
    SetMatrixUniform(r->textureTileTransformPos, tile);
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4, {{r->vertexPos, 3, {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}}},
                    {{r->colorInPos, {1, 1, 1, 1}}});
    // Left and high: s0, s1 red, s2 green.
    const std::array<int, 4> leftHigh = PixelAt(100, 400);
    EXPECT_NEAR(leftHigh[0], 255 * 0.75, 1.5);
    EXPECT_NEAR(leftHigh[1], 255 * 0.25, 1.5);
    // Right and low: s0, s1 green, s2 red.
    const std::array<int, 4> rightLow = PixelAt(500, 80);
    EXPECT_NEAR(rightLow[0], 255 * 0.25, 1.5);
    EXPECT_NEAR(rightLow[1], 255 * 0.75, 1.5);

    // Without the second and third coefficients only s0 counts.
    SetUniform3f(r->textureSampleCoeffPos, 1, 0, 0);
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 4, {{r->vertexPos, 3, {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}}},
                    {{r->colorInPos, {1, 1, 1, 1}}});
    EXPECT_EQ(PixelAt(100, 400)[0], 255);
    EXPECT_EQ(PixelAt(100, 400)[1], 0);
}

// Shadow maps on the per-pixel kind. Every map sees the square (eye point
// x, y around 0, z -0.5) through its transform; depth textures hold one
// value each.
struct ShadowCase {
    const char *name;
    std::array<float, 3> storedDepth;
    std::array<float, 3> use;
    std::array<float, 3> shiftX;  // translation in x of each map's transform
    bool lit;
};

void PrintTo(const ShadowCase &c, std::ostream *os)
{
    *os << c.name;
}

const ShadowCase shadowCases[] = {
    {"NearerSurfaceShadows", {0, 1, 1}, {1, 0, 0}, {0, 5, 5}, false},
    {"FartherSurfaceLights", {1, 1, 1}, {1, 0, 0}, {0, 5, 5}, true},
    {"UnusedMapIgnored", {0, 1, 1}, {0, 0, 0}, {0, 5, 5}, true},
    // Inside maps 0 and 1: only map 0 is tested.
    {"FirstMapTakesThePoint", {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, true},
    // Outside map 0: map 1 takes it.
    {"SecondMapWhenOutsideTheFirst", {0, 0, 1}, {1, 1, 1}, {5, 0, 0}, false},
    {"ThirdMapWhenOutsideTheOthers", {0, 0, 0}, {1, 1, 1}, {5, -5, 0}, false},
    {"OutsideEveryVolumeLit", {0, 0, 0}, {1, 1, 1}, {5, -5, 3}, true},
};

class ShadowPixels : public ShadingPixels, public testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowPixels, TurnOffDiffuseLightInShadow)
{
    const ShadowCase c = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR_PER_PIX_SHADING);
    ASSERT_NE(r, nullptr);
    SetUniform3f(r->specularColorPos, 0, 0, 0);
    SetUniform3f(r->ambientColorPos, 0.25f, 0.25f, 0.25f);
    Matrix4 transforms[3];
    for (int i = 0; i < 3; ++i) {
        MakeTexture(4 + i, {c.storedDepth[i], 0, 0, 1}, 1);
        transforms[i] = IdentityMatrix();
        transforms[i][12] = c.shiftX[i];
    }
    glUniformMatrix4fv(r->shadowMapTransformPos, 3, GL_FALSE, transforms[0].data());
    glUniform1fv(r->useShadowMapPos, 3, c.use.data());
    DrawSquare(r, -0.5f, {1, 1, 1, 1});
    // Lit: ambient + diffuse; in shadow: ambient only.
    EXPECT_NEAR(PixelAt(320, 240)[0], c.lit ? 255 : 64, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Maps, ShadowPixels, testing::ValuesIn(shadowCases),
                         [](const testing::TestParamInfo<ShadowCase> &info) { return std::string(info.param.name); });

// The depth offset shifts the normalised depth by zOffset, and only while
// useZOffset is true.
struct DepthCase {
    const char *name;
    int useZOffset;
    float zOffset;
    bool secondWins;
};

void PrintTo(const DepthCase &c, std::ostream *os)
{
    *os << c.name;
}

class DepthOffsetPixels : public ShadingPixels, public testing::WithParamInterface<DepthCase> {};

TEST_P(DepthOffsetPixels, MovesTheDepthOnlyWhenEnabled)
{
    const DepthCase c = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR);
    ASSERT_NE(r, nullptr);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    DrawSquare(r, 0.0f, {1, 0, 0, 1});
    glUniform1i(r->useZOffsetPos, c.useZOffset);
    glUniform1f(r->zOffsetPos, c.zOffset);
    DrawSquare(r, 0.0f, {0, 1, 0, 1});
    glDisable(GL_DEPTH_TEST);
    const std::array<int, 4> p = PixelAt(320, 240);
    EXPECT_EQ(p[1], c.secondWins ? 255 : 0);
    EXPECT_EQ(p[0], c.secondWins ? 0 : 255);
}

INSTANTIATE_TEST_SUITE_P(Offsets, DepthOffsetPixels,
                         testing::Values(DepthCase{"NearerWins", 1, -0.1f, true},
                                         DepthCase{"FartherLoses", 1, 0.1f, false},
                                         DepthCase{"DisabledIgnoresOffset", 0, -0.1f, false}),
                         [](const testing::TestParamInfo<DepthCase> &info) { return std::string(info.param.name); });

TEST_F(ShadingPixels, PlainKindSizesPointsByItsUniform)
{
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR);
    ASSERT_NE(r, nullptr);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glUniform1f(r->pointSizeInUniformPos, 9.0f);
    DrawWithProgram(r->programIdent, GL_POINTS, 1, {{r->vertexPos, 3, {0, 0, 0}}}, {{r->colorInPos, {1, 1, 1, 1}}});
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    // A 9-pixel point centred on the pixel corner (320, 240) covers 316..324
    // rounded to whole pixels.
    int wid = 0;
    for (int x = 300; x < 340; ++x)
        wid += IsDrawn(x, 240) ? 1 : 0;
    EXPECT_NEAR(wid, 9, 1);
}

}  // namespace

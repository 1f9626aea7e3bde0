// Standard lighting of the per-vertex and per-pixel shading kinds on real
// Mesa, away from the easy case of a light along the viewing axis: an
// oblique light, a light vector that is not of unit length, highlights seen
// off the axis at two specular exponents, and lights exactly opposite the
// view (whose half vector does not exist).
//
// The expected colours follow from the lighting model alone, evaluated here
// in double precision: ambient * colour, plus, for light 0 towards L (used as
// given, not normalised), max(n.L, 0) * colour * light colour and
// max(h.n, 0)^exponent * specular colour, with h the unit vector along
// L + e and e the unit vector from the surface point to the eye.
#include "QvGLSL3DRenderer.h"

#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace {

typedef std::array<double, 3> Vec3d;

double Dot(Vec3d a, Vec3d b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vec3d Unit(Vec3d a)
{
    const double l = std::sqrt(Dot(a, a));
    return {a[0] / l, a[1] / l, a[2] / l};
}

const std::array<float, 4> surfaceColour = {0.5f, 0.3f, 0.1f, 1.0f};
const float ambient = 0.1f;         // grey
const float specularColour = 0.2f;  // grey

struct LightingCase {
    const char *name;
    std::array<float, 3> point;   // the lit surface point, eye space
    std::array<float, 3> normal;  // unit normal there
    std::array<float, 3> light;   // lightPos[0].xyz
    float exponent;               // specularExponent
};

void PrintTo(const LightingCase &c, std::ostream *os)
{
    *os << c.name;
}

const LightingCase lightingCases[] = {
    // On the axis, light 37 degrees up: diffuse 0.8, highlight off its peak.
    {"ObliqueLight", {0, 0, -0.5f}, {0, 0, 1}, {0, 0.6f, 0.8f}, 10},
    {"ObliqueLightSharpExponent", {0, 0, -0.5f}, {0, 0, 1}, {0, 0.6f, 0.8f}, 80},
    // The same direction at length 2: twice the diffuse light, and a half
    // vector leaning further towards the light.
    {"UnnormalisedLight", {0, 0, -0.5f}, {0, 0, 1}, {0, 1.2f, 1.6f}, 10},
    // A point 45 degrees right of the axis: the eye is up and to the left of
    // its normal, so the highlight is brightest for a light mirrored to the
    // right; this light is close to that mirror direction.
    {"OffAxisHighlight", {0.5f, 0, -0.5f}, {0, 0, 1}, {0.6f, 0, 0.8f}, 10},
    {"OffAxisHighlightSharpExponent", {0.5f, 0, -0.5f}, {0, 0, 1}, {0.6f, 0, 0.8f}, 80},
    // Off the axis with a tilted normal and an oblique light from the left.
    {"TiltedNormalOffAxis", {-0.4f, 0.3f, -0.6f}, {0.28f, 0, 0.96f}, {-0.3f, 0.4f, 0.866f}, 20},
};

std::array<double, 3> Expected(const LightingCase &c)
{
    const Vec3d n = {c.normal[0], c.normal[1], c.normal[2]};
    const Vec3d l = {c.light[0], c.light[1], c.light[2]};
    const Vec3d e = Unit({-c.point[0], -c.point[1], -c.point[2]});
    const Vec3d h = Unit({l[0] + e[0], l[1] + e[1], l[2] + e[2]});
    const double diffuse = std::max(Dot(n, l), 0.0);
    const double specular = std::pow(std::max(Dot(h, n), 0.0), double(c.exponent));
    std::array<double, 3> rgb;
    for (int i = 0; i < 3; ++i) {
        const double v = ambient * surfaceColour[i] + diffuse * surfaceColour[i] + specular * specularColour;
        rgb[i] = std::min(std::max(v, 0.0), 1.0);
    }
    return rgb;
}

// Sets a kind's lights: light 0 at `light` with weight 1 and white, the
// others at their defaults with weight 0, and the grey ambient and specular
// colours.
QvGLSL3DRenderer *Ready(QvGLSL3DRendererKind kind, std::array<float, 3> light, float exponent)
{
    QvGLSL3DRenderer *r = TestRendererOfKind(kind);
    if (!r)
        return nullptr;
    QvGLSL3DRendererSetDefaults(r);
    glUseProgram(r->programIdent);
    SetUniform3f(r->ambientColorPos, ambient, ambient, ambient);
    SetUniform3f(r->specularColorPos, specularColour, specularColour, specularColour);
    glUniform1f(r->specularExponentPos, exponent);
    SetUniform4f(r->lightPosPos, light[0], light[1], light[2], 0);
    return r;
}

// A tiny fan around the surface point (its centre vertex exactly there, four
// corners 0.01 away in the plane z = point z), so that the probed pixel sees
// the lighting of that one point. The identity projection shows eye x and y
// directly: the point lands in pixel (320 + 320 x, 240 + 240 y).
std::array<int, 4> DrawAndProbe(const QvGLSL3DRenderer *r, std::array<float, 3> p, std::array<float, 3> n)
{
    const float d = 0.01f;
    const float x = p[0], y = p[1], z = p[2];
    DrawWithProgram(r->programIdent, GL_TRIANGLE_FAN, 6,
                    {{r->vertexPos,
                      3,
                      {x, y, z, x - d, y - d, z, x + d, y - d, z, x + d, y + d, z, x - d, y + d, z, x - d, y - d, z}}},
                    {{r->colorInPos, surfaceColour}, {r->normalPos, {n[0], n[1], n[2], 0}}});
    return PixelAt(static_cast<int>(std::floor(320 + 320 * x)), static_cast<int>(std::floor(240 + 240 * y)));
}

class LightingTable : public testing::TestWithParam<std::tuple<QvGLSL3DRendererKind, LightingCase>> {
protected:
    void SetUp() override
    {
        if (!PrepareRendererGl())
            GTEST_SKIP() << "no X display";
    }
};

TEST_P(LightingTable, MatchesTheLightingModel)
{
    const QvGLSL3DRendererKind kind = std::get<0>(GetParam());
    const LightingCase c = std::get<1>(GetParam());
    QvGLSL3DRenderer *r = Ready(kind, c.light, c.exponent);
    ASSERT_NE(r, nullptr);
    const std::array<int, 4> got = DrawAndProbe(r, c.point, c.normal);
    const std::array<double, 3> want = Expected(c);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], 255 * want[i], 2.0) << "component " << i;
}

std::string KindAndCase(const testing::TestParamInfo<std::tuple<QvGLSL3DRendererKind, LightingCase>> &info)
{
    return std::string(std::get<0>(info.param) == QVGLSL3D_VARI_COLOR_PER_VTX_SHADING ? "PerVtx" : "PerPix") +
           std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, LightingTable,
                         testing::Combine(testing::Values(QVGLSL3D_VARI_COLOR_PER_VTX_SHADING,
                                                          QVGLSL3D_VARI_COLOR_PER_PIX_SHADING),
                                          testing::ValuesIn(lightingCases)),
                         KindAndCase);

// A light exactly opposite the view: at the fan's centre vertex, on the
// viewing axis, L + e is the zero vector and has no direction. The centre
// gets no highlight (and no diffuse light, the light being behind the
// surface), so the colour there is the ambient part alone, whatever weight
// the light has; without a guard the undefined normalisation spoils the
// colours of the whole fan. The per-vertex kind evaluates exactly there.
struct OppositeCase {
    const char *name;
    int light;     // which light is opposite the view
    float weight;  // its weight
};

void PrintTo(const OppositeCase &c, std::ostream *os)
{
    *os << c.name;
}

class OppositeLight : public testing::TestWithParam<OppositeCase> {
protected:
    void SetUp() override
    {
        if (!PrepareRendererGl())
            GTEST_SKIP() << "no X display";
    }
};

TEST_P(OppositeLight, GivesNoHighlight)
{
    const OppositeCase c = GetParam();
    QvGLSL3DRenderer *r = Ready(QVGLSL3D_VARI_COLOR_PER_VTX_SHADING, {0, 0, 1}, 80);
    ASSERT_NE(r, nullptr);
    float positions[8][4] = {};
    float weights[8] = {};
    for (int i = 0; i < 8; ++i)
        positions[i][2] = 1;
    positions[c.light][2] = -1;
    weights[c.light] = c.weight;
    glUniform4fv(r->lightPosPos, 8, &positions[0][0]);
    glUniform1fv(r->lightEnabledPos, 8, weights);
    const std::array<int, 4> got = DrawAndProbe(r, {0, 0, -0.5f}, {0, 0, 1});
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], 255 * ambient * surfaceColour[i], 1.5) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(Lights, OppositeLight,
                         testing::Values(OppositeCase{"EnabledLightZero", 0, 1.0f},
                                         OppositeCase{"DisabledLightFive", 5, 0.0f}),
                         [](const testing::TestParamInfo<OppositeCase> &info) { return std::string(info.param.name); });

}  // namespace

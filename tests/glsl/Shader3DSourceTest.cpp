// The shader line arrays themselves: the prelude first, one line feed per
// line, the line counts of each kind, and the declarations (name, precision
// word, type) that the stages must carry. Precision words expand to nothing
// on desktop GL, so no pixel test can see them.
#include "QvGLSL3DShaders.h"

#include "QvGLSLBuild.h"
#include "QvGLSLTextureRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A stage's line array as the header declares it.
struct Lines {
    int count;
    const char *const *lines;
    // Copies only the pointers, so the text stays owned by the shader array. The length comes
    // wholly from count, which must therefore not exceed the number of elements in the array.
    std::vector<const char *> operator()() const { return {lines, lines + count}; }
};

// Builds both members from one name, so a count cannot be paired with the wrong array:
// LINES(QvGLSLFlash3DVertexShader) becomes Lines{QvGLSLFlash3DVertexShaderLineCount,
// QvGLSLFlash3DVertexShader}. The order must follow the members of Lines.
#define LINES(array)                                                                                                   \
    Lines                                                                                                              \
    {                                                                                                                  \
        array##LineCount, array                                                                                        \
    }

// One row of Kinds(), filled by position, so a member added or moved here must be added or moved
// in every row. The declarations are a required subset: a stage may hold others without failing a
// test.
struct KindSource {
    const char *name;
    Lines vertex, fragment;
    // Written as literals in the table rather than taken from the LineCount constants, so that a
    // line added to or lost from a shader shows up. The numbers include the prelude lines.
    size_t vertexLines, fragmentLines;  // as the kinds table gives them
    std::vector<std::string> vertexDeclarations;
    std::vector<std::string> fragmentDeclarations;
};

// These groups are matched as whole lines by HasLine, so spacing and the semicolon count. The
// precision words are in their unexpanded spelling, because the tests read the source text before
// any GLSL preprocessing.
const std::vector<std::string> transforms = {"uniform HIGHP mat4 projection;", "uniform HIGHP mat4 modelView;"};
const std::vector<std::string> depthOffset = {"uniform bool useZOffset;", "uniform MIDP float zOffset;"};
// Joined into both stages of every kind but Texture. The varying has to be declared on both sides
// to carry a value across, and GLSL ES also wants a uniform shared by two stages to have the same
// precision in each.
const std::vector<std::string> fog = {"uniform MIDP float fogEnabled;", "uniform MIDP float fogDensity;",
                                      "uniform LOWP vec4 fogColor;", "varying HIGHP float fogZ;"};
// For kinds whose texCoordOut is a vec3. BillBoard spells out its own lines instead, since it has
// a vec2 there and a billBoardTransformType without a precision word.
const std::vector<std::string> texturing = {
    "uniform LOWP int textureType;",           "uniform LOWP int billBoardTransformType;",
    "uniform LOWP float useTexture;",          "uniform LOWP vec3 textureSampleCoeff;",
    "uniform LOWP mat4 textureTileTransform;", "uniform bool useNegativeOneToPositiveOneTexCoord;",
    "uniform HIGHP vec3 billBoardCenter;",     "uniform HIGHP vec2 billBoardDimension;",
    "uniform sampler2D textureIdent;",         "varying HIGHP vec3 texCoordOut;",
};
// Expected in whichever stage does the lighting: the fragment stage of PerPixShading, the vertex
// stage of PerVtxShading. The last two literals join into one string. It has no semicolon or
// brace, so it matches a function header standing alone on its line, not a prototype.
const std::vector<std::string> lighting = {
    "uniform MIDP float lightEnabled[QVGLSL_MAX_NUM_LIGHT];",
    "uniform HIGHP vec4 lightPos[QVGLSL_MAX_NUM_LIGHT];",
    "uniform LOWP vec3 lightColor[QVGLSL_MAX_NUM_LIGHT];",
    "uniform LOWP vec3 specularColor;",
    "uniform MIDP float specularExponent;",
    "uniform LOWP vec3 ambientColor;",
    "LOWP vec4 QvCalculateStandardLighting(LOWP vec4 col,HIGHP vec3 nom,HIGHP vec3 "
    "vecToCamera,MIDP float lightCoeff)",
};
// Used for both stages of PerPixShading. The array sizes are compared as macro names, so a change
// of the macro's value does not touch this list.
const std::vector<std::string> shadowMaps = {
    "uniform MIDP float useShadowMap[QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE];",
    "uniform MIDP float useShadowTest[QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE];",
    "uniform MIDP float lightDistScale[QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE];",
    "uniform MIDP float lightDistOffset[QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE];",
    "uniform HIGHP mat4 shadowMapTransform[QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE];",
    "uniform sampler2D shadowMapTexture[QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE];",
    "varying HIGHP vec3 normalOut;",
    "varying HIGHP vec3 vecToCameraOut;",
    "varying HIGHP vec3 shadowCoord[QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE];",
};
// Here pointSizeIn is an attribute, one value per vertex. VariColor has a uniform of the same name
// and lists it separately.
const std::vector<std::string> pointSize = {
    "uniform MIDP float viewportWid;",         "uniform MIDP float viewportHei;",
    "uniform LOWP float usePointSizeInPixel;", "uniform LOWP float usePointSizeIn3D;",
    "attribute MIDP float pointSizeIn;",       "void Qv_ProcessPointSprite()"};
const std::vector<std::string> flash = {
    "uniform MIDP float radius1;",       "uniform MIDP float radius2;",     "uniform MIDP float maxIntensity;",
    "uniform MIDP float angleInterval;", "uniform MIDP float angleOffset;", "uniform MIDP float exponent;",
    "const HIGHP float QvPi=3.1415927;",
};

// Appends the parts in order and keeps duplicates, which would only repeat a check. For the Flash
// fragment stage, 4 fog lines, 7 flash lines and 1 varying give 12 strings.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<KindSource> &Kinds()
{
    // Built once, on the first call, so references to its rows stay valid for the whole run. It
    // copies the groups above, which must be constructed before that call. A row's position is its
    // test parameter.
    static const std::vector<KindSource> kinds = {
        {"Flash", LINES(QvGLSLFlash3DVertexShader), LINES(QvGLSLFlash3DFragmentShader), 100, 135,
         Join({transforms,
               depthOffset,
               fog,
               {"uniform MIDP float dimension;", "attribute HIGHP vec3 vertex;", "attribute HIGHP vec3 viewOffset;",
                "attribute LOWP vec4 colorIn;", "varying LOWP vec4 color;", "varying LOWP vec2 uv;"}}),
         Join({fog, flash, {"varying LOWP vec2 uv;"}})},
        {"FlashByPointSprite", LINES(QvGLSLFlashByPointSprite3DVertexShader),
         LINES(QvGLSLFlashByPointSprite3DFragmentShader), 117, 136,
         Join({transforms,
               depthOffset,
               fog,
               pointSize,
               {"attribute HIGHP vec3 vertex;", "attribute LOWP vec4 colorIn;", "varying LOWP vec4 color;"}}),
         Join({fog,
               flash,
               {"uniform LOWP float usePointClippingCircle;", "uniform LOWP float useTexture;",
                "uniform LOWP float texCoordRange;"}})},
        {"VariColor", LINES(QvGLSLVariColor3DVertexShader), LINES(QvGLSLVariColor3DFragmentShader), 169, 117,
         Join({transforms,
               depthOffset,
               fog,
               texturing,
               {"uniform MIDP float pointSizeIn;", "attribute HIGHP vec3 vertex;", "attribute LOWP vec4 colorIn;",
                "attribute HIGHP vec2 texCoord;", "varying LOWP vec4 color;"}}),
         Join({fog, texturing, {"uniform LOWP float alphaCutOff;", "varying LOWP vec4 color;"}})},
        {"BillBoard", LINES(QvGLSLVariColorBillBoard3DVertexShader), LINES(QvGLSLVariColorBillBoard3DFragmentShader),
         127, 98,
         Join({transforms,
               depthOffset,
               fog,
               {"uniform int billBoardTransformType;", "uniform bool useNegativeOneToPositiveOneTexCoord;",
                "attribute HIGHP vec3 vertex;", "attribute LOWP vec4 colorIn;", "attribute MIDP vec2 texCoord;",
                "attribute MIDP vec3 viewOffset;", "varying LOWP vec4 color;", "varying HIGHP vec2 texCoordOut;"}}),
         Join({fog,
               {"uniform sampler2D textureIdent;", "uniform LOWP float usePointClippingCircle;",
                "uniform LOWP float alphaCutOff;", "varying HIGHP vec2 texCoordOut;"}})},
        {"Marker", LINES(QvGLSLVariColorMarker3DVertexShader), LINES(QvGLSLVariColorMarker3DFragmentShader), 93, 184,
         Join({transforms,
               depthOffset,
               fog,
               {"uniform MIDP float viewportWid;", "uniform MIDP float viewportHei;", "attribute HIGHP vec3 vertex;",
                "attribute MIDP vec2 pixelOffset;", "attribute LOWP vec4 colorIn;", "varying MIDP vec2 offsetOut;"}}),
         Join({fog,
               {"uniform int markerType;", "uniform MIDP float dimension;", "uniform LOWP float alphaCutOff;",
                "varying MIDP vec2 offsetOut;"}})},
        {"MarkerByPointSprite", LINES(QvGLSLVariColorMarkerByPointSprite3DVertexShader),
         LINES(QvGLSLVariColorMarkerByPointSprite3DFragmentShader), 88, 186,
         Join({transforms,
               depthOffset,
               fog,
               {"uniform MIDP float dimension;", "attribute HIGHP vec3 vertex;", "attribute LOWP vec4 colorIn;"}}),
         Join({fog, {"uniform int markerType;", "uniform MIDP float dimension;", "uniform LOWP float alphaCutOff;"}})},
        {"PerPixShading", LINES(QvGLSLVariColorPerPixShading3DVertexShader),
         LINES(QvGLSLVariColorPerPixShading3DFragmentShader), 197, 296,
         Join({transforms,
               depthOffset,
               fog,
               texturing,
               shadowMaps,
               {"attribute HIGHP vec3 vertex;", "attribute HIGHP vec3 normal;", "attribute LOWP vec4 colorIn;",
                "attribute HIGHP vec2 texCoord;", "varying LOWP vec4 color;"}}),
         Join({fog,
               texturing,
               shadowMaps,
               lighting,
               {"uniform LOWP float alphaCutOff;", "varying LOWP vec4 color;",
                "MIDP float QvIsInRange(HIGHP float minimum,HIGHP float maximum,HIGHP float x)",
                "MIDP float QvIsInRange(HIGHP float minimum,HIGHP float maximum,HIGHP vec2 x)",
                "MIDP float QvIsInRange(HIGHP float minimum,HIGHP float maximum,HIGHP vec3 x)",
                "LOWP vec4 QvGLSLRainbowColor(HIGHP float t)", "#ifdef ENABLE_SHADOW_TEST",
                "#if 3<=QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE"}})},
        {"PerVtxShading", LINES(QvGLSLVariColorPerVtxShading3DVertexShader),
         LINES(QvGLSLVariColorPerVtxShading3DFragmentShader), 206, 117,
         Join({transforms,
               depthOffset,
               fog,
               texturing,
               lighting,
               {"attribute HIGHP vec3 vertex;", "attribute HIGHP vec3 normal;", "attribute LOWP vec4 color;",
                "attribute HIGHP vec2 texCoord;", "varying LOWP vec4 colorOut;"}}),
         Join({fog, texturing, {"uniform LOWP float alphaCutOff;", "varying LOWP vec4 colorOut;"}})},
        {"PointSprite", LINES(QvGLSLVariColorPointSprite3DVertexShader),
         LINES(QvGLSLVariColorPointSprite3DFragmentShader), 113, 107,
         Join({transforms,
               depthOffset,
               fog,
               pointSize,
               {"attribute HIGHP vec3 vertex;", "attribute LOWP vec4 colorIn;", "attribute LOWP vec2 texCoordIn;",
                "varying MIDP vec2 texCoordOut;"}}),
         Join({fog,
               {"uniform sampler2D textureIdent;", "uniform LOWP float usePointClippingCircle;",
                "uniform LOWP float useTexture;", "uniform LOWP float texCoordRange;",
                "uniform LOWP float alphaCutOff;", "varying MIDP vec2 texCoordOut;"}})},
        {"Texture",
         LINES(QvGLSLTextureRendererVertexShader),
         LINES(QvGLSLTextureRendererFragmentShader),
         97,
         65,
         {"uniform HIGHP mat4 projection;", "uniform HIGHP mat4 modelView;", "uniform MIDP float viewportWid;",
          "uniform MIDP float viewportHei;", "uniform int transformationType;", "uniform int viewportOrigin;",
          "attribute HIGHP vec4 vertex;", "attribute MIDP vec2 offset;", "attribute MIDP vec2 texCoord;"},
         {"uniform sampler2D texture;", "uniform LOWP float alphaCutOff;"}},
    };
    return kinds;
}

// A line of the source equal to text (leading blanks and the line feed aside).
bool HasLine(const std::vector<const char *> &source, const std::string &text)
{
    // Entries must not be null, since a std::string cannot be built from a null pointer.
    for (const char *line : source) {
        std::string s = line;
        // For a line of blanks alone the search gives npos and the erase empties the string, hence
        // the empty check before back().
        s.erase(0, s.find_first_not_of(" \t"));
        if (!s.empty() && s.back() == '\n')
            s.pop_back();
        // Whole-line equality, so a declaration that is commented out or followed by a remark does
        // not count. "  uniform bool useZOffset;\n" is trimmed to "uniform bool useZOffset;" and
        // matches.
        if (s == text)
            return true;
    }
    return false;
}

// A failed ASSERT returns from this function only, so the caller still goes on to the other stage.
void ExpectWellFormed(const char *stage, const std::vector<const char *> &source)
{
    // Must be fatal: the next loop indexes source up to the prelude's length.
    ASSERT_GE(source.size(), size_t(QvGLSLPreludeLineCount)) << stage;
    for (int i = 0; i < QvGLSLPreludeLineCount; ++i)
        EXPECT_STREQ(source[i], QvGLSLPrelude[i]) << stage << " line " << i + 1;
    // Runs over the prelude lines as well, so they are held to the same line feed rule.
    for (size_t i = 0; i < source.size(); ++i) {
        const char *line = source[i];
        // An array declared longer than its initializers ends in null lines.
        ASSERT_NE(line, nullptr) << stage << " line " << i + 1;
        const size_t n = strlen(line);
        // Must be fatal too, because with n = 0 the index n - 1 would wrap round to a huge value.
        ASSERT_GT(n, 0u) << stage << " line " << i + 1;
        EXPECT_EQ(line[n - 1], '\n') << stage << " line " << i + 1;
        // The first line feed has to be the last character, so one array entry is exactly one
        // source line. "a\nb\n" has n = 4 and its first feed at index 1 instead of 3, and fails.
        EXPECT_EQ(strchr(line, '\n'), line + n - 1) << stage << " line " << i + 1;
    }
}

// The parameter is an index into Kinds(), not the row itself.
class ShaderSources : public testing::TestWithParam<size_t> {};

TEST_P(ShaderSources, BeginWithThePreludeAndHaveTheirLineCounts)
{
    const KindSource &k = Kinds()[GetParam()];
    ExpectWellFormed("vertex", k.vertex());
    ExpectWellFormed("fragment", k.fragment());
    EXPECT_EQ(size_t(k.vertex.count), k.vertexLines);
    EXPECT_EQ(size_t(k.fragment.count), k.fragmentLines);
}

TEST_P(ShaderSources, DeclareTheirInterface)
{
    const KindSource &k = Kinds()[GetParam()];
    // Non-fatal checks, so one run reports every missing declaration of both stages.
    for (const std::string &d : k.vertexDeclarations)
        EXPECT_TRUE(HasLine(k.vertex(), d)) << "vertex stage lacks: " << d;
    for (const std::string &d : k.fragmentDeclarations)
        EXPECT_TRUE(HasLine(k.fragment(), d)) << "fragment stage lacks: " << d;
    // Precision only through the prelude's words.
    for (const std::vector<const char *> &source : {k.vertex(), k.fragment()}) {
        // Starts behind the prelude, the one place where the plain precision words may appear.
        for (size_t i = QvGLSLPreludeLineCount; i < source.size(); ++i) {
            const std::string line = source[i];
            // The search is case-sensitive, so LOWP, MIDP and HIGHP pass. The trailing blank keeps
            // longer identifiers such as "lowpass" from matching, but a word inside a shader
            // comment is still caught.
            for (const char *word : {"lowp ", "mediump ", "highp ", "precision "})
                EXPECT_EQ(line.find(word), std::string::npos) << line;
        }
    }
}

// Range leaves out its end, so ten rows give the indices 0 to 9 and a new row is tested without a
// change here. The cast gives both bounds the same type, which the template needs. The first Kinds
// is just the name prefix of the suite, the second the function.
INSTANTIATE_TEST_SUITE_P(Kinds, ShaderSources, testing::Range(size_t(0), Kinds().size()),
                         [](const testing::TestParamInfo<size_t> &info) {
                             // Replaces the index in the test name, as in
                             // Kinds/ShaderSources.DeclareTheirInterface/Flash. GoogleTest
                             // requires these names to be unique and made of letters, digits and
                             // underscores, so row names must keep to that.
                             return std::string(Kinds()[info.param].name);
                         });

}  // namespace

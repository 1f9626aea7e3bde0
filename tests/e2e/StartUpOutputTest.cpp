// The console output of a start-up and a normal end: the pixel-format lines,
// the font renderer's build and location lines, and the build output of the
// thirteen shared renderers in the order they are created. Nothing else. On
// standard error only the reports of the uniforms that some kinds look up
// without counting a miss (viewportWid, useShadowTest): their shaders never
// read them, so a driver may drop them and the lookup says it could be normal.
#include "ZentakuSession.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A line pattern: '#' stands for a location, count or id (0 or more); the
// rest is literal.
std::regex LinePattern(const std::string &line)
{
    std::string pattern;
    for (char c : line) {
        if (c == '#')
            pattern += "[0-9]+";
        else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += std::string("\\") + c;
        else
            pattern += c;
    }
    return std::regex(pattern);
}

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// What each member of the shared set prints while it is built, in creation
// order: the attribute lines of its vertex source, then its own report.
struct RendererOutput {
    const char *name;
    std::vector<std::string> lines;
};

const std::vector<std::string> kShadingAttribs = {"Attrib Name=vertex -> 0", "Attrib Name=normal",
                                                  "Attrib Name=colorIn -> 1", "Attrib Name=texCoord -> 2"};
const std::vector<std::string> kPerVtxAttribs = {"Attrib Name=vertex -> 0", "Attrib Name=normal",
                                                 "Attrib Name=color -> 1", "Attrib Name=texCoord -> 2"};

const std::vector<RendererOutput> kRendererSet = {
    {"billboard",
     {"Attrib Name=vertex -> 0", "Attrib Name=colorIn -> 1", "Attrib Name=texCoord -> 2", "Attrib Name=viewOffset"}},
    {"flash", {"Attrib Name=vertex -> 0", "Attrib Name=viewOffset", "Attrib Name=colorIn -> 1"}},
    {"flash by point sprite", {"Attrib Name=vertex -> 0", "Attrib Name=colorIn -> 1", "Attrib Name=pointSizeIn"}},
    {"plain 3D", {"Attrib Name=vertex -> 0", "Attrib Name=colorIn -> 1", "Attrib Name=texCoord -> 2"}},
    {"per-vertex shading", kPerVtxAttribs},
    {"per-pixel shading", kShadingAttribs},
    {"second per-vertex shading", kPerVtxAttribs},
    {"second per-pixel shading", kShadingAttribs},
    {"plain 2D",
     {"Attrib Name=vertex -> 0", "Attrib Name=texCoordIn", "Attrib Name=colorIn -> 1", "Attrib Name=pointSizeIn",
      "Verify locations", "transformPos: #", "useTexturePos: #", "textureIdentPos: #", "vertexPos: 0", "colorInPos: 1",
      "pointSizePos: #", "texCoordPos: #"}},
    {"texture",
     {"Attrib Name=vertex -> 0", "Attrib Name=offset", "Attrib Name=texCoord -> 1", "projectionPos=#", "modelViewPos=#",
      "viewportWidPos=#", "viewportHeiPos=#", "texturePos=#", "transformationTypePos=#", "viewportOriginPos=#",
      "alphaCutOffPos=#", "vertexPos=0", "offsetPos=#", "texCoordPos=1", "Reserve Texture Id=#"}},
    {"marker", {"Attrib Name=vertex -> 0", "Attrib Name=pixelOffset", "Attrib Name=colorIn -> 1"}},
    {"marker by point sprite", {"Attrib Name=vertex -> 0", "Attrib Name=colorIn -> 1"}},
    {"point sprite",
     {"Attrib Name=vertex -> 0", "Attrib Name=colorIn -> 1", "Attrib Name=texCoordIn", "Attrib Name=pointSizeIn"}},
};

struct ExpectedLine {
    std::string text;  // the pattern as written, for the message
    std::string part;  // whose output it is
};

std::vector<ExpectedLine> ExpectedStartUp()
{
    std::vector<ExpectedLine> lines;
    auto add = [&lines](const std::vector<std::string> &texts, const std::string &part) {
        for (const std::string &t : texts)
            lines.push_back({t, part});
    };
    add({"Depth Bits:   #", "Stencil Bits: #"}, "pixel format");
    // A successful build still prints its status blocks, with empty logs.
    add({"Compile Status 1 Info Log Length #", "Error Message: ", "Compile Status 1 Info Log Length #",
         "Error Message: ", "Link Status 1 Info Log Length #", "Error Message: ", "Verify locations",
         "uniformViewportWidPos: #", "uniformViewportHeiPos: #", "uniformWindowCoordPos: #", "uniformProjectionPos: #",
         "uniformModelViewPos: #", "uniformColorPos: #", "uniformTexturePos: #", "uniformViewportOriginPos: #",
         "attribVertexPos: #", "attribPixelOffsetPos: #", "attribTexCoordPos: #", "attribTexCoordRangePos: #"},
        "font renderer");
    for (const RendererOutput &r : kRendererSet)
        add(r.lines, std::string(r.name) + " renderer");
    return lines;
}

TEST(StartUpOutputTest, ConsoleShowsEveryBuildInOrderAndOnlyPossiblyNormalMisses)
{
    ZentakuSession program;
    ASSERT_TRUE(program.Open());
    ASSERT_EQ(program.WaitForView({}), "") << "the first picture";
    ASSERT_TRUE(program.Key("Escape"));
    ASSERT_EQ(program.WaitExit(), 0);

    const std::vector<std::string> actual = SplitLines(program.Out());
    const std::vector<ExpectedLine> expected = ExpectedStartUp();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_LT(i, actual.size()) << "output ends before line " << i + 1 << ", " << expected[i].part << ": "
                                    << expected[i].text;
        ASSERT_TRUE(std::regex_match(actual[i], LinePattern(expected[i].text)))
            << "line " << i + 1 << ", " << expected[i].part << ": '" << actual[i] << "', expected '" << expected[i].text
            << "'";
    }
    EXPECT_EQ(actual.size(), expected.size())
        << "more lines than expected, the first: '" << (actual.size() > expected.size() ? actual[expected.size()] : "")
        << "'";

    // Every report is three lines; anything else on stderr is an error.
    const std::vector<std::string> errors = SplitLines(program.Err());
    ASSERT_EQ(errors.size() % 3, 0u) << program.Err();
    const std::regex caller("Called from QvGLSL[A-Za-z0-9_]+CreateProgram");
    const std::regex missing("Cannot find uniform location: (viewportWid|useShadowTest)");
    for (std::size_t i = 0; i < errors.size(); i += 3) {
        EXPECT_TRUE(std::regex_match(errors[i], caller)) << errors[i];
        EXPECT_TRUE(std::regex_match(errors[i + 1], missing)) << errors[i + 1];
        EXPECT_EQ(errors[i + 2], "Could be normal since error check is ignoring this uniform.");
    }
}

TEST(StartUpOutputTest, ClosedConsoleStreamNeitherHangsNorEnds)
{
    // Started as `zentaku >&-` or `zentaku 2>&-`: the console lines must not
    // go into the X connection, which would then take the closed descriptor.
    if (ZentakuUnderWine())
        GTEST_SKIP() << "under Wine the descriptors are Wine's";
    for (int closed : {1, 2}) {
        SCOPED_TRACE(closed);
        ZentakuSession session({}, closed);
        ASSERT_TRUE(session.Open());
        ASSERT_TRUE(session.Type("ka"));
        ASSERT_TRUE(session.Key("Escape"));
        EXPECT_EQ(session.WaitExit(), 0);
    }
}

}  // namespace

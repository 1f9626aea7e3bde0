// The shader build helpers on real Mesa: the prelude, joining, compile and
// link with their console report, attribute binding, location lookups and
// the matrix routines.
#include "CoreTestSupport.h"

#include "QvGLSLBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture for the build tests: SetUp gets GL ready, BuildProgram records each shader and program
// it creates, and TearDown deletes what was recorded. A test that creates a program itself has to
// add it to `programs`, or it outlives the test.
class Build : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test goes on to build
    // shaders without GL.
    void SetUp() override { ASSERT_TRUE(PrepareTestGl()); }
    void TearDown() override
    {
        // A shader still attached to a program is only marked by this call; it goes away once the
        // program that holds it is deleted in the next loop.
        for (GLuint s : shaders)
            glDeleteShader(s);
        for (GLuint p : programs)
            glDeleteProgram(p);
        // GL keeps a deleted program alive while it is current. Unbinding it lets the deletion
        // finish and leaves the next test with no program in use.
        glUseProgram(0);
    }

    // Builds a program from line vectors; returns the build's result and
    // what it printed.
    struct Outcome {
        // 1 when the build succeeded, 0 when a compile or the link failed.
        int result;
        std::string out;
        GLuint program, vertexShader, fragmentShader;
    };
    // The line vectors are passed on without a #version line: the build puts its own in front,
    // which is why the error listings below number the first line given here as 2.
    Outcome BuildProgram(const std::vector<const char *> &vertex, const std::vector<const char *> &fragment)
    {
        Outcome o{};
        o.vertexShader = glCreateShader(GL_VERTEX_SHADER);
        o.fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
        o.program = glCreateProgram();
        // Recorded before the build runs, so TearDown deletes the objects however the build or the
        // checks after it turn out.
        shaders.push_back(o.vertexShader);
        shaders.push_back(o.fragmentShader);
        programs.push_back(o.program);
        // The lambda captures by reference, so the result lands in `o` while everything the build
        // prints is collected for `out`.
        o.out = CapturedStdout([&] {
            o.result = QvGLSLCompileAndLinkProgram(o.program, o.vertexShader, int(vertex.size()), vertex.data(),
                                                   o.fragmentShader, int(fragment.size()), fragment.data());
        });
        return o;
    }

    std::vector<GLuint> shaders, programs;
};

// A fragment shader with no inputs, for the tests whose subject is the vertex shader. It prints
// nothing when it compiles, so it adds nothing to the expected output.
const std::vector<const char *> kPlainFragment = {
    "void main()\n",
    "{\n",
    "    gl_FragColor = vec4(1.0);\n",
    "}\n",
};

struct Macro {
    const char *name;
    // The replacement text, not a number: the two QVGLSL_BILLBOARD_CLIPPING entries are defined as
    // the name of another macro.
    const char *value;
};
// The order matters: entry i is compared with prelude line i. A macro added to the prelude needs
// its entry at the same place here, and the fixed indexes 36 to 47 in the next test move with it.
const Macro kPreludeMacros[36] = {
    {"QVGLSL_TEX_TYPE_NONE", "0"},
    {"QVGLSL_TEX_TYPE_TILING", "1"},
    {"QVGLSL_TEX_TYPE_BILLBOARD", "2"},
    {"QVGLSL_TEX_TYPE_3DTILING", "3"},
    {"QVGLSL_TEX_TYPE_ATTRIBUTE", "4"},
    {"QVGLSL_TEX_BILLBOARD_PERS", "0"},
    {"QVGLSL_TEX_BILLBOARD_ORTHO", "1"},
    {"QVGLSL_TEX_WRAP_CUTOFF", "0"},
    {"QVGLSL_TEX_WRAP_REPEAT", "1"},
    {"QVGLSL_POINTSPRITE_CLIPPING_NONE", "0"},
    {"QVGLSL_POINTSPRITE_CLIPPING_CIRCLE", "1"},
    {"QVGLSL_BILLBOARD_CLIPPING_NONE", "QVGLSL_POINTSPRITE_CLIPPING_NONE"},
    {"QVGLSL_BILLBOARD_CLIPPING_CIRCLE", "QVGLSL_POINTSPRITE_CLIPPING_CIRCLE"},
    {"QVGLSL_MARKER_TYPE_PLAIN", "0"},
    {"QVGLSL_MARKER_TYPE_CIRCLE", "1"},
    {"QVGLSL_MARKER_TYPE_RECT", "2"},
    {"QVGLSL_MARKER_TYPE_STAR", "3"},
    {"QVGLSL_MARKER_TYPE_EMPTY_RECT", "4"},
    {"QVGLSL_MARKER_TYPE_EMPTY_CIRCLE", "5"},
    {"QVGLSL_MARKER_TYPE_EMPTY_STAR", "6"},
    {"QVGLSL_MAX_NUM_LIGHT", "8"},
    {"QVGLSL_POINTSPRITE_SIZE_IN_PIXEL", "0"},
    {"QVGLSL_POINTSPRITE_SIZE_IN_3DSPACE", "1"},
    {"QVGLSL_RENDERER_TYPE_NONE", "0"},
    {"QVGLSL_RENDERER_TYPE_PLAIN2D", "1"},
    {"QVGLSL_RENDERER_TYPE_MARKER2D", "2"},
    {"QVGLSL_RENDERER_TYPE_POINTSPRITE2D", "3"},
    {"QVGLSL_RENDERER_TYPE_PLAIN3D", "10"},
    {"QVGLSL_RENDERER_TYPE_SHADED3D", "11"},
    {"QVGLSL_RENDERER_TYPE_FLASH", "12"},
    {"QVGLSL_RENDERER_TYPE_MARKER3D", "13"},
    {"QVGLSL_RENDERER_TYPE_POINTSPRITE3D", "14"},
    {"QVGLSL_SHADOWMAP_MAX_NUM_TEXTURE", "3"},
    {"QVGLSL_SHADOWMAP_NONE", "0"},
    {"QVGLSL_SHADOWMAP_USE", "1"},
    {"QVGLSL_SHADOWMAP_DEBUG", "2"},
};

TEST_F(Build, PreludeIsTheMacrosABlankLineThePrecisionBlockAndTwoBlankLines)
{
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(std::string(QvGLSLPrelude[i]),
                  std::string("#define ") + kPreludeMacros[i].name + " " + kPreludeMacros[i].value + "\n")
            << "line " << i;
    EXPECT_STREQ(QvGLSLPrelude[36], "\n");
    EXPECT_STREQ(QvGLSLPrelude[46], "\n");
    EXPECT_STREQ(QvGLSLPrelude[47], "\n");
    for (int i = 0; i < QvGLSLPreludeLineCount; ++i) {
        ASSERT_NE(QvGLSLPrelude[i], nullptr) << "line " << i;
        const std::string line = QvGLSLPrelude[i];
        // The first line feed must also be the last character, so a line with two fails: "a\n\n"
        // has its first at 1, while size - 1 is 2.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "line " << i << " ends in one line feed";
    }
    // The precision block: GL_ES chooses between the precision qualifiers and nothing.
    std::string block;
    for (int i = 37; i < 46; ++i)
        block += QvGLSLPrelude[i];
    // rfind with start position 0 can only match at the beginning, so this asks whether the block
    // starts with the text.
    EXPECT_EQ(block.rfind("#ifdef GL_ES\n", 0), 0u);
    // The line feed in each word keeps the two branches apart: "LOWP\n" does not match inside
    // "LOWP lowp\n", so it is found only where LOWP is defined as nothing.
    for (const char *word :
         {"LOWP lowp\n", "MIDP mediump\n", "HIGHP highp\n", "#else\n", "LOWP\n", "MIDP\n", "HIGHP\n"})
        EXPECT_NE(block.find(word), std::string::npos) << word;
    // "#endif\n" is seven characters long, so nothing may follow it in the block.
    EXPECT_EQ(block.substr(block.size() - 7), "#endif\n");
}

TEST_F(Build, PreludeCompilesAndItsMacrosCarryTheirValues)
{
    // Each macro is checked by the real preprocessor after the prelude.
    std::vector<std::string> checks;
    // Each macro gives three lines whose #error stops the compile if the value is wrong. Where the
    // value is another macro's name, the preprocessor expands both sides before comparing them.
    for (const Macro &m : kPreludeMacros) {
        checks.push_back(std::string("#if ") + m.name + " != " + m.value + "\n");
        checks.push_back("#error wrong value\n");
        checks.push_back("#endif\n");
    }
    std::vector<const char *> vertex(QvGLSLPrelude, QvGLSLPrelude + QvGLSLPreludeLineCount);
    // Pointers are taken only now that `checks` is complete. Adding a string later could move the
    // others and leave the pointers in `vertex` dangling.
    for (const std::string &c : checks)
        vertex.push_back(c.c_str());
    // The shaders use LOWP, MIDP and HIGHP in real declarations, so a qualifier macro that is
    // undefined or expands to something invalid breaks the build.
    vertex.push_back("attribute HIGHP vec2 vertex;\n");
    vertex.push_back("varying LOWP vec4 colorOut;\n");
    vertex.push_back("void main() { colorOut = vec4(1.0); gl_Position = vec4(vertex, 0.0, 1.0); }\n");
    std::vector<const char *> fragment(QvGLSLPrelude, QvGLSLPrelude + QvGLSLPreludeLineCount);
    fragment.push_back("varying LOWP vec4 colorOut;\n");
    fragment.push_back("void main() { MIDP vec4 c = colorOut; gl_FragColor = c; }\n");

    Outcome o = BuildProgram(vertex, fragment);
    EXPECT_EQ(o.result, 1);
    // The exact match also shows that no prelude line is taken for an attribute and that a
    // successful compile and link print no status lines.
    EXPECT_EQ(o.out, "Attrib Name=vertex -> 0\n");
}

TEST_F(Build, JoinSourceConcatenatesHeadThenBody)
{
    // Either part may be empty; its count is then 0 and data() may be a null pointer, which the
    // join has to cope with. Two empty parts must still give an allocated empty string.
    struct Case {
        std::vector<const char *> head, body;
        std::string joined;
    };
    const Case cases[] = {
        {{"#version 120\n"}, {"a;\n", "b;\n"}, "#version 120\na;\nb;\n"},
        {{}, {"only\n"}, "only\n"},
        {{"h1\n", "h2\n"}, {}, "h1\nh2\n"},
        {{}, {}, ""},
        {{"", "x\n"}, {"", ""}, "x\n"},
    };
    for (const Case &c : cases) {
        char *text = QvGLSLJoinSource(int(c.head.size()), c.head.data(), int(c.body.size()), c.body.data());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text), c.joined);
        // The joined text belongs to the caller and is released with free, not delete.
        free(text);
    }
}

// Attribute binding: which lines bind which names, the printed lines, and
// where the linker then has the bound names.
struct BindingCase {
    const char *title;
    std::vector<const char *> declarations;  // placed before main()
    // Each declared attribute has to contribute to gl_Position. The linker may drop an unused one,
    // and its location would then read as -1.
    const char *useInMain;                   // statement reading the attributes
    // The whole expected output, one line per recognised attribute in source order; "-> n" appears
    // only for names that get bound.
    std::string printed;
    // Lists only the names that are bound. The linker chooses the places of the others, so they
    // cannot be predicted here.
    std::vector<std::pair<const char *, GLint>> locations;
};

TEST_F(Build, AttributeLinesAreBoundByNameAndReported)
{
    // The rule behind the numbers: vertex is always 0, and the other known names count up from 1
    // in line order. With texCoord, color, vertex that gives 1, 2, 0; in the third case six
    // unknown names come before color and it still gets 1. In the last case "vertex;;" is bound,
    // but the blank between the semicolons of "colorIn; ;" leaves no name to report.
    const BindingCase cases[] = {
        {"vertex, colorIn and texCoord take 0, 1 and 2",
         {"attribute vec3 vertex;\n", "attribute vec4 colorIn;\n", "attribute vec2 texCoord;\n"},
         "gl_Position = vec4(vertex, 1.0) + colorIn + vec4(texCoord, 0.0, 0.0);\n",
         "Attrib Name=vertex -> 0\nAttrib Name=colorIn -> 1\nAttrib Name=texCoord -> 2\n",
         {{"vertex", 0}, {"colorIn", 1}, {"texCoord", 2}}},
        {"numbers follow the order of the lines, vertex anywhere",
         {"attribute vec2 texCoord;\n", "attribute vec4 color;\n", "attribute vec3 vertex;\n"},
         "gl_Position = vec4(vertex, 1.0) + color + vec4(texCoord, 0.0, 0.0);\n",
         "Attrib Name=texCoord -> 1\nAttrib Name=color -> 2\nAttrib Name=vertex -> 0\n",
         {{"vertex", 0}, {"texCoord", 1}, {"color", 2}}},
        {"other names are only reported and use up no number",
         {"attribute vec3 vertex;\n", "attribute vec3 normal;\n", "attribute vec2 viewOffset;\n",
          "attribute vec2 offset;\n", "attribute vec2 pixelOffset;\n", "attribute float pointSizeIn;\n",
          "attribute vec2 texCoordIn;\n", "attribute vec4 color;\n"},
         "gl_Position = vec4(vertex + normal, 1.0) + color + vec4(viewOffset + offset + "
         "pixelOffset + texCoordIn, pointSizeIn, 0.0);\n",
         "Attrib Name=vertex -> 0\nAttrib Name=normal\nAttrib Name=viewOffset\n"
         "Attrib Name=offset\nAttrib Name=pixelOffset\nAttrib Name=pointSizeIn\n"
         "Attrib Name=texCoordIn\nAttrib Name=color -> 1\n",
         {{"vertex", 0}, {"color", 1}}},
        {"near-miss names are not bound",
         {"attribute vec4 colorful;\n", "attribute vec3 vertexA;\n", "attribute vec3 Vertex;\n",
          "attribute vec2 texcoord;\n", "attribute vec4 colorIn;\n"},
         "gl_Position = colorful + vec4(vertexA + Vertex, 1.0) + vec4(texcoord, 0.0, 0.0) + "
         "colorIn;\n",
         "Attrib Name=colorful\nAttrib Name=vertexA\nAttrib Name=Vertex\nAttrib Name=texcoord\n"
         "Attrib Name=colorIn -> 1\n",
         {{"colorIn", 1}}},
        {"leading blanks are skipped; uniforms, varyings and blank lines are not attributes",
         {"\t  attribute vec3 vertex;\n", "uniform vec4 color;\n", "varying vec2 texCoord;\n", "\n", "   \n",
          "  attribute\tvec4\tcolorIn;\n"},
         "gl_Position = vec4(vertex, 1.0) + color + colorIn; texCoord = vec2(0.0);\n",
         "Attrib Name=vertex -> 0\nAttrib Name=colorIn -> 1\n",
         {{"vertex", 0}, {"colorIn", 1}}},
        {"the name ends at the leftmost ';' after it",
         {"attribute vec3 vertex;;\n", "attribute vec4 colorIn; ;\n"},
         "gl_Position = vec4(vertex, 1.0) + colorIn;\n",
         "Attrib Name=vertex -> 0\n",
         {{"vertex", 0}}},
    };
    for (const BindingCase &c : cases) {
        SCOPED_TRACE(c.title);
        // A copy, since the case is const and the body of main() has to follow its declarations.
        std::vector<const char *> vertex = c.declarations;
        vertex.push_back("void main()\n");
        vertex.push_back("{\n");
        vertex.push_back(c.useInMain);
        vertex.push_back("}\n");
        Outcome o = BuildProgram(vertex, kPlainFragment);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.out, c.printed);
        // Asked of the linked program, so this shows that the bindings were made before the link;
        // a binding made later would not count until the next one.
        for (const auto &l : c.locations)
            EXPECT_EQ(glGetAttribLocation(o.program, l.first), l.second) << l.first;
    }
}

TEST_F(Build, LinesThatNameNoAttributeBindAndPrintNothing)
{
    // These lengths lie on both sides of the limit: 255 letters are the longest name reported, 256
    // the first one passed over, and 4000 is far beyond it.
    const std::string name255(255, 'n');
    const std::string name256(256, 'n');
    const std::string name4000(4000, 'n');
    const std::string line255 = "attribute vec2 " + name255 + ";\n";
    const std::string line256 = "attribute vec2 " + name256 + ";\n";
    const std::string line4000 = "attribute vec2 " + name4000 + ";\n";
    struct Case {
        std::string line;
        std::string printed;
    };
    // Nine letters are compared, the length of "attribute". "attributes" therefore matches, while
    // the ninth character of "attribut vec2" is a blank and does not.
    const Case cases[] = {
        {"attribute vec2 vertex\n", ""},                             // no ';'
        {"attribute vec2\n", ""},                                    // declaration continues on the next line
        {"attribute;\n", ""},                                        // no blank before the ';'
        {"attribute vec2 vertex ;\n", ""},                           // nothing between the blank and the ';'
        {"attributes vec2 vertex;\n", "Attrib Name=vertex -> 0\n"},  // only 9 letters compared
        {"  attribut vec2 vertex;\n", ""},
        {"// attribute vec2 vertex;\n", ""},
        {"", ""},
        {line255, "Attrib Name=" + name255 + "\n"},
        {line256, ""},  // too long for the name buffer: left to the linker
        {line4000, ""},
    };
    // No shader is attached and the program is never linked. GL accepts bindings for names it does
    // not know yet, and they take effect only at a link, so all the cases can share this program.
    GLuint program = glCreateProgram();
    programs.push_back(program);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        const char *lines[] = {c.line.c_str()};
        std::string out = CapturedStdout([&] { QvGLSLBindAttribLocations(program, 1, lines); });
        EXPECT_EQ(out, c.printed);
    }
}

TEST_F(Build, AnOverlongAttributeNameStillBuildsAndIsPlacedByTheLinker)
{
    // 300 letters in all, past the 255 that can be bound by name, yet the shader using the name
    // must still compile and link.
    const std::string longName = "a" + std::string(299, 'b');
    const std::string declaration = "attribute vec4 " + longName + ";\n";
    const std::string use = "gl_Position = vec4(vertex, 1.0) + " + longName + ";\n";
    Outcome o = BuildProgram(
        {"attribute vec3 vertex;\n", declaration.c_str(), "void main()\n", "{\n", use.c_str(), "}\n"}, kPlainFragment);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.out, "Attrib Name=vertex -> 0\n");
    EXPECT_EQ(glGetAttribLocation(o.program, "vertex"), 0);
    // Location 0 is taken by vertex, so the linker has to choose a higher one. -1 would mean that
    // the attribute was lost.
    EXPECT_GT(glGetAttribLocation(o.program, longName.c_str()), 0);
}

// Reads the log back from GL with both of its sizes, because the build's report prints both. GL
// counts the closing null in `length` but not in `written`, so the two normally differ by one.
std::string ShaderLog(GLuint shader, GLint *length, GLsizei *written)
{
    // Zeroed, so the text is terminated and comes out empty even if GL writes nothing.
    char log[1024] = {};
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, length);
    glGetShaderInfoLog(shader, 1023, written, log);
    return log;
}

// The same for the link log, which has its own pair of queries.
std::string ProgramLog(GLuint program, GLint *length, GLsizei *written)
{
    char log[1024] = {};
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, length);
    glGetProgramInfoLog(program, 1023, written, log);
    return log;
}

TEST_F(Build, ASyntaxErrorPrintsTheLogAndANumberedListingAndTheBuildFails)
{
    const std::vector<const char *> vertex = {
        "attribute vec3 vertex;\n", "void main()\n", "{\n", "    gl_Position = vec4(vertex, 1.0) +;\n", "}\n",
    };
    Outcome o = BuildProgram(vertex, kPlainFragment);
    EXPECT_EQ(o.result, 0);

    // Starts at a value GL never returns here, so a query that wrote nothing could not pass for a
    // failed compile.
    GLint status = -1;
    glGetShaderiv(o.vertexShader, GL_COMPILE_STATUS, &status);
    ASSERT_EQ(status, 0);
    GLint logLength = 0;
    GLsizei written = 0;
    // The wording of the log depends on the driver. It is read back from the same shader and put
    // into the expected text instead of being written out here.
    const std::string log = ShaderLog(o.vertexShader, &logLength, &written);
    ASSERT_FALSE(log.empty());
    GLint linkLogLength = 0;
    GLsizei linkWritten = 0;
    const std::string linkLog = ProgramLog(o.program, &linkLogLength, &linkWritten);

    // The fragment shader still compiled; the link still ran and failed.
    glGetShaderiv(o.fragmentShader, GL_COMPILE_STATUS, &status);
    EXPECT_EQ(status, 1);
    GLint attached = 0;
    glGetProgramiv(o.program, GL_ATTACHED_SHADERS, &attached);
    // Both shaders were attached, although one of them had failed to compile.
    EXPECT_EQ(attached, 2);

    const std::string expected = "Compile Status 0 Info Log Length " + std::to_string(logLength) +
                                 " Error Message Length " + std::to_string(written) + "\n" + "Error Message: \n" + log +
                                 "\n" +
                                 "  1: #version 120\n"
                                 "  2: attribute vec3 vertex;\n"
                                 "  3: void main()\n"
                                 "  4: {\n"
                                 "  5:     gl_Position = vec4(vertex, 1.0) +;\n"
                                 "  6: }\n"
                                 "\n"
                                 "Attrib Name=vertex -> 0\n"
                                 "Link Status 0 Info Log Length " +
                                 std::to_string(linkLogLength) + " Error Message Length " +
                                 std::to_string(linkWritten) + "\n" + "Error Message: \n" + linkLog + "\n";
    EXPECT_EQ(o.out, expected);
}

TEST_F(Build, ListingNumbersGoPastNinetyNine)
{
    // With the #version line in front, the 120 blank lines are numbers 2 to 121 and the faulty
    // line is 122. Numbers are padded to three places, so 99 has one leading blank and 100 has
    // none.
    std::vector<const char *> fragment(120, "\n");
    fragment.push_back("void main() { gl_FragColor = vec4(1.0) }\n");  // missing ';'
    Outcome o = BuildProgram({"void main() { gl_Position = vec4(0.0); }\n"}, fragment);
    EXPECT_EQ(o.result, 0);
    EXPECT_NE(o.out.find("  1: #version 120\n  2: \n  3: \n"), std::string::npos);
    EXPECT_NE(o.out.find(" 99: \n100: \n"), std::string::npos);
    EXPECT_NE(o.out.find("122: void main() { gl_FragColor = vec4(1.0) }\n\n"), std::string::npos);
    EXPECT_EQ(o.out.find("  1: void main() { gl_Position"), std::string::npos)
        << "the vertex shader compiled and is not listed";
}

TEST_F(Build, VersionLineIsPutInFront)
{
    EXPECT_STREQ(QvGLSLVersionLine, "#version 120\n");
    // A GLSL 1.20 feature: an array constructor does not compile under 1.10.
    Outcome o =
        BuildProgram({"void main() { float a[2] = float[2](1.0, 2.0); gl_Position = vec4(a[0]); }\n"}, kPlainFragment);
    EXPECT_EQ(o.result, 1);
    // With no attributes and no errors the build prints nothing at all.
    EXPECT_EQ(o.out, "");
}

// Locate routines: stderr text, counter and result, for each combination.
TEST_F(Build, LocateReportsMissingNamesOnStandardError)
{
    Outcome o = BuildProgram({"uniform mat4 transform;\n", "attribute vec3 vertex;\n",
                              "void main() { gl_Position = transform * vec4(vertex, 1.0); }\n"},
                             kPlainFragment);
    ASSERT_EQ(o.result, 1);
    // The linker chooses a uniform's location, so the expected value is looked up. The attribute's
    // can be written as 0 in the cases, since the build binds vertex there.
    const GLint uniformPos = glGetUniformLocation(o.program, "transform");
    ASSERT_GE(uniformPos, 0);

    struct Case {
        bool uniform;
        // Without a counter the routine gets a null pointer, and a missing name is then reported
        // with an extra line saying that it may be normal.
        bool withCounter;
        const char *name;
        GLint location;
        std::string printed;
    };
    const Case cases[] = {
        {true, true, "transform", uniformPos, ""},
        {true, false, "transform", uniformPos, ""},
        {false, true, "vertex", 0, ""},
        {true, true, "missingUniform", -1,
         "Called from TestCreateProgram\nCannot find uniform location: missingUniform\n"},
        {true, false, "missingUniform", -1,
         "Called from TestCreateProgram\nCannot find uniform location: missingUniform\n"
         "Could be normal since error check is ignoring this uniform.\n"},
        {false, true, "missingAttrib", -1,
         "Called from TestCreateProgram\nCannot find attrib location: missingAttrib\n"},
        {false, false, "missingAttrib", -1,
         "Called from TestCreateProgram\nCannot find attrib location: missingAttrib\n"
         "Could be normal since error check is ignoring this attribute.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.withCounter ? " counted" : " uncounted"));
        // Starting at 5 tells adding one from setting the counter to 1, and -9 is a location no
        // case expects, so a result that was never assigned shows up.
        int counter = 5;
        GLint location = -9;
        std::string out;
        // The two captures are nested so that one call yields both streams: the report must be on
        // standard error and standard output must stay empty.
        std::string err = CapturedStderr([&] {
            out = CapturedStdout([&] {
                int *counterArg = c.withCounter ? &counter : nullptr;
                location = c.uniform ? QvGLSLLocateUniform(counterArg, "TestCreateProgram", o.program, c.name)
                                     : QvGLSLLocateAttrib(counterArg, "TestCreateProgram", o.program, c.name);
            });
        });
        EXPECT_EQ(location, c.location);
        EXPECT_EQ(err, c.printed);
        EXPECT_EQ(out, "");
        // Only a missing name with a counter raises it, from 5 to 6. In the uncounted cases the
        // variable is never passed on and has to stay at 5.
        EXPECT_EQ(counter, (c.withCounter && c.location < 0) ? 6 : 5);
    }
}

TEST_F(Build, MatrixHelpers)
{
    float m[16];
    // NaN equals nothing, not even itself, so an element the routine leaves unwritten fails its
    // comparison.
    for (float &v : m)
        v = NAN;
    QvGLSLMakeIdentityMatrix4(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f) << i;

    // The destination has one float more than a matrix as a guard. The source values run from -3
    // to 19.5 in steps of 1.5, all different and exact in a float, so a misplaced element is
    // noticed and EXPECT_EQ is safe to use.
    float source[16], destination[17];
    for (int i = 0; i < 16; ++i)
        source[i] = float(i) * 1.5f - 3.0f;
    destination[16] = 77.0f;
    QvGLSLCopyMatrix4(destination, source);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(destination[i], source[i]) << i;
    EXPECT_EQ(destination[16], 77.0f) << "exactly 16 floats are copied";
}

TEST_F(Build, SetUniformIdentityUploadsTheIdentity)
{
    Outcome o = BuildProgram({"uniform mat4 transform;\n", "attribute vec3 vertex;\n",
                              "void main() { gl_Position = transform * vec4(vertex, 1.0); }\n"},
                             kPlainFragment);
    ASSERT_EQ(o.result, 1);
    const GLint pos = glGetUniformLocation(o.program, "transform");
    // glUniform calls act on the program in use, so this has to come before both uploads.
    glUseProgram(o.program);
    // No element is 0 or 1. A fresh uniform is all zeros, so without this the off-diagonal checks
    // would pass even if nothing had been uploaded.
    const float junk[16] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    glUniformMatrix4fv(pos, 1, GL_FALSE, junk);
    QvGLSLSetUniformIdentity(pos);
    QvGLSLSetUniformIdentity(-1);  // ignored by GL

    // glGetUniformfv is fetched by name at run time, and the pointer type must carry the
    // platform's calling convention.
    typedef void(QVGL_APIENTRY * GetUniformfv)(GLuint, GLint, GLfloat *);
    float read[16];
    TestGlProc<GetUniformfv>("glGetUniformfv")(o.program, pos, read);
    // The multiples of 5 below 16 are 0, 5, 10 and 15, the diagonal, which is the same whether
    // rows or columns come first.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(read[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    // Also covers the call with -1, which GL must ignore without raising an error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Build, MissingStatusQueriesReadAsFailure)
{
    // Without glGetShaderiv and glGetProgramiv the build sees the 99999 start
    // values and reports failure.
    static const char *absent[] = {"glGetShaderiv", "glGetProgramiv"};
    // The lambda captures nothing, which lets it convert to a plain function pointer; it can still
    // read `absent` because that is static. Every other name goes to the platform's lookup, so the
    // rest of the build works as usual.
    QvGLSLSetProcAddressLookup([](const char *name) -> QvGLSLProcAddress {
        for (const char *a : absent)
            if (strcmp(name, a) == 0)
                return nullptr;
        return QvGLSLPlatformProcAddress(name);
    });
    Outcome o = BuildProgram({"void main() { gl_Position = vec4(0.0); }\n"}, kPlainFragment);
    // Taken out straight after the build, so that later tests do not run with the two functions
    // missing.
    QvGLSLSetProcAddressLookup(nullptr);
    // Both shaders are valid, so the failure comes only from the status that could not be read.
    EXPECT_EQ(o.result, 0);
    // The message comes twice because status and log length are separate queries. The compared
    // text stops before the message length, which still comes from the driver.
    EXPECT_EQ(o.out.rfind("Function glGetShaderiv unavailable.\n"
                          "Function glGetShaderiv unavailable.\n"
                          "Compile Status 99999 Info Log Length 99999 Error Message Length ",
                          0),
              0u)
        << o.out;
    // Searched for anywhere, since the rest of the compile reports comes before it.
    EXPECT_NE(o.out.find("Function glGetProgramiv unavailable.\n"
                         "Function glGetProgramiv unavailable.\n"
                         "Link Status 99999 Info Log Length 99999 Error Message Length "),
              std::string::npos)
        << o.out;
}

}  // namespace

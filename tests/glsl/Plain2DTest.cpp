// The Plain 2D renderer on real Mesa: creation report and state, the
// activation bracket, the window transform, draw state and pixels.
#include "CoreTestSupport.h"

#include "QvGLSLBuild.h"
#include "QvGLSLConsole.h"
#include "QvGLSLPlain2DRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

// Gives each test a fresh renderer, made while no program is current, and undoes the context state
// that tests change. The fixture owns `renderer`; a test that creates further renderers deletes
// them itself.
class Plain2D : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareTestGl());
        glUseProgram(0);
        // Creation writes its report to standard output, so it runs inside the capture. The text
        // is kept because one test compares it in full, and it explains a failed link.
        creationOutput = CapturedStdout([&] { renderer = QvGLSLPlain2DRendererCreate(); });
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override
    {
        glUseProgram(0);
        // Enabled attribute arrays belong to the context, not to the renderer, so one left on
        // would reach the next test. The flat colour test, for example, switches the colour array
        // on by hand.
        for (int i = 0; i < 8; ++i)
            glDisableVertexAttribArray(i);
        QvGLSLPlain2DRendererDelete(renderer);
        glViewport(0, 0, 640, 480);
    }

    // Gives the black background that InkedPixels compares against, with depth testing off so that
    // no draw is lost to old depth values. It also resets the viewport, so a test that wants
    // another size must set it after this call.
    void Clear()
    {
        glViewport(0, 0, 640, 480);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Pixels whose colour is not the cleared black, in window coordinates
    // (x right, y down from the top-left corner).
    static std::set<std::pair<int, int>> InkedPixels(const TestImage &image)
    {
        std::set<std::pair<int, int>> inked;
        for (int y = 0; y < image.hei; ++y)
            for (int x = 0; x < image.wid; ++x) {
                const unsigned char *p = image.At(x, y);
                // Alpha is ignored, and a shape drawn in pure black would count as not drawn, so
                // tests must draw in a visible colour. Image rows count up from the bottom: in a
                // 480-row image, row 0 becomes window row 479.
                if (p[0] || p[1] || p[2])
                    inked.insert({x, image.hei - 1 - y});
            }
        return inked;
    }

    Plain2DRenderer *renderer = nullptr;
    std::string creationOutput;
};

TEST_F(Plain2D, SourcesAreThePreludeFollowedByTheStageLines)
{
    // The arrays are compared entry by entry, so the prelude must stand at the very start of both
    // shaders, in the same order and split into the same lines.
    for (int i = 0; i < QvGLSLPreludeLineCount; ++i) {
        EXPECT_STREQ(QvGLSLPlain2DRendererVertexShader[i], QvGLSLPrelude[i]) << i;
        EXPECT_STREQ(QvGLSLPlain2DRendererFragmentShader[i], QvGLSLPrelude[i]) << i;
    }
    // OpenGL joins the source strings without adding anything between them. An entry without its
    // newline would run into the next one, which breaks preprocessor directives and line comments.
    for (int i = 0; i < QvGLSLPlain2DRendererVertexShaderLineCount; ++i) {
        // This has to be an ASSERT: the next line builds a std::string from the pointer, which is
        // undefined for null.
        ASSERT_NE(QvGLSLPlain2DRendererVertexShader[i], nullptr) << i;
        EXPECT_EQ(std::string(QvGLSLPlain2DRendererVertexShader[i]).back(), '\n') << i;
    }
    for (int i = 0; i < QvGLSLPlain2DRendererFragmentShaderLineCount; ++i) {
        ASSERT_NE(QvGLSLPlain2DRendererFragmentShader[i], nullptr) << i;
        EXPECT_EQ(std::string(QvGLSLPlain2DRendererFragmentShader[i]).back(), '\n') << i;
    }
}

TEST_F(Plain2D, CreationPrintsTheAttributeLinesAndVerifyLocations)
{
    const GLuint program = renderer->programIdent;
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Locations can only be queried on a linked program, so the rest of the test means nothing
    // after a failed link.
    ASSERT_EQ(linked, 1) << creationOutput;

    EXPECT_EQ(renderer->transformPos, glGetUniformLocation(program, "transform"));
    EXPECT_EQ(renderer->useTexturePos, glGetUniformLocation(program, "useTexture"));
    EXPECT_EQ(renderer->textureIdentPos, glGetUniformLocation(program, "textureIdent"));
    EXPECT_EQ(renderer->pointSizePos, glGetAttribLocation(program, "pointSizeIn"));
    EXPECT_EQ(renderer->texCoordPos, glGetAttribLocation(program, "texCoordIn"));
    // These two locations are fixed numbers, which is why the report shows them with an arrow. The
    // linker picks the others, so they are compared with what OpenGL answers.
    EXPECT_EQ(renderer->vertexPos, 0);
    EXPECT_EQ(renderer->colorInPos, 1);
    // OpenGL answers -1 for a name that is not active in the program. The comparisons above would
    // pass with -1 on both sides, so this check is what proves that the names exist.
    for (int pos : {renderer->transformPos, renderer->useTexturePos, renderer->textureIdentPos, renderer->pointSizePos,
                    renderer->texCoordPos})
        EXPECT_GE(pos, 0);

    // Only the linker's choices are filled in from the renderer; the wording, the order and the
    // two fixed locations are literal. The same string is expected of the later renderers, so
    // linking the same sources again has to give the same locations.
    const std::string expected = "Attrib Name=vertex -> 0\n"
                                 "Attrib Name=texCoordIn\n"
                                 "Attrib Name=colorIn -> 1\n"
                                 "Attrib Name=pointSizeIn\n"
                                 "Verify locations\n"
                                 "transformPos: " +
                                 std::to_string(renderer->transformPos) +
                                 "\n"
                                 "useTexturePos: " +
                                 std::to_string(renderer->useTexturePos) +
                                 "\n"
                                 "textureIdentPos: " +
                                 std::to_string(renderer->textureIdentPos) +
                                 "\n"
                                 "vertexPos: 0\n"
                                 "colorInPos: 1\n"
                                 "pointSizePos: " +
                                 std::to_string(renderer->pointSizePos) +
                                 "\n"
                                 "texCoordPos: " +
                                 std::to_string(renderer->texCoordPos) + "\n";
    EXPECT_EQ(creationOutput, expected);

    // Every creation prints the block again.
    Plain2DRenderer *second = nullptr;
    EXPECT_EQ(CapturedStdout([&] { second = QvGLSLPlain2DRendererCreate(); }), expected);
    QvGLSLPlain2DRendererDelete(second);

    // Kept back, the block comes out whole and in place when the kept lines
    // are written, after whatever was printed meanwhile, and on its own
    // stream: a missing uniform's report goes to standard error as ever.
    Plain2DRenderer *kept = nullptr;
    std::string meanwhile;
    // The captures are nested so that both streams are watched while lines are kept: the inner one
    // must see nothing on standard output, and the outer one nothing on standard error.
    const std::string keptErr = CapturedStderr([&] {
        EXPECT_EQ(CapturedStdout([&] {
                      QvGLSLConsoleKeep(true);
                      kept = QvGLSLPlain2DRendererCreate();
                      // Asks for a name the program does not have, to put a standard error report
                      // among the kept lines, behind the creation block.
                      QvGLSLLocateUniform(nullptr, "the test", kept->programIdent, "noSuchUniform");
                      QvGLSLConsoleKeep(false);
                  }),
                  "");
        // Keeping is off again by now, so this line comes out at once, ahead of the block that was
        // kept before it.
        meanwhile = CapturedStdout([&] { QvGLSLConsolePrintf(stdout, "printed meanwhile\n"); });
    });
    EXPECT_EQ(keptErr, "");
    EXPECT_EQ(meanwhile, "printed meanwhile\n");
    std::string written;
    const std::string writtenErr = CapturedStderr([&] { written = CapturedStdout([&] { QvGLSLConsoleWriteKept(); }); });
    EXPECT_EQ(written, expected);
    EXPECT_EQ(writtenErr, "Called from the test\n"
                          "Cannot find uniform location: noSuchUniform\n"
                          "Could be normal since error check is ignoring this uniform.\n");
    // Writing the kept lines also empties the store, so a second call has nothing left to print.
    EXPECT_EQ(CapturedStdout([&] { QvGLSLConsoleWriteKept(); }), "") << "written once";
    QvGLSLPlain2DRendererDelete(kept);
}

TEST_F(Plain2D, CreationLeavesAnInactiveRendererAndTheCallersProgram)
{
    EXPECT_EQ(renderer->activated, 0);
    EXPECT_EQ(renderer->colorArrayEnabled, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(renderer->color[i], 0.0f);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so this expects the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(renderer->transform[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    typedef void(QVGL_APIENTRY * GetUniformfv)(GLuint, GLint, GLfloat *);
    float uploaded[16];
    // Reads the uniform back from the program itself, since the struct could hold the identity
    // without it ever having been uploaded.
    TestGlProc<GetUniformfv>("glGetUniformfv")(renderer->programIdent, renderer->transformPos, uploaded);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(uploaded[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    // With another program current, creation puts it back.
    Plain2DRenderer *other = nullptr;
    // SetUp creates its renderer with program 0 current, which would not tell restoring the
    // caller's program from simply unbinding. Here a real program is current.
    glUseProgram(renderer->programIdent);
    CapturedStdout([&] { other = QvGLSLPlain2DRendererCreate(); });
    EXPECT_EQ(CurrentProgram(), GLint(renderer->programIdent));
    EXPECT_NE(other->programIdent, renderer->programIdent);
    QvGLSLPlain2DRendererDelete(other);
}

TEST_F(Plain2D, ActivateAndDeactivate)
{
    Plain2DRenderer *other = nullptr;
    CapturedStdout([&] { other = QvGLSLPlain2DRendererCreate(); });
    // With a third program current, the value Activate returns can be told apart from both 0 and
    // the renderer's own program.
    glUseProgram(other->programIdent);

    GLuint previous = 0;
    EXPECT_EQ(CapturedStdout([&] { previous = QvGLSLPlain2DRendererActivate(renderer); }), "");
    EXPECT_EQ(previous, other->programIdent);
    EXPECT_EQ(CurrentProgram(), GLint(renderer->programIdent));
    EXPECT_EQ(renderer->activated, 1);
    EXPECT_EQ(renderer->colorArrayEnabled, 1);
    EXPECT_TRUE(VertexAttribArrayEnabled(renderer->vertexPos));
    EXPECT_TRUE(VertexAttribArrayEnabled(renderer->colorInPos));

    // Activating again warns once and stays active.
    EXPECT_EQ(CapturedStdout([&] { previous = QvGLSLPlain2DRendererActivate(renderer); }),
              "Warning!!!! A Plain2DRenderer is activated again without being de-activated "
              "after last use!!!!\n");
    // The renderer's program was already current from the first call, so this time it is its own
    // predecessor.
    EXPECT_EQ(previous, renderer->programIdent);
    EXPECT_EQ(renderer->activated, 1);

    EXPECT_EQ(CapturedStdout([&] { QvGLSLPlain2DRendererDeactivate(renderer); }), "");
    EXPECT_EQ(renderer->activated, 0);
    EXPECT_EQ(renderer->colorArrayEnabled, 0);
    EXPECT_FALSE(VertexAttribArrayEnabled(renderer->vertexPos));
    EXPECT_FALSE(VertexAttribArrayEnabled(renderer->colorInPos));
    // The previous program is not put back.
    EXPECT_EQ(CurrentProgram(), GLint(renderer->programIdent));

    // After a proper Deactivate, Activate is quiet again.
    EXPECT_EQ(CapturedStdout([&] { QvGLSLPlain2DRendererActivate(renderer); }), "");
    QvGLSLPlain2DRendererDeactivate(renderer);
    QvGLSLPlain2DRendererDelete(other);
}

TEST_F(Plain2D, DeletingAnActiveRendererDisablesItsArraysFirst)
{
    Plain2DRenderer *other = nullptr;
    CapturedStdout([&] { other = QvGLSLPlain2DRendererCreate(); });
    ASSERT_NE(other, nullptr);
    QvGLSLPlain2DRendererActivate(other);
    // The locations are copied because the struct must not be read after the delete, while the
    // arrays have to be checked then.
    const int vertexPos = other->vertexPos, colorInPos = other->colorInPos;
    ASSERT_TRUE(VertexAttribArrayEnabled(vertexPos));
    ASSERT_TRUE(VertexAttribArrayEnabled(colorInPos));

    QvGLSLPlain2DRendererDelete(other);
    EXPECT_FALSE(VertexAttribArrayEnabled(vertexPos));
    EXPECT_FALSE(VertexAttribArrayEnabled(colorInPos));
}

// Applies a column-major 4x4 matrix to (x, y, 0, 1).
void Transform(const float m[16], float x, float y, float clip[4])
{
    // Column j of the matrix starts at m[4 * j]. With z = 0 column 2 drops out, and with w = 1
    // column 3 is added as it stands.
    for (int r = 0; r < 4; ++r)
        clip[r] = m[r] * x + m[4 + r] * y + m[12 + r];
}

TEST_F(Plain2D, WindowTransformMapsPixelsToClipSpace)
{
    struct Case {
        int wid, hei, topLeftOrigin;
        float x, y, clipX, clipY;
    };
    // The origin value 7 checks that a nonzero value other than 1 also means top-left. In that
    // case x = 160 of 640 gives 2 * 160 / 640 - 1 = -0.5, and y = 120 of 480 gives 1 - 2 * 120 /
    // 480 = 0.5. With a bottom-left origin y is not flipped: 25 of 100 gives 2 * 25 / 100 - 1 =
    // -0.5.
    const Case cases[] = {
        {640, 480, 1, 0, 0, -1, 1},         {640, 480, 1, 640, 480, 1, -1},      {640, 480, 1, 320, 240, 0, 0},
        {640, 480, 0, 0, 0, -1, -1},        {640, 480, 0, 640, 480, 1, 1},       {640, 480, 7, 160, 120, -0.5f, 0.5f},
        {200, 100, 1, 50, 25, -0.5f, 0.5f}, {200, 100, 0, 50, 25, -0.5f, -0.5f},
    };
    typedef void(QVGL_APIENTRY * GetUniformfv)(GLuint, GLint, GLfloat *);
    GetUniformfv getUniformfv = TestGlProc<GetUniformfv>("glGetUniformfv");
    QvGLSLPlain2DRendererActivate(renderer);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.wid) + "x" + std::to_string(c.hei) + " origin " +
                     std::to_string(c.topLeftOrigin) + " point " + std::to_string(c.x) + "," + std::to_string(c.y));
        // The window size is not an argument of SetWindowTransform; it follows the current
        // viewport, so the viewport must be set first.
        glViewport(0, 0, c.wid, c.hei);
        QvGLSLPlain2DRendererSetWindowTransform(renderer, c.topLeftOrigin);
        float clip[4];
        Transform(renderer->transform, c.x, c.y, clip);
        EXPECT_FLOAT_EQ(clip[0], c.clipX);
        EXPECT_FLOAT_EQ(clip[1], c.clipY);
        EXPECT_FLOAT_EQ(clip[2], 0.0f);
        EXPECT_FLOAT_EQ(clip[3], 1.0f);
        float uploaded[16];
        getUniformfv(renderer->programIdent, renderer->transformPos, uploaded);
        // The uploaded floats are copies of the struct's, so they must match exactly, while the
        // computed clip coordinates above are allowed rounding.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(uploaded[i], renderer->transform[i]) << i;
    }
    QvGLSLPlain2DRendererDeactivate(renderer);
}

TEST_F(Plain2D, AnEmptyViewportGivesAFiniteTransformThatDrawsNothing)
{
    const std::pair<int, int> sizes[] = {{0, 480}, {640, 0}, {0, 0}};
    // Covers the whole 640x480 window, and is drawn in white, so a transform that let part of it
    // through would have something to show.
    const float square[] = {0, 0, 640, 0, 640, 480, 0, 480};
    QvGLSLPlain2DRendererActivate(renderer);
    QvGLSLPlain2DRendererSetColor(renderer, 1, 1, 1, 1);
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        Clear();
        glViewport(0, 0, size.first, size.second);
        QvGLSLPlain2DRendererSetWindowTransform(renderer, 1);
        // Scaling by 2 / width or 2 / height would give infinity for a size of 0.
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(renderer->transform[i])) << i;
        // Every point lies outside the clip volume.
        for (int i = 0; i < 4; ++i) {
            float clip[4];
            Transform(renderer->transform, square[2 * i], square[2 * i + 1], clip);
            // A point is inside the clip volume only if |x| <= |w|, so x alone can put it outside.
            // This is demanded even for 640x0, where the usual mapping of x would keep the points
            // in range.
            EXPECT_GT(std::fabs(clip[0]), std::fabs(clip[3]));
        }
        QvGLSLPlain2DRendererDraw(renderer, GL_TRIANGLE_FAN, 4, square);
        QvGLSLPlain2DRendererDraw(renderer, GL_POINTS, 4, square);
        glViewport(0, 0, 640, 480);
        EXPECT_TRUE(InkedPixels(ReadBackBuffer()).empty());
    }
    QvGLSLPlain2DRendererDeactivate(renderer);
}

TEST_F(Plain2D, DrawSetsTheFlatColourAndTheColourArrayGivesWayOnce)
{
    typedef void(QVGL_APIENTRY * GetVertexAttribfv)(GLuint, GLenum, GLfloat *);
    typedef void(QVGL_APIENTRY * GetUniformfv)(GLuint, GLint, GLfloat *);
    GetVertexAttribfv getAttrib = TestGlProc<GetVertexAttribfv>("glGetVertexAttribfv");
    GetUniformfv getUniformfv = TestGlProc<GetUniformfv>("glGetUniformfv");

    Clear();
    QvGLSLPlain2DRendererActivate(renderer);
    QvGLSLPlain2DRendererSetWindowTransform(renderer, 1);
    // Texturing is switched on by hand, in the uniform and in the array, so that the checks after
    // the draw show it being switched off. glUniform1f writes to the current program, so this must
    // follow Activate.
    glUniform1f(renderer->useTexturePos, 1.0f);
    glEnableVertexAttribArray(renderer->texCoordPos);
    QvGLSLPlain2DRendererSetColor(renderer, 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(renderer->color[1], 0.5f);

    // A count of 0 draws nothing but still sets the colour and texture state.
    const float points[] = {10, 10, 20, 10, 20, 20};
    // Recording shows that the empty draw still reaches OpenGL with its count of 0, which the
    // pixels alone could not tell.
    StartRecordingDraws();
    QvGLSLPlain2DRendererDraw(renderer, GL_TRIANGLES, 0, points);
    std::vector<RecordedDraw> draws = StopRecordingDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mode, GLenum(GL_TRIANGLES));
    EXPECT_EQ(draws[0].first, 0);
    EXPECT_EQ(draws[0].count, 0);
    EXPECT_TRUE(InkedPixels(ReadBackBuffer()).empty());

    // A constant attribute value is used only while its array is disabled, so the colour array has
    // to go off for the flat colour to take effect. The vertex array stays on.
    EXPECT_EQ(renderer->colorArrayEnabled, 0);
    EXPECT_FALSE(VertexAttribArrayEnabled(renderer->colorInPos));
    EXPECT_FALSE(VertexAttribArrayEnabled(renderer->texCoordPos));
    EXPECT_TRUE(VertexAttribArrayEnabled(renderer->vertexPos));
    float useTexture = -1;
    getUniformfv(renderer->programIdent, renderer->useTexturePos, &useTexture);
    EXPECT_EQ(useTexture, 0.0f);
    float constant[4] = {};
    getAttrib(renderer->colorInPos, GL_CURRENT_VERTEX_ATTRIB, constant);
    EXPECT_EQ(constant[0], 0.25f);
    EXPECT_EQ(constant[1], 0.5f);
    EXPECT_EQ(constant[2], 0.75f);
    EXPECT_EQ(constant[3], 1.0f);

    // Once the array is off the renderer leaves it alone.
    glEnableVertexAttribArray(renderer->colorInPos);
    // `colorArrayEnabled` is already 0 here, so Draw must not disable the array a second time,
    // although it is on again in the context.
    StartRecordingDraws();
    QvGLSLPlain2DRendererDraw(renderer, GL_LINE_LOOP, 3, points);
    EXPECT_EQ(StopRecordingDraws().size(), 1u);
    EXPECT_TRUE(VertexAttribArrayEnabled(renderer->colorInPos));
    QvGLSLPlain2DRendererDeactivate(renderer);
}

// One drawing and the window pixels it has to give. `points` holds x, y pairs. The pixel sets are
// plain function pointers, so the lambdas in the table cannot capture anything.
struct PixelCase {
    const char *title;
    int topLeftOrigin;
    GLenum mode;
    std::vector<float> points;
    std::set<std::pair<int, int>> (*expected)();
    // Pixels that may or may not be drawn: where line segments meet, OpenGL
    // lets the implementation decide whether the shared end pixel is lit.
    std::set<std::pair<int, int>> (*optional)();
};

std::set<std::pair<int, int>> None()
{
    return {};
}

// The right and bottom edges are left out, as in OpenGL's fill rule, which lights pixels whose
// centre is inside. From x = 100 to 200 the centres run from 100.5 to 199.5, which is 100 columns.
std::set<std::pair<int, int>> Block(int x0, int y0, int x1, int y1)
{
    std::set<std::pair<int, int>> s;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            s.insert({x, y});
    return s;
}

// Unlike Block, both ends are included, since a line through pixel centres lights the pixels it
// runs through. Corners are inserted twice and the set keeps one.
std::set<std::pair<int, int>> Frame(int x0, int y0, int x1, int y1)
{
    std::set<std::pair<int, int>> s;
    for (int x = x0; x <= x1; ++x) {
        s.insert({x, y0});
        s.insert({x, y1});
    }
    for (int y = y0; y <= y1; ++y) {
        s.insert({x0, y});
        s.insert({x1, y});
    }
    return s;
}

TEST_F(Plain2D, PrimitivesLandOnTheExpectedWindowPixels)
{
    // The bottom-left case uses the same points as the first, but its y counts upwards: 50 to 120
    // becomes window rows 480 - 120 = 360 up to, but not including, 480 - 50 = 430.
    const PixelCase cases[] = {
        {"filled rectangle, top-left origin",
         1,
         GL_TRIANGLE_FAN,
         {100, 50, 200, 50, 200, 120, 100, 120},
         [] { return Block(100, 50, 200, 120); },
         None},
        {"filled rectangle, bottom-left origin",
         0,
         GL_TRIANGLE_FAN,
         {100, 50, 200, 50, 200, 120, 100, 120},
         [] { return Block(100, 480 - 120, 200, 480 - 50); },
         None},
        {"rectangle touching the window corners",
         1,
         GL_TRIANGLE_FAN,
         {0, 0, 640, 0, 640, 3, 0, 3},
         [] { return Block(0, 0, 640, 3); },
         None},
        {"line loop through pixel centres",
         1,
         GL_LINE_LOOP,
         {10.5f, 10.5f, 30.5f, 10.5f, 30.5f, 20.5f, 10.5f, 20.5f},
         [] {
             // The corners are where two segments meet, so they move from the required pixels to
             // the optional ones: neither lit nor unlit corners fail the test.
             std::set<std::pair<int, int>> s = Frame(10, 10, 30, 20);
             for (auto corner :
                  {std::make_pair(10, 10), std::make_pair(30, 10), std::make_pair(30, 20), std::make_pair(10, 20)})
                 s.erase(corner);
             return s;
         },
         [] {
             return std::set<std::pair<int, int>>{{10, 10}, {30, 10}, {30, 20}, {10, 20}};
         }},
    };
    for (const PixelCase &c : cases) {
        SCOPED_TRACE(c.title);
        Clear();
        QvGLSLPlain2DRendererActivate(renderer);
        QvGLSLPlain2DRendererSetWindowTransform(renderer, c.topLeftOrigin);
        QvGLSLPlain2DRendererSetColor(renderer, 0.2f, 0.4f, 0.6f, 1.0f);
        QvGLSLPlain2DRendererDraw(renderer, c.mode, int(c.points.size() / 2), c.points.data());
        QvGLSLPlain2DRendererDeactivate(renderer);

        const TestImage image = ReadBackBuffer();
        const std::set<std::pair<int, int>> inked = InkedPixels(image);
        const std::set<std::pair<int, int>> expected = c.expected();
        const std::set<std::pair<int, int>> optional = c.optional();
        // Both counters run over all wrong pixels, but only the first five of each kind are
        // listed, so a misplaced rectangle does not flood the output.
        int missing = 0, outside = 0;
        for (const auto &p : expected)
            if (!inked.count(p) && ++missing <= 5)
                ADD_FAILURE() << "not drawn: " << p.first << "," << p.second;
        for (const auto &p : inked)
            if (!expected.count(p) && !optional.count(p) && ++outside <= 5)
                ADD_FAILURE() << "drawn outside: " << p.first << "," << p.second;
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(outside, 0);
        if (!expected.empty()) {
            // The set is ordered by x, then y, so this is the topmost required pixel of the
            // leftmost column: (100, 50) for the first rectangle and (10, 11) for the line loop,
            // whose corner is not required. Subtracting from 479 turns the window row back into an
            // image row.
            const auto first = *expected.begin();
            const unsigned char *p = image.At(first.first, 479 - first.second);
            // The colour set above in 8-bit channels: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 *
            // 255 = 153.
            EXPECT_EQ(p[0], 51);
            EXPECT_EQ(p[1], 102);
            EXPECT_EQ(p[2], 153);
        }
    }
}

}  // namespace

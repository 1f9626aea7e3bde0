// The bitmap font renderer on real Mesa: creation report and state, font
// choice and atlas, the activation bracket, uniforms and the process-wide
// renderer.
#include "FontRendererFixture.h"

#include "QvBitmapFont.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Rebuilds, from OpenGL's own answers, the text block that creation prints for one shader. Status
// and length start at -1, so a query that writes nothing gives text that cannot match. The log
// array is zero-filled and one byte longer than the 1023 asked for, so it stays terminated. A
// compiled shader with an empty log of length 0 gives "Compile Status 1 Info Log Length 0", then
// "Error Message: " and a line end.
std::string ShaderReport(GLuint shader)
{
    GLint status = -1, length = -1;
    char log[1024] = {};
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    glGetShaderInfoLog(shader, 1023, nullptr, log);
    return "Compile Status " + std::to_string(status) + " Info Log Length " + std::to_string(length) +
           "\nError Message: " + log + "\n";
}

// Guards the line-count constants against edits of the shader sources: each entry within the count
// must be a real string, and apart from the last vertex entry it must end in a newline.
TEST_F(FontRenderer, SourcesHaveTheirLineCounts)
{
    // The loop stops one short because the last vertex entry is not held to the newline rule. The
    // null check is an ASSERT since building a std::string from a null pointer is undefined, so
    // the test has to stop there.
    for (int i = 0; i < QvGLSLBitmapFontRendererVertexShaderLineCount - 1; ++i) {
        ASSERT_NE(QvGLSLBitmapFontRendererVertexShader[i], nullptr) << i;
        EXPECT_EQ(std::string(QvGLSLBitmapFontRendererVertexShader[i]).back(), '\n') << i;
    }
    EXPECT_STREQ(QvGLSLBitmapFontRendererVertexShader[40], "");
    for (int i = 0; i < QvGLSLBitmapFontRendererFragmentShaderLineCount; ++i) {
        ASSERT_NE(QvGLSLBitmapFontRendererFragmentShader[i], nullptr) << i;
        EXPECT_EQ(std::string(QvGLSLBitmapFontRendererFragmentShader[i]).back(), '\n') << i;
    }
}

// Checks the creation report in two steps: first the locations stored in the renderer against what
// OpenGL says, then the captured text against one assembled from those same values. Creation
// output therefore has to match to the last character, and a print added, dropped or moved in the
// creator needs the same change here.
TEST_F(FontRenderer, CreationPrintsCompileLinkAndLocationReport)
{
    const GLuint p = renderer->programIdent;
    GLint linked = -1, linkLength = -1;
    char linkLog[1024] = {};
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &linkLength);
    glGetProgramInfoLog(p, 1023, nullptr, linkLog);
    // Without a linked program the locations below mean nothing, so the test ends here and shows
    // the captured report, which holds the compiler and linker messages.
    ASSERT_EQ(linked, 1) << creationOutput;

    const std::pair<const char *, int> uniforms[] = {
        {"viewportWid", renderer->uniformViewportWidPos}, {"viewportHei", renderer->uniformViewportHeiPos},
        {"windowCoord", renderer->uniformWindowCoordPos}, {"projection", renderer->uniformProjectionPos},
        {"modelView", renderer->uniformModelViewPos},     {"color", renderer->uniformColorPos},
        {"texture", renderer->uniformTexturePos},         {"viewportOrigin", renderer->uniformViewportOriginPos},
    };
    // OpenGL answers -1 for a name that is not an active uniform. A stored -1 would then equal the
    // lookup, so the second check is needed to catch a uniform that was misspelt or optimised
    // away.
    for (const auto &u : uniforms) {
        EXPECT_EQ(u.second, glGetUniformLocation(p, u.first)) << u.first;
        EXPECT_GE(u.second, 0) << u.first;
    }
    const std::pair<const char *, int> attribs[] = {
        {"vertex", renderer->attribVertexPos},
        {"pixelOffset", renderer->attribPixelOffsetPos},
        {"texCoord", renderer->attribTexCoordPos},
        {"texCoordRange", renderer->attribTexCoordRangePos},
    };
    // Attributes follow the same rule: -1 on both sides would compare equal, so the location must
    // also be zero or more.
    for (const auto &a : attribs) {
        EXPECT_EQ(a.second, glGetAttribLocation(p, a.first)) << a.first;
        EXPECT_GE(a.second, 0) << a.first;
    }

    auto n = [](int v) { return std::to_string(v); };
    // The order is part of the expectation: vertex shader block, fragment shader block, link
    // block, then the locations, uniforms before attributes.
    const std::string expected = ShaderReport(renderer->vertexShaderIdent) +
                                 ShaderReport(renderer->fragmentShaderIdent) + "Link Status 1 Info Log Length " +
                                 n(linkLength) + "\nError Message: " + linkLog +
                                 "\n"
                                 "Verify locations\n"
                                 "uniformViewportWidPos: " +
                                 n(renderer->uniformViewportWidPos) +
                                 "\n"
                                 "uniformViewportHeiPos: " +
                                 n(renderer->uniformViewportHeiPos) +
                                 "\n"
                                 "uniformWindowCoordPos: " +
                                 n(renderer->uniformWindowCoordPos) +
                                 "\n"
                                 "uniformProjectionPos: " +
                                 n(renderer->uniformProjectionPos) +
                                 "\n"
                                 "uniformModelViewPos: " +
                                 n(renderer->uniformModelViewPos) +
                                 "\n"
                                 "uniformColorPos: " +
                                 n(renderer->uniformColorPos) +
                                 "\n"
                                 "uniformTexturePos: " +
                                 n(renderer->uniformTexturePos) +
                                 "\n"
                                 "uniformViewportOriginPos: " +
                                 n(renderer->uniformViewportOriginPos) +
                                 "\n"
                                 "attribVertexPos: " +
                                 n(renderer->attribVertexPos) +
                                 "\n"
                                 "attribPixelOffsetPos: " +
                                 n(renderer->attribPixelOffsetPos) +
                                 "\n"
                                 "attribTexCoordPos: " +
                                 n(renderer->attribTexCoordPos) +
                                 "\n"
                                 "attribTexCoordRangePos: " +
                                 n(renderer->attribTexCoordRangePos) + "\n";
    EXPECT_EQ(creationOutput, expected);
    // The expected text is built from the live status, so a failed compile would still match
    // itself. Searching backwards from position 0 is a starts-with test, and it pins the first
    // shader's status to 1.
    EXPECT_EQ(creationOutput.rfind("Compile Status 1 Info Log Length ", 0), 0u);
}

// Looks first at the fixture's renderer for the defaults, then creates a second one under
// deliberately unusual OpenGL state, to show that creation puts that state back and takes its
// viewport from the context.
TEST_F(FontRenderer, CreationSetsItsDefaultsAndRestoresTheCallersState)
{
    EXPECT_EQ(renderer->activated, 0);
    EXPECT_EQ(renderer->fontWid, 12);
    EXPECT_EQ(renderer->fontHei, 16);
    // The atlas size follows from the 12 x 16 cell: ten cells across need 120 texels, which fit in
    // 128, and sixteen rows of 16 need exactly 256.
    EXPECT_EQ(renderer->texWid, 128);
    EXPECT_EQ(renderer->texHei, 256);
    EXPECT_EQ(renderer->windowCoord, 1);
    EXPECT_EQ(renderer->viewportOrigin, 0);
    EXPECT_EQ(renderer->anchorAtBottom, 1);
    EXPECT_EQ(renderer->viewportWid, 640);
    EXPECT_EQ(renderer->viewportHei, 480);
    EXPECT_NE(renderer->fontTextureIdent, 0u);

    // Created under another viewport, another program, unit 1 and a bound texture.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A texture is bound to whichever unit is active, so this comes before the switch to unit 1.
    // The later check selects unit 0 again and expects to find the texture there.
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE1);
    glUseProgram(renderer->programIdent);
    glViewport(0, 0, 300, 200);
    QvGLSLBitmapFontRenderer *other = nullptr;
    // Capturing here keeps the second creation report out of the test log; the text itself is not
    // examined.
    CapturedStdout([&] { other = QvGLSLBitmapFontRendererCreate(); });
    ASSERT_NE(other, nullptr);

    GLint unit = 0, bound = 0;
    // The active unit is read before unit 0 is selected for the binding query, since that
    // selection would overwrite the value under test.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, GLint(texture));
    EXPECT_EQ(CurrentProgram(), GLint(renderer->programIdent));
    // 300 x 200 is the viewport set just before creation, not the window's 640 x 480, so the size
    // must have been read from the context.
    EXPECT_EQ(other->viewportWid, 300);
    EXPECT_EQ(other->viewportHei, 200);

    // The uniforms as the creator left them.
    GetUniformfvProc getf = TestGlProc<GetUniformfvProc>("glGetUniformfv");
    GetUniformivProc geti = TestGlProc<GetUniformivProc>("glGetUniformiv");
    float m[16], c[4], f = 0;
    GLint i = -1;
    for (GLint pos : {other->uniformModelViewPos, other->uniformProjectionPos}) {
        // The query names its program, so the new renderer's uniforms can be read while the first
        // renderer's program stays current.
        getf(other->programIdent, pos, m);
        // In a 4 x 4 matrix stored as 16 floats the diagonal sits at 0, 5, 10 and 15, the
        // multiples of 5, so this expects the identity.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(m[k], (k % 5 == 0) ? 1.0f : 0.0f);
    }
    getf(other->programIdent, other->uniformColorPos, c);
    for (float component : c)
        EXPECT_EQ(component, 1.0f);
    getf(other->programIdent, other->uniformViewportWidPos, &f);
    EXPECT_EQ(f, 300.0f);
    getf(other->programIdent, other->uniformViewportHeiPos, &f);
    EXPECT_EQ(f, 200.0f);
    geti(other->programIdent, other->uniformWindowCoordPos, &i);
    EXPECT_EQ(i, 1);
    geti(other->programIdent, other->uniformViewportOriginPos, &i);
    EXPECT_EQ(i, 0);
    geti(other->programIdent, other->uniformTexturePos, &i);
    EXPECT_EQ(i, 0);

    QvGLSLBitmapFontRendererDelete(other);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

// The chosen font is the lowest one at least as high as the request, and the width argument has no
// say. A request of 17 passes over 16 and gives 16 x 20, and 45 passes over 44 and gives 32 x 48.
// Heights beyond the largest font give 32 x 48, and zero or negative heights give the smallest, 6
// x 7.
TEST_F(FontRenderer, TheRequestedHeightAloneChoosesTheFont)
{
    struct Case {
        int wid, hei, fontWid, fontHei;
    };
    const Case cases[] = {
        {0, 7, 6, 7},      {0, 8, 6, 8},     {0, 9, 7, 10},    {0, 16, 12, 16}, {0, 17, 16, 20},
        {0, 20, 16, 20},   {24, 20, 16, 20}, {99, 20, 16, 20}, {0, 44, 28, 44}, {0, 45, 32, 48},
        {0, 1000, 32, 48}, {16, 0, 6, 7},    {0, -5, 6, 7},    {0, 24, 16, 24}, {0, 33, 24, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.wid) + " x " + std::to_string(c.hei));
        QvGLSLBitmapFontRendererSetFontSize(renderer, c.wid, c.hei);
        EXPECT_EQ(QvGLSLBitmapFontRendererFontWidth(renderer), c.fontWid);
        EXPECT_EQ(QvGLSLBitmapFontRendererFontHeight(renderer), c.fontHei);
    }
    // Without a renderer the cell is reported as 1 x 1, not as zero.
    EXPECT_EQ(QvGLSLBitmapFontRendererFontWidth(nullptr), 1);
    EXPECT_EQ(QvGLSLBitmapFontRendererFontHeight(nullptr), 1);
}

// The atlas as the texture holds it, and as it should be: each character
// 33..127 in its cell, ten cells a row, then the katakana 0xA1..0xDF in the
// cells that follow (0xA1 beside 127 in the tenth row), rasterised bottom row
// first.
std::vector<unsigned char> TextureImage(GLuint texture, int wid, int hei)
{
    // The filler byte is neither 0 nor 255, so a read-back that writes nothing cannot pass for
    // blank background or for ink.
    std::vector<unsigned char> rgba(size_t(wid) * hei * 4, 0x5A);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are read without padding, which is how the vector is sized and how callers compute
    // texel offsets.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The active unit ends up with no texture bound, whatever was bound before, so a caller that
    // still needs a binding has to make it again.
    glBindTexture(GL_TEXTURE_2D, 0);
    return rgba;
}

// Draws the reference atlas on the CPU with the font's own rasteriser, over a buffer of zeros, so
// texels outside the glyphs are expected to be fully transparent.
std::vector<unsigned char> ExpectedAtlas(const QvBitmapFont &font, int wid, int hei)
{
    std::vector<unsigned char> rgba(size_t(wid) * hei * 4, 0);
    int cell = 0;
    for (int c = 33; c <= 0xDF; ++c) {
        // Codes 128 to 160 take no cell, so the numbering runs on without a gap: 127 is cell 94
        // and 0xA1 is cell 95, both in the row with index 9.
        if (c > 127 && c < 0xA1)
            continue;
        const char text[2] = {char(c), 0};
        // The remainder gives the column and the quotient the row. The letter A, code 65, is cell
        // 32, so it goes to column 2 of row 3; with a 12 x 16 font that is x 24, y 48.
        QvBitmapFontRasterize(text, 255, 255, 255, 255, rgba.data(), wid, hei, cell % 10 * font.width,
                              cell / 10 * font.height, font.glyphs, font.width, font.height);
        ++cell;
    }
    // 33 to 127 makes 95 characters and 0xA1 to 0xDF makes 63, together 158. A changed range would
    // also change the number of rows that the size table in the next test counts on.
    EXPECT_EQ(cell, 158);
    return rgba;
}

// Goes through the fonts by asking for each one's exact height, then compares size, sampling
// parameters and texels of the resulting texture with values worked out independently.
TEST_F(FontRenderer, EachFontGetsAnAtlasOfItsSize)
{
    struct Case {
        const QvBitmapFont *font;
        int texWid, texHei;
    };
    // Each side is the needed extent raised to a power of two. For 7 x 10, 70 becomes 128 and 160
    // becomes 256; for 24 x 40, 240 becomes 256 and 640 becomes 1024. An exact fit is not raised
    // further: 20 x 32 needs 512 rows of texels and gets 512.
    const Case cases[] = {
        // Ten cells across; 158 cells take sixteen rows.
        {&QvBitmapFont6x7, 64, 128},     {&QvBitmapFont6x8, 64, 128},     {&QvBitmapFont7x10, 128, 256},
        {&QvBitmapFont8x12, 128, 256},   {&QvBitmapFont10x14, 128, 256},  {&QvBitmapFont12x16, 128, 256},
        {&QvBitmapFont16x20, 256, 512},  {&QvBitmapFont16x24, 256, 512},  {&QvBitmapFont20x28, 256, 512},
        {&QvBitmapFont20x32, 256, 512},  {&QvBitmapFont24x40, 256, 1024}, {&QvBitmapFont28x44, 512, 1024},
        {&QvBitmapFont32x48, 512, 1024},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.font->width) + "x" + std::to_string(c.font->height));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        QvGLSLBitmapFontRendererSetFontSize(renderer, 0, c.font->height);
        // A different font would make the remaining comparisons meaningless, so this one stops the
        // test.
        ASSERT_EQ(renderer->fontWid, c.font->width);
        EXPECT_EQ(renderer->texWid, c.texWid);
        EXPECT_EQ(renderer->texHei, c.texHei);

        GLint bound = -1;
        // This must be read before the test binds the atlas for its own queries.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << "the caller's binding is put back";

        glBindTexture(GL_TEXTURE_2D, renderer->fontTextureIdent);
        GLint w = 0, h = 0, minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(w, c.texWid);
        EXPECT_EQ(h, c.texHei);
        // These four values differ from OpenGL's defaults for a new texture, so they show that the
        // renderer set them. Nearest filtering keeps glyph texels from blending with their
        // neighbours.
        EXPECT_EQ(minFilter, GL_NEAREST);
        EXPECT_EQ(magFilter, GL_NEAREST);
        EXPECT_EQ(wrapS, GL_CLAMP);
        EXPECT_EQ(wrapT, GL_CLAMP);

        const std::vector<unsigned char> atlas = TextureImage(renderer->fontTextureIdent, c.texWid, c.texHei);
        const std::vector<unsigned char> expected = ExpectedAtlas(*c.font, c.texWid, c.texHei);
        EXPECT_TRUE(atlas == expected);
        int inked = 0;
        for (size_t i = 0; i < expected.size(); i += 4)
            inked += expected[i] == 255;
        // Two blank images would also compare equal, so the reference must hold ink. The floor is
        // 157 solid texels, one for each of the 94 characters 33 to 126 and the 63 katakana; 127
        // is left out.
        EXPECT_GT(inked, 94 + 63) << "every printable character and every katakana leaves ink";
    }
}

// Uses a hand-written texel as a tell-tale: it survives as long as the same texture is kept and is
// absent from a freshly built one.
TEST_F(FontRenderer, SetFontSizeKeepsTheAtlasForTheSameCellAndTheCallersTextureState)
{
    QvGLSLBitmapFontRendererSetFontSize(renderer, 24, 20);
    ASSERT_EQ(renderer->fontHei, 20);

    // Mark a texel; a call that chooses the same cell must not rebuild.
    const unsigned char marker[4] = {1, 2, 3, 4};
    glBindTexture(GL_TEXTURE_2D, renderer->fontTextureIdent);
    // Texel 255, 255 lies to the right of the glyphs, which end at x 160 in this 256 x 512 atlas,
    // so the mark damages no character.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 255, 255, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, marker);
    auto markerKept = [&] {
        std::vector<unsigned char> atlas = TextureImage(renderer->fontTextureIdent, renderer->texWid, renderer->texHei);
        // The offset is (255 x 256 + 255) x 4 = 262140 in a 256-wide atlas. The atlas must be at
        // least 256 texels each way, so this check must not be called once a small font such as 6
        // x 8, with its 64 x 128 atlas, is current.
        const size_t at = (size_t(255) * renderer->texWid + 255) * 4;
        return atlas[at] == 1 && atlas[at + 3] == 4;
    };
    ASSERT_TRUE(markerKept());
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 20);
    EXPECT_TRUE(markerKept());
    // 17 differs from 20 as a request but leads to the same 16 x 20 cell; the chosen cell decides,
    // not the number asked for.
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 17);
    EXPECT_TRUE(markerKept());
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 24);  // 16 x 24: a new cell
    EXPECT_FALSE(markerKept());

    // A rebuild leaves the active unit and unit 0's binding as it found them.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE2);
    // Height 8 has not been asked for in this test, so an atlas has to be built while unit 2 is
    // active and unit 0 holds the caller's texture.
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 8);
    GLint unit = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE2);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, GLint(texture));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

// Two fonts taken in turn, as a panel with a smaller status line does every
// frame: each atlas is built once and taken again as it is (a texel marked
// in it stays), each time the current font's own; deleting the renderer
// deletes them all.
TEST_F(FontRenderer, AFontChosenAgainTakesTheAtlasBuiltForIt)
{
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 20);
    const GLuint panelAtlas = renderer->fontTextureIdent;
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 12);
    const GLuint smallAtlas = renderer->fontTextureIdent;
    // Both atlases must exist side by side under different names, or the rounds below could not
    // tell reuse from rebuilding.
    ASSERT_NE(smallAtlas, panelAtlas);

    const unsigned char marker[4] = {1, 2, 3, 4};
    // The mark goes into the larger atlas while the smaller one is current, so it has to outlive
    // the switches back and forth.
    glBindTexture(GL_TEXTURE_2D, panelAtlas);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 255, 255, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, marker);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 20);
        EXPECT_EQ(renderer->fontTextureIdent, panelAtlas);
        EXPECT_EQ(renderer->fontWid, 16);
        EXPECT_EQ(renderer->texWid, 256);
        EXPECT_EQ(renderer->texHei, 512);
        std::vector<unsigned char> atlas = TextureImage(panelAtlas, 256, 512);
        const size_t at = (size_t(255) * 256 + 255) * 4;
        EXPECT_TRUE(atlas[at] == 1 && atlas[at + 3] == 4) << "the 16 x 20 atlas was built again";
        // The mark is wiped from the copy in memory, not from the texture, so the comparison sees
        // the expected blank texel and the next round still finds the mark.
        atlas[at] = atlas[at + 1] = atlas[at + 2] = atlas[at + 3] = 0;
        EXPECT_TRUE(atlas == ExpectedAtlas(QvBitmapFont16x20, 256, 512));

        QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 12);
        EXPECT_EQ(renderer->fontTextureIdent, smallAtlas);
        EXPECT_EQ(renderer->fontHei, 12);
        EXPECT_EQ(renderer->texWid, 128);
        EXPECT_EQ(renderer->texHei, 256);
        EXPECT_TRUE(TextureImage(smallAtlas, 128, 256) == ExpectedAtlas(QvBitmapFont8x12, 128, 256));
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << "the caller's binding is left alone";
    }

    // The name is copied out first because the record holding it is gone after the deletion.
    const GLuint first = renderer->atlases[0].textureIdent;  // the 12 x 16 atlas of creation
    QvGLSLBitmapFontRendererDelete(renderer);
    // The fixture's pointer is cleared so that nothing goes on using the deleted renderer.
    renderer = nullptr;
    for (const GLuint texture : {first, panelAtlas, smallAtlas})
        EXPECT_FALSE(glIsTexture(texture)) << texture;
}

// Follows the bracket through a first activation, a repeated one, and a deactivation, checking the
// flag, the current program and the four vertex arrays at each stage where they matter.
TEST_F(FontRenderer, ActivateAndDeactivate)
{
    glUseProgram(0);
    // Starts at a value other than the expected 0, so a result that was never assigned would be
    // noticed.
    GLuint previous = 99;
    EXPECT_EQ(CapturedStdout([&] { previous = QvGLSLBitmapFontRendererActivate(renderer); }), "");
    EXPECT_EQ(previous, 0u);
    EXPECT_EQ(renderer->activated, 1);
    EXPECT_EQ(CurrentProgram(), GLint(renderer->programIdent));
    for (int pos : {renderer->attribVertexPos, renderer->attribPixelOffsetPos, renderer->attribTexCoordPos,
                    renderer->attribTexCoordRangePos})
        EXPECT_TRUE(VertexAttribArrayEnabled(pos)) << pos;

    EXPECT_EQ(CapturedStdout([&] { previous = QvGLSLBitmapFontRendererActivate(renderer); }),
              "Warning!  Bitmap font renderer is already activated.\n");
    // The return value is the program current before the call. On a repeated activation that is
    // already the renderer's own, so a caller who wants to restore an earlier program must keep
    // the value from the first call.
    EXPECT_EQ(previous, renderer->programIdent);
    EXPECT_EQ(renderer->activated, 1);

    QvGLSLBitmapFontRendererDeactivate(renderer);
    // One deactivation ends two activations: the field is a flag, not a nesting count.
    EXPECT_EQ(renderer->activated, 0);
    for (int pos : {renderer->attribVertexPos, renderer->attribPixelOffsetPos, renderer->attribTexCoordPos,
                    renderer->attribTexCoordRangePos})
        EXPECT_FALSE(VertexAttribArrayEnabled(pos)) << pos;
    // Deactivation leaves the renderer's program current; restoring the earlier one, from the
    // value activation returned, is up to the caller.
    EXPECT_EQ(CurrentProgram(), GLint(renderer->programIdent)) << "not put back";
    EXPECT_EQ(CapturedStdout([&] { QvGLSLBitmapFontRendererActivate(renderer); }), "");
}

TEST_F(FontRenderer, DeletingAnActiveRendererDisablesItsArraysFirst)
{
    // A second renderer, active and with its arrays pointed at its own batch
    // arrays by a draw, is deleted: no generic array may stay enabled on the
    // freed record (a later draw by anyone would read freed memory).
    QvGLSLBitmapFontRenderer *other = nullptr;
    CapturedStdout([&] { other = QvGLSLBitmapFontRendererCreate(); });
    ASSERT_NE(other, nullptr);
    QvGLSLBitmapFontRendererActivate(other);
    QvGLSLBitmapFontRendererDrawString(other, 10, 30, "AB");
    // The locations are copied because they are still needed after the record is deleted. Enabled
    // arrays belong to the context by index, not to the program, so deleting the program alone
    // would not switch them off.
    const int arrays[] = {other->attribVertexPos, other->attribPixelOffsetPos, other->attribTexCoordPos,
                          other->attribTexCoordRangePos};
    // If the arrays were not enabled at this point, finding them disabled afterwards would prove
    // nothing.
    for (int pos : arrays)
        ASSERT_TRUE(VertexAttribArrayEnabled(pos)) << pos;

    QvGLSLBitmapFontRendererDelete(other);
    for (int pos : arrays)
        EXPECT_FALSE(VertexAttribArrayEnabled(pos)) << pos;

    // The survivor still draws: activation enables its own arrays again.
    Clear();
    QvGLSLBitmapFontRendererActivate(renderer);
    QvGLSLBitmapFontRendererSetViewportSize(renderer, 640, 480);
    QvGLSLBitmapFontRendererDrawString(renderer, 10, 30, "AB");
    QvGLSLBitmapFontRendererDeactivate(renderer);
    const TestImage image = ReadBackBuffer();
    int inked = 0;
    for (int y = 0; y < image.hei; ++y)
        for (int x = 0; x < image.wid; ++x)
            inked += image.At(x, y)[0] ? 1 : 0;
    EXPECT_GT(inked, 0);
}

// Calls the activation, viewport, drawing and deactivation functions with a null renderer and
// expects no output, no draw call and no OpenGL error.
TEST_F(FontRenderer, ANullRendererIsIgnored)
{
    // A program is made current so that the null activation has a non-zero value to report: it
    // still returns the current program.
    glUseProgram(renderer->programIdent);
    std::string out = CapturedStdout([&] {
        EXPECT_EQ(QvGLSLBitmapFontRendererActivate(nullptr), renderer->programIdent);
        QvGLSLBitmapFontRendererSetViewportSize(nullptr, 10, 10);
        StartRecordingDraws();
        QvGLSLBitmapFontRendererDrawString(nullptr, 10, 10, "ABC");
        EXPECT_TRUE(StopRecordingDraws().empty());
        QvGLSLBitmapFontRendererDeactivate(nullptr);
    });
    EXPECT_EQ(out, "");
    // OpenGL keeps an error until it is read, so one check at the end covers the calls above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Reads the uniforms back from the program to check how colour bytes are scaled and when a
// viewport size is uploaded.
TEST_F(FontRenderer, ColourAndViewportUniforms)
{
    // Activation comes first because uniform writes, including the direct one below, go to the
    // current program.
    QvGLSLBitmapFontRendererActivate(renderer);
    QvGLSLBitmapFontRendererSetColor(renderer, 0, 51, 255, 102);
    float c[4] = {};
    TestGlProc<GetUniformfvProc>("glGetUniformfv")(renderer->programIdent, renderer->uniformColorPos, c);
    EXPECT_FLOAT_EQ(c[0], 0.0f);
    // Colour bytes are divided by 255: 51 gives 0.2 and 102 gives 0.4. These fractions are not
    // exact in binary, hence the tolerant comparison, while the whole-number viewport sizes below
    // are compared exactly.
    EXPECT_FLOAT_EQ(c[1], 0.2f);
    EXPECT_FLOAT_EQ(c[2], 1.0f);
    EXPECT_FLOAT_EQ(c[3], 0.4f);

    QvGLSLBitmapFontRendererSetViewportSize(renderer, 800, 600);
    EXPECT_EQ(renderer->viewportWid, 800);
    EXPECT_EQ(renderer->viewportHei, 600);
    EXPECT_EQ(UniformFloat(renderer->uniformViewportWidPos), 800.0f);
    EXPECT_EQ(UniformFloat(renderer->uniformViewportHeiPos), 600.0f);

    // The same size again uploads nothing.
    glUniform1f(renderer->uniformViewportWidPos, 5.0f);
    // The 5 was written behind the renderer's back, and its recorded size is still 800 x 600, so
    // the call sees no change and the 5 stays. A uniform altered directly is thus not repaired by
    // setting the same size.
    QvGLSLBitmapFontRendererSetViewportSize(renderer, 800, 600);
    EXPECT_EQ(UniformFloat(renderer->uniformViewportWidPos), 5.0f);
    // A change of either dimension uploads both.
    QvGLSLBitmapFontRendererSetViewportSize(renderer, 800, 601);
    // The width matches the recorded one and only the height is new, yet the 5 is replaced by 800.
    EXPECT_EQ(UniformFloat(renderer->uniformViewportWidPos), 800.0f);
    EXPECT_EQ(UniformFloat(renderer->uniformViewportHeiPos), 601.0f);
}

// Takes the process-wide renderer from absent to created, created again, deleted and deleted
// again. It needs to start with none present, so a test that creates one must also delete it.
TEST_F(FontRenderer, TheDefaultRendererIsCreatedOnceAndDeleted)
{
    EXPECT_EQ(QvGLSLDefaultBitmapFontRenderer(), nullptr);
    std::string first = CapturedStdout([] { QvGLSLCreateDefaultBitmapFontRenderer(); });
    QvGLSLBitmapFontRenderer *created = QvGLSLDefaultBitmapFontRenderer();
    ASSERT_NE(created, nullptr);
    EXPECT_NE(first.find("Verify locations\n"), std::string::npos);
    EXPECT_EQ(created->fontHei, 16);

    // The second call prints no report and leaves the pointer as it was, so pointers handed out
    // earlier stay valid.
    EXPECT_EQ(CapturedStdout([] { QvGLSLCreateDefaultBitmapFontRenderer(); }), "");
    EXPECT_EQ(QvGLSLDefaultBitmapFontRenderer(), created);

    // The names are saved before deletion, while the record can still be read.
    const GLuint program = created->programIdent;
    const GLuint vertexShader = created->vertexShaderIdent;
    const GLuint texture = created->fontTextureIdent;
    typedef GLboolean(QVGL_APIENTRY * IsObject)(GLuint);
    QvGLSLDeleteDefaultBitmapFontRenderer();
    EXPECT_EQ(QvGLSLDefaultBitmapFontRenderer(), nullptr);
    // OpenGL puts off deleting a program that is current and a shader that is still attached. This
    // renderer was never activated here, so its program goes at once and releases the shader, and
    // both queries can answer false.
    EXPECT_FALSE(TestGlProc<IsObject>("glIsProgram")(program));
    EXPECT_FALSE(TestGlProc<IsObject>("glIsShader")(vertexShader));
    EXPECT_FALSE(glIsTexture(texture));
    QvGLSLDeleteDefaultBitmapFontRenderer();  // nothing to delete
    EXPECT_EQ(QvGLSLDefaultBitmapFontRenderer(), nullptr);
}

}  // namespace

// Text drawn by the bitmap font renderer on real Mesa: layout and pixels,
// batching, attribute and atlas state, and the empty viewport.
#include "FontRendererFixture.h"

#include "QvBitmapFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where a glyph should appear: its cell's left column and the window row just
// below its cell (y downwards), as the layout rules put it.
struct Placement {
    char c;
    int left, bottom;
};

struct TextCase {
    const char *title;
    int fontHei;
    int x, y;
    std::string text;
    std::vector<Placement> glyphs;
    int anchorAtBottom;
};

// The window as it should look: each placed glyph rasterised into a
// bottom-up 640 x 480 image.
std::set<std::pair<int, int>> ExpectedInk(const TextCase &c)
{
    const QvBitmapFont &font = QvBitmapFontForHeight(c.fontHei);
    std::vector<unsigned char> rgba(640 * 480 * 4, 0);
    for (const Placement &p : c.glyphs) {
        const char text[2] = {p.c, 0};
        QvBitmapFontRasterize(text, 255, 255, 255, 255, rgba.data(), 640, 480, p.left, 480 - p.bottom, font.glyphs,
                              font.width, font.height);
    }
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (rgba[(size_t(y) * 640 + x) * 4])
                ink.insert({x, 479 - y});
    return ink;
}

std::set<std::pair<int, int>> InkedPixels(const TestImage &image, unsigned char r, unsigned char g, unsigned char b,
                                          int *wrongColour)
{
    std::set<std::pair<int, int>> ink;
    *wrongColour = 0;
    for (int y = 0; y < image.hei; ++y)
        for (int x = 0; x < image.wid; ++x) {
            const unsigned char *p = image.At(x, y);
            if (p[0] || p[1] || p[2]) {
                ink.insert({x, image.hei - 1 - y});
                if (p[0] != r || p[1] != g || p[2] != b)
                    ++*wrongColour;
            }
        }
    return ink;
}

// Reports the first few pixels drawn where no glyph is, or missing where one is.
void ExpectSameInk(const std::set<std::pair<int, int>> &ink, const std::set<std::pair<int, int>> &expected)
{
    int missing = 0, extra = 0;
    for (const auto &p : expected)
        if (!ink.count(p) && ++missing <= 3)
            ADD_FAILURE() << "not drawn: " << p.first << "," << p.second;
    for (const auto &p : ink)
        if (!expected.count(p) && ++extra <= 3)
            ADD_FAILURE() << "drawn outside the glyphs: " << p.first << "," << p.second;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(extra, 0);
}

TEST_F(FontRenderer, TextLandsOnTheExpectedPixels)
{
    const TextCase cases[] = {
        {"16 x 20 at (100, 50)", 20, 100, 50, "EHg", {{'E', 100, 50}, {'H', 116, 50}, {'g', 132, 50}}, 1},
        {"a space advances one cell", 20, 100, 50, "A B", {{'A', 100, 50}, {'B', 132, 50}}, 1},
        {"a tab advances four cells", 20, 100, 50, "A\tB", {{'A', 100, 50}, {'B', 180, 50}}, 1},
        {"a tab is not a tab stop", 20, 100, 50, "AB\tC", {{'A', 100, 50}, {'B', 116, 50}, {'C', 196, 50}}, 1},
        {"a line feed goes one cell down to the left edge", 20, 100, 50, "A\nB", {{'A', 100, 50}, {'B', 100, 70}}, 1},
        {"other bytes advance without drawing",
         12,
         10,
         200,
         "a\x01\x7f\x80\xa0\xe0\xff"
         "b",
         {{'a', 10, 200}, {'b', 66, 200}},
         1},
        // JIS X 0201: 0xB6 ｶ, 0xDE ﾞ, 0xC6 ﾆ, 0xAC ｬ, 0xDD ﾝ.
        {"katakana draw their glyphs, a voiced kana in two cells",
         20,
         100,
         50,
         "\xb6\xde\xc6\xac\xdd",
         {{'\xb6', 100, 50}, {'\xde', 116, 50}, {'\xc6', 132, 50}, {'\xac', 148, 50}, {'\xdd', 164, 50}},
         1},
        // The first and last codes of the block (0xA1 ｡, 0xDF ﾟ) beside the
        // unassigned ones around it, mixed with ASCII.
        {"the ends of the katakana block",
         10,
         20,
         300,
         "A\xa0\xa1\xdf\xe0Z",
         {{'A', 20, 300}, {'\xa1', 34, 300}, {'\xdf', 41, 300}, {'Z', 55, 300}},
         1},
        {"katakana in the largest font across a line feed",
         48,
         0,
         48,
         "\xb1\n\xdc",
         {{'\xb1', 0, 48}, {'\xdc', 0, 96}},
         1},
        {"top anchor: the position is the top edge", 16, 300, 100, "Q\nq", {{'Q', 300, 116}, {'q', 300, 132}}, 0},
        {"smallest font", 7, 0, 7, "~!", {{'~', 0, 7}, {'!', 6, 7}}, 1},
        {"largest font, clipped at the right and bottom edges",
         48,
         610,
         490,
         "MW",
         {{'M', 610, 490}, {'W', 642, 490}},
         1},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.title);
        Clear();
        renderer->anchorAtBottom = c.anchorAtBottom;
        QvGLSLBitmapFontRendererSetFontSize(renderer, 0, c.fontHei);
        QvGLSLBitmapFontRendererActivate(renderer);
        QvGLSLBitmapFontRendererSetViewportSize(renderer, 640, 480);
        QvGLSLBitmapFontRendererSetColor(renderer, 10, 200, 30, 255);
        QvGLSLBitmapFontRendererDrawString(renderer, c.x, c.y, c.text.c_str());
        QvGLSLBitmapFontRendererDeactivate(renderer);

        int wrongColour = 0;
        const std::set<std::pair<int, int>> ink = InkedPixels(ReadBackBuffer(), 10, 200, 30, &wrongColour);
        const std::set<std::pair<int, int>> expected = ExpectedInk(c);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(wrongColour, 0);
        ExpectSameInk(ink, expected);
    }
    renderer->anchorAtBottom = 1;
}

TEST_F(FontRenderer, TextAtAPositionStaysInsideItsCells)
{
    // With the 16 x 20 font, text drawn at (100, 50) lies in rows 30 to 50
    // from column 100 (how far into its cell the ink reaches is the font's).
    Clear();
    QvGLSLBitmapFontRendererSetFontSize(renderer, 16, 20);
    QvGLSLBitmapFontRendererActivate(renderer);
    const std::string text = "HELLO, World! |[]_";
    QvGLSLBitmapFontRendererDrawString(renderer, 100, 50, text.c_str());
    QvGLSLBitmapFontRendererDeactivate(renderer);
    int wrongColour = 0;
    const std::set<std::pair<int, int>> ink = InkedPixels(ReadBackBuffer(), 255, 255, 255, &wrongColour);
    ASSERT_FALSE(ink.empty());
    int minX = 640, maxX = -1, minY = 480, maxY = -1;
    for (const auto &p : ink) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    EXPECT_GE(minX, 100);
    EXPECT_LT(minX, 100 + 16);
    EXPECT_LT(maxX, 100 + 16 * int(text.size()));
    EXPECT_GE(minY, 30);
    EXPECT_LT(minY, 30 + 4) << "capitals reach up to the top of the cell";
    EXPECT_LE(maxY, 49);
    EXPECT_GT(maxY, 49 - 4);
}

TEST_F(FontRenderer, CharactersAreDrawnInBatchesOfThirtyTwo)
{
    struct Case {
        std::string text;
        std::vector<GLsizei> counts;
    };
    const Case cases[] = {
        {std::string(33, 'x'), {96, 3}},
        {std::string(32, 'x'), {96}},
        {std::string(31, 'x'), {93}},
        {std::string(65, 'x'), {96, 96, 3}},
        {"A", {3}},
        {"A B\tC\nD", {12}},
        {std::string(40, ' ') + "\n\t\x7f", {}},
        {"", {}},
    };
    QvGLSLBitmapFontRendererActivate(renderer);
    // Wide enough for the longest case (65 cells of 12 pixels from x = 5):
    // text past the right edge would not be drawn at all.
    QvGLSLBitmapFontRendererSetViewportSize(renderer, 800, 480);
    for (const Case &c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        StartRecordingDraws();
        QvGLSLBitmapFontRendererDrawString(renderer, 5, 400, c.text.c_str());
        const std::vector<RecordedDraw> draws = StopRecordingDraws();
        ASSERT_EQ(draws.size(), c.counts.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].mode, GLenum(GL_TRIANGLES));
            EXPECT_EQ(draws[i].first, 0);
            EXPECT_EQ(draws[i].count, c.counts[i]);
        }
    }
}

TEST_F(FontRenderer, AnEmptyTextStillPointsTheAttributesAndBindsTheAtlas)
{
    QvGLSLBitmapFontRendererActivate(renderer);
    glActiveTexture(GL_TEXTURE3);
    for (int pos : {renderer->attribVertexPos, renderer->attribPixelOffsetPos, renderer->attribTexCoordPos,
                    renderer->attribTexCoordRangePos})
        glVertexAttribPointer(pos, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    QvGLSLBitmapFontRendererDrawString(renderer, 0, 0, "");

    GLint unit = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(bound, GLint(renderer->fontTextureIdent));
    GetVertexAttribPointervProc getPointer = TestGlProc<GetVertexAttribPointervProc>("glGetVertexAttribPointerv");
    const std::pair<int, const void *> arrays[] = {
        {renderer->attribVertexPos, renderer->vertexBuf},
        {renderer->attribPixelOffsetPos, renderer->pixelOffsetBuf},
        {renderer->attribTexCoordPos, renderer->texCoordBuf},
        {renderer->attribTexCoordRangePos, renderer->texCoordRangeBuf},
    };
    for (const auto &a : arrays) {
        void *pointer = nullptr;
        getPointer(a.first, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(pointer, a.second);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(FontRenderer, AnEmptyViewportDrawsNothing)
{
    const std::pair<int, int> sizes[] = {{0, 480}, {640, 0}, {0, 0}};
    QvGLSLBitmapFontRendererActivate(renderer);
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        Clear();
        QvGLSLBitmapFontRendererSetViewportSize(renderer, size.first, size.second);
        StartRecordingDraws();
        QvGLSLBitmapFontRendererDrawString(renderer, 100, 100, "ABC\nDEF");
        EXPECT_TRUE(StopRecordingDraws().empty());
        int wrongColour = 0;
        EXPECT_TRUE(InkedPixels(ReadBackBuffer(), 255, 255, 255, &wrongColour).empty());
    }
    // Back to a real size, text shows again.
    QvGLSLBitmapFontRendererSetViewportSize(renderer, 640, 480);
    StartRecordingDraws();
    QvGLSLBitmapFontRendererDrawString(renderer, 100, 100, "ABC");
    EXPECT_EQ(StopRecordingDraws().size(), 1u);
}

// Where the layout rules put each drawn glyph of a text at (x, y), anchored
// at the bottom: line feed one cell down to x, tab four cells, printable
// ASCII drawn, every other byte one cell.
std::vector<Placement> LayOut(const std::string &text, int x, int y, int w, int h)
{
    std::vector<Placement> glyphs;
    int left = x, bottom = y;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            left = x;
            bottom += h;
        } else if (c == '\t') {
            left += 4 * w;
        } else {
            if (33 <= c && c <= 126)
                glyphs.push_back({ch, left, bottom});
            left += w;
        }
    }
    return glyphs;
}

// Text that reaches past the edges of the 640 x 480 window: only the glyphs
// whose cells overlap the window are drawn, and the picture is exactly that
// of every glyph placed by the layout rules and clipped at the edges (cells
// cut by an edge included).
struct EdgeCase {
    const char *title;
    int x, y;
    std::string text;
};

std::string LongLine(int length)
{
    std::string line;
    for (int i = 0; i < length; ++i)
        line += static_cast<char>(33 + (i * 7) % 94);
    return line;
}

std::string ManyLines()
{
    std::string text;
    for (int j = 0; j < 40; ++j)
        text += LongLine(30) + "\t" + LongLine(20 + j) + "\n";
    return text;
}

TEST_F(FontRenderer, TextOutsideTheWindowIsNotDrawnAndThePictureStays)
{
    const EdgeCase cases[] = {
        // 100,000 characters on one line; the 40th cell (columns 629..644) is
        // cut by the right edge.
        {"one long line", 5, 100, LongLine(100000)},
        // Forty lines from above the top edge to below the bottom edge, cut
        // at the left edge too.
        {"lines past the top, left and bottom edges", -40, -5, ManyLines()},
        {"a long line below the bottom edge", 5, 520, LongLine(5000)},
    };
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 20);
    const int w = 16, h = 20;
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<Placement> glyphs = LayOut(c.text, c.x, c.y, w, h);
        int showing = 0;
        for (const Placement &g : glyphs)
            if (g.left < 640 && g.left + w > 0 && g.bottom - h < 480 && g.bottom > 0)
                ++showing;

        Clear();
        QvGLSLBitmapFontRendererActivate(renderer);
        QvGLSLBitmapFontRendererSetViewportSize(renderer, 640, 480);
        QvGLSLBitmapFontRendererSetColor(renderer, 10, 200, 30, 255);
        StartRecordingDraws();
        QvGLSLBitmapFontRendererDrawString(renderer, c.x, c.y, c.text.c_str());
        const std::vector<RecordedDraw> draws = StopRecordingDraws();
        QvGLSLBitmapFontRendererDeactivate(renderer);

        GLsizei vertices = 0;
        for (const RecordedDraw &d : draws)
            vertices += d.count;
        EXPECT_EQ(vertices, 3 * showing);
        EXPECT_EQ(draws.size(), size_t((showing + 31) / 32));

        int wrongColour = 0;
        const std::set<std::pair<int, int>> ink = InkedPixels(ReadBackBuffer(), 10, 200, 30, &wrongColour);
        EXPECT_EQ(wrongColour, 0);
        ExpectSameInk(ink, ExpectedInk({c.title, 20, c.x, c.y, c.text, glyphs, 1}));
    }
}

// Several texts drawn together: each lands where DrawString would put it,
// and their characters fill the batches one after the other, so the draws
// are those of one text holding every character that shows.
TEST_F(FontRenderer, TextsDrawnTogetherShareTheBatches)
{
    struct Group {
        const char *title;
        std::vector<QvGLSLBitmapFontText> texts;
    };
    static const std::string longLine = LongLine(3000);
    std::vector<QvGLSLBitmapFontText> labels;
    for (int n = 0; n < 40; ++n)
        labels.push_back({8 + 160 * (n / 10), 40 + 40 * (n % 10), n % 3 ? "ab" : "Shift+0"});
    const Group groups[] = {
        {"forty short labels", labels},
        {"line feeds, tabs, empty and null texts",
         {{10, 30, "A\nB"}, {100, 30, ""}, {200, 30, nullptr}, {300, 30, "C\tD"}, {5, 300, "E F G"}}},
        {"a long line, text below the window and text after it",
         {{16, 130, longLine.c_str()}, {5, 520, "never shown"}, {30, 200, "shown"}}},
        {"thirty-two characters in two texts", {{0, 100, "0123456789abcdef"}, {0, 200, "ghijklmnopqrstuv"}}},
        {"no texts", {}},
    };
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 20);
    const int w = 16, h = 20;
    for (const Group &g : groups) {
        SCOPED_TRACE(g.title);
        std::vector<Placement> glyphs;
        for (const QvGLSLBitmapFontText &t : g.texts) {
            for (const Placement &p : LayOut(t.text ? t.text : "", t.x, t.y, w, h))
                if (p.left < 640 && p.left + w > 0 && p.bottom - h < 480 && p.bottom > 0)
                    glyphs.push_back(p);
        }
        std::vector<GLsizei> counts(glyphs.size() / 32, 96);
        if (glyphs.size() % 32)
            counts.push_back(GLsizei(3 * (glyphs.size() % 32)));

        Clear();
        QvGLSLBitmapFontRendererActivate(renderer);
        QvGLSLBitmapFontRendererSetViewportSize(renderer, 640, 480);
        QvGLSLBitmapFontRendererSetColor(renderer, 10, 200, 30, 255);
        StartRecordingDraws();
        QvGLSLBitmapFontRendererDrawTexts(renderer, g.texts.data(), int(g.texts.size()));
        const std::vector<RecordedDraw> draws = StopRecordingDraws();
        QvGLSLBitmapFontRendererDeactivate(renderer);

        ASSERT_EQ(draws.size(), counts.size());
        for (size_t i = 0; i < draws.size(); ++i)
            EXPECT_EQ(draws[i].count, counts[i]);
        int wrongColour = 0;
        const std::set<std::pair<int, int>> ink = InkedPixels(ReadBackBuffer(), 10, 200, 30, &wrongColour);
        EXPECT_EQ(wrongColour, 0);
        ExpectSameInk(ink, ExpectedInk({g.title, 20, 0, 0, "", glyphs, 1}));
    }
}

// Texts in their own colours drawn together: the picture is that of SetColor
// and DrawString for each text in turn, and the characters of all of them go
// into one buffer, drawn run of one colour after run, each in pieces of 32
// characters (the texts of a run share them): each draw takes up where the
// one before ended. Afterwards the colour uniform holds the last run's
// colour and the attributes point at the batch arrays again, as after
// DrawString; a second draw of the same texts uses the same buffer.
TEST_F(FontRenderer, TextsInTheirColoursShareTheBufferAndADrawPerColourAndBatch)
{
    struct Group {
        const char *title;
        std::vector<QvGLSLBitmapFontColoredText> texts;
        std::vector<size_t> runEnds;  // one past the last text of each run
    };
    static const std::string longLine = LongLine(3000);
    std::vector<QvGLSLBitmapFontColoredText> labels;
    for (int n = 0; n < 40; ++n)
        labels.push_back({8 + 160 * (n / 10), 40 + 40 * (n % 10), n % 3 ? "ab" : "Shift+0", 0, 0, 255, 255});
    std::vector<QvGLSLBitmapFontColoredText> twoColours = labels;
    twoColours.push_back({300, 470, "YELLOW BOX", 255, 255, 0, 255});
    const Group groups[] = {
        {"forty labels in one colour", labels, {40}},
        {"forty labels, then one in another colour", twoColours, {40, 41}},
        {"colours taking turns, with line feeds, tabs, empty and null texts",
         {{10, 30, "A\nB", 255, 0, 0, 255},
          {100, 30, "", 255, 0, 0, 255},
          {200, 30, nullptr, 0, 255, 0, 255},
          {300, 30, "C\tD", 0, 0, 255, 128},
          {5, 300, "E F G", 0, 0, 255, 128},
          {5, 400, "H", 255, 0, 0, 255}},
         {2, 3, 5, 6}},
        {"a long line, text below the window and text after it",
         {{16, 130, longLine.c_str(), 10, 200, 30, 255},
          {5, 520, "never shown", 10, 200, 30, 255},
          {30, 200, "shown", 200, 10, 30, 255}},
         {2, 3}},
        {"no texts", {}, {}},
    };
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 20);
    const int w = 16, h = 20;
    for (const Group &g : groups) {
        SCOPED_TRACE(g.title);
        // The specified calls, text after text.
        Clear();
        QvGLSLBitmapFontRendererActivate(renderer);
        QvGLSLBitmapFontRendererSetViewportSize(renderer, 640, 480);
        for (const QvGLSLBitmapFontColoredText &t : g.texts) {
            QvGLSLBitmapFontRendererSetColor(renderer, t.red, t.green, t.blue, t.alpha);
            QvGLSLBitmapFontRendererDrawString(renderer, t.x, t.y, t.text);
        }
        QvGLSLBitmapFontRendererDeactivate(renderer);
        const TestImage oneByOne = ReadBackBuffer();

        // Where each run's characters are: the glyphs of its texts that show.
        std::vector<GLsizei> counts;
        size_t text = 0;
        for (const size_t end : g.runEnds) {
            GLsizei vertices = 0;
            for (; text < end; ++text) {
                const QvGLSLBitmapFontColoredText &t = g.texts[text];
                for (const Placement &p : LayOut(t.text ? t.text : "", t.x, t.y, w, h))
                    if (p.left < 640 && p.left + w > 0 && p.bottom - h < 480 && p.bottom > 0)
                        vertices += 3;
            }
            // The run's part of the buffer, in pieces of 32 characters.
            for (; vertices > 96; vertices -= 96)
                counts.push_back(96);
            if (vertices > 0)
                counts.push_back(vertices);
        }

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first draw" : "second draw");
            const QvGLSLBitmapFontVertex *buffer = renderer->coloredVertices;
            Clear();
            QvGLSLBitmapFontRendererActivate(renderer);
            StartRecordingDraws();
            QvGLSLBitmapFontRendererDrawColoredTexts(renderer, g.texts.data(), int(g.texts.size()));
            const std::vector<RecordedDraw> draws = StopRecordingDraws();
            if (round == 1) {
                EXPECT_EQ(renderer->coloredVertices, buffer) << "the buffer is kept";
            }

            ASSERT_EQ(draws.size(), counts.size());
            GLint first = 0;
            for (size_t i = 0; i < draws.size(); ++i) {
                EXPECT_EQ(draws[i].mode, GLenum(GL_TRIANGLES));
                EXPECT_EQ(draws[i].first, first);
                EXPECT_EQ(draws[i].count, counts[i]);
                first += draws[i].count;
            }
            if (!g.texts.empty()) {
                float colour[4] = {};
                TestGlProc<GetUniformfvProc>("glGetUniformfv")(renderer->programIdent, renderer->uniformColorPos,
                                                               colour);
                const QvGLSLBitmapFontColoredText &last = g.texts.back();
                EXPECT_EQ(colour[0], last.red / 255.0f);
                EXPECT_EQ(colour[1], last.green / 255.0f);
                EXPECT_EQ(colour[2], last.blue / 255.0f);
                EXPECT_EQ(colour[3], last.alpha / 255.0f);
            }
            void *pointer = nullptr;
            TestGlProc<GetVertexAttribPointervProc>("glGetVertexAttribPointerv")(
                GLuint(renderer->attribTexCoordRangePos), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
            EXPECT_EQ(pointer, static_cast<void *>(renderer->texCoordRangeBuf));
            QvGLSLBitmapFontRendererDeactivate(renderer);
            EXPECT_TRUE(ReadBackBuffer().rgba == oneByOne.rgba) << "not the picture of text after text";
        }
    }

    // An empty viewport draws nothing; the colour still ends as the last
    // text's, as SetColor would leave it.
    const QvGLSLBitmapFontColoredText two[] = {{10, 30, "AB", 255, 0, 0, 255}, {10, 60, "CD", 0, 51, 0, 255}};
    QvGLSLBitmapFontRendererActivate(renderer);
    QvGLSLBitmapFontRendererSetViewportSize(renderer, 0, 480);
    StartRecordingDraws();
    QvGLSLBitmapFontRendererDrawColoredTexts(renderer, two, 2);
    EXPECT_TRUE(StopRecordingDraws().empty());
    float colour[4] = {};
    TestGlProc<GetUniformfvProc>("glGetUniformfv")(renderer->programIdent, renderer->uniformColorPos, colour);
    EXPECT_EQ(colour[1], 51 / 255.0f);
    QvGLSLBitmapFontRendererSetViewportSize(renderer, 640, 480);
    QvGLSLBitmapFontRendererDeactivate(renderer);
}

}  // namespace

namespace {

// The picture of the texts drawn one by one through SetColor and DrawString.
TestImage TextAfterText(QvGLSLBitmapFontRenderer *renderer, const std::vector<QvGLSLBitmapFontColoredText> &texts)
{
    QvGLSLBitmapFontRendererActivate(renderer);
    for (const QvGLSLBitmapFontColoredText &t : texts) {
        QvGLSLBitmapFontRendererSetColor(renderer, t.red, t.green, t.blue, t.alpha);
        QvGLSLBitmapFontRendererDrawString(renderer, t.x, t.y, t.text);
    }
    QvGLSLBitmapFontRendererDeactivate(renderer);
    return ReadBackBuffer();
}

}  // namespace

// Once the line program is built, the texts in their colours are one draw
// call of a rectangle per line, and the picture stays that of DrawString
// text after text, pixel for pixel: for every font size, edges and blanks
// of every kind, lines longer than a row of codes, several rows of codes,
// another viewport, and a later line of another colour over an earlier
// one. Afterwards the renderer is as DrawString leaves it.
TEST_F(FontRenderer, LinesDrawTheSamePictureInOneDraw)
{
    ASSERT_EQ(QvGLSLBitmapFontRendererBuildLines(renderer), 1);
    EXPECT_EQ(QvGLSLBitmapFontRendererBuildLines(renderer), 1) << "built once";
    const std::string kana = "\xB6\xC5 \xBC\xDE\xAC\xDD\xDF\x7F\x01|";  // katakana, DEL and a control byte
    const std::string manyLines = ManyLines();
    const std::string longLine = LongLine(3000);
    std::vector<QvGLSLBitmapFontColoredText> labels;
    for (int n = 0; n < 40; ++n)
        labels.push_back({8 + 160 * (n / 10), 40 + 40 * (n % 10), n % 3 ? "ab" : "Shift+0", 0, 0, 255, 255});
    struct Case {
        const char *title;
        int fontHei;
        int viewportWid, viewportHei;
        int anchorAtBottom;
        std::vector<QvGLSLBitmapFontColoredText> texts;
    };
    const Case cases[] = {
        {"forty labels", 20, 640, 480, 1, labels},
        {"line feeds, tabs, wide and narrow gaps, empty and null texts",
         20,
         640,
         480,
         1,
         {{10, 30, "A\nB", 255, 0, 0, 255},
          {100, 30, "", 255, 0, 0, 255},
          {200, 30, nullptr, 0, 255, 0, 255},
          {300, 30, "C\tD  E     F\t\tG", 0, 0, 255, 128},
          {5, 300, "E F G", 0, 0, 255, 128}}},
        {"katakana and bytes without a glyph", 20, 640, 480, 1, {{20, 200, kana.c_str(), 200, 100, 50, 255}}},
        {"cut at every edge",
         20,
         640,
         480,
         1,
         {{-5, 12, "left and top", 255, 255, 0, 255},
          {-20, 100, "first cell gone", 255, 255, 0, 255},
          {600, 200, "past the right edge", 255, 255, 0, 255},
          {5, 490, "bottom", 255, 255, 0, 255},
          {-40, -5, manyLines.c_str(), 0, 255, 255, 255}}},
        {"the smallest font: lines longer than a row of codes, on several rows",
         7,
         640,
         480,
         1,
         {{0, 10, manyLines.c_str(), 255, 255, 255, 255}, {3, 470, longLine.c_str(), 255, 0, 255, 255}}},
        {"the largest font", 48, 640, 480, 1, {{3, 60, "Wg\xB1", 255, 255, 255, 255}}},
        {"a later line over an earlier one in another colour",
         20,
         640,
         480,
         1,
         {{50, 50, "XXXXXXXX", 255, 0, 0, 255}, {58, 55, "OOOOOOO", 0, 255, 0, 255}}},
        {"another viewport, the position as the line's top",
         20,
         400,
         300,
         0,
         {{10, 10, "top anchored\nsecond", 255, 128, 0, 255}, {390, 290, "edge", 255, 128, 0, 255}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        QvGLSLBitmapFontRendererSetFontSize(renderer, 0, c.fontHei);
        renderer->anchorAtBottom = c.anchorAtBottom;
        Clear();
        glViewport(0, 0, c.viewportWid, c.viewportHei);
        QvGLSLBitmapFontRendererActivate(renderer);
        QvGLSLBitmapFontRendererSetViewportSize(renderer, c.viewportWid, c.viewportHei);
        QvGLSLBitmapFontRendererDeactivate(renderer);
        const TestImage oneByOne = TextAfterText(renderer, c.texts);

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first draw" : "second draw");
            Clear();
            glViewport(0, 0, c.viewportWid, c.viewportHei);
            glActiveTexture(GL_TEXTURE1);
            GLuint other = 0;
            glGenTextures(1, &other);
            glBindTexture(GL_TEXTURE_2D, other);
            glActiveTexture(GL_TEXTURE0);
            QvGLSLBitmapFontRendererActivate(renderer);
            StartRecordingDraws();
            QvGLSLBitmapFontRendererDrawColoredTexts(renderer, c.texts.data(), int(c.texts.size()));
            const std::vector<RecordedDraw> draws = StopRecordingDraws();
            EXPECT_EQ(draws.size(), 1u);

            // As DrawString leaves the renderer: its program, the colour of
            // the last text, the attributes on the batch arrays, unit 0
            // with the atlas; unit 1 keeps its texture.
            GLint program = 0, unit = 0, bound = 0;
            glGetIntegerv(GL_CURRENT_PROGRAM, &program);
            EXPECT_EQ(GLuint(program), renderer->programIdent);
            float colour[4] = {};
            TestGlProc<GetUniformfvProc>("glGetUniformfv")(renderer->programIdent, renderer->uniformColorPos, colour);
            EXPECT_EQ(colour[0], c.texts.back().red / 255.0f);
            EXPECT_EQ(colour[1], c.texts.back().green / 255.0f);
            void *pointer = nullptr;
            TestGlProc<GetVertexAttribPointervProc>("glGetVertexAttribPointerv")(
                GLuint(renderer->attribTexCoordRangePos), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
            EXPECT_EQ(pointer, static_cast<void *>(renderer->texCoordRangeBuf));
            glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
            EXPECT_EQ(unit, GL_TEXTURE0);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(GLuint(bound), renderer->fontTextureIdent);
            glActiveTexture(GL_TEXTURE1);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(GLuint(bound), other);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDeleteTextures(1, &other);
            glActiveTexture(GL_TEXTURE0);
            QvGLSLBitmapFontRendererDeactivate(renderer);

            const TestImage lines = ReadBackBuffer();
            int differing = 0;
            for (size_t i = 0; i < lines.rgba.size(); i += 4)
                differing += std::equal(lines.rgba.begin() + long(i), lines.rgba.begin() + long(i) + 4,
                                        oneByOne.rgba.begin() + long(i))
                                 ? 0
                                 : 1;
            EXPECT_EQ(differing, 0) << "pixels that differ from text after text";
        }
    }
    renderer->anchorAtBottom = 1;

    // Bottom-up window rows are left to the triangles, with the same picture.
    const std::vector<QvGLSLBitmapFontColoredText> flipped = {{10, 30, "flipped", 255, 255, 255, 255}};
    QvGLSLBitmapFontRendererSetFontSize(renderer, 0, 20);
    Clear();
    QvGLSLBitmapFontRendererActivate(renderer);
    QvGLSLBitmapFontRendererSetViewportSize(renderer, 640, 480);
    glUniform1i(renderer->uniformViewportOriginPos, 1);
    renderer->viewportOrigin = 1;
    QvGLSLBitmapFontRendererDeactivate(renderer);
    const TestImage oneByOne = TextAfterText(renderer, flipped);
    Clear();
    QvGLSLBitmapFontRendererActivate(renderer);
    QvGLSLBitmapFontRendererDrawColoredTexts(renderer, flipped.data(), 1);
    QvGLSLBitmapFontRendererDeactivate(renderer);
    EXPECT_TRUE(ReadBackBuffer().rgba == oneByOne.rgba);
    glUseProgram(renderer->programIdent);
    glUniform1i(renderer->uniformViewportOriginPos, 0);
    renderer->viewportOrigin = 0;
    glUseProgram(0);
}

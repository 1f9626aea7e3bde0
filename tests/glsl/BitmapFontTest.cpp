// The bitmap fonts: font choice by height, the glyph designs' conventions and
// the rasteriser's layout and clipping.
#include "QvBitmapFont.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Font choice

struct HeightCase {
    int requested;
    const QvBitmapFont *font;
    int wid;
    int hei;
};

TEST(BitmapFontForHeight, ChoosesTheSmallestFontWhoseBoundHoldsTheHeight)
{
    const HeightCase cases[] = {
        {INT_MIN, &QvBitmapFont6x7, 6, 7}, {-3, &QvBitmapFont6x7, 6, 7},       {0, &QvBitmapFont6x7, 6, 7},
        {1, &QvBitmapFont6x7, 6, 7},       {7, &QvBitmapFont6x7, 6, 7},        {8, &QvBitmapFont6x8, 6, 8},
        {9, &QvBitmapFont7x10, 7, 10},     {10, &QvBitmapFont7x10, 7, 10},     {11, &QvBitmapFont8x12, 8, 12},
        {12, &QvBitmapFont8x12, 8, 12},    {13, &QvBitmapFont10x14, 10, 14},   {14, &QvBitmapFont10x14, 10, 14},
        {15, &QvBitmapFont12x16, 12, 16},  {16, &QvBitmapFont12x16, 12, 16},   {17, &QvBitmapFont16x20, 16, 20},
        {20, &QvBitmapFont16x20, 16, 20},  {21, &QvBitmapFont16x24, 16, 24},   {24, &QvBitmapFont16x24, 16, 24},
        {25, &QvBitmapFont20x28, 20, 28},  {28, &QvBitmapFont20x28, 20, 28},   {29, &QvBitmapFont20x32, 20, 32},
        {32, &QvBitmapFont20x32, 20, 32},  {33, &QvBitmapFont24x40, 24, 40},   {40, &QvBitmapFont24x40, 24, 40},
        {41, &QvBitmapFont28x44, 28, 44},  {44, &QvBitmapFont28x44, 28, 44},   {45, &QvBitmapFont32x48, 32, 48},
        {48, &QvBitmapFont32x48, 32, 48},  {1000, &QvBitmapFont32x48, 32, 48}, {INT_MAX, &QvBitmapFont32x48, 32, 48},
    };
    for (const HeightCase &c : cases) {
        const QvBitmapFont &font = QvBitmapFontForHeight(c.requested);
        EXPECT_EQ(&font, c.font) << "height " << c.requested;
        EXPECT_EQ(font.width, c.wid) << "height " << c.requested;
        EXPECT_EQ(font.height, c.hei) << "height " << c.requested;
    }
}

// ---------------------------------------------------------------------------
// Glyph designs

struct FontCase {
    const char *name;
    const QvBitmapFont *font;
    int wid;
    int hei;
};

const FontCase kFonts[] = {
    {"6x7", &QvBitmapFont6x7, 6, 7},       {"6x8", &QvBitmapFont6x8, 6, 8},       {"7x10", &QvBitmapFont7x10, 7, 10},
    {"8x12", &QvBitmapFont8x12, 8, 12},    {"10x14", &QvBitmapFont10x14, 10, 14}, {"12x16", &QvBitmapFont12x16, 12, 16},
    {"16x20", &QvBitmapFont16x20, 16, 20}, {"16x24", &QvBitmapFont16x24, 16, 24}, {"20x28", &QvBitmapFont20x28, 20, 28},
    {"20x32", &QvBitmapFont20x32, 20, 32}, {"24x40", &QvBitmapFont24x40, 24, 40}, {"28x44", &QvBitmapFont28x44, 28, 44},
    {"32x48", &QvBitmapFont32x48, 32, 48},
};

// Reads the design directly from the table, by the documented bit layout.
bool Inked(const QvBitmapFont &f, int code, int col, int row)
{
    const unsigned char *g = f.glyphs[code];
    return (g[row * 4 + col / 8] & (0x80 >> (col % 8))) != 0;
}

// The codes with a designed glyph: printable ASCII and the JIS X 0201
// katakana block.
bool Designed(int code)
{
    return (code >= 33 && code <= 126) || (code >= 0xA1 && code <= 0xDF);
}

bool RowInked(const QvBitmapFont &f, int code, int row)
{
    for (int k = 0; k < f.width; ++k)
        if (Inked(f, code, k, row))
            return true;
    return false;
}

bool ColumnInked(const QvBitmapFont &f, int code, int col)
{
    for (int r = 0; r < f.height; ++r)
        if (Inked(f, code, col, r))
            return true;
    return false;
}

int LowestInkedRow(const QvBitmapFont &f, int code)
{
    for (int r = 0; r < f.height; ++r)
        if (RowInked(f, code, r))
            return r;
    return -1;
}

int HighestInkedRow(const QvBitmapFont &f, int code)
{
    for (int r = f.height - 1; r >= 0; --r)
        if (RowInked(f, code, r))
            return r;
    return -1;
}

std::string Show(const QvBitmapFont &f, int code)
{
    std::string s = " (code " + std::to_string(code) + ")\n";
    for (int r = f.height - 1; r >= 0; --r) {
        for (int k = 0; k < f.width; ++k)
            s += Inked(f, code, k, r) ? '#' : '.';
        s += '\n';
    }
    return s;
}

void PrintTo(const FontCase &c, std::ostream *os)
{
    *os << c.name;
}

// Round letters may overshoot the line as in the outline font: by up to a
// pixel from 20 rows on and two pixels in the largest cells.
int Overshoot(const QvBitmapFont &f)
{
    return f.height / 20;
}

// The lowest inked row lies on the baseline, or below it by no more than
// the overshoot.
testing::AssertionResult OnBaseline(const QvBitmapFont &f, int code, int baseline)
{
    const int low = LowestInkedRow(f, code);
    if (low <= baseline && low >= baseline - Overshoot(f))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "'" << char(code) << "' ends at row " << low << ", the baseline is row "
                                       << baseline << Show(f, code);
}

class BitmapFontDesign : public testing::TestWithParam<FontCase> {};

TEST_P(BitmapFontDesign, CellSizeMatchesTheName)
{
    EXPECT_EQ(GetParam().font->width, GetParam().wid);
    EXPECT_EQ(GetParam().font->height, GetParam().hei);
}

TEST_P(BitmapFontDesign, PrintableCodesHaveDistinctGlyphsAndAllOthersAreBlank)
{
    const QvBitmapFont &f = *GetParam().font;
    ASSERT_NE(f.glyphs, nullptr);
    for (int c = 0; c < 256; ++c) {
        ASSERT_NE(f.glyphs[c], nullptr) << "code " << c;
        bool inked = false;
        for (int r = 0; r < f.height; ++r)
            inked = inked || RowInked(f, c, r);
        EXPECT_EQ(inked, Designed(c)) << "code " << c << Show(f, c);
    }
    // Two printable characters drawn alike cannot be told apart on screen:
    // no two ASCII characters, no two kana, and no kana like an ASCII
    // character (ｰ and -, ﾆ and =, ﾛ and O, ｴ and I).
    for (int a = 33; a <= 0xDF; ++a) {
        for (int b = a + 1; b <= 0xDF; ++b) {
            if (!Designed(a) || !Designed(b))
                continue;
            bool same = true;
            for (int r = 0; r < f.height && same; ++r)
                for (int k = 0; k < f.width && same; ++k)
                    same = Inked(f, a, k, r) == Inked(f, b, k, r);
            EXPECT_FALSE(same) << "codes " << a << " and " << b << " look alike" << Show(f, a);
        }
    }
}

TEST_P(BitmapFontDesign, RightColumnIsBlankAndTheLeftColumnIsUsed)
{
    const QvBitmapFont &f = *GetParam().font;
    bool leftUsed = false;
    for (int c = 33; c <= 0xDF; ++c) {
        if (!Designed(c))
            continue;
        EXPECT_FALSE(ColumnInked(f, c, f.width - 1)) << Show(f, c);
        leftUsed = leftUsed || ColumnInked(f, c, 0);
    }
    EXPECT_TRUE(leftUsed) << "no glyph starts at the left column";
}

TEST_P(BitmapFontDesign, CapitalsTouchTheTopRowAndStandAboveTheBottom)
{
    const QvBitmapFont &f = *GetParam().font;
    const int baseline = LowestInkedRow(f, 'H');
    EXPECT_GE(baseline, 1) << Show(f, 'H');
    for (int c = 'A'; c <= 'Z'; ++c) {
        EXPECT_TRUE(RowInked(f, c, f.height - 1)) << "'" << char(c) << "'" << Show(f, c);
        EXPECT_FALSE(RowInked(f, c, 0)) << "'" << char(c) << "'" << Show(f, c);
        // Q may dip its tail below the line; every other capital stands on it.
        if (c != 'Q') {
            EXPECT_TRUE(OnBaseline(f, c, baseline));
        }
    }
    for (int c = '0'; c <= '9'; ++c)
        EXPECT_TRUE(OnBaseline(f, c, baseline));
}

TEST_P(BitmapFontDesign, DescendersReachBelowTheBaselineOthersSitOnIt)
{
    const QvBitmapFont &f = *GetParam().font;
    const int baseline = LowestInkedRow(f, 'H');
    for (char c : std::string("gjpqy")) {
        EXPECT_LT(LowestInkedRow(f, c), baseline - Overshoot(f)) << "'" << c << "'" << Show(f, c);
    }
    for (char c : std::string("abcdehiklmnorstuvwxz"))
        EXPECT_TRUE(OnBaseline(f, c, baseline));
    // The underscore lies below the letters' line, the comma's tail too.
    EXPECT_LT(LowestInkedRow(f, '_'), baseline) << Show(f, '_');
    EXPECT_LT(LowestInkedRow(f, ','), baseline) << Show(f, ',');
}

// Katakana, by their JIS X 0201 codes.
const int kKanaA = 0xB1, kKanaN = 0xDD;  // ｱ, ﾝ

TEST_P(BitmapFontDesign, KatakanaStandInTheCapitalsRows)
{
    // Kana are as tall as capitals: they stand on the capitals' baseline and
    // none rises above the capitals' top row. Those with a flat foot (ｴ ｺ ﾆ
    // ﾕ ﾖ ﾛ) stand on the line, or as near it as the outline font puts them,
    // and tails reach no further below it: a row, and one more for every 16
    // rows of cell.
    const QvBitmapFont &f = *GetParam().font;
    const int baseline = LowestInkedRow(f, 'H');
    const int capTop = HighestInkedRow(f, 'H');
    const int off = 1 + f.height / 16;
    int reachingTheTop = 0;
    for (int c = 0xA6; c <= 0xDF; ++c) {
        EXPECT_GE(LowestInkedRow(f, c), baseline - off) << Show(f, c);
        EXPECT_LE(HighestInkedRow(f, c), capTop) << Show(f, c);
        if (c >= kKanaA && c <= kKanaN && HighestInkedRow(f, c) >= capTop - 1 - Overshoot(f) - f.height / 12)
            ++reachingTheTop;
    }
    EXPECT_GE(reachingTheTop, 10) << "the kana are smaller than the capitals";
    for (int c : {0xB4, 0xBA, 0xC6, 0xD5, 0xD6, 0xDB}) {
        EXPECT_LE(LowestInkedRow(f, c), baseline + off) << Show(f, c);
        EXPECT_GE(LowestInkedRow(f, c), baseline - off) << Show(f, c);
    }
}

TEST_P(BitmapFontDesign, SmallKanaAreLowerThanTheirFullSizeForms)
{
    // ｧｨｩｪｫ ｬｭｮ ｯ (0xA7-0xAF) are the small forms of ｱｲｳｴｵ ﾔﾕﾖ ﾂ: on the
    // same line, their tops lower.
    const QvBitmapFont &f = *GetParam().font;
    const int full[] = {0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xD4, 0xD5, 0xD6, 0xC2};
    for (int i = 0; i < 9; ++i) {
        const int small = 0xA7 + i;
        EXPECT_LT(HighestInkedRow(f, small), HighestInkedRow(f, full[i])) << Show(f, small) << Show(f, full[i]);
        EXPECT_LE(LowestInkedRow(f, small), LowestInkedRow(f, full[i]) + 1) << Show(f, small) << Show(f, full[i]);
    }
}

TEST_P(BitmapFontDesign, SignsSitWhereTheChartPutsThem)
{
    // In the kana rows, from the baseline to the capitals' top: 。and 、 in
    // the lower half, the voicing marks ﾞ ﾟ in the upper half, 「 from the
    // top and 」 down to the baseline, ・ and ｰ around the middle.
    const QvBitmapFont &f = *GetParam().font;
    const int baseline = LowestInkedRow(f, 'H');
    const int capTop = HighestInkedRow(f, 'H');
    const int middle = (baseline + capTop) / 2;
    for (int c : {0xA1, 0xA4})  // ｡ ､
        EXPECT_LE(HighestInkedRow(f, c), middle) << Show(f, c);
    for (int c : {0xDE, 0xDF})  // ﾞ ﾟ
        EXPECT_GT(LowestInkedRow(f, c), middle) << Show(f, c);
    EXPECT_GE(HighestInkedRow(f, 0xA2), capTop - 1 - Overshoot(f)) << Show(f, 0xA2);  // ｢
    EXPECT_GT(LowestInkedRow(f, 0xA2), baseline) << Show(f, 0xA2);
    EXPECT_LE(LowestInkedRow(f, 0xA3), baseline + Overshoot(f)) << Show(f, 0xA3);  // ｣
    EXPECT_LT(HighestInkedRow(f, 0xA3), capTop) << Show(f, 0xA3);
    for (int c : {0xA5, 0xB0}) {  // ･ ｰ
        EXPECT_GT(LowestInkedRow(f, c), baseline) << Show(f, c);
        EXPECT_LT(HighestInkedRow(f, c), capTop) << Show(f, c);
    }
}

INSTANTIATE_TEST_SUITE_P(AllSizes, BitmapFontDesign, testing::ValuesIn(kFonts),
                         [](const testing::TestParamInfo<FontCase> &info) {
                             return std::string("Font") + info.param.name;
                         });

// ---------------------------------------------------------------------------
// Rasteriser

// A 3 x 4 test font in which every pixel of a glyph can be told apart:
// 'a' has ink only at (0,0) and (2,3); 'b' is a full cell; code 200 has a
// single pixel at (1,1). All other codes are blank.
struct TestFont {
    static const int kWid = 3;
    static const int kHei = 4;
    unsigned char blank[kHei * 4] = {};
    unsigned char a[kHei * 4] = {};
    unsigned char b[kHei * 4] = {};
    unsigned char high[kHei * 4] = {};
    const unsigned char *table[256];

    TestFont()
    {
        a[0 * 4] = 0x80;  // row 0 (bottom), column 0
        a[3 * 4] = 0x20;  // row 3 (top), column 2
        for (int r = 0; r < kHei; ++r) {
            b[r * 4] = 0xE0;
            b[r * 4 + 1] = 0xFF;  // bits beyond the width are ignored
        }
        high[1 * 4] = 0x40;  // row 1, column 1
        for (const unsigned char *&g : table)
            g = blank;
        table['a'] = a;
        table['b'] = b;
        table[200] = high;
    }
};

// An RGBA buffer with guard bands on both sides; anything written into a
// guard band is a write outside the buffer.
struct GuardedBuffer {
    static constexpr int kGuard = 4096;
    static constexpr unsigned char kGuardByte = 0xA5;
    static constexpr unsigned char kBack = 0x11;
    int wid, hei;
    std::vector<unsigned char> bytes;

    GuardedBuffer(int w, int h)
        : wid(w), hei(h), bytes(size_t(kGuard * 2 + (w > 0 && h > 0 ? w * h * 4 : 0)), kGuardByte)
    {
        std::memset(pixels(), kBack, bytes.size() - 2 * kGuard);
    }
    unsigned char *pixels() { return bytes.data() + kGuard; }
    const unsigned char *at(int x, int y) { return pixels() + (y * wid + x) * 4; }
    bool guardsIntact() const
    {
        for (int i = 0; i < kGuard; ++i) {
            if (bytes[size_t(i)] != kGuardByte || bytes[bytes.size() - 1 - size_t(i)] != kGuardByte)
                return false;
        }
        return true;
    }
    bool untouched()
    {
        for (size_t i = kGuard; i < bytes.size() - kGuard; ++i)
            if (bytes[i] != kBack)
                return false;
        return guardsIntact();
    }
    // The inked pixels as rows of '#' and '.', top row first.
    std::string picture()
    {
        std::string s;
        for (int y = hei - 1; y >= 0; --y) {
            for (int x = 0; x < wid; ++x)
                s += at(x, y)[0] == kBack ? '.' : '#';
            s += '\n';
        }
        return s;
    }
};

int Draw(const TestFont &f, GuardedBuffer &buf, const char *text, int x, int y)
{
    return QvBitmapFontRasterize(text, 10, 20, 30, 40, buf.pixels(), buf.wid, buf.hei, x, y, f.table, TestFont::kWid,
                                 TestFont::kHei);
}

TEST(BitmapFontRasterize, BottomRowFirstLeftmostBitFirstInTheGivenColour)
{
    TestFont f;
    GuardedBuffer buf(3, 4);
    EXPECT_EQ(Draw(f, buf, "a", 0, 0), 0);
    // Glyph row 0 lands in buffer row 0, the lowest-numbered row.
    EXPECT_EQ(buf.picture(), "..#\n...\n...\n#..\n");
    const unsigned char colour[4] = {10, 20, 30, 40};
    EXPECT_EQ(std::memcmp(buf.at(0, 0), colour, 4), 0);
    EXPECT_EQ(std::memcmp(buf.at(2, 3), colour, 4), 0);
    // An uninked pixel keeps what the buffer held.
    const unsigned char back[4] = {GuardedBuffer::kBack, GuardedBuffer::kBack, GuardedBuffer::kBack,
                                   GuardedBuffer::kBack};
    EXPECT_EQ(std::memcmp(buf.at(1, 0), back, 4), 0);
    EXPECT_TRUE(buf.guardsIntact());
}

TEST(BitmapFontRasterize, PenAdvancesOneCellPerByteIncludingBlanksAndHighCodes)
{
    TestFont f;
    GuardedBuffer buf(15, 4);
    // Space and tab are blank cells here; code 200 must not be read as a
    // negative char index.
    const char text[] = {'a', ' ', '\t', static_cast<char>(200), 'b', '\0'};
    Draw(f, buf, text, 0, 0);
    EXPECT_EQ(buf.picture(), "..#.........###\n"
                             "............###\n"
                             "..........#.###\n"
                             "#...........###\n");
    EXPECT_TRUE(buf.guardsIntact());
}

// Clipping: drawing into a small buffer must give exactly the part of the
// same drawing that falls inside it, as drawn unclipped into a large one.
struct ClipCase {
    const char *what;
    int x;
    int y;
};

TEST(BitmapFontRasterize, ClipsAtEveryEdgeAndNeverWritesOutside)
{
    const int W = 5, H = 3;
    const char *text = "abab";  // 12 x 4 pixels
    const ClipCase cases[] = {
        {"inside", 0, 0},
        {"left, part of the first glyph", -2, 0},
        {"left, first glyph wholly out", -3, 0},
        {"left, all but the last column", -11, 0},
        {"far left", -1000, 0},
        {"right, part of a glyph", 3, 0},
        {"right, last column only", 4, -1},
        {"far right", 1000, 0},
        {"below, bottom rows cut", 0, -2},
        {"below, only the top row", 1, -3},
        {"far below", 0, -1000},
        {"above, top rows cut", 0, 1},
        {"above, only the bottom row", 0, 2},
        {"far above", 0, 1000},
        {"lower left corner", -4, -2},
        {"upper right corner", 3, 2},
        {"upper left corner", -5, 1},
        {"lower right corner", 2, -3},
        {"straddling every edge", -1, -1},
    };
    TestFont f;
    // The unclipped drawing, placed with a margin so that every case's
    // window lies inside it.
    const int M = 20;
    GuardedBuffer whole(12 + 2 * M + W, 4 + 2 * M + H);
    Draw(f, whole, text, M, M);
    ASSERT_TRUE(whole.guardsIntact());

    for (const ClipCase &c : cases) {
        GuardedBuffer buf(W, H);
        EXPECT_EQ(Draw(f, buf, text, c.x, c.y), 0);
        EXPECT_TRUE(buf.guardsIntact()) << c.what;
        std::string expected;
        for (int py = H - 1; py >= 0; --py) {
            for (int px = 0; px < W; ++px) {
                // Buffer pixel (px, py) shows drawing pixel (px - x, py - y).
                int wx = M + px - c.x, wy = M + py - c.y;
                bool on = wx >= 0 && wx < whole.wid && wy >= 0 && wy < whole.hei &&
                          whole.at(wx, wy)[0] != GuardedBuffer::kBack;
                expected += on ? '#' : '.';
            }
            expected += '\n';
        }
        EXPECT_EQ(buf.picture(), expected) << c.what;
    }
}

TEST(BitmapFontRasterize, ExtremePositionsWriteNothing)
{
    const ClipCase cases[] = {
        {"x at INT_MIN", INT_MIN, 0}, {"x at INT_MAX", INT_MAX, 0},          {"y at INT_MIN", 0, INT_MIN},
        {"y at INT_MAX", 0, INT_MAX}, {"both at INT_MIN", INT_MIN, INT_MIN}, {"x just below INT_MAX", INT_MAX - 2, 0},
    };
    TestFont f;
    for (const ClipCase &c : cases) {
        GuardedBuffer buf(8, 8);
        EXPECT_EQ(Draw(f, buf, "bbbbbbbb", c.x, c.y), 0);
        EXPECT_TRUE(buf.untouched()) << c.what;
    }
}

TEST(BitmapFontRasterize, BadArgumentsWriteNothing)
{
    TestFont f;
    struct Case {
        const char *what;
        bool nullText, nullBuffer, nullTable;
        int bufWid, bufHei, cellWid, cellHei;
    };
    const Case cases[] = {
        {"null text", true, false, false, 4, 4, 3, 4},
        {"null buffer", false, true, false, 4, 4, 3, 4},
        {"null glyph table", false, false, true, 4, 4, 3, 4},
        {"zero buffer width", false, false, false, 0, 4, 3, 4},
        {"zero buffer height", false, false, false, 4, 0, 3, 4},
        {"negative buffer width", false, false, false, -4, 4, 3, 4},
        {"negative buffer height", false, false, false, 4, -4, 3, 4},
        {"zero cell width", false, false, false, 4, 4, 0, 4},
        {"negative cell height", false, false, false, 4, 4, 3, -4},
    };
    for (const Case &c : cases) {
        GuardedBuffer buf(4, 4);
        int rc = QvBitmapFontRasterize(c.nullText ? nullptr : "bb", 1, 2, 3, 4, c.nullBuffer ? nullptr : buf.pixels(),
                                       c.bufWid, c.bufHei, 0, 0, c.nullTable ? nullptr : f.table, c.cellWid, c.cellHei);
        EXPECT_EQ(rc, 0) << c.what;
        EXPECT_TRUE(buf.untouched()) << c.what;
    }
    GuardedBuffer buf(4, 4);
    EXPECT_EQ(Draw(f, buf, "", 0, 0), 0);
    EXPECT_TRUE(buf.untouched()) << "empty text";
}

TEST(BitmapFontRasterize, RowsWiderThanOneWordUseWholeWords)
{
    // A 40-pixel cell has 8 bytes per row; column 33 of row 1 is byte 12, bit 6.
    unsigned char glyph[8 * 2] = {};
    glyph[8 + 4] = 0x40;
    glyph[0] = 0x80;
    const unsigned char *table[256] = {};
    table['x'] = glyph;
    GuardedBuffer buf(40, 2);
    QvBitmapFontRasterize("x", 9, 9, 9, 9, buf.pixels(), 40, 2, 0, 0, table, 40, 2);
    EXPECT_EQ(buf.picture(), std::string(33, '.') + "#" + std::string(6, '.') + "\n#" + std::string(39, '.') + "\n");
    EXPECT_TRUE(buf.guardsIntact());
}

TEST(BitmapFontRasterize, RealFontGlyphLandsAtTheGivenCorner)
{
    // 'H' of the 16 x 20 font drawn at (7, 5): its ink appears shifted by
    // exactly (7, 5) from where the table puts it.
    const QvBitmapFont &f = QvBitmapFont16x20;
    GuardedBuffer buf(40, 40);
    QvBitmapFontRasterize("H", 255, 255, 255, 255, buf.pixels(), 40, 40, 7, 5, f.glyphs, f.width, f.height);
    for (int py = 0; py < 40; ++py) {
        for (int px = 0; px < 40; ++px) {
            int k = px - 7, r = py - 5;
            bool expected = k >= 0 && k < f.width && r >= 0 && r < f.height && Inked(f, 'H', k, r);
            ASSERT_EQ(buf.at(px, py)[0] != GuardedBuffer::kBack, expected) << px << "," << py;
        }
    }
    EXPECT_TRUE(buf.guardsIntact());
}

}  // namespace

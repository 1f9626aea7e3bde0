// fontgen: rasterises DejaVu Sans Mono (ASCII) and the half-width katakana
// of Noto Sans Mono CJK JP (codes 0xA1-0xDF of JIS X 0201) with FreeType into
// the thirteen glyph cell sizes of the bitmap fonts and writes one C++ table
// per size.
//
//   fontgen <output dir> <overrides dir> [regular.ttf] [bold.ttf] [kana.ttc] [kana-bold.ttc]
//
// Per cell the outline is scaled so that the cap height fills the cell from
// its top row down to the baseline and the deepest descender of g, j, p, q, y
// still fits below; the horizontal scale fits the union of all ink boxes into
// the cell less its right-most blank column(s). Glyphs that rise above the top
// (ascenders, brackets, |, $) lose repeated rows or move down, those sinking
// below the bottom (_) move up. The katakana are scaled on their own: the
// font's baseline on the capitals', the kana up to the capitals' top row and
// across the cell's width less its blank column(s). Hand-drawn glyphs in
// <overrides dir>/<w>x<h>.txt replace the rasterised ones, so regeneration
// keeps them; the four smallest sizes are drawn wholly by hand, and the
// katakana of 10 x 14. tables.cpp reads those and writes the tables.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fontgen.h"

namespace fontgen {

[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "fontgen: %s\n", what.c_str());
    std::exit(1);
}

}  // namespace fontgen

using namespace fontgen;

namespace {

const int kKanaFull = 0xA6;  // ｦ: from here to ﾝ the full-size kana and the small ones
const int kKanaFullLast = 0xDD;

enum class Weight { Regular, Bold };
// Mono: monochrome hinting and rendering. Gray: light (vertical only)
// hinting, anti-aliased, cut at a threshold. Hinted: the font's own full
// hinting, anti-aliased, cut at a threshold; stems snap to whole pixels.
enum class Mode { Mono, Gray, Hinted };

// One cell size and how to render it.
struct Rendering {
    Mode mode;
    int threshold;  // Gray, Hinted: coverage (0..255) at or above which a pixel is inked
};

struct CellSpec {
    int w;
    int h;
    int gap;  // right-most blank columns
    Weight weight;
    Rendering ascii;
    Weight kanaWeight;
    Rendering kana;
};

const Rendering kMono = {Mode::Mono, 0};
const Rendering kHinted = {Mode::Hinted, 128};
const Rendering kGray = {Mode::Gray, 128};
// The kana's thin strokes need a lower cut to come out as wide as DejaVu's.
const Rendering kGrayKana = {Mode::Gray, 64};

// Each size's kana in the weight and rendering whose strokes came out the
// most even and nearest the ASCII glyphs' on the sheets: the regular weight
// with monochrome hinting up to 16 x 24 (one-pixel strokes, two in places),
// but 16 x 20 bold (two-pixel strokes, as DejaVu has there); from 20 x 28
// anti-aliased and cut low, so that the thin strokes come out two pixels
// wide.
const CellSpec kCells[] = {
    {6, 7, 1, Weight::Regular, kMono, Weight::Regular, kMono},
    {6, 8, 1, Weight::Regular, kMono, Weight::Regular, kMono},
    {7, 10, 1, Weight::Regular, kMono, Weight::Regular, kMono},
    {8, 12, 1, Weight::Regular, kMono, Weight::Regular, kMono},
    {10, 14, 1, Weight::Regular, kMono, Weight::Regular, kMono},
    {12, 16, 1, Weight::Regular, kHinted, Weight::Regular, kMono},
    {16, 20, 2, Weight::Regular, kMono, Weight::Bold, kMono},
    {16, 24, 2, Weight::Regular, kMono, Weight::Regular, kMono},
    {20, 28, 2, Weight::Regular, kGray, Weight::Regular, kGrayKana},
    {20, 32, 2, Weight::Regular, kGray, Weight::Regular, kGrayKana},
    {24, 40, 3, Weight::Regular, kGray, Weight::Regular, kGrayKana},
    {28, 44, 3, Weight::Regular, kGray, Weight::Regular, kGrayKana},
    {32, 48, 4, Weight::Regular, kGray, Weight::Regular, kGrayKana},
};

// A glyph as rendered, relative to its pen origin on the baseline.
struct Rendered {
    int left = 0;  // columns from the pen to the first bitmap column
    int top = 0;   // rows from the baseline up to the top of the bitmap
    int width = 0;
    int rows = 0;
    std::vector<unsigned char> ink;  // rows * width, top row first, 0 or 1
};

// Renders one character (a Unicode code point) as `design` says.
Rendered RenderGlyph(FT_Face face, unsigned code, const Rendering &design)
{
    FT_Int32 load = FT_LOAD_DEFAULT;
    load |= design.mode == Mode::Mono     ? FT_LOAD_TARGET_MONO
            : design.mode == Mode::Hinted ? FT_LOAD_TARGET_NORMAL
                                          : FT_LOAD_TARGET_LIGHT;
    if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, load) != 0) {
        Fail("cannot load character " + std::to_string(code));
    }
    FT_Render_Mode renderMode = design.mode == Mode::Mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    if (FT_Render_Glyph(face->glyph, renderMode) != 0) {
        Fail("cannot render character " + std::to_string(code));
    }
    const FT_Bitmap &bm = face->glyph->bitmap;
    Rendered out;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.ink.assign(static_cast<size_t>(out.width * out.rows), 0);
    for (int r = 0; r < out.rows; ++r) {
        const unsigned char *src = bm.buffer + r * bm.pitch;
        for (int c = 0; c < out.width; ++c) {
            bool on;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                on = (src[c >> 3] & (0x80 >> (c & 7))) != 0;
            } else {
                on = src[c] >= design.threshold;
            }
            out.ink[static_cast<size_t>(r * out.width + c)] = on ? 1 : 0;
        }
    }
    // Trim blank rows and columns so the box is the ink's own box.
    int r0 = 0, r1 = out.rows - 1, c0 = 0, c1 = out.width - 1;
    auto rowBlank = [&](int r) {
        for (int c = 0; c < out.width; ++c)
            if (out.ink[static_cast<size_t>(r * out.width + c)])
                return false;
        return true;
    };
    auto colBlank = [&](int c) {
        for (int r = 0; r < out.rows; ++r)
            if (out.ink[static_cast<size_t>(r * out.width + c)])
                return false;
        return true;
    };
    while (r0 <= r1 && rowBlank(r0))
        ++r0;
    while (r1 >= r0 && rowBlank(r1))
        --r1;
    while (c0 <= c1 && colBlank(c0))
        ++c0;
    while (c1 >= c0 && colBlank(c1))
        --c1;
    if (r0 > r1 || c0 > c1) {
        Fail("character " + std::to_string(code) + " renders blank");
    }
    Rendered trimmed;
    trimmed.left = out.left + c0;
    trimmed.top = out.top - r0;
    trimmed.width = c1 - c0 + 1;
    trimmed.rows = r1 - r0 + 1;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            trimmed.ink.push_back(out.ink[static_cast<size_t>(r * out.width + c)]);
    return trimmed;
}

// Renders the characters `first` to `last` (Unicode) at a pixel size.
std::vector<Rendered> RenderRange(FT_Face face, const Rendering &design, int xppem, int yppem, unsigned first,
                                  unsigned last)
{
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(yppem)) != 0) {
        Fail("cannot set pixel size");
    }
    std::vector<Rendered> all;
    for (unsigned c = first; c <= last; ++c)
        all.push_back(RenderGlyph(face, c, design));
    return all;
}

std::vector<Rendered> RenderAll(FT_Face face, const CellSpec &design, int xppem, int yppem)
{
    return RenderRange(face, design.ascii, xppem, yppem, kFirst, kLast);
}

const Rendered &Of(const std::vector<Rendered> &all, char c)
{
    return all[c - kFirst];
}

// Cap height plus the deepest ordinary descender, in rows.
int NeededRows(const std::vector<Rendered> &all)
{
    int desc = 0;
    for (char c : std::string("gjpqy")) {
        const Rendered &g = Of(all, c);
        desc = std::max(desc, g.rows - g.top);
    }
    return Of(all, 'H').top + desc;
}

// Width of the union of all ink boxes, in columns.
int UnionWidth(const std::vector<Rendered> &all, int *minLeft)
{
    int lo = 1 << 20, hi = -(1 << 20);
    for (const Rendered &g : all) {
        lo = std::min(lo, g.left);
        hi = std::max(hi, g.left + g.width);
    }
    *minLeft = lo;
    return hi - lo;
}

// Finds the pixel sizes: the tallest y size whose caps and descenders fit,
// then the widest x size whose ink fits beside the blank columns.
std::vector<Rendered> FitCell(FT_Face face, const CellSpec &design, int *minLeft, int *xOut, int *yOut)
{
    int bestY = 0;
    for (int y = design.h * 2; y >= 4; --y) {
        if (NeededRows(RenderAll(face, design, y, y)) <= design.h) {
            bestY = y;
            break;
        }
    }
    if (bestY == 0)
        Fail("no y size fits " + std::to_string(design.h));
    int bestX = 0;
    for (int x = design.w * 3; x >= 4; --x) {
        std::vector<Rendered> all = RenderAll(face, design, x, bestY);
        if (NeededRows(all) <= design.h && UnionWidth(all, minLeft) <= design.w - design.gap) {
            bestX = x;
            break;
        }
    }
    if (bestX == 0)
        Fail("no x size fits " + std::to_string(design.w));
    *xOut = bestX;
    *yOut = bestY;
    std::vector<Rendered> all = RenderAll(face, design, bestX, bestY);
    UnionWidth(all, minLeft);
    return all;
}

// Removes one of two identical inked neighbouring rows, the pair nearest the
// glyph's top (or bottom): a stem or a straight side gets one row shorter.
// The top stays where it was and the foot rises by one row. False when no
// inked row repeats.
bool DropRepeatedRow(Rendered *g, bool nearTop)
{
    int best = -1;
    for (int r = 0; r + 1 < g->rows; ++r) {
        auto row = g->ink.begin() + r * g->width;
        bool inked = std::find(row, row + g->width, 1) != row + g->width;
        if (inked && std::equal(row, row + g->width, row + g->width)) {
            if (best < 0 || !nearTop)
                best = r;
            if (nearTop)
                break;
        }
    }
    if (best < 0)
        return false;
    g->ink.erase(g->ink.begin() + best * g->width, g->ink.begin() + (best + 1) * g->width);
    --g->rows;
    return true;
}

// Places a rendered glyph in the cell: caps touch the top row, the baseline
// sits below them. A glyph rising above the top row (ascenders, brackets,
// the overshoot of round letters) first loses repeated rows near its top so
// that its foot stays on the line, and only then moves down; one sinking below
// the bottom row (_) moves up, and only then loses repeated rows near its
// foot. Whatever still does not fit is cut, and reported.
Picture Place(Rendered g, const CellSpec &design, int capTop, int minLeft, int code)
{
    const int baseline = design.h - capTop;  // cell rows below the baseline
    int topRow = baseline + g.top - 1;       // cell row of the glyph's top, from the bottom
    while (topRow > design.h - 1) {
        if (DropRepeatedRow(&g, true)) {
            --g.top;
            --topRow;
        } else if (topRow - g.rows + 1 > 0) {
            --topRow;
        } else {
            break;
        }
    }
    while (topRow - g.rows + 1 < 0) {
        if (topRow < design.h - 1) {
            ++topRow;
        } else if (!DropRepeatedRow(&g, false)) {
            break;
        }
    }
    Picture pic(static_cast<size_t>(design.h), std::string(static_cast<size_t>(design.w), '.'));
    int clipped = 0;
    const int col0 = g.left - minLeft;
    for (int r = 0; r < g.rows; ++r) {
        int cellRow = topRow - r;
        for (int c = 0; c < g.width; ++c) {
            if (!g.ink[static_cast<size_t>(r * g.width + c)])
                continue;
            int col = col0 + c;
            if (cellRow < 0 || cellRow >= design.h || col < 0 || col >= design.w - design.gap) {
                ++clipped;
                continue;
            }
            pic[static_cast<size_t>(design.h - 1 - cellRow)][static_cast<size_t>(col)] = '#';
        }
    }
    if (clipped > 0) {
        std::fprintf(stderr, "  %dx%d '%c': %d pixels cut\n", design.w, design.h, code, clipped);
    }
    return pic;
}

// The box of the full-size and small kana (ｦ to ﾝ), from the font's
// baseline: its top and bottom edges (rows) and its left and right edges
// (columns).
struct KanaBox {
    int top = -(1 << 20), bottom = 1 << 20, left = 1 << 20, right = -(1 << 20);
};

KanaBox BoxOfKana(const std::vector<Rendered> &kana)
{
    KanaBox box;
    for (int c = kKanaFull; c <= kKanaFullLast; ++c) {
        const Rendered &g = kana[static_cast<size_t>(c - kKanaFirst)];
        box.top = std::max(box.top, g.top);
        box.bottom = std::min(box.bottom, g.top - g.rows);
        box.left = std::min(box.left, g.left);
        box.right = std::max(box.right, g.left + g.width);
    }
    return box;
}

std::vector<Rendered> RenderKana(FT_Face face, const CellSpec &design, int xppem, int yppem)
{
    return RenderRange(face, design.kana, xppem, yppem, kHalfWidthFirst, kHalfWidthFirst + (kKanaLast - kKanaFirst));
}

// Finds the pixel sizes for the kana: the tallest y size at which the kana
// from their top down to the font's baseline fit the capitals' `capRows`
// rows (and what reaches below the baseline the rows under it), then the
// widest x size whose box fits beside the blank columns (and still in those
// rows).
std::vector<Rendered> FitKana(FT_Face face, const CellSpec &design, int capRows, int *xOut, int *yOut)
{
    auto fits = [&](const std::vector<Rendered> &kana, bool across) {
        const KanaBox box = BoxOfKana(kana);
        return box.top <= capRows && box.top - box.bottom <= design.h &&
               (!across || box.right - box.left <= design.w - design.gap);
    };
    int bestY = 0;
    for (int y = design.h * 3; y >= 4 && bestY == 0; --y)
        if (fits(RenderKana(face, design, y, y), false))
            bestY = y;
    // Hinting moves the rows a little with the x size, so the box may come out
    // a row too tall at a wide x size: of the widest fits at this y size and
    // the two below it, take the one with the largest em.
    int bestX = 0, fitY = 0;
    for (int y = bestY; y >= bestY - 2 && y >= 4; --y) {
        for (int x = design.w * 4; x >= 4; --x) {
            if (fits(RenderKana(face, design, x, y), true)) {
                if (x * y > bestX * fitY) {
                    bestX = x;
                    fitY = y;
                }
                break;
            }
        }
    }
    bestY = fitY;
    if (bestX == 0)
        Fail("no kana size fits " + std::to_string(design.w) + "x" + std::to_string(design.h));
    *xOut = bestX;
    *yOut = bestY;
    return RenderKana(face, design, bestX, bestY);
}

// Places a kana in the cell: the font's baseline on the capitals' (the
// bottom of cell row `capRows` - 1, counted from the top), the box's left
// edge on column 0, every glyph where the font puts it against them. A sign
// or mark that would leave the cell (or reach its blank columns) is moved
// in, and said so.
Picture PlaceKana(const Rendered &g, const KanaBox &box, const CellSpec &design, int capRows, int code)
{
    Picture pic(static_cast<size_t>(design.h), std::string(static_cast<size_t>(design.w), '.'));
    int row0 = capRows - g.top;  // cell row of the glyph's top, top row 0
    int col0 = g.left - box.left;
    const int row1 = std::min(design.h - g.rows, std::max(0, row0));
    const int col1 = std::min(design.w - design.gap - g.width, std::max(0, col0));
    if (row1 != row0 || col1 != col0) {
        std::fprintf(stderr, "  %dx%d code %d: moved by %d columns, %d rows\n", design.w, design.h, code, col1 - col0,
                     row1 - row0);
    }
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c)
            if (g.ink[static_cast<size_t>(r * g.width + c)] && row1 + r < design.h && col1 + c >= 0)
                pic[static_cast<size_t>(row1 + r)][static_cast<size_t>(col1 + c)] = '#';
    return pic;
}

// The face of a font collection (or single font) with the given family name.
FT_Face OpenFaceNamed(FT_Library lib, const std::string &path, const std::string &family)
{
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), -1, &face) != 0)
        Fail("cannot open " + path);
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    for (FT_Long i = 0; i < count; ++i) {
        if (FT_New_Face(lib, path.c_str(), i, &face) != 0)
            Fail("cannot open face " + std::to_string(i) + " of " + path);
        if (face->family_name != nullptr && family == face->family_name)
            return face;
        FT_Done_Face(face);
    }
    Fail(path + " holds no face of the family " + family);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: fontgen <output dir> <overrides dir> [regular.ttf] [bold.ttf] [kana.ttc] [kana-bold.ttc]\n");
        return 2;
    }
    const std::string outDir = argv[1];
    const std::string overridesDir = argv[2];
    const std::string regularPath = argc > 3 ? argv[3] : "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const std::string boldPath = argc > 4 ? argv[4] : "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    const std::string kanaPath = argc > 5 ? argv[5] : "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    const std::string kanaBoldPath = argc > 6 ? argv[6] : "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0)
        Fail("cannot start FreeType");
    // The classic TrueType interpreter hints horizontally too, so that full
    // hinting puts vertical stems on whole pixels.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    if (FT_Property_Set(lib, "truetype", "interpreter-version", &interpreter) != 0) {
        Fail("cannot select the TrueType interpreter");
    }
    FT_Face regular, bold;
    if (FT_New_Face(lib, regularPath.c_str(), 0, &regular) != 0)
        Fail("cannot open " + regularPath);
    if (FT_New_Face(lib, boldPath.c_str(), 0, &bold) != 0)
        Fail("cannot open " + boldPath);
    FT_Face kanaRegular = OpenFaceNamed(lib, kanaPath, "Noto Sans Mono CJK JP");
    FT_Face kanaBold = OpenFaceNamed(lib, kanaBoldPath, "Noto Sans Mono CJK JP");

    for (const CellSpec &design : kCells) {
        FT_Face face = design.weight == Weight::Bold ? bold : regular;
        const std::string fontName = design.weight == Weight::Bold ? "DejaVu Sans Mono Bold" : "DejaVu Sans Mono";
        int minLeft = 0, xppem = 0, yppem = 0;
        std::vector<Rendered> all = FitCell(face, design, &minLeft, &xppem, &yppem);
        const int capTop = Of(all, 'H').top;
        std::map<int, Picture> pics;
        for (int c = kFirst; c <= kLast; ++c)
            pics[c] = Place(all[c - kFirst], design, capTop, minLeft, c);
        std::map<int, Picture> hand =
            ReadOverrides(overridesDir + "/" + std::to_string(design.w) + "x" + std::to_string(design.h) + ".txt",
                          design.w, design.h);
        Provenance from;
        from.asciiFont = fontName;
        from.asciiX = xppem;
        from.asciiY = yppem;
        for (const auto &entry : hand) {
            if (entry.first <= kLast) {
                pics[entry.first] = entry.second;
                ++from.asciiByHand;
            }
        }
        // The kana take the rows of the capitals as they finally stand.
        const Picture &h = pics['H'];
        int capRows = 0;
        while (capRows < design.h && h[static_cast<size_t>(capRows)].find('#') != std::string::npos)
            ++capRows;
        FT_Face kanaFace = design.kanaWeight == Weight::Bold ? kanaBold : kanaRegular;
        from.kanaFont = design.kanaWeight == Weight::Bold ? "Noto Sans Mono CJK JP Bold" : "Noto Sans Mono CJK JP";
        std::vector<Rendered> kana = FitKana(kanaFace, design, capRows, &from.kanaX, &from.kanaY);
        const KanaBox box = BoxOfKana(kana);
        for (int c = kKanaFirst; c <= kKanaLast; ++c) {
            if (hand.count(c)) {
                pics[c] = hand[c];
                ++from.kanaByHand;
            } else {
                pics[c] = PlaceKana(kana[static_cast<size_t>(c - kKanaFirst)], box, design, capRows, c);
            }
        }
        WriteTable(outDir, design.w, design.h, pics, from);
    }
    FT_Done_Face(kanaRegular);
    FT_Done_Face(kanaBold);
    FT_Done_Face(regular);
    FT_Done_Face(bold);
    FT_Done_FreeType(lib);
    return 0;
}

#include "PanelPicture.h"

#include "Fm7KanaOracle.h"
#include "QvBitmapFont.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

const Rgb kWhite{255, 255, 255};
const Rgb kBlue{0, 0, 255};
const Rgb kYellow{255, 255, 0};

// The font the program selects with a requested height of 20.
const QvBitmapFont &PanelFont()
{
    return QvBitmapFontForHeight(20);
}

// The status line's font in the converter view.
const QvBitmapFont &StripFont()
{
    return QvBitmapFontForHeight(12);
}

struct Rect {
    int x, y, wid, hei;
};

// The panel's layout.
constexpr int kLineX = 8, kLineWid = 624, kLineHei = 25;
constexpr int kTitleY = 4, kCreditX = 136, kEchoY = 32, kCommittedY = 58, kKanaY = 84, kStatusY = 414;
constexpr int kSlotCount = 32;
// The keystroke labels' grid: 3 cells of 208 pixels across, 11 rows of 21.
constexpr int kCellWid = 208, kCellHei = 21, kColumns = 3, kRows = 11, kSlotTop = 110;
const Rect kUsBox{8, 342, 304, 30};
const Rect kJaBox{328, 342, 304, 30};
const Rect kClearButton{8, 378, 200, 30};
const Rect kSendButton{220, 378, 200, 30};
const Rect kExitButton{432, 378, 200, 30};

// The text of a grid cell run: `span` cells side by side from `cell`, read
// row by row, with the 4-pixel gap before the next cell.
Rect CellRect(int cell, int span)
{
    return {8 + kCellWid * (cell % kColumns), kSlotTop + kCellHei * (cell / kColumns), kCellWid * span - 4,
            kCellHei - 1};
}

struct PlacedLabel {
    std::string text;
    Rect rect;
};

// The keystroke labels as a user reads them: left to right, row by row, each
// in as many cells as its text needs (8 pixels before the text, 16 per
// character); a label too long for the rest of its row starts the next. When
// the grid cannot hold them all, the last cell it can still give after the
// labels that fit says how many are left out: "+3 more".
std::vector<PlacedLabel> PlaceLabels(const std::vector<std::string> &labels, size_t total)
{
    total = std::max(total, labels.size());
    const auto flow = [&](int limit, std::vector<PlacedLabel> &placed) {
        placed.clear();
        int cell = 0, end = 0;
        for (const std::string &text : labels) {
            int span = 1;
            while (span < kColumns && 8 + int(text.size()) * 16 > kCellWid * span - 4)
                ++span;
            if (cell % kColumns + span > kColumns)
                cell = (cell / kColumns + 1) * kColumns;
            if (cell + span > limit)
                break;
            placed.push_back({text, CellRect(cell, span)});
            cell += span;
            end = cell;
        }
        return end;
    };
    std::vector<PlacedLabel> placed;
    flow(kColumns * kRows, placed);
    if (placed.size() < total) {
        const int end = flow(kColumns * kRows - 1, placed);
        placed.push_back({"+" + std::to_string(total - placed.size()) + " more", CellRect(end, 1)});
    }
    return placed;
}

int FloorDiv2(int v)
{
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

// The glyphs of text with the bottom-left corner of the line at (x, baseline)
// in window rows (y downwards), each inked pixel in colour.
void DrawString(Picture &picture, int x, int baseline, const std::string &text, Rgb colour,
                const QvBitmapFont &font = PanelFont())
{
    const int bufferWid = int(text.size()) * font.width;
    if (bufferWid == 0)
        return;
    std::vector<unsigned char> rgba(std::size_t(bufferWid) * font.height * 4, 0);
    QvBitmapFontRasterize(text.c_str(), 255, 255, 255, 255, rgba.data(), bufferWid, font.height, 0, 0, font.glyphs,
                          font.width, font.height);
    // Buffer row 0 is the bottom row of the line.
    for (int r = 0; r < font.height; ++r) {
        const int py = baseline - 1 - r;
        for (int k = 0; k < bufferWid; ++k) {
            const int px = x + k;
            if (px < 0 || py < 0 || px >= picture.wid || py >= picture.hei)
                continue;
            if (rgba[(std::size_t(r) * bufferWid + k) * 4 + 3] != 0)
                picture.pixels[std::size_t(py) * picture.wid + px] = colour;
        }
    }
}

int Baseline(const Rect &r)
{
    return r.y + r.hei - (r.hei - PanelFont().height) / 2;
}

// A line feed starts the next line one cell height further down.
void DrawLabel(Picture &picture, const Rect &r, const std::string &text)
{
    int baseline = Baseline(r);
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        DrawString(picture, r.x + 8, baseline, text.substr(start, end - start), kBlue);
        if (end == std::string::npos)
            break;
        start = end + 1;
        baseline += PanelFont().height;
    }
}

// Boxes and buttons centre their text; a checked box is filled with its
// colour and shows the inverted colour as text.
void DrawFramed(Picture &picture, const Rect &r, const std::string &text, bool filled)
{
    if (filled)
        for (int y = r.y; y < r.y + r.hei; ++y)
            for (int x = r.x; x < r.x + r.wid; ++x)
                picture.pixels[std::size_t(y) * picture.wid + x] = kBlue;
    const int x = r.x + FloorDiv2(r.wid - int(text.size()) * PanelFont().width);
    DrawString(picture, x, Baseline(r), text, filled ? kYellow : kBlue);
}

// Inside a frame, clear of the outline whichever pixel the line lands on.
ScreenRegion Inside(const std::string &name, const Rect &r)
{
    return {name, r.x + 2, r.y + 2, r.x + r.wid - 2, r.y + r.hei - 2};
}

}  // namespace

Picture MakePicture(int wid, int hei, Rgb fill)
{
    Picture picture;
    picture.wid = wid;
    picture.hei = hei;
    picture.pixels.assign(std::size_t(wid) * hei, fill);
    return picture;
}

Rgb PixelAt(const Picture &picture, int x, int y)
{
    return picture.pixels[std::size_t(y) * picture.wid + x];
}

Picture DrawPanelPicture(const PanelView &view, const std::string &credit)
{
    Picture picture = MakePicture(kClientWid, kClientHei, kWhite);
    DrawLabel(picture, {kLineX, kTitleY, kCreditX - kLineX - 4, kLineHei}, "Zentaku");
    DrawLabel(picture, {kCreditX, kTitleY, kLineWid + kLineX - kCreditX, kLineHei}, credit);
    DrawLabel(picture, {kLineX, kEchoY, kLineWid, kLineHei}, view.echo);
    DrawLabel(picture, {kLineX, kCommittedY, kLineWid, kLineHei}, view.committed);
    std::string kana = fm7oracle::JisX0201Of(view.kana);
    std::vector<std::string> labels;
    for (int n = 0; n < kSlotCount && n < int(view.keystrokes.size()); ++n) {
        const std::string &label = view.keystrokes[n];
        if (label.empty())
            break;
        labels.push_back(fm7oracle::LabelWithKana(label, view.usKeyboard));
        if (view.kana.empty())
            kana += fm7oracle::JisX0201Of(fm7oracle::KanaOfKeystroke(label, view.usKeyboard));
    }
    for (const PlacedLabel &label : PlaceLabels(labels, view.keystrokeTotal))
        DrawLabel(picture, label.rect, label.text);
    DrawLabel(picture, {kLineX, kKanaY, kLineWid, kLineHei}, kana);
    DrawFramed(picture, kUsBox, "US Keyboard", view.usKeyboard);
    DrawFramed(picture, kJaBox, "JA Keyboard", !view.usKeyboard);
    DrawFramed(picture, kClearButton, "CLEAR(ENTER)", false);
    DrawFramed(picture, kExitButton, "EXIT(ESC)", false);
    DrawFramed(picture, kSendButton, "SEND(F2)", false);
    DrawLabel(picture, {kLineX, kStatusY, kLineWid, kLineHei}, view.sendStatus);
    return picture;
}

const std::vector<ScreenRegion> &PanelRegions()
{
    static const std::vector<ScreenRegion> regions = [] {
        std::vector<ScreenRegion> list = {
            {"title and credit line", 0, kTitleY, kClientWid, kTitleY + kLineHei},
            {"echo line", 0, kEchoY, kClientWid, kEchoY + kLineHei},
            {"committed line", 0, kCommittedY, kClientWid, kCommittedY + kLineHei},
            {"kana line", 0, kKanaY, kClientWid, kKanaY + kLineHei},
        };
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            const Rect r = CellRect(cell, 1);
            const int left = cell % kColumns == 0 ? 0 : r.x;
            const int right = cell % kColumns == kColumns - 1 ? kClientWid : r.x + kCellWid;
            list.push_back({"keystroke cell " + std::to_string(cell / kColumns) + "," + std::to_string(cell % kColumns),
                            left, r.y, right, r.y + kCellHei});
        }
        list.push_back(Inside("US Keyboard box", kUsBox));
        list.push_back(Inside("JA Keyboard box", kJaBox));
        list.push_back(Inside("CLEAR(ENTER) button", kClearButton));
        list.push_back(Inside("SEND(F2) button", kSendButton));
        list.push_back(Inside("EXIT(ESC) button", kExitButton));
        // A long status takes a second line, to the bottom of the window.
        list.push_back({"send status line", 0, kStatusY, kClientWid, kClientHei});
        return list;
    }();
    return regions;
}

Picture DrawConverterViewPicture(const PanelView &view, const std::string &credit)
{
    // The converter's layout table: x, y, width, height of every widget.
    Picture picture = MakePicture(kClientWid, kClientHei, kWhite);
    DrawLabel(picture, {8, 8, 400, 32}, "Zentaku");
    DrawLabel(picture, {8, 40, 400, 32}, credit);
    DrawLabel(picture, {8, 72, 400, 32}, view.echo);
    DrawLabel(picture, {8, 104, 400, 32}, view.committed);
    for (int n = 0; n < kSlotCount && n < int(view.keystrokes.size()); ++n)
        DrawLabel(picture, {8 + 160 * (n / 8), 138 + 32 * (n % 8), 640, 32}, view.keystrokes[size_t(n)]);
    DrawFramed(picture, {8, 394, 248, 32}, "US Keyboard", view.usKeyboard);
    DrawFramed(picture, {320, 394, 248, 32}, "JA Keyboard", !view.usKeyboard);
    DrawFramed(picture, {8, 428, 248, 32}, "CLEAR(ENTER)", false);
    DrawFramed(picture, {320, 428, 248, 32}, "EXIT(ESC)", false);
    // The status line: a text label at (8, 461), 18 high, in the 8 x 12
    // font: its text 8 pixels in, the line's bottom 3 pixels above the
    // label's.
    DrawString(picture, 16, 461 + 18 - (18 - 12) / 2, view.sendStatus, kBlue, StripFont());
    return picture;
}

const std::vector<ScreenRegion> &ConverterViewRegions()
{
    static const std::vector<ScreenRegion> regions = [] {
        std::vector<ScreenRegion> list = {
            {"above the title", 0, 0, kClientWid, 8},    {"title line", 0, 8, kClientWid, 40},
            {"credit line", 0, 40, kClientWid, 72},      {"echo line", 0, 72, kClientWid, 104},
            {"committed line", 0, 104, kClientWid, 138},
        };
        for (int row = 0; row < 8; ++row)
            list.push_back({"keystroke row " + std::to_string(row), 0, 138 + 32 * row, kClientWid, 170 + 32 * row});
        list.back().bottom = 392;  // the boxes' top frame line may land on y 393
        for (const auto &framed : {std::make_pair("US Keyboard box", Rect{8, 394, 248, 32}),
                                   std::make_pair("JA Keyboard box", Rect{320, 394, 248, 32}),
                                   std::make_pair("CLEAR(ENTER) button", Rect{8, 428, 248, 32}),
                                   std::make_pair("EXIT(ESC) button", Rect{320, 428, 248, 32})})
            list.push_back(Inside(framed.first, framed.second));
        list.push_back({"left of the boxes", 0, 392, 6, 462});
        list.push_back({"between the boxes", 258, 392, 318, 462});
        list.push_back({"right of the boxes", 570, 392, kClientWid, 462});
        list.push_back({"status strip", 0, 462, kClientWid, kClientHei});
        return list;
    }();
    return regions;
}

std::string DescribeDifferences(const Picture &actual, const Picture &expected,
                                const std::vector<ScreenRegion> &regions)
{
    if (actual.wid != expected.wid || actual.hei != expected.hei)
        return "picture is " + std::to_string(actual.wid) + "x" + std::to_string(actual.hei) + ", expected " +
               std::to_string(expected.wid) + "x" + std::to_string(expected.hei);
    std::ostringstream out;
    for (const ScreenRegion &region : regions) {
        int count = 0, firstX = 0, firstY = 0;
        for (int y = region.top; y < region.bottom; ++y)
            for (int x = region.left; x < region.right; ++x)
                if (PixelAt(actual, x, y) != PixelAt(expected, x, y) && count++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        if (count == 0)
            continue;
        const Rgb a = PixelAt(actual, firstX, firstY);
        const Rgb e = PixelAt(expected, firstX, firstY);
        out << region.name << ": " << count << " pixels differ, first at (" << firstX << ", " << firstY << ") is ("
            << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << "), expected (" << int(e.r) << ", " << int(e.g)
            << ", " << int(e.b) << ")\n";
    }
    return out.str();
}

bool WritePpm(const Picture &picture, const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.wid, picture.hei);
    for (const Rgb &c : picture.pixels) {
        const unsigned char bytes[3] = {c.r, c.g, c.b};
        std::fwrite(bytes, 1, 3, file);
    }
    return std::fclose(file) == 0;
}

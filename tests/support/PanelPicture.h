// What the converter window must look like for a given state of the panel,
// drawn on the CPU with the program's own 16 x 20 bitmap font, and the
// comparison of a screen picture with it region by region.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kClientWid = 640;
constexpr int kClientHei = 480;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

// An RGB picture, row 0 at the top.
struct Picture {
    int wid = 0, hei = 0;
    std::vector<Rgb> pixels;
};

Picture MakePicture(int wid, int hei, Rgb fill);
Rgb PixelAt(const Picture &picture, int x, int y);

// The state a user reads off the panel.
struct PanelView {
    std::string echo;                     // the pending input
    std::string committed;                // the committed chunks
    std::vector<std::string> keystrokes;  // PC key labels, slots 0 up; missing slots are empty
    // All the keystrokes committed, when more than the slots hold (the kana
    // view says how many it leaves out); 0: as many as `keystrokes`.
    size_t keystrokeTotal = 0;
    bool usKeyboard = false;  // which of the two boxes is checked
    // The committed text in katakana (UTF-8, as a user reads it); when
    // empty, the kana the shown keystrokes type, which is the same for up
    // to 32 keystrokes.
    std::string kana;
    std::string sendStatus;  // the line under the buttons; a line feed starts a second one
};

// The whole client area as the kana view draws it: white background, blue texts
// at their placement, the checked box filled blue with yellow text. Each
// keystroke label is followed by the kana of its FM-7 key, found through the
// FM-7's JIS kana layout; kana are drawn as the FM-7's JIS X 0201 cells. The
// labels are read left to right, row by row, a long one taking several cells.
// Frame lines are left out; the regions below keep clear of them.
Picture DrawPanelPicture(const PanelView &view, const std::string &credit);

// A named rectangle of the client area, left/top included, right/bottom not.
struct ScreenRegion {
    std::string name;
    int left, top, right, bottom;
};

// One region per text line, per cell of the keystroke labels' grid (its
// 208 x 21 pixels) and per box and button (inside its frame).
const std::vector<ScreenRegion> &PanelRegions();

// The whole client area as the converter view draws it, from the numbers of
// the converter's layout table: title, credit, pending and committed lines,
// the 32 keystroke labels column by column with their texts exactly as
// given (no kana), the two boxes and CLEAR and EXIT; below the buttons, in
// the strip y 461 to 479, the status line in the 8 x 12 font (view.kana is
// not used).
Picture DrawConverterViewPicture(const PanelView &view, const std::string &credit);

// The converter view's regions: every pixel of the client area but the
// boxes' and buttons' frame lines.
const std::vector<ScreenRegion> &ConverterViewRegions();

// The regions in which actual differs from expected, with the number of
// differing pixels and the first of them; empty when they agree.
std::string DescribeDifferences(const Picture &actual, const Picture &expected,
                                const std::vector<ScreenRegion> &regions = PanelRegions());

// Writes a picture as a binary PPM file (for looking at a failure).
bool WritePpm(const Picture &picture, const std::string &path);

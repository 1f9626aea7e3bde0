// The shared parts of the font generator: the codes it draws, a finished
// glyph, and the reading of hand-drawn glyphs and writing of the tables
// (tables.cpp).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace fontgen {

const int kFirst = 33;  // '!'
const int kLast = 126;  // '~'
// JIS X 0201 katakana, drawn from U+FF61 to U+FF9F.
const int kKanaFirst = 0xA1;  // ｡
const int kKanaLast = 0xDF;   // ﾟ
const unsigned kHalfWidthFirst = 0xFF61;
const int kGlyphCount = kLast - kFirst + 1 + kKanaLast - kKanaFirst + 1;

// A finished glyph: h rows, top row first, w columns each.
typedef std::vector<std::string> Picture;

// Where the glyphs of one table came from.
struct Provenance {
    std::string asciiFont;  // the outline font of the ASCII glyphs
    int asciiX = 0, asciiY = 0, asciiByHand = 0;
    std::string kanaFont;
    int kanaX = 0, kanaY = 0, kanaByHand = 0;
};

// Prints the failure and ends the generator with status 1.
[[noreturn]] void Fail(const std::string &what);

// The UTF-8 form of a half-width katakana code (0xA1-0xDF).
std::string KanaUtf8(int code);

// True for the codes that have a designed glyph: ASCII 33-126, kana 0xA1-0xDF.
bool Designed(int code);

// Reads hand-drawn glyphs for a w x h cell: "char X" (X an ASCII character
// or a half-width katakana in UTF-8) or "code N" lines, each followed by h
// picture rows (top first) of w characters, '#' inked and '.' blank. Lines
// starting with ';' are comments. A missing file holds none.
std::map<int, Picture> ReadOverrides(const std::string &path, int w, int h);

// Writes outDir/QvBitmapFont<w>x<h>.cpp with the glyphs and their provenance.
void WriteTable(const std::string &outDir, int w, int h, const std::map<int, Picture> &pics, const Provenance &from);

}  // namespace fontgen

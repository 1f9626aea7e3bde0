// Tavik: where a widget's text goes, given the font's cell size.
//
// A text position is the bottom-left corner of the text line, as the bitmap
// font renderer takes it.
#pragma once

#include "TavikWidget.h"

#include <string>

namespace Tavik {

// Baseline: y + hei - (hei - fontHei) / 2, the division rounding toward zero.
int TextBaselineY(int y, int hei, int fontHei);

// Centred start for buttons and check boxes: x + (wid - textLen * fontWid) / 2,
// rounding down, so a text wider than the widget overflows the left side by
// one pixel more when the overflow is odd.
int CenteredTextX(int x, int wid, int textLen, int fontWid);

// Start of a text label's text: 8 pixels right of its left edge.
int LabelTextX(int x);

// Where the default font renderer puts the pixels of a text drawn with its
// first line's bottom-left corner at (x, y) in a font of fontWid x fontHei
// cells: each line one cell high, the lines going down from the first, each
// byte at most one cell wide (a tab four), and two pixels more all round;
// empty for an empty text or without a font renderer. False when the
// renderer does not draw in window rows from the top, where the text could
// be anywhere.
bool TextAreaDrawn(int x, int y, const std::string &text, int fontWid, int fontHei, DrawnArea &area);

}  // namespace Tavik

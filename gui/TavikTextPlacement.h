// Tavik: where a widget's text goes, given the font's cell size.
//
// A text position is the bottom-left corner of the text line, as the bitmap
// font renderer takes it.
#pragma once

namespace Tavik {

// Baseline: y + hei - (hei - fontHei) / 2, the division rounding toward zero.
int TextBaselineY(int y, int hei, int fontHei);

// Centred start for buttons and check boxes: x + (wid - textLen * fontWid) / 2,
// rounding down, so a text wider than the widget overflows the left side by
// one pixel more when the overflow is odd.
int CenteredTextX(int x, int wid, int textLen, int fontWid);

// Start of a text label's text: 8 pixels right of its left edge.
int LabelTextX(int x);

}  // namespace Tavik

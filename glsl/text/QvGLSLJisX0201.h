// Kana text in the bitmap fonts' own character set: JIS X 0201, ASCII in
// codes 0x00-0x7F and half-width katakana in 0xA1-0xDF, as the FM-7 shows it.
#pragma once

#include <string>

// `utf8` as bytes that the bitmap font renderer draws one cell each:
// - ASCII (U+0000-U+007F) passes through unchanged;
// - half-width katakana U+FF61-U+FF9F become their codes 0xA1-0xDF;
// - full-width katakana and hiragana become the half-width katakana they
//   stand for, the small ones (ァ, ャ, ッ ...) included; a voiced or
//   semi-voiced kana becomes two cells, its plain kana then ﾞ or ﾟ
//   (ガ and が give ｶﾞ, パ gives ﾊﾟ, ヴ gives ｳﾞ, ヷ ﾜﾞ, ヺ ｦﾞ);
// - 、。「」・ー and the marks ゛゜ (also the combining U+3099, U+309A)
//   become ､｡｢｣･ｰ ﾞﾟ;
// - the small kana that JIS X 0201 lacks take their full-size form
//   (ヮ and ゎ give ﾜ, ヵ ｶ, ヶ ｹ);
// - full-width ASCII (U+FF01-U+FF5E) becomes ASCII, the ideographic space a
//   space;
// - any other character (ヰ, ゝ, 漢, é, ¥) becomes one '?', and so does each
//   malformed UTF-8 sequence (a stray continuation byte, a truncated or
//   overlong sequence, a surrogate, a value above U+10FFFF); the bytes
//   after it are read afresh.
// So every character of `utf8` gives one byte, or two for a voiced kana, and
// no byte from 0x80 to 0xA0 or from 0xE0 to 0xFF is ever produced.
std::string QvGLSLJisX0201FromUtf8(const std::string &utf8);

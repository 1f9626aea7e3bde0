// Kana typed directly on the FM-7: the keystrokes of one kana character, and
// kana text as the FM-7 shows it, in katakana.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RomajiTable.h"

// The voicing marks as KanaPlainForm gives every form of them.
constexpr int32_t KANA_VOICED_MARK = 0x309B;       // ゛
constexpr int32_t KANA_SEMI_VOICED_MARK = 0x309C;  // ゜

// Appends to `steps` the FM-7 keystrokes that type `code` and returns true
// when `code` is a kana the FM-7 can type: hiragana, full-width or half-width
// katakana, the long-vowel mark, 、。「」・ and the voicing marks ゛゜ (also
// half-width and combining). A voiced kana is its plain kana then ゛, a
// semi-voiced one its plain kana then ゜. Anything else (ゐ, ヵ, 漢, 'a')
// returns false and leaves `steps` alone.
bool Fm7KanaKeySteps(int32_t code, std::vector<KeyStep> &steps);

// The kana (UTF-8) the FM-7 key of `step` types, with or without shift, as
// the keyboard's kana layout prints it; "" for a key that types no kana.
std::string Fm7KanaOfStep(const KeyStep &step);

// The hiragana a kana character stands for, as the romaji table writes its
// kana: katakana and half-width katakana become hiragana, 、。「」・ー stay,
// and every form of the voicing marks (full-width, half-width, combining)
// becomes ゛ (U+309B) or ゜ (U+309C). 0 for a character that is no kana.
int32_t KanaPlainForm(int32_t code);

// The hiragana `plain` with the mark `mark` (゛ or ゜ as KanaPlainForm gives
// them) as one kana (か and ゛ give が), or 0 when the mark does not go on it.
int32_t KanaWithMark(int32_t plain, int32_t mark);

// True for ゛ and ゜ in any of their forms (full-width, half-width, combining).
bool IsKanaVoicingMark(int32_t code);

// `text` (UTF-8) with every kana as full-width katakana: hiragana and
// half-width katakana become katakana, and a voicing mark after a kana that
// takes it joins that kana (ｶﾞ and か゛ give ガ). Other characters stay.
std::string KatakanaOf(const std::string &text);

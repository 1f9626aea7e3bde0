// Kana typed directly on the FM-7: the keystrokes of one kana character, and
// kana text as the FM-7 shows it, in katakana.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RomajiTable.h"

// Appends to `steps` the FM-7 keystrokes that type `code` and returns true
// when `code` is a kana the FM-7 can type: hiragana, full-width or half-width
// katakana, the long-vowel mark, 、。「」・ and the voicing marks ゛゜ (also
// half-width and combining). A voiced kana is its plain kana then ゛, a
// semi-voiced one its plain kana then ゜. Anything else (ゐ, ヵ, 漢, 'a')
// returns false and leaves `steps` alone.
bool Fm7KanaKeySteps(int32_t code, std::vector<KeyStep> &steps);

// True for ゛ and ゜ in any of their forms (full-width, half-width, combining).
bool IsKanaVoicingMark(int32_t code);

// `text` (UTF-8) with every kana as full-width katakana: hiragana and
// half-width katakana become katakana, and a voicing mark after a kana that
// takes it joins that kana (ｶﾞ and か゛ give ガ). Other characters stay.
std::string KatakanaOf(const std::string &text);

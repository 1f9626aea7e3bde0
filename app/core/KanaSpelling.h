// The romaji table read backwards: for every kana text the table types, the
// one spelling that the converter is given when that kana arrives as a
// character (from an input method, a kana keyboard layout or a paste).
#pragma once

#include <cstdint>
#include <string>

// The table's own spelling of `kana` (UTF-8 hiragana, one or two kana as the
// table's kana column writes them: "きゃ", "ん", "、"), or nullptr when no
// entry types it. Of the entries that type the same kana, the spelling is
// the one that commits as a whole and is the shortest; among equally short
// ones, letters before punctuation ("nn", not "n'"), the x- form of a small
// kana before the l- form ("xtu", not "ltu"), then the first in table order.
const char *KanaSpelling(const std::string &kana);

// What `previous` (one kana, or a pair the table spells as one) and the kana
// `next` (as KanaPlainForm gives it, Fm7Kana.h) become together, when the table spells the result:
// a voicing mark on the kana that takes it (か + ゛ gives が), or a kana and
// the small kana after it (き + ゃ gives きゃ). "" when they do not join.
std::string JoinedKana(const std::string &previous, int32_t next);

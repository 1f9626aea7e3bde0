// The romaji table: every romaji text the converter accepts, its kana and the
// FM-7 keystrokes that type that kana. The data is app/data/romaji.tsv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "RomajiTableSize.h"

// One FM-7 keystroke: a key number 0..100 (0 = no keystroke) and whether
// shift is held with it.
struct KeyStep {
    int32_t fm7Key = 0;
    bool shift = false;
};

struct RomajiEntry {
    // Lower-case letters and punctuation ("kya", "-", "n'", ","), static text
    // not owned by the entry; "" only in the empty entry that FindRomaji
    // returns when nothing matches.
    const char *romaji = "";
    // On commit, the last character goes back into the input buffer and the
    // committed line shows the chunk without it ("kk" shows as "k").
    bool keepLastChar = false;
    // In the order the keys are pressed; unused steps are key 0 without shift.
    KeyStep steps[3] = {};
    // The kana the steps type, in hiragana (UTF-8, static): "きゃ" for "kya",
    // "っ" for "kk", "ん" for "nk"; "" in the empty entry.
    const char *kana = "";
};

// The whole table, entry 0 first. No entry is the beginning of another.
extern const RomajiEntry romajiTable[ROMAJI_TABLE_SIZE];

// The first entry (in table order) whose romaji equals `text` byte for byte,
// or whose all-capitals form does ("KYA" finds "kya"; "Kya" finds nothing).
// Otherwise the empty entry: romaji "", keepLastChar false, all steps key 0.
RomajiEntry FindRomaji(const std::string &text);

// How a typed text stands to the table: the entry FindRomaji gives for it
// (null for none), and whether a longer text that the table accepts begins
// with it, so that typing on may still commit it ("k", "KY", "n").
struct RomajiMatch {
    const RomajiEntry *entry = nullptr;
    bool continues = false;
};
RomajiMatch MatchRomaji(const char *text, size_t length);

// The length of the longest romaji of the table, in bytes: a text longer
// than this can never commit.
size_t LongestRomaji();

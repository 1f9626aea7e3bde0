// The key map tables as data: the entries each install writes over a reset
// map, and the kana of the FM-7 keys. Generated from app/data/fm7-keys.tsv.
#pragma once

#include <cstdint>

struct Fm7KeyMapWrite {
    int32_t fm7Key;
    int32_t pcKey;
    const char *label;  // nullptr: no label
};

// JA map: every entry that differs from the reset state, by key number.
extern const Fm7KeyMapWrite fm7JaKeyMapWrites[];
extern const int fm7JaKeyMapWriteCount;

// US map: written over the JA entries.
extern const Fm7KeyMapWrite fm7UsKeyMapDifferences[];
extern const int fm7UsKeyMapDifferenceCount;

// The kana an FM-7 key types without and with shift (UTF-8 hiragana or
// punctuation, nullptr for none). Only keys that type a kana are listed.
struct Fm7KanaKey {
    int32_t fm7Key;
    const char *kana;
    const char *shiftedKana;
};
extern const Fm7KanaKey fm7KanaKeys[];
extern const int fm7KanaKeyCount;

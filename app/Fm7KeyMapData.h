// The key map tables as data: the entries each install writes over a reset
// map. Only Fm7KeyMap.cpp reads them.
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

// FM-7 key maps: for each FM-7 key number 0..100, the PC key that carries it
// and that PC key's label, for a JA or a US PC keyboard.
#pragma once

#include <array>
#include <cstdint>

#include "KuKeyCode.h"

constexpr int FM7_KEY_COUNT = 101;

struct Fm7KeyMapEntry {
    int32_t pcKey = KUKEY_NULL;  // KuKeyCode of the PC key
    // Static text not owned by the map, or nullptr for no label. The empty
    // text and nullptr are distinct values; readers show neither.
    const char *label = "";
};

// Indexed by FM-7 key number. A fresh map is in the reset state.
using Fm7KeyMap = std::array<Fm7KeyMapEntry, FM7_KEY_COUNT>;

// Every entry becomes KUKEY_NULL with the empty label.
void ResetFm7KeyMap(Fm7KeyMap &map);

// Reset, then the JA keyboard's entries: the result never depends on what
// the map held before.
void MakeJaKeyboardMap(Fm7KeyMap &map);

// Reset, then the US keyboard's entries (the JA ones with seven replaced).
void MakeUsKeyboardMap(Fm7KeyMap &map);

// The label of `keyNumber` as stored (text, "" or nullptr); nullptr for any
// number outside 0..100, negative numbers included.
const char *GetFm7KeyLabel(const Fm7KeyMap &map, int32_t keyNumber);

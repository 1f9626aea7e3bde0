// The keystrokes of committed chunks as the converter shows them: one text
// per FM-7 keystroke, the PC key's label with "Shift+" in front when shift
// is needed. The converter's slots and the command line both list them here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Fm7KeyMap.h"
#include "RomajiTable.h"

// Prefix of a keystroke that needs shift.
extern const char *const KEYSTROKE_SHIFT_PREFIX;  // "Shift+"

// Whether a step is a keystroke in `map`: its key has a label, and not the
// empty one. A step without one types nothing and takes no slot.
bool IsKeystroke(const Fm7KeyMap &map, const KeyStep &step);

// The text of one step in `map`, or "" when it is no keystroke.
std::string KeystrokeText(const Fm7KeyMap &map, const KeyStep &step);

// How many keystrokes `chunkEntries` hold in `map`.
int KeystrokeCount(const Fm7KeyMap &map, const std::vector<RomajiEntry> &chunkEntries);

// Calls visit(chunkIndex, text) for every keystroke of `chunkEntries` (the
// table entries of committed chunks, oldest first), in order. Stops as soon
// as visit returns false.
template <typename Visit>
void ForEachKeystroke(const Fm7KeyMap &map, const std::vector<RomajiEntry> &chunkEntries, Visit &&visit)
{
    for (size_t chunk = 0; chunk < chunkEntries.size(); ++chunk) {
        for (const KeyStep &step : chunkEntries[chunk].steps) {
            const std::string text = KeystrokeText(map, step);
            if (text.empty())
                continue;
            if (!visit(chunk, text))
                return;
        }
    }
}

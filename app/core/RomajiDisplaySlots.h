// Where the romaji converter writes its texts. The owner binds each slot,
// typically to a text widget:
//     slots.echoText = [label](const std::string &t) { label->SetText(t); };
// Every write is a call, also when the text is the same as before, so the
// owner can redraw on each one. An unbound slot is skipped.
#pragma once

#include <array>
#include <functional>
#include <string>

constexpr int KEYSTROKE_SLOT_COUNT = 32;

using DisplaySlot = std::function<void(const std::string &)>;

struct RomajiDisplaySlots {
    DisplaySlot echoText;                                          // the pending input
    DisplaySlot committedLine;                                     // the committed chunks, each followed by a blank
    std::array<DisplaySlot, KEYSTROKE_SLOT_COUNT> keystrokeTexts;  // slots 0..31
};

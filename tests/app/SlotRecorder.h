// Records every write to a converter's display slots, in order, and what
// each slot shows now.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RomajiDisplaySlots.h"

struct SlotWrite {
    std::string slot;  // "echo", "line" or "k0".."k31"
    std::string text;
    bool operator==(const SlotWrite &o) const { return slot == o.slot && text == o.text; }
};

struct SlotRecorder {
    std::vector<SlotWrite> writes;
    std::map<std::string, std::string> shown;

    RomajiDisplaySlots Bind()
    {
        RomajiDisplaySlots slots;
        slots.echoText = Sink("echo");
        slots.committedLine = Sink("line");
        for (int i = 0; i < KEYSTROKE_SLOT_COUNT; ++i)
            slots.keystrokeTexts[size_t(i)] = Sink("k" + std::to_string(i));
        return slots;
    }

    // The keystroke texts shown, from slot 0 up to the last non-empty one.
    std::vector<std::string> Keystrokes() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < KEYSTROKE_SLOT_COUNT; ++i)
            out.push_back(Shown("k" + std::to_string(i)));
        while (!out.empty() && out.back().empty())
            out.pop_back();
        return out;
    }

    std::string Shown(const std::string &slot) const
    {
        auto it = shown.find(slot);
        return it == shown.end() ? std::string() : it->second;
    }

private:
    DisplaySlot Sink(std::string name)
    {
        return [this, name](const std::string &text) {
            writes.push_back({name, text});
            shown[name] = text;
        };
    }
};

inline std::ostream &operator<<(std::ostream &os, const SlotWrite &w)
{
    return os << w.slot << "='" << w.text << "'";
}

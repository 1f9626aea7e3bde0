// The converter's algorithm written the plain way, as a yardstick: a scan of
// the table for every lookup, and every chunk looked up again and the whole
// committed line rebuilt on every refresh.
#pragma once

#include <string>
#include <vector>

#include "Fm7KeyMap.h"
#include "RomajiDisplaySlots.h"
#include "RomajiTable.h"

struct ReferenceConverter {
    Fm7KeyMap keyMap;
    std::string inputBuffer;
    std::vector<std::string> committedChunks;
    RomajiDisplaySlots slots;

    static const RomajiEntry *Lookup(const std::string &text)
    {
        for (const RomajiEntry &e : romajiTable) {
            std::string upper = e.romaji;
            for (char &c : upper) {
                if (c >= 'a' && c <= 'z')
                    c = char(c - 32);
            }
            if (text == e.romaji || text == upper)
                return &e;
        }
        return nullptr;
    }

    void TypeCharacter(int32_t code)
    {
        if (code >= 0xFF01 && code <= 0xFF5E)
            code -= 0xFEE0;  // full-width form of printable ASCII
        if (code < 33 || code > 126)
            return;
        inputBuffer += char(code);
        Refresh();
    }

    void Backspace()
    {
        if (inputBuffer.empty() && !committedChunks.empty()) {
            inputBuffer = committedChunks.back();
            committedChunks.pop_back();
        }
        if (!inputBuffer.empty()) {
            inputBuffer.erase(inputBuffer.size() - 1);
            slots.echoText(inputBuffer);
        }
        Refresh();
    }

    void Clear()
    {
        committedChunks.clear();
        slots.committedLine("");
        inputBuffer.clear();
        slots.echoText("");
        for (auto &slot : slots.keystrokeTexts)
            slot("");
    }

    void SelectUs(bool us)
    {
        if (us) {
            MakeUsKeyboardMap(keyMap);
        } else {
            MakeJaKeyboardMap(keyMap);
        }
        Refresh();
    }

    void Refresh()
    {
        // A character put back by a keep-last entry commits at once when it is
        // an entry by itself ("n," puts back ",").
        while (const RomajiEntry *e = Lookup(inputBuffer)) {
            const char last = inputBuffer.back();
            committedChunks.push_back(inputBuffer);
            inputBuffer.clear();
            if (!e->keepLastChar)
                break;
            inputBuffer = std::string(1, last);
        }
        int slot = 0;
        for (const std::string &chunk : committedChunks) {
            const RomajiEntry *e = Lookup(chunk);
            for (const KeyStep &step : e->steps) {
                const char *label = GetFm7KeyLabel(keyMap, step.fm7Key);
                if (label != nullptr && label[0] != '\0' && slot < 32) {
                    slots.keystrokeTexts[size_t(slot)]((step.shift ? std::string("Shift+") : std::string()) + label);
                    ++slot;
                }
            }
        }
        for (; slot < 32; ++slot)
            slots.keystrokeTexts[size_t(slot)]("");
        std::string line;
        for (const std::string &chunk : committedChunks) {
            line += chunk;
            if (Lookup(chunk)->keepLastChar)
                line.erase(line.size() - 1);
            line += ' ';
        }
        slots.committedLine(line);
        slots.echoText(inputBuffer);
    }
};

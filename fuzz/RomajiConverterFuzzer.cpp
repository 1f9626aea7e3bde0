// Random sequences of the romaji converter's operations. After every
// operation: the slot writes it made (how many, which, in which order), the
// state it left (against a model kept here), and what the slots show (the
// keystrokes, committed line and echo worked out afresh from the chunks).
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "Fm7KeyMap.h"
#include "KeyboardLayout.h"
#include "RomajiConverter.h"
#include "RomajiTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int LINE_SLOT = KEYSTROKE_SLOT_COUNT;
constexpr int ECHO_SLOT = KEYSTROKE_SLOT_COUNT + 1;
constexpr int SLOT_TOTAL = KEYSTROKE_SLOT_COUNT + 2;

struct SlotWrite {
    int slot;
    std::string text;
};

// What the owner sees: every write in order, and the latest text per slot.
struct Screen {
    std::vector<SlotWrite> writes;
    std::string shown[SLOT_TOTAL];
};

RomajiDisplaySlots BindSlots(Screen &screen)
{
    RomajiDisplaySlots slots;
    auto bind = [&screen](int slot) {
        return [&screen, slot](const std::string &text) {
            screen.writes.push_back({slot, text});
            screen.shown[slot] = text;
        };
    };
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n)
        slots.keystrokeTexts[size_t(n)] = bind(n);
    slots.committedLine = bind(LINE_SLOT);
    slots.echoText = bind(ECHO_SLOT);
    return slots;
}

std::string Capitals(const char *romaji)
{
    std::string text(romaji);
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return text;
}

// Scans the table itself rather than trusting the lookup under test.
FUZZ_NO_COVERAGE bool MatchesTableEntry(const std::string &text)
{
    for (const RomajiEntry &entry : romajiTable)
        if (text == entry.romaji || text == Capitals(entry.romaji))
            return true;
    return false;
}

// The slot order of a Refresh: keystrokes 0..31, the committed line, the echo.
std::vector<int> RefreshOrder()
{
    std::vector<int> order;
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n)
        order.push_back(n);
    order.push_back(LINE_SLOT);
    order.push_back(ECHO_SLOT);
    return order;
}

std::string Describe(const std::vector<SlotWrite> &writes)
{
    std::string out;
    for (const SlotWrite &w : writes)
        out += std::to_string(w.slot) + "=" + FuzzQuote(w.text) + " ";
    return out;
}

FUZZ_NO_COVERAGE void CheckWriteOrder(const Screen &screen, const std::vector<int> &expected)
{
    std::vector<int> slots;
    for (const SlotWrite &w : screen.writes)
        slots.push_back(w.slot);
    FUZZ_CHECK(slots == expected, "writes: " + Describe(screen.writes));
}

// The model of the converter's state, stepped by the rules of each operation.
struct Model {
    std::string buffer;
    std::vector<std::string> chunks;
    // How the committed line shows each chunk (without its last character when
    // its entry keeps that character), looked up once when it is committed.
    std::vector<std::string> shownChunks;
    Fm7KeyMap map;

    // A character put back by a keep-last entry commits at once when it is an
    // entry by itself ("n," puts back ",").
    FUZZ_NO_COVERAGE void CommitCheck()
    {
        for (;;) {
            const RomajiEntry entry = FindRomaji(buffer);
            if (entry.romaji[0] == '\0')
                return;
            const char last = buffer.back();
            chunks.push_back(buffer);
            shownChunks.push_back(entry.keepLastChar ? buffer.substr(0, buffer.size() - 1) : buffer);
            buffer.clear();
            if (!entry.keepLastChar)
                return;
            buffer.push_back(last);
        }
    }
};

// What the slots must show for the model's chunks, worked out from the table
// lookup and the key map's labels.
FUZZ_NO_COVERAGE void CheckShown(const Screen &screen, const Model &model)
{
    int slot = 0;
    for (size_t c = 0; c < model.chunks.size() && slot < KEYSTROKE_SLOT_COUNT; ++c) {
        const RomajiEntry entry = FindRomaji(model.chunks[c]);
        FUZZ_CHECK(entry.romaji[0] != '\0', "chunk " + FuzzQuote(model.chunks[c]) + " is no table entry");
        for (const KeyStep &step : entry.steps) {
            const char *label = GetFm7KeyLabel(model.map, step.fm7Key);
            if (label == nullptr || label[0] == '\0' || slot >= KEYSTROKE_SLOT_COUNT)
                continue;
            const std::string expected = (step.shift ? std::string("Shift+") : std::string()) + label;
            FUZZ_CHECK(screen.shown[slot] == expected, "keystroke slot " + std::to_string(slot) + " shows " +
                                                           FuzzQuote(screen.shown[slot]) + ", expected " +
                                                           FuzzQuote(expected));
            ++slot;
        }
    }
    for (; slot < KEYSTROKE_SLOT_COUNT; ++slot)
        FUZZ_CHECK(screen.shown[slot].empty(),
                   "keystroke slot " + std::to_string(slot) + " shows " + FuzzQuote(screen.shown[slot]));

    std::string line;
    for (const std::string &shown : model.shownChunks) {
        line += shown;
        line += ' ';
    }
    FUZZ_CHECK(screen.shown[LINE_SLOT] == line,
               "committed line " + FuzzQuote(screen.shown[LINE_SLOT]) + ", expected " + FuzzQuote(line));
    FUZZ_CHECK(screen.shown[ECHO_SLOT] == model.buffer,
               "echo " + FuzzQuote(screen.shown[ECHO_SLOT]) + ", expected " + FuzzQuote(model.buffer));
}

FUZZ_NO_COVERAGE void CheckState(const RomajiConverter &converter, const Model &model)
{
    FUZZ_CHECK(converter.inputBuffer() == model.buffer,
               "buffer " + FuzzQuote(converter.inputBuffer()) + ", expected " + FuzzQuote(model.buffer));
    FUZZ_CHECK(converter.committedChunks() == model.chunks, std::to_string(converter.committedChunks().size()) +
                                                                " chunks, expected " +
                                                                std::to_string(model.chunks.size()));
    FUZZ_CHECK(!MatchesTableEntry(converter.inputBuffer()),
               "buffer " + FuzzQuote(converter.inputBuffer()) + " equals a table entry");
}

// Input bytes, one operation each, so that seeds read as typed text:
// BS (8) is Backspace, LF (10) Clear, 1 and 2 select the JA and the US
// keyboard, 3 is a Refresh of its own, 255 types the 32-bit code in the next four bytes, and every other
// byte is typed as it is (codes that spell nothing included).
enum : std::uint8_t { OP_JA = 1, OP_US = 2, OP_REFRESH = 3, OP_BACKSPACE = 8, OP_CLEAR = 10, OP_RAW_CODE = 255 };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    Screen screen;
    RomajiConverter converter(BindSlots(screen));
    MakeJaKeyboardMap(converter.keyMap);  // as the program installs it, without a Refresh

    Model model;
    MakeJaKeyboardMap(model.map);

    while (!in.empty()) {
        screen.writes.clear();
        std::vector<int> expectedWrites;
        const std::uint8_t op = in.Byte();
        if (op == OP_BACKSPACE) {
            const bool reopens = model.buffer.empty() && !model.chunks.empty();
            if (reopens) {
                model.buffer = model.chunks.back();
                model.chunks.pop_back();
                model.shownChunks.pop_back();
            }
            if (!model.buffer.empty()) {
                model.buffer.pop_back();
                expectedWrites.push_back(ECHO_SLOT);
            }
            converter.Backspace();
            if (!expectedWrites.empty() && !screen.writes.empty() && screen.writes[0].slot == ECHO_SLOT)
                FUZZ_CHECK(screen.writes[0].text == model.buffer, "Backspace echoed " +
                                                                      FuzzQuote(screen.writes[0].text) + ", expected " +
                                                                      FuzzQuote(model.buffer));
            model.CommitCheck();
            for (int slot : RefreshOrder())
                expectedWrites.push_back(slot);
        } else if (op == OP_CLEAR) {
            converter.Clear();
            model.buffer.clear();
            model.chunks.clear();
            model.shownChunks.clear();
            expectedWrites = {LINE_SLOT, ECHO_SLOT};
            for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n)
                expectedWrites.push_back(n);
            for (const SlotWrite &w : screen.writes)
                FUZZ_CHECK(w.text.empty(), "Clear wrote " + Describe(screen.writes));
        } else if (op == OP_REFRESH) {
            // Without a change in between it writes the same texts again.
            converter.Refresh();
            model.CommitCheck();
            expectedWrites = RefreshOrder();
        } else if (op == OP_JA || op == OP_US) {
            const KeyboardLayout layout = op == OP_US ? KeyboardLayout::US : KeyboardLayout::JA;
            converter.SelectKeyboard(layout);
            if (layout == KeyboardLayout::US)
                MakeUsKeyboardMap(model.map);
            else
                MakeJaKeyboardMap(model.map);
            model.CommitCheck();
            expectedWrites = RefreshOrder();
        } else {
            const int32_t code = op == OP_RAW_CODE ? in.I32() : int32_t(op);
            converter.TypeCharacter(code);
            // Printable ASCII is typed as it is, a full-width form (U+FF01..U+FF5E,
            // 0xFEE0 above its ASCII character) as its ASCII character; every
            // other code is ignored.
            const int32_t typed = code >= 0xFF01 && code <= 0xFF5E ? code - 0xFEE0 : code;
            if (typed >= 33 && typed <= 126) {
                model.buffer.push_back(char(typed));
                model.CommitCheck();
                expectedWrites = RefreshOrder();
            }
        }
        CheckWriteOrder(screen, expectedWrites);
        CheckState(converter, model);
        CheckShown(screen, model);
    }
    return 0;
}

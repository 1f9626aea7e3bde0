#include "RomajiConverter.h"

#include "Keystrokes.h"

RomajiConverter::RomajiConverter(RomajiDisplaySlots displaySlots) : slots(std::move(displaySlots)) {}

void RomajiConverter::Write(const DisplaySlot &slot, const std::string &text) const
{
    if (slot)
        slot(text);
}

void RomajiConverter::TypeCharacter(int32_t code)
{
    const int32_t ascii = RomajiCharacter(code);
    if (ascii == 0)
        return;
    inputBuffer_.push_back(char(ascii));
    Refresh();
}

void RomajiConverter::PopChunk()
{
    const std::string &chunk = committedChunks_.back();
    const size_t shown = CommittedChunkText(chunk, chunkEntries_.back()).size() + 1;
    committedLineText_.resize(committedLineText_.size() - shown);
    inputBuffer_ = chunk;
    committedChunks_.pop_back();
    chunkEntries_.pop_back();
}

void RomajiConverter::Backspace()
{
    if (inputBuffer_.empty() && !committedChunks_.empty())
        PopChunk();
    if (!inputBuffer_.empty()) {
        inputBuffer_.pop_back();
        Write(slots.echoText, inputBuffer_);
    }
    Refresh();
}

void RomajiConverter::Clear()
{
    committedChunks_.clear();
    chunkEntries_.clear();
    committedLineText_.clear();
    Write(slots.committedLine, committedLineText_);
    inputBuffer_.clear();
    Write(slots.echoText, inputBuffer_);
    const std::string empty;
    for (const DisplaySlot &slot : slots.keystrokeTexts)
        Write(slot, empty);
}

void RomajiConverter::SelectKeyboard(KeyboardLayout layout)
{
    if (layout == KeyboardLayout::US) {
        MakeUsKeyboardMap(keyMap);
    } else {
        MakeJaKeyboardMap(keyMap);
    }
    Refresh();
}

void RomajiConverter::CommitCheck()
{
    // A keep-last entry puts its last character back. That character is
    // normally the start of the next syllable ("kk" keeps "k"), but after "n"
    // it can be a whole entry of its own ("n," keeps ",", which types 、), and
    // then it commits too, or it would block everything typed after it. So a
    // refresh commits at most two chunks.
    for (int commits = 0; commits < 2; ++commits) {
        const RomajiEntry entry = FindRomaji(inputBuffer_);
        if (entry.romaji[0] == '\0')
            return;
        const char last = inputBuffer_.back();
        committedChunks_.push_back(inputBuffer_);
        chunkEntries_.push_back(entry);
        committedLineText_ += CommittedChunkText(inputBuffer_, entry);
        committedLineText_ += ' ';
        inputBuffer_.clear();
        if (!entry.keepLastChar)
            return;
        inputBuffer_.push_back(last);
    }
}

void RomajiConverter::Refresh()
{
    CommitCheck();

    // Only the first 32 keystrokes are shown, so the walk stops there.
    int slot = 0;
    ForEachKeystroke(keyMap, chunkEntries_, [&](size_t, const std::string &text) {
        Write(slots.keystrokeTexts[size_t(slot)], text);
        ++slot;
        return slot < KEYSTROKE_SLOT_COUNT;
    });
    const std::string empty;
    for (; slot < KEYSTROKE_SLOT_COUNT; ++slot)
        Write(slots.keystrokeTexts[size_t(slot)], empty);

    Write(slots.committedLine, committedLineText_);
    Write(slots.echoText, inputBuffer_);
}

std::string TakenChunkText(const TakenChunk &chunk)
{
    std::string text = chunk.entry->romaji;
    if (chunk.capitals) {
        for (char &c : text)
            c = c >= 'a' && c <= 'z' ? char(c - 32) : c;
    }
    return text;
}

std::string CommittedChunkText(const std::string &chunk, const RomajiEntry &entry)
{
    if (entry.keepLastChar && !chunk.empty())
        return chunk.substr(0, chunk.size() - 1);
    return chunk;
}

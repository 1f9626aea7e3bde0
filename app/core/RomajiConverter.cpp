/*
 * Turns typed characters into committed romaji chunks and shows the result through the owner's
 * display slots. A character extends the input buffer and the index state together; Refresh then
 * commits what matches and rewrites the slots. Chunk texts, their entries and the committed line
 * grow and shrink in step, which lets Backspace reopen the newest chunk.
 */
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
    state_ = index_->Next(state_, char(ascii));
    Refresh();
}

void RomajiConverter::PopChunk()
{
    // A reference into the vector, so the chunk is popped only after its text has been copied to
    // the buffer.
    const std::string &chunk = committedChunks_.back();
    // The extra 1 is the blank CommitCheck appends: a keep-last "kk" shows as "k " and takes off 2
    // bytes.
    const size_t shown = CommittedChunkText(chunk, chunkEntries_.back()).size() + 1;
    committedLineText_.resize(committedLineText_.size() - shown);
    inputBuffer_ = chunk;
    WalkInput();
    committedChunks_.pop_back();
    chunkEntries_.pop_back();
}

void RomajiConverter::Backspace()
{
    // A reopened chunk loses its last byte just below, so "ka" comes back as "k" and does not
    // commit again at once.
    if (inputBuffer_.empty() && !committedChunks_.empty())
        PopChunk();
    if (!inputBuffer_.empty()) {
        inputBuffer_.pop_back();
        WalkInput();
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
    ClearInput();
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
    // Chunks hold table entries, not labels, so this relabels the keystrokes already shown.
    Refresh();
}

void RomajiConverter::CommitCheck()
{
    TypedRomaji typed;
    CommitStep(typed);
    for (int i = 0; i < typed.count; ++i) {
        const RomajiEntry &entry = *typed.chunks[i].entry;
        committedChunks_.push_back(TakenChunkText(typed.chunks[i]));  // as typed: the romaji or its capitals
        chunkEntries_.push_back(entry);
        committedLineText_ += CommittedChunkText(committedChunks_.back(), entry);
        committedLineText_ += ' ';
    }
}

PendingEnd RomajiConverter::EndPending(PendingRest rest, TypedRomaji *taken)
{
    if (inputBuffer_.empty())
        return PendingEnd::None;
    if (PendingIsLoneN()) {
        // Repeats the same letter, so the buffer becomes "nn" or "NN" and the case stays uniform.
        const char n = inputBuffer_[0];
        if (taken)
            *taken = TypeAndTake(n);
        else
            TypeCharacter(n);
        return PendingEnd::LoneN;
    }
    if (rest == PendingRest::Refuse)
        return PendingEnd::Refused;
    // Writes no slot, so the echo keeps the dropped text until the next write.
    ClearInput();
    return PendingEnd::Dropped;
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
    // Blanks what the walk left: after 3 keystrokes, slots 3 to 31; after 32, none.
    for (; slot < KEYSTROKE_SLOT_COUNT; ++slot)
        Write(slots.keystrokeTexts[size_t(slot)], empty);

    Write(slots.committedLine, committedLineText_);
    Write(slots.echoText, inputBuffer_);
}

std::string TakenChunkText(const TakenChunk &chunk)
{
    std::string text = chunk.entry->romaji;
    if (chunk.capitals) {
        // Only a to z change; digits and punctuation in the romaji stay.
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

// The romaji converter: turns typed characters into committed romaji chunks
// and writes what to show (pending input, committed line, keystroke labels)
// into the display slots its owner supplies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Fm7KeyMap.h"
#include "KeyboardLayout.h"
#include "RomajiDisplaySlots.h"
#include "RomajiIndex.h"
#include "RomajiTable.h"

// One chunk that TypeAndTake committed: its entry, and whether it was typed
// in capitals ("KYA" for "kya"), which TakenChunkText spells out.
struct TakenChunk {
    const RomajiEntry *entry;  // in romajiTable
    bool capitals;
};

// What one character typed with TypeAndTake did.
struct TypedRomaji {
    // The chunks committed, oldest first: at most two, as the character a
    // keep-last entry puts back can be an entry of its own ("n," then ",").
    TakenChunk chunks[2];  // the first `count` are set
    int count = 0;
    // The input buffer begins no text that the table accepts: nothing typed
    // after it can ever commit it ("chy", "k1").
    bool stuck = false;
};

// What EndPending does with pending romaji other than a lone n.
enum class PendingRest {
    Drop,    // cleared: what follows starts afresh
    Refuse,  // left pending: the owner reports it and goes no further
};

// How EndPending ended the pending romaji.
enum class PendingEnd {
    None,     // nothing was pending
    LoneN,    // a lone n, committed as ん
    Dropped,  // other romaji, cleared
    Refused,  // other romaji, left pending
};

class RomajiConverter {
public:
    // Starts with the reset key map, no input and no chunks. The owner binds
    // `slots` and installs a map (MakeJaKeyboardMap(keyMap)) before typing.
    RomajiConverter() = default;
    explicit RomajiConverter(RomajiDisplaySlots displaySlots);

    // Appends the code's RomajiCharacter as one byte, then Refresh. A code
    // without one (blank, controls, DEL, anything beyond ASCII that is not a
    // full-width form of it) does nothing at all: no slot is written.
    void TypeCharacter(int32_t code);

    // Removes the last byte of the input buffer, first reopening the last
    // committed chunk when the buffer is empty; then Refresh.
    void Backspace();

    // Forgets all input and chunks and blanks every slot; the key map stays.
    void Clear();

    // Installs the map of `layout` (also when already in force), then Refresh.
    void SelectKeyboard(KeyboardLayout layout);

    // Commits the input buffer if it equals a table entry (and the character a
    // keep-last entry puts back, when that is an entry too), then writes all 34
    // slots: keystrokes as they fill, the remaining keystroke slots, the
    // committed line, the echo.
    void Refresh();

    // For an owner that shows nothing and takes each chunk as it commits
    // (zentaku-keys prints them): appends `romaji`, a RomajiCharacter result,
    // to the input buffer, commits as Refresh does and hands back what it
    // committed. The chunks are not kept and no slot is written, so a long
    // input costs the same per character from its first chunk to its last.
    TypedRomaji TypeAndTake(char romaji)
    {
        inputBuffer_.push_back(romaji);
        state_ = index_->Next(state_, romaji);
        TypedRomaji typed;
        CommitStep(typed);
        return typed;
    }

    // What TypeRun typed: the bytes, and whether the last of them left the
    // input buffer stuck (TypedRomaji::stuck).
    struct TypedRun {
        size_t typed = 0;
        bool stuck = false;
    };

    // TypeAndTake for each of the `n` bytes at `romaji` in turn, handing each
    // chunk committed to `take` (called as take(const TakenChunk &)) as it
    // commits, up to and with the first byte that leaves the input buffer
    // stuck, or up to the first byte that is no printable ASCII character
    // ('!'..'~', what RomajiCharacter gives), which is not typed. The buffer
    // and its state are kept in locals over the run and stored once at its
    // end, so that a run costs little more per byte than the walk of the
    // index; `take` must not look at the converter.
    template <class Take>
    TypedRun TypeRun(const char *romaji, size_t n, Take &&take)
    {
        const RomajiIndex &index = *index_;
        RomajiIndex::State state = state_;
        // The input buffer is what it held followed by romaji[0, i] until a
        // chunk commits, then romaji[from, i].
        bool committed = false;
        size_t from = 0;
        TypedRun run;
        while (run.typed < n && !run.stuck) {
            const size_t i = run.typed;
            if (romaji[i] < '!' || romaji[i] > '~')
                break;
            ++run.typed;
            state = index.Next(state, romaji[i]);
            // The buffer's last character is always the byte just typed.
            const Left left = CommitStep(index, state, romaji[i], run.stuck, take);
            if (left != Left::All) {
                committed = true;
                from = left == Left::Last ? i : i + 1;
            }
        }
        if (committed && from == run.typed) {
            inputBuffer_.clear();  // most runs: the last byte committed
        } else if (committed) {
            inputBuffer_.assign(romaji + from, run.typed - from);
        } else {
            inputBuffer_.append(romaji, run.typed);
        }
        state_ = state;
        return run;
    }

    // True when the input buffer holds a lone n (or N), which ends as ん.
    bool PendingIsLoneN() const
    {
        return inputBuffer_.size() == 1 && (inputBuffer_[0] == 'n' || inputBuffer_[0] == 'N');
    }

    // Ends the romaji pending in the input buffer, for an owner whose text
    // breaks off there (a kana arrives, an input ends, the text is sent): a
    // lone n commits as ん, typed again as the table's "nn" (with `taken`,
    // as TypeAndTake does, handed back there; without, as TypeCharacter
    // does); anything else is dropped, or with PendingRest::Refuse left
    // pending for the owner to report. Says which it was.
    PendingEnd EndPending(PendingRest rest, TypedRomaji *taken = nullptr);

    // Empties the input buffer; chunks, key map and slots stay, nothing is
    // written.
    void ClearInput()
    {
        inputBuffer_.clear();
        state_ = RomajiIndex::START;
    }

    const std::string &inputBuffer() const { return inputBuffer_; }
    const std::vector<std::string> &committedChunks() const { return committedChunks_; }
    // The table entry of each committed chunk, in the same order.
    const std::vector<RomajiEntry> &chunkEntries() const { return chunkEntries_; }

    // The map of the layout in force; labels are read from it on every Refresh.
    Fm7KeyMap keyMap;
    RomajiDisplaySlots slots;

private:
    // What the commit step left of the buffer: all of it (nothing
    // committed), nothing, or its last character.
    enum class Left { All, Nothing, Last };
    // The commit step of Refresh, TypeAndTake and TypeRun, on the state
    // `state` of a buffer whose last character is `last`: while that is a
    // table entry, hands it to take(const TakenChunk &), putting back the
    // last character of a keep-last entry. That character is normally the
    // start of the next syllable ("kk" keeps "k"), but after "n" it can be
    // a whole entry of its own ("n," keeps ",", which types 、), and then it
    // commits too, or it would block everything typed after it: at most two
    // chunks. Leaves `state` that of what is left, and `stuck` telling
    // whether that begins no text the table accepts.
    template <class Take>
    static Left CommitStep(const RomajiIndex &index, RomajiIndex::State &state, char last, bool &stuck, Take &&take)
    {
        Left left = Left::All;
        for (int count = 0;; ++count) {
            const int32_t value = RomajiIndex::ValueOf(state);
            const int entryIndex = RomajiIndex::EntryOf(value);
            if (entryIndex < 0 || count == 2) {
                stuck = value == 0 && state != RomajiIndex::START;  // START: the empty buffer
                return left;
            }
            const RomajiEntry &entry = romajiTable[entryIndex];
            take(TakenChunk{&entry, (value & RomajiIndex::CAPITALS) != 0});
            state = RomajiIndex::START;
            if (!entry.keepLastChar)
                return Left::Nothing;
            left = Left::Last;
            state = index.Next(state, last);
        }
    }
    // The commit step on the input buffer, the chunks into `typed`.
    void CommitStep(TypedRomaji &typed)
    {
        if (inputBuffer_.empty())
            return;
        const char last = inputBuffer_.back();
        const Left left = CommitStep(*index_, state_, last, typed.stuck,
                                     [&typed](const TakenChunk &chunk) { typed.chunks[typed.count++] = chunk; });
        if (left == Left::Nothing) {
            inputBuffer_.clear();
        } else if (left == Left::Last) {
            inputBuffer_.assign(1, last);
        }
    }
    // The walk's state of the whole input buffer, after it was changed
    // other than a byte at its end.
    void WalkInput() { state_ = index_->StateOf(inputBuffer_.data(), inputBuffer_.size()); }
    void Write(const DisplaySlot &slot, const std::string &text) const;
    void CommitCheck();
    void PopChunk();

    std::string inputBuffer_;
    // The input buffer as a state of the index's walk, kept in step with it
    // so that a typed byte costs one step, not a lookup of the whole text.
    const RomajiIndex *index_ = &RomajiTableIndex();
    RomajiIndex::State state_ = RomajiIndex::START;
    std::vector<std::string> committedChunks_;
    // What FindRomaji gave each chunk when it was committed; the table is
    // constant, so a lookup now would give the same.
    std::vector<RomajiEntry> chunkEntries_;
    // The committed line, kept in step with the chunks so that a keystroke
    // costs the same however many chunks there are.
    std::string committedLineText_;
};

// The printable ASCII character (33..126) a typed code stands for: the code
// itself, or for a full-width form (U+FF01..U+FF5E) its ASCII character;
// 0 for every other code. Only these characters can spell romaji, and any
// other byte in the input would block every later commit.
inline int32_t RomajiCharacter(int32_t code)
{
    // U+FF01..U+FF5E are the full-width forms of '!'..'~', in the same order.
    if (code >= 0xFF01 && code <= 0xFF5E)
        code = code - 0xFF01 + '!';
    return code >= '!' && code <= '~' ? code : 0;
}

// A taken chunk's text as typed: its entry's romaji, or its capitals form.
std::string TakenChunkText(const TakenChunk &chunk);

// A chunk as the committed line shows it, without its trailing blank:
// without its last character when its entry keeps that character.
std::string CommittedChunkText(const std::string &chunk, const RomajiEntry &entry);

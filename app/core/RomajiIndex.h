// The lookup behind FindRomaji: every text a romaji table accepts (each
// entry's romaji and its capitals form), and every beginning of one. Texts of
// one and two ASCII bytes, most of what is typed, are read from plain tables;
// longer ones from an open-addressed hash table sized from the table it is
// built from, whose probe loops visit each slot at most once. The same texts
// are also states of a walk a byte at a time (Next, ValueOf), for an owner
// that types a text one byte after the other: one step per byte, whatever
// the text's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "RomajiTable.h"

class RomajiIndex;
// The index of romajiTable, built on first use.
const RomajiIndex &RomajiTableIndex();

class RomajiIndex {
public:
    // Texts of up to this many bytes are indexed; longer romaji are never
    // found (the generator refuses them).
    static constexpr size_t PACKED_BYTES = 7;

    struct Match {
        int entry = -1;          // the first entry, in table order, that accepts the text; -1 for none
        bool continues = false;  // some longer accepted text begins with this one
        bool capitals = false;   // the text is the entry's capitals form, not its romaji
    };

    RomajiIndex(const RomajiEntry *table, size_t count);

    Match Find(const char *text, size_t length) const { return Decode(Value(text, length)); }

    // A text's value: (entry + 1) * 4, plus 2 when it is the capitals form,
    // plus 1 when a longer text continues it; 0 for a text that is neither.
    int32_t Value(const char *text, size_t length) const
    {
        if (length == 0 || length > longest_)
            return 0;
        // One or two ASCII bytes, most of what is typed: plain tables.
        const uint8_t first = uint8_t(text[0]);
        if (length == 1 && first < 0x80)
            return single_[first];
        if (length == 2 && first < 0x80 && uint8_t(text[1]) < 0x80) {
            const int32_t row = pairRow_[first];
            return row < 0 ? 0 : pairs_[size_t(row) * 128 + uint8_t(text[1])];
        }
        const uint64_t key = Packed(text, length);
        for (size_t probe = 0, i = Hash(key) & mask_; probe <= mask_; ++probe, i = (i + 1) & mask_) {
            if (slots_[i].key == key)
                return slots_[i].value;
            if (slots_[i].key == 0)
                break;
        }
        return 0;
    }
    static constexpr int32_t CONTINUES = 1, CAPITALS = 2;
    static int EntryOf(int32_t value) { return int(uint32_t(value) >> 2) - 1; }

    // A text as a state of the walk: START is the empty text; each other
    // state is one indexed text or beginning of one, or the one state of
    // every text that begins none (whose value is 0, as is every text's
    // after it). A state carries its text's value in its high half, and
    // its row of next states in its low half, so that a step is one load.
    using State = uint64_t;
    static constexpr State START = 0;
    // The state of the text of `state` followed by `byte`.
    State Next(State state, char byte) const { return next_[size_t(uint32_t(state)) + byteClass_[uint8_t(byte)]]; }
    // The Value of the text of `state`.
    static int32_t ValueOf(State state) { return int32_t(state >> 32); }
    // The state of a whole text, walked from START; the walk stops where
    // the text begins no indexed text (the only state besides START whose
    // value is 0), so that it costs at most Longest() + 1 steps.
    State StateOf(const char *text, size_t length) const
    {
        State state = START;
        for (size_t i = 0; i < length && (i == 0 || ValueOf(state) != 0); ++i)
            state = Next(state, text[i]);
        return state;
    }

    // The length of the longest indexed romaji, in bytes.
    size_t Longest() const { return longest_; }
    // The number of hash slots: a power of two, at least twice the texts of
    // three bytes or more.
    size_t SlotCount() const { return slots_.size(); }

private:
    // Up to seven bytes packed into one number, their count in the low byte,
    // so that a lookup compares numbers instead of hashing a string. Never 0.
    static uint64_t Packed(const char *text, size_t length)
    {
        uint64_t key = 0;
        for (size_t i = 0; i < length; ++i)
            key = (key << 8) | uint8_t(text[i]);
        return (key << 8) | length;
    }
    static size_t Hash(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32); }

    static Match Decode(int32_t value)
    {
        Match match;
        match.entry = EntryOf(value);
        match.capitals = (value & CAPITALS) != 0;
        match.continues = (value & CONTINUES) != 0;
        return match;
    }

    struct Slot {
        uint64_t key = 0;  // a packed text; 0: free
        int32_t value = 0;
    };
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int32_t single_[128] = {};  // the values of the one-byte texts
    // The values of the two-byte texts: a row of 128 per first byte that
    // begins one (pairRow_, -1 for none), indexed by the second.
    int32_t pairRow_[128];
    std::vector<int32_t> pairs_;
    size_t longest_ = 0;
    // The walk: bytes that occur in an indexed text have a class from 1 on
    // (0: any other byte, which leads to the state of no text); rows of
    // classCount_ next states: START's, that of no text, then one for each
    // text that a longer one continues (the others lead where no text does).
    uint8_t byteClass_[256] = {};
    size_t classCount_ = 1;
    std::vector<State> next_;
};

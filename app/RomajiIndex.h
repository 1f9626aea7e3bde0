// The lookup behind FindRomaji: every text a romaji table accepts (each
// entry's romaji and its capitals form), and every beginning of one, in an
// open-addressed hash table sized from the table it is built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "RomajiTable.h"

class RomajiIndex {
public:
    // Texts of up to this many bytes are indexed; longer romaji are never
    // found (the generator refuses them).
    static constexpr size_t PACKED_BYTES = 7;

    struct Match {
        int entry = -1;          // the first entry, in table order, that accepts the text; -1 for none
        bool continues = false;  // some longer accepted text begins with this one
    };

    RomajiIndex(const RomajiEntry *table, size_t count);

    Match Find(const char *text, size_t length) const;

    // The length of the longest indexed romaji, in bytes.
    size_t Longest() const { return longest_; }
    // The number of slots: a power of two, at least twice the texts held.
    size_t SlotCount() const { return keys_.size(); }

private:
    void Add(const char *text, size_t length, int entry);

    // A packed text (see the .cpp) per slot, 0 for a free one, and beside it
    // (entry + 1) * 2, plus 1 when a longer text continues it.
    std::vector<uint64_t> keys_;
    std::vector<int32_t> values_;
    size_t mask_ = 0;
    size_t longest_ = 0;
};

#include "RomajiTable.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

namespace {

// Upper-case form as the lookup defines it: only 'a'..'z' change.
std::string CapitalsOf(const char *romaji)
{
    std::string text(romaji);
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    }
    return text;
}

// Up to seven bytes packed into one number, their count in the low byte, so
// that a lookup compares numbers instead of hashing a string.
constexpr size_t PACKED_BYTES = 7;

uint64_t Packed(const char *text, size_t length)
{
    uint64_t key = 0;
    for (size_t i = 0; i < length; ++i)
        key = (key << 8) | uint8_t(text[i]);
    return (key << 8) | length;
}

// Every accepted text (each entry's romaji and its capitals form) with the
// first entry that accepts it, so a lookup gives what a scan in table order
// would give. Built once; FindRomaji runs after every keystroke. Texts of up
// to PACKED_BYTES bytes (the generator refuses longer romaji) are found by
// their packed number in an open-addressed table of fixed size (one or two
// probes).
struct RomajiIndex {
    static constexpr size_t SLOTS = 2048;  // a power of two, well above twice the table's entries
    struct Slot {
        uint64_t key = 0;  // 0: free (a packed text has its count, never 0, in the low byte)
        int entry = -1;
    };
    std::vector<Slot> slots = std::vector<Slot>(SLOTS);
    size_t longest = 0;

    static size_t Home(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & (SLOTS - 1); }

    void Add(const std::string &text, int entry)
    {
        if (text.empty() || text.size() > PACKED_BYTES)
            return;  // the empty text is never accepted; the generator refuses longer ones
        const uint64_t key = Packed(text.data(), text.size());
        for (size_t i = Home(key);; i = (i + 1) & (SLOTS - 1)) {
            if (slots[i].key == key)
                return;  // first match in table order wins
            if (slots[i].key == 0) {
                slots[i] = Slot{key, entry};
                return;
            }
        }
    }

    RomajiIndex()
    {
        for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
            const char *romaji = romajiTable[i].romaji;
            Add(romaji, i);
            Add(CapitalsOf(romaji), i);
            longest = std::max(longest, std::strlen(romaji));
        }
    }

    int Find(const std::string &text) const
    {
        if (text.empty() || text.size() > PACKED_BYTES)
            return -1;
        const uint64_t key = Packed(text.data(), text.size());
        for (size_t i = Home(key);; i = (i + 1) & (SLOTS - 1)) {
            if (slots[i].key == key)
                return slots[i].entry;
            if (slots[i].key == 0)
                return -1;
        }
    }
};

const RomajiIndex &Index()
{
    static const RomajiIndex index;
    return index;
}

}  // namespace

RomajiEntry FindRomaji(const std::string &text)
{
    const RomajiIndex &index = Index();
    // A pending buffer can grow without limit; don't hash it when no entry is
    // that long.
    if (text.size() > index.longest)
        return RomajiEntry{};
    const int entry = index.Find(text);
    if (entry < 0)
        return RomajiEntry{};
    return romajiTable[entry];
}

size_t LongestRomaji()
{
    return Index().longest;
}

#include "RomajiIndex.h"

#include <algorithm>
#include <cstring>

namespace {

// Up to seven bytes packed into one number, their count in the low byte, so
// that a lookup compares numbers instead of hashing a string. Never 0.
uint64_t Packed(const char *text, size_t length)
{
    uint64_t key = 0;
    for (size_t i = 0; i < length; ++i)
        key = (key << 8) | uint8_t(text[i]);
    return (key << 8) | length;
}

size_t Hash(uint64_t key)
{
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 32);
}

// Upper-case form as the lookup defines it: only 'a'..'z' change.
void Capitals(const char *text, size_t length, char *out)
{
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        out[i] = c >= 'a' && c <= 'z' ? char(c - 32) : c;
    }
}

}  // namespace

RomajiIndex::RomajiIndex(const RomajiEntry *table, size_t count)
{
    // Each entry adds at most its romaji, its capitals and their beginnings:
    // two texts per byte. Half the slots or more stay free, so a probe meets
    // a free slot after one or two steps.
    size_t texts = 0;
    for (size_t i = 0; i < count; ++i)
        texts += 2 * std::min(std::strlen(table[i].romaji), PACKED_BYTES);
    size_t slots = 16;
    while (slots < 2 * texts)
        slots *= 2;
    keys_.assign(slots, 0);
    values_.assign(slots, 0);
    mask_ = slots - 1;

    for (size_t i = 0; i < count; ++i) {
        const char *romaji = table[i].romaji;
        const size_t length = std::strlen(romaji);
        if (length == 0 || length > PACKED_BYTES)
            continue;  // the empty text is never accepted; the generator refuses longer ones
        longest_ = std::max(longest_, length);
        char capitals[PACKED_BYTES];
        Capitals(romaji, length, capitals);
        for (size_t n = 1; n < length; ++n) {
            Add(romaji, n, -1);
            Add(capitals, n, -1);
        }
        Add(romaji, length, int(i));
        Add(capitals, length, int(i));
    }
}

void RomajiIndex::Add(const char *text, size_t length, int entry)
{
    const uint64_t key = Packed(text, length);
    // Every slot is visited at most once; the sizing above leaves half free.
    for (size_t probe = 0, i = Hash(key) & mask_; probe <= mask_; ++probe, i = (i + 1) & mask_) {
        if (keys_[i] == 0)
            keys_[i] = key;
        else if (keys_[i] != key)
            continue;
        if (entry < 0) {
            values_[i] |= 1;
        } else if (values_[i] < 2) {
            values_[i] |= (entry + 1) * 2;  // the first entry in table order wins
        }
        return;
    }
}

RomajiIndex::Match RomajiIndex::Find(const char *text, size_t length) const
{
    Match match;
    if (length == 0 || length > longest_)
        return match;
    const uint64_t key = Packed(text, length);
    for (size_t probe = 0, i = Hash(key) & mask_; probe <= mask_; ++probe, i = (i + 1) & mask_) {
        if (keys_[i] == key) {
            match.entry = values_[i] / 2 - 1;
            match.continues = (values_[i] & 1) != 0;
            return match;
        }
        if (keys_[i] == 0)
            return match;
    }
    return match;
}

#include "RomajiIndex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace {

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
    // Every accepted text and every beginning of one, with its value.
    std::unordered_map<uint64_t, int32_t> values;
    std::fill(std::begin(pairRow_), std::end(pairRow_), -1);
    auto slot = [&](const char *text, size_t length) -> int32_t & {
        const uint8_t first = uint8_t(text[0]);
        if (length == 1 && first < 0x80)
            return single_[first];
        if (length == 2 && first < 0x80 && uint8_t(text[1]) < 0x80) {
            if (pairRow_[first] < 0) {
                pairRow_[first] = int32_t(pairs_.size() / 128);
                pairs_.resize(pairs_.size() + 128, 0);
            }
            return pairs_[size_t(pairRow_[first]) * 128 + uint8_t(text[1])];
        }
        return values[Packed(text, length)];
    };
    auto add = [&](const char *text, size_t length, int entry, bool capitals) {
        int32_t &value = slot(text, length);
        if (entry < 0) {
            value |= 1;
        } else if (value < 4) {
            value |= (entry + 1) * 4 + (capitals ? 2 : 0);  // the first entry in table order wins
        }
    };
    // The texts indexed: each entry's romaji and its capitals form.
    std::vector<std::array<char, PACKED_BYTES>> texts;
    std::vector<size_t> lengths;
    for (size_t i = 0; i < count; ++i) {
        const char *romaji = table[i].romaji;
        const size_t length = std::strlen(romaji);
        if (length == 0 || length > PACKED_BYTES)
            continue;  // the empty text is never accepted; the generator refuses longer ones
        longest_ = std::max(longest_, length);
        char capitals[PACKED_BYTES];
        Capitals(romaji, length, capitals);
        for (size_t n = 1; n < length; ++n) {
            add(romaji, n, -1, false);
            add(capitals, n, -1, true);
        }
        // The romaji first: a text without letters is its own capitals form.
        add(romaji, length, int(i), false);
        add(capitals, length, int(i), true);
        for (const char *text : {romaji, static_cast<const char *>(capitals)}) {
            texts.emplace_back();
            std::memcpy(texts.back().data(), text, length);
            lengths.push_back(length);
        }
    }

    // Half the slots or more stay free, so a probe meets a free slot after
    // one or two steps; each loop visits every slot at most once.
    size_t slots = 16;
    while (slots < 2 * values.size())
        slots *= 2;
    slots_.assign(slots, Slot());
    mask_ = slots - 1;
    for (const auto &text : values) {
        for (size_t probe = 0, i = Hash(text.first) & mask_; probe <= mask_; ++probe, i = (i + 1) & mask_) {
            if (slots_[i].key == 0) {
                slots_[i] = Slot{text.first, text.second};
                break;
            }
        }
    }

    // The walk: a class for each byte that occurs, then a state for each
    // text and each beginning of one, valued by the lookup above.
    for (size_t t = 0; t < texts.size(); ++t) {
        for (size_t n = 0; n < lengths[t]; ++n) {
            uint8_t &byteClass = byteClass_[uint8_t(texts[t][n])];
            if (byteClass == 0)
                byteClass = uint8_t(classCount_++);
        }
    }
    // START's row, then the row of no text, where every byte stays, then a
    // row for each text that a longer one continues. A text that none
    // continues has no row of its own: whatever follows it is no text, so
    // its state leads into the row of no text, carrying its own value. The
    // rows are counted first, so that they are allocated once.
    auto continues = [](int32_t value) { return (value & CONTINUES) != 0; };
    const size_t rows =
        2 + size_t(std::count_if(std::begin(single_), std::end(single_), continues)) +
        size_t(std::count_if(pairs_.begin(), pairs_.end(), continues)) +
        size_t(std::count_if(values.begin(), values.end(),
                             [&](const std::pair<const uint64_t, int32_t> &v) { return continues(v.second); }));
    const State none = State(classCount_);
    next_.reserve(rows * classCount_);
    next_.assign(2 * classCount_, none);
    for (size_t t = 0; t < texts.size(); ++t) {
        State state = START;
        for (size_t n = 0; n < lengths[t]; ++n) {
            const size_t at = size_t(uint32_t(state)) + byteClass_[uint8_t(texts[t][n])];
            if (next_[at] == none) {
                const int32_t value = Value(texts[t].data(), n + 1);
                uint64_t row = none;
                if (continues(value)) {
                    row = next_.size();
                    next_.resize(next_.size() + classCount_, none);
                }
                next_[at] = uint64_t(uint32_t(value)) << 32 | row;
            }
            state = next_[at];
        }
    }
}

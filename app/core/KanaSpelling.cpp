#include "KanaSpelling.h"

#include <map>

#include "Fm7Kana.h"
#include "RomajiTable.h"
#include "Utf8.h"

namespace {

// Ranks the spellings of one kana: the smaller the better.
struct Rank {
    size_t length;
    bool punctuation;  // has a character that is no letter
    bool lForm;        // an l- spelling of a small kana, where x- is the usual one
    size_t index;      // table order
    bool operator<(const Rank &o) const
    {
        if (length != o.length)
            return length < o.length;
        if (punctuation != o.punctuation)
            return !punctuation;
        if (lForm != o.lForm)
            return !lForm;
        return index < o.index;
    }
};

Rank RankOf(const std::string &romaji, size_t index)
{
    bool punctuation = false;
    for (char c : romaji)
        punctuation = punctuation || c < 'a' || c > 'z';
    return {romaji.size(), punctuation, romaji[0] == 'l', index};
}

// Built once from the table: every kana text with its best spelling. An
// entry that keeps its last character types its kana only together with
// what follows it ("kk" is っ only before a syllable), so it spells nothing.
const std::map<std::string, const char *> &Spellings()
{
    static const std::map<std::string, const char *> spellings = [] {
        std::map<std::string, std::pair<Rank, const char *>> best;
        for (size_t i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
            const RomajiEntry &entry = romajiTable[i];
            if (entry.keepLastChar || entry.romaji[0] == '\0' || entry.kana[0] == '\0')
                continue;
            const Rank rank = RankOf(entry.romaji, i);
            auto found = best.find(entry.kana);
            if (found == best.end() || rank < found->second.first)
                best[entry.kana] = {rank, entry.romaji};
        }
        std::map<std::string, const char *> out;
        for (const auto &kana : best)
            out[kana.first] = kana.second.second;
        return out;
    }();
    return spellings;
}

}  // namespace

const char *KanaSpelling(const std::string &kana)
{
    const auto &spellings = Spellings();
    const auto found = spellings.find(kana);
    return found == spellings.end() ? nullptr : found->second;
}

std::string JoinedKana(const std::string &previous, int32_t next)
{
    std::vector<int32_t> codes;
    if (!DecodeUtf8(previous, codes) || codes.empty())
        return "";
    std::string joined;
    if (IsKanaVoicingMark(next)) {
        if (codes.size() != 1)
            return "";
        const int32_t marked = KanaWithMark(codes[0], next);
        if (!marked)
            return "";
        joined = EncodeUtf8(marked);
    } else {
        joined = previous + EncodeUtf8(next);
    }
    return KanaSpelling(joined) ? joined : "";
}

/*
 * Looks up typed romaji through one shared hash index, whose result is a position in romajiTable,
 * handed out as a pointer or a copied entry.
 */
#include "RomajiTable.h"

#include "RomajiIndex.h"

namespace {

// Built once; FindRomaji runs after every keystroke.
const RomajiIndex &Index()
{
    static const RomajiIndex index(romajiTable, ROMAJI_TABLE_SIZE);
    return index;
}

}  // namespace

RomajiMatch MatchRomaji(const char *text, size_t length)
{
    const RomajiIndex::Match found = Index().Find(text, length);
    RomajiMatch match;
    // A null entry can still come with continues set, when the text only begins a longer romaji.
    match.entry = found.entry < 0 ? nullptr : &romajiTable[found.entry];
    match.continues = found.continues;
    return match;
}

RomajiEntry FindRomaji(const std::string &text)
{
    const RomajiMatch match = MatchRomaji(text.data(), text.size());
    // CommitCheck reads an empty romaji as no match.
    return match.entry ? *match.entry : RomajiEntry{};
}

size_t LongestRomaji()
{
    return Index().Longest();
}

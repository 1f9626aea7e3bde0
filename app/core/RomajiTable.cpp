#include "RomajiTable.h"

#include "RomajiIndex.h"

// Built once; FindRomaji runs after every keystroke.
const RomajiIndex &RomajiTableIndex()
{
    static const RomajiIndex index(romajiTable, ROMAJI_TABLE_SIZE);
    return index;
}

RomajiMatch MatchRomaji(const char *text, size_t length)
{
    const RomajiIndex::Match found = RomajiTableIndex().Find(text, length);
    RomajiMatch match;
    match.entry = found.entry < 0 ? nullptr : &romajiTable[found.entry];
    match.continues = found.continues;
    return match;
}

RomajiEntry FindRomaji(const std::string &text)
{
    const RomajiMatch match = MatchRomaji(text.data(), text.size());
    return match.entry ? *match.entry : RomajiEntry{};
}

size_t LongestRomaji()
{
    return RomajiTableIndex().Longest();
}

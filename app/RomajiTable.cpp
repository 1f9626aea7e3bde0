#include "RomajiTable.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Upper-case form as the lookup defines it: only 'a'..'z' change.
std::string CapitalsOf(const char *romaji)
{
    std::string text(romaji);
    for (char &c : text) {
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    }
    return text;
}

// Every accepted text (each entry's romaji and its capitals form) mapped to
// the first entry that accepts it, so a lookup gives what a scan in table
// order would give. Built once; FindRomaji runs after every keystroke.
struct RomajiIndex {
    std::unordered_map<std::string, int> entryOf;
    size_t longest = 0;

    RomajiIndex()
    {
        for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
            const char *romaji = romajiTable[i].romaji;
            // emplace keeps an earlier entry: first match in table order wins.
            entryOf.emplace(romaji, i);
            entryOf.emplace(CapitalsOf(romaji), i);
            longest = std::max(longest, std::strlen(romaji));
        }
    }
};

const RomajiIndex &Index()
{
    static const RomajiIndex index;
    return index;
}

} // namespace

RomajiEntry FindRomaji(const std::string &text)
{
    const RomajiIndex &index = Index();
    // A pending buffer can grow without limit; don't hash it when no entry is
    // that long.
    if (text.size() > index.longest) return RomajiEntry{};
    auto found = index.entryOf.find(text);
    if (found == index.entryOf.end()) return RomajiEntry{};
    return romajiTable[found->second];
}

// The romaji index built from tables far larger than the built-in one: it is
// sized from the table it is given, so every lookup ends and finds what the
// table holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RomajiIndex.h"

namespace {

// `count` distinct romaji of four small letters ("aaaa", "baaa", ...), so
// that none is the beginning of another.
std::vector<std::string> Spellings(int count)
{
    std::vector<std::string> texts;
    for (int n = 0; n < count; ++n) {
        std::string text;
        for (int i = 0, v = n; i < 4; ++i, v /= 26)
            text += char('a' + v % 26);
        texts.push_back(text);
    }
    return texts;
}

std::string Upper(std::string text)
{
    for (char &c : text)
        c = char(c - 32);
    return text;
}

TEST(RomajiIndex, FindsEveryEntryOfAGeneratedTableOf5000)
{
    const std::vector<std::string> texts = Spellings(5000);
    std::vector<RomajiEntry> table(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        table[i].romaji = texts[i].c_str();
    const RomajiIndex index(table.data(), table.size());
    // Every text and every beginning of one fits with half the slots free.
    EXPECT_GE(index.SlotCount(), 2 * texts.size());
    EXPECT_EQ(index.Longest(), 4u);

    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string &t = texts[i];
        const RomajiIndex::Match lower = index.Find(t.data(), t.size());
        EXPECT_EQ(lower.entry, int(i)) << t;
        EXPECT_FALSE(lower.capitals) << t;
        EXPECT_FALSE(lower.continues) << t;
        const std::string upper = Upper(t);
        const RomajiIndex::Match capitals = index.Find(upper.data(), upper.size());
        EXPECT_EQ(capitals.entry, int(i)) << upper;
        EXPECT_TRUE(capitals.capitals) << upper;
        for (size_t n = 1; n < t.size(); ++n) {
            const RomajiIndex::Match begins = index.Find(t.data(), n);
            EXPECT_EQ(begins.entry, -1) << t.substr(0, n);
            EXPECT_TRUE(begins.continues) << t.substr(0, n);
        }
    }
    // Texts the table does not hold: mixed case, too long, other letters.
    for (const std::string t : {"Aaaa", "aaaaa", "zzzz", "a1", "-"}) {
        const RomajiIndex::Match m = index.Find(t.data(), t.size());
        EXPECT_EQ(m.entry, -1) << t;
        EXPECT_FALSE(m.continues) << t;
    }
}

// The first entry in table order wins a text that two entries accept, and
// a text without letters is its own capitals form.
TEST(RomajiIndex, FirstEntryWinsAndPunctuationIsNoCapitals)
{
    std::vector<RomajiEntry> table(3);
    table[0].romaji = "-";
    table[1].romaji = "ka";
    table[2].romaji = "ka";
    const RomajiIndex index(table.data(), table.size());
    const RomajiIndex::Match dash = index.Find("-", 1);
    EXPECT_EQ(dash.entry, 0);
    EXPECT_FALSE(dash.capitals);
    EXPECT_EQ(index.Find("ka", 2).entry, 1);
    EXPECT_EQ(index.Find("KA", 2).entry, 1);
    EXPECT_EQ(index.Find("", 0).entry, -1);
}

// Walked a byte at a time, a text reaches what a lookup of it whole finds:
// its entry, whether it is the capitals form, whether it goes on; a text
// that begins no entry stays one whatever follows it.
TEST(RomajiIndex, TheWalkAByteAtATimeFindsWhatTheWholeTextFinds)
{
    std::vector<RomajiEntry> table(6);
    const char *romaji[] = {"ka", "kya", "n", "nn", "xtsu", "-"};
    for (size_t i = 0; i < table.size(); ++i)
        table[i].romaji = romaji[i];
    const RomajiIndex index(table.data(), table.size());
    struct Case {
        const char *text;
        int entry;
        bool continues, capitals;
    };
    const Case cases[] = {
        {"", -1, false, false},
        {"k", -1, true, false},
        {"ka", 0, false, false},
        {"KY", -1, true, false},
        {"KYA", 1, false, true},
        {"kYa", -1, false, false},
        {"n", 2, true, false},
        {"N", 2, true, true},
        {"nn", 3, false, false},
        {"xts", -1, true, false},
        {"XTSU", 4, false, true},
        {"xtsuu", -1, false, false},
        {"-", 5, false, false},
        {"q", -1, false, false},
        {"qka", -1, false, false},
        {"k\xe3"
         "a",
         -1, false, false},
        {"kak", -1, false, false},
        {"nnn", -1, false, false},
    };
    for (const Case &c : cases) {
        const size_t length = std::strlen(c.text);
        RomajiIndex::State state = RomajiIndex::START;
        for (size_t i = 0; i < length; ++i)
            state = index.Next(state, c.text[i]);
        EXPECT_EQ(state, index.StateOf(c.text, length)) << c.text;
        const int32_t value = RomajiIndex::ValueOf(state);
        EXPECT_EQ(RomajiIndex::EntryOf(value), c.entry) << c.text;
        EXPECT_EQ((value & RomajiIndex::CONTINUES) != 0, c.continues) << c.text;
        EXPECT_EQ((value & RomajiIndex::CAPITALS) != 0, c.capitals) << c.text;
        EXPECT_EQ(value, index.Value(c.text, length)) << c.text;
    }
}

}  // namespace

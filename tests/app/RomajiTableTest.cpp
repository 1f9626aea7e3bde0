#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RomajiTable.h"

namespace {

std::string Upper(const std::string &text)
{
    std::string out = text;
    for (char &c : out) {
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    }
    return out;
}

// The lookup as a plain scan in table order: what FindRomaji must match.
int ScanIndex(const std::string &text)
{
    for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
        const std::string romaji = romajiTable[i].romaji;
        if (text == romaji || text == Upper(romaji)) return i;
    }
    return -1;
}

int UsedSteps(const RomajiEntry &entry)
{
    int used = 0;
    for (const KeyStep &step : entry.steps) used += step.fm7Key != 0;
    return used;
}

void ExpectEmptyEntry(const RomajiEntry &entry, const std::string &text)
{
    ASSERT_NE(entry.romaji, nullptr) << text;
    EXPECT_STREQ(entry.romaji, "") << text;
    EXPECT_FALSE(entry.keepLastChar) << text;
    for (const KeyStep &step : entry.steps) {
        EXPECT_EQ(step.fm7Key, 0) << text;
        EXPECT_FALSE(step.shift) << text;
    }
}

TEST(RomajiTable, EveryEntryHasTheShapeTheConverterReliesOn)
{
    std::set<std::string> seen;
    for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
        const RomajiEntry &e = romajiTable[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        ASSERT_NE(e.romaji, nullptr);
        const std::string romaji = e.romaji;
        ASSERT_FALSE(romaji.empty());
        EXPECT_LE(romaji.size(), 3u);
        if (romaji != "-") {
            for (char c : romaji) EXPECT_TRUE(c >= 'a' && c <= 'z') << romaji;
        }
        EXPECT_TRUE(seen.insert(romaji).second) << "duplicate " << romaji;

        // Used steps come first; unused ones are key 0 without shift, except
        // the one shifted empty step of "fu".
        const int used = UsedSteps(e);
        EXPECT_GE(used, 1);
        for (int s = 0; s < 3; ++s) {
            EXPECT_GE(e.steps[s].fm7Key, 0);
            EXPECT_LE(e.steps[s].fm7Key, 100);
            if (s >= used) {
                EXPECT_EQ(e.steps[s].fm7Key, 0);
                EXPECT_EQ(e.steps[s].shift, romaji == "fu" && s == 1) << romaji << " step " << s;
            }
        }

        EXPECT_EQ(e.keepLastChar, i >= 168) << romaji;
        if (i >= 168 && i <= 184) {
            EXPECT_EQ(romaji.size(), 2u);
            EXPECT_EQ(romaji[0], romaji[1]) << "doubled consonant";
            EXPECT_EQ(used, 1);
            EXPECT_EQ(e.steps[0].fm7Key, 65);
            EXPECT_TRUE(e.steps[0].shift);
        }
        if (i >= 185) {
            EXPECT_EQ(romaji.size(), 2u);
            EXPECT_EQ(romaji[0], 'n');
            EXPECT_EQ(used, 1);
            EXPECT_EQ(e.steps[0].fm7Key, 43);
            EXPECT_FALSE(e.steps[0].shift);
        }
    }
}

TEST(RomajiTable, NoEntryBeginsAnother)
{
    for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
        for (int j = 0; j < ROMAJI_TABLE_SIZE; ++j) {
            if (i == j) continue;
            const std::string a = romajiTable[i].romaji, b = romajiTable[j].romaji;
            EXPECT_NE(b.compare(0, a.size(), a), 0) << a << " begins " << b;
        }
    }
}

// A sample across the table, every field as the table gives it.
TEST(RomajiTable, SampledEntriesMatchTheTable)
{
    struct Case {
        int index;
        const char *romaji;
        bool keep;
        KeyStep steps[3];
    };
    const Case cases[] = {
        {0, "a", false, {{26, false}, {0, false}, {0, false}}},
        {2, "la", false, {{26, true}, {0, false}, {0, false}}},
        {18, "ka", false, {{42, false}, {0, false}, {0, false}}},
        {23, "kya", false, {{56, false}, {30, true}, {0, false}}},
        {47, "ja", false, {{54, false}, {48, false}, {30, true}}},
        {64, "tsu", false, {{65, false}, {0, false}, {0, false}}},
        {73, "ltu", false, {{65, true}, {0, false}, {0, false}}},
        {81, "dhi", false, {{39, false}, {48, false}, {40, true}}},
        {111, "pyi", false, {{68, false}, {49, false}, {0, false}}},
        {125, "fu", false, {{25, false}, {0, true}, {0, false}}},
        {132, "vo", false, {{27, false}, {48, false}, {29, true}}},
        {135, "mu", false, {{63, false}, {0, false}, {0, false}}},
        {156, "ro", false, {{75, false}, {0, false}, {0, false}}},
        {165, "wo", false, {{23, true}, {0, false}, {0, false}}},
        {166, "nn", false, {{43, false}, {0, false}, {0, false}}},
        {167, "-", false, {{35, false}, {0, false}, {0, false}}},
        {168, "kk", true, {{65, true}, {0, false}, {0, false}}},
        {184, "cc", true, {{65, true}, {0, false}, {0, false}}},
        {185, "nk", true, {{43, false}, {0, false}, {0, false}}},
        {199, "nw", true, {{43, false}, {0, false}, {0, false}}},
    };
    for (const Case &c : cases) {
        const RomajiEntry &e = romajiTable[c.index];
        SCOPED_TRACE(c.romaji);
        EXPECT_STREQ(e.romaji, c.romaji);
        EXPECT_EQ(e.keepLastChar, c.keep);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(e.steps[s].fm7Key, c.steps[s].fm7Key) << "step " << s;
            EXPECT_EQ(e.steps[s].shift, c.steps[s].shift) << "step " << s;
        }
    }
}

TEST(FindRomaji, FindsEntriesAndTheirCapitalsOnly)
{
    struct Case {
        std::string text;
        int index;  // -1: the empty entry
    };
    const Case cases[] = {
        {"a", 0},       {"KA", 18},       {"ka", 18},  {"KYA", 23},    {"-", 167},
        {"fu", 125},    {"pyi", 111},     {"nk", 185}, {"NK", 185},    {"Ka", -1},
        {"kA", -1},     {"Kya", -1},      {"kYa", -1}, {"", -1},       {"chi", -1},
        {"che", -1},    {"n", -1},        {"ky", -1},  {"kyaa", -1},   {"aa", -1},
        {" a", -1},     {"a ", -1},       {std::string("a\0", 2), -1}, {"1", -1},
        {"\xe1", -1},   {std::string(1000, 'a'), -1},
    };
    for (const Case &c : cases) {
        const RomajiEntry e = FindRomaji(c.text);
        if (c.index < 0) {
            ExpectEmptyEntry(e, c.text);
            continue;
        }
        const RomajiEntry &want = romajiTable[c.index];
        // The table's own text comes back, whatever the case of the query.
        EXPECT_EQ(e.romaji, want.romaji) << c.text;
        EXPECT_EQ(e.keepLastChar, want.keepLastChar) << c.text;
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(e.steps[s].fm7Key, want.steps[s].fm7Key) << c.text;
            EXPECT_EQ(e.steps[s].shift, want.steps[s].shift) << c.text;
        }
    }
}

TEST(FindRomaji, AgreesWithAScanInTableOrder)
{
    std::vector<std::string> texts;
    for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
        const std::string r = romajiTable[i].romaji;
        texts.push_back(r);
        texts.push_back(Upper(r));
        texts.push_back(r.substr(0, r.size() - 1));
        texts.push_back(r + r.back());
        std::string mixed = r;
        mixed[0] = Upper(mixed.substr(0, 1))[0];
        texts.push_back(mixed);
    }
    std::mt19937 rng(12345);
    const std::string alphabet = "aiueokgsztdnhbpmyrwfjvclxAIUEOKNY-1 ";
    for (int n = 0; n < 20000; ++n) {
        std::string t;
        const int len = int(rng() % 4);
        for (int k = 0; k < len; ++k) t += alphabet[rng() % alphabet.size()];
        texts.push_back(t);
    }
    for (const std::string &t : texts) {
        const int want = ScanIndex(t);
        const RomajiEntry got = FindRomaji(t);
        if (want < 0) {
            EXPECT_STREQ(got.romaji, "") << t;
        } else {
            EXPECT_EQ(got.romaji, romajiTable[want].romaji) << t;
        }
    }
}

} // namespace

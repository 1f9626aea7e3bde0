/*
 * Checks romajiTable and the FindRomaji lookup built on it. The first tests hold the table to its
 * rules: the shape of an entry, the fixed positions of the first 200, what must follow "n", and
 * that no entry begins another. The FindRomaji tests then compare its answers with hand-picked
 * indexes and with ScanIndex, a plain scan that serves as the reference. Expected values are
 * written as table indexes, so inserting or reordering entries shifts them, while appending at the
 * end leaves them valid.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RomajiTable.h"

namespace {

// Changes only a to z, so punctuation survives: "n'" becomes "N'", and "-" is its own capitals
// form.
std::string Upper(const std::string &text)
{
    std::string out = text;
    for (char &c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    }
    return out;
}

// The lookup as a plain scan in table order: what FindRomaji must match.
int ScanIndex(const std::string &text)
{
    // Returning at the first hit makes the lowest index win if two entries accept the same text.
    for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
        // Comparing as std::string takes the length into account, so a query of "a" plus a zero
        // byte does not equal "a".
        const std::string romaji = romajiTable[i].romaji;
        if (text == romaji || text == Upper(romaji))
            return i;
    }
    return -1;
}

// Counts steps by key alone and ignores shift, so "fu", whose second step is key 0 with shift, has
// one used step.
int UsedSteps(const RomajiEntry &entry)
{
    int used = 0;
    for (const KeyStep &step : entry.steps)
        used += step.fm7Key != 0;
    return used;
}

void ExpectEmptyEntry(const RomajiEntry &entry, const std::string &text)
{
    // A fatal assertion leaves only this helper, not the test that called it; the caller goes on
    // with its next case.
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
    int keepLast = 0;
    for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
        const RomajiEntry &e = romajiTable[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        // Fatal, because building a std::string from a null pointer below is undefined.
        ASSERT_NE(e.romaji, nullptr);
        ASSERT_NE(e.kana, nullptr);
        const std::string romaji = e.romaji;
        // The lookup test further down takes size() - 1 and back() of each text, which needs at
        // least one character.
        ASSERT_FALSE(romaji.empty());
        EXPECT_LE(romaji.size(), 15u);
        // Printable ASCII without capitals: the capitals form is the only other
        // text that finds an entry.
        for (char c : romaji)
            EXPECT_TRUE(c > ' ' && c <= '~' && !(c >= 'A' && c <= 'Z')) << romaji;
        // insert() reports false in second when the text is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(seen.insert(romaji).second) << "duplicate " << romaji;

        // Used steps come first; unused ones are key 0 without shift, except
        // the one shifted empty step of "fu".
        const int used = UsedSteps(e);
        EXPECT_GE(used, 1);
        for (int s = 0; s < 3; ++s) {
            EXPECT_GE(e.steps[s].fm7Key, 0);
            EXPECT_LE(e.steps[s].fm7Key, 100);
            // This also catches gaps: keys 26, 0, 30 would count as two used steps, and step 2
            // would then fail for not being 0.
            if (s >= used) {
                EXPECT_EQ(e.steps[s].fm7Key, 0);
                EXPECT_EQ(e.steps[s].shift, romaji == "fu" && s == 1) << romaji << " step " << s;
            }
        }

        // Keep-last entries are two characters and one keystroke: a doubled
        // consonant (small tsu, key 65 with shift) or "n" before the start of
        // another entry (ん, key 43).
        if (e.keepLastChar) {
            ++keepLast;
            EXPECT_EQ(romaji.size(), 2u);
            EXPECT_EQ(used, 1);
            // "nn" does not reach this branch although its letters are equal: it is a complete
            // entry with keepLastChar false.
            if (romaji[0] == romaji[1]) {
                EXPECT_EQ(e.steps[0].fm7Key, 65);
                EXPECT_TRUE(e.steps[0].shift);
            } else {
                EXPECT_EQ(romaji[0], 'n');
                EXPECT_EQ(e.steps[0].fm7Key, 43);
                EXPECT_FALSE(e.steps[0].shift);
            }
        }
    }
    // Of the first 200, exactly 168 to 199 keep their last character; then
    // "qq", "ll", "xx" and ten more "n" entries.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(romajiTable[i].keepLastChar, i >= 168) << i;
    // The 32 are entries 168 to 199: 17 doubled consonants from "kk" to "cc", then 15 "n" pairs
    // from "nk" to "nw". With the later 3 and 10 that makes 45 over the whole table, so a new
    // keep-last entry has to be added to this sum.
    EXPECT_EQ(keepLast, 32 + 3 + 10);
}

// Adding spellings moved none of the first 200 entries.
TEST(RomajiTable, TheFirst200EntriesKeepTheirPositions)
{
    // The adjacent literals join into one string, so each line but the last must end in a space;
    // without it "go" and "sa" would be read as "gosa".
    const char *const first200 =
        "a xa la i yi xi li u wu xu lu e ye xe le o xo lo ka ki ku ke ko kya kyi kyu kye kyo ga gi gu ge go "
        "sa si shi su se so sha sya shu syu she sye sho syo ja jya ju jyu je jye jo jyo za zi ji zu ze zo "
        "ta ti tu tsu te to tya tyu tyo cha chu cho ltu xtu da di du de do dha dhi dhu dhe dho "
        "dya dyi dyu dye dyo na ni nu ne no nya nyi nyu nye nyo ha hi hu he ho pa pi pu pe po "
        "pya pyi pyu pye pyo hya hyu hyo ba bi bu be bo fa fi fu fe fo va vi vu ve vo ma mi mu me mo "
        "mya myi myu mye myo ya yu yo lya lyu lyo xya xyu xyo ra ri ru re ro rya ryi ryu rye ryo "
        "wa wi we wo nn - kk gg yy ss jj zz tt dd hh pp bb ff vv mm rr ww cc "
        "nk ng ns nj nz nt nd nh np nb nf nv nm nr nw";
    std::istringstream words(first200);
    std::string word;
    int i = 0;
    for (; words >> word; ++i) {
        // Stops before the read below can run past the end of the table.
        ASSERT_LT(i, ROMAJI_TABLE_SIZE);
        EXPECT_EQ(romajiTable[i].romaji, word) << "entry " << i;
    }
    // Guards the list itself: a word lost from its end would otherwise go unnoticed, since the
    // loop checks only the words it reads.
    EXPECT_EQ(i, 200);
}

// Every character that can start an entry also follows "n" in exactly one
// entry, so "n" is never left waiting for a character that cannot follow it.
TEST(RomajiTable, NIsFollowedByEveryCharacterThatStartsAnEntry)
{
    // A set, because many entries share a first character and each needs checking once.
    std::set<char> starts;
    for (const RomajiEntry &e : romajiTable)
        starts.insert(e.romaji[0]);
    for (char c : starts) {
        const std::string two = std::string("n") + c;
        int found = 0;
        // compare() clips to the text's length, so a one-character entry such as "a" is simply
        // unequal. More than one hit is fine: "ny" is begun by "nya", "nyi", "nyu", "nye" and
        // "nyo".
        for (const RomajiEntry &e : romajiTable)
            found += std::string(e.romaji).compare(0, 2, two) == 0;
        EXPECT_GE(found, 1) << two;
    }
}

// With this rule a text that matches an entry is complete at once, as no longer spelling can still
// follow. An entry "n" would break it, because it begins "na".
TEST(RomajiTable, NoEntryBeginsAnother)
{
    for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
        for (int j = 0; j < ROMAJI_TABLE_SIZE; ++j) {
            // A text begins itself, so an entry is not compared with its own position. Equal texts
            // at two positions do fail.
            if (i == j)
                continue;
            const std::string a = romajiTable[i].romaji, b = romajiTable[j].romaji;
            // Only the front of b, as long as a, is compared: for "ka" and "kya" that is "ka"
            // against "ky". The loops visit both orders of a pair, so one direction per visit is
            // enough.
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
    // Several picks sit on both sides of a boundary: 167 and 168 where keepLastChar begins, 184
    // and 185 where doubled consonants give way to "n" pairs, 199 and 200 where the fixed block
    // ends. The highest index, 305, needs a table of at least 306 entries.
    const Case cases[] = {
        {0, "a", false, {{26, false}, {0, false}, {0, false}}},
        {2, "la", false, {{26, true}, {0, false}, {0, false}}},
        {18, "ka", false, {{42, false}, {0, false}, {0, false}}},
        {23, "kya", false, {{56, false}, {30, true}, {0, false}}},
        {47, "ja", false, {{54, false}, {48, false}, {30, true}}},
        {64, "tsu", false, {{65, false}, {0, false}, {0, false}}},
        {73, "ltu", false, {{65, true}, {0, false}, {0, false}}},
        {81, "dhi", false, {{39, false}, {48, false}, {40, true}}},
        {111, "pyi", false, {{68, false}, {49, false}, {40, true}}},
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
        {200, "chi", false, {{52, false}, {0, false}, {0, false}}},
        {263, "gwa", false, {{57, false}, {48, false}, {26, true}}},
        {283, "xtsu", false, {{65, true}, {0, false}, {0, false}}},
        {286, "n'", false, {{43, false}, {0, false}, {0, false}}},
        {292, "]", false, {{63, true}, {0, false}, {0, false}}},
        {293, "qq", true, {{65, true}, {0, false}, {0, false}}},
        {305, "n-", true, {{43, false}, {0, false}, {0, false}}},
    };
    for (const Case &c : cases) {
        const RomajiEntry &e = romajiTable[c.index];
        SCOPED_TRACE(c.romaji);
        EXPECT_STREQ(e.romaji, c.romaji);
        EXPECT_EQ(e.keepLastChar, c.keep);
        // Unused steps are compared too, which covers the shifted empty step of "fu".
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(e.steps[s].fm7Key, c.steps[s].fm7Key) << "step " << s;
            EXPECT_EQ(e.steps[s].shift, c.steps[s].shift) << "step " << s;
        }
    }
}

TEST(FindRomaji, FindsEntriesAndTheirCapitalsOnly)
{
    // The text is a std::string so that a case can carry a zero byte; a plain C string would end
    // there and turn into "a".
    struct Case {
        std::string text;
        int index;  // -1: the empty entry
    };
    // The misses cover mixed case, beginnings of entries ("ch", "xts"), entries with something
    // added ("kyaa", "a "), a byte outside ASCII and a text far longer than any entry.
    const Case cases[] = {
        {"a", 0},
        {"KA", 18},
        {"ka", 18},
        {"KYA", 23},
        {"-", 167},
        {"fu", 125},
        {"pyi", 111},
        {"nk", 185},
        {"NK", 185},
        {"Ka", -1},
        {"kA", -1},
        {"Kya", -1},
        {"kYa", -1},
        {"", -1},
        {"chi", 200},
        {"CHE", 201},
        {"che", 201},
        {"Che", -1},
        {"N'", 286},
        {"n'", 286},
        {",", 287},
        {"Z/", 290},
        {"ch", -1},
        {"xts", -1},
        {"'", -1},
        {"n", -1},
        {"ky", -1},
        {"kyaa", -1},
        {"aa", -1},
        {" a", -1},
        {"a ", -1},
        {std::string("a\0", 2), -1},
        {"1", -1},
        {"\xe1", -1},
        {std::string(1000, 'a'), -1},
    };
    for (const Case &c : cases) {
        const RomajiEntry e = FindRomaji(c.text);
        if (c.index < 0) {
            ExpectEmptyEntry(e, c.text);
            // An index of -1 must not reach the table access below.
            continue;
        }
        // The romaji comparison below is between pointers, not characters, so an equal text stored
        // elsewhere would fail.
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
        // Cuts an entry short: "kya" gives "ky", and a one-character entry gives the empty text.
        texts.push_back(r.substr(0, r.size() - 1));
        texts.push_back(r + r.back());
        std::string mixed = r;
        // Capitalises the first character only. "ka" becomes "Ka", a miss, but "a" becomes "A", a
        // proper capitals form; ScanIndex decides which applies.
        mixed[0] = Upper(mixed.substr(0, 1))[0];
        texts.push_back(mixed);
    }
    // A fixed seed, used with plain remainders instead of a library distribution, yields the same
    // texts on every run and platform, so a failure can be repeated.
    std::mt19937 rng(12345);
    const std::string alphabet = "aiueokgsztdnhbpmyrwfjvclxqAIUEOKNY-1 ',./[]";
    for (int n = 0; n < 20000; ++n) {
        std::string t;
        // Lengths run from 0 to 4, so the empty text is drawn as well.
        const int len = int(rng() % 5);
        for (int k = 0; k < len; ++k)
            t += alphabet[rng() % alphabet.size()];
        texts.push_back(t);
    }
    for (const std::string &t : texts) {
        // The expected result comes from the scan and not from how the text was made, so hits and
        // misses can be mixed freely in one list.
        const int want = ScanIndex(t);
        const RomajiEntry got = FindRomaji(t);
        if (want < 0) {
            EXPECT_STREQ(got.romaji, "") << t;
        } else {
            EXPECT_EQ(got.romaji, romajiTable[want].romaji) << t;
        }
    }
}

}  // namespace

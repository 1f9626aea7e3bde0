// Every romaji entry and every key label checked against the keyboards: the
// FM-7's JIS kana layout and the legends of a Japanese PC keyboard.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Fm7KanaOracle.h"
#include "Fm7KeyMap.h"
#include "RomajiTable.h"

namespace {

using fm7oracle::Describe;

// The keystrokes an entry makes: its steps on a key other than 0, in order.
std::vector<KeyStep> Keystrokes(const RomajiEntry &entry)
{
    std::vector<KeyStep> out;
    for (const KeyStep &s : entry.steps) {
        if (s.fm7Key != 0)
            out.push_back(s);
    }
    return out;
}

TEST(RomajiKana, EveryEntryTypesItsKana)
{
    for (int i = 0; i < ROMAJI_TABLE_SIZE; ++i) {
        const RomajiEntry &e = romajiTable[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " \"" + e.romaji + "\" " + e.kana);
        bool ok = false;
        const std::vector<KeyStep> want = fm7oracle::StepsOf(e.kana, ok);
        ASSERT_TRUE(ok) << "no FM-7 keys type this kana";
        EXPECT_EQ(Describe(Keystrokes(e)), Describe(want));
    }
}

TEST(RomajiKana, KeepLastEntriesTypeSmallTsuOrN)
{
    int keepLast = 0;
    for (const RomajiEntry &e : romajiTable) {
        if (!e.keepLastChar)
            continue;
        ++keepLast;
        const std::string romaji = e.romaji;
        ASSERT_EQ(romaji.size(), 2u) << romaji;
        // A doubled consonant types small tsu; "n" before a consonant types ん.
        if (romaji[0] == romaji[1]) {
            EXPECT_STREQ(e.kana, "っ") << romaji;
        } else {
            EXPECT_EQ(romaji[0], 'n') << romaji;
            EXPECT_STREQ(e.kana, "ん") << romaji;
        }
    }
    EXPECT_GT(keepLast, 0);
}

// The oracle itself: every kana it knows types with the keys of its table.
TEST(RomajiKana, OracleTypesPlainAndVoicedKana)
{
    struct Case {
        const char *kana;
        std::vector<KeyStep> steps;
    };
    const Case cases[] = {
        {"か", {{42, false}}},
        {"が", {{42, false}, {48, false}}},
        {"ぱ", {{55, false}, {49, false}}},
        {"ゔ", {{27, false}, {48, false}}},
        {"っ", {{65, true}}},
        {"「", {{49, true}}},
        {"きゃ", {{56, false}, {30, true}}},
    };
    for (const Case &c : cases) {
        bool ok = false;
        EXPECT_EQ(Describe(fm7oracle::StepsOf(c.kana, ok)), Describe(c.steps)) << c.kana;
        EXPECT_TRUE(ok) << c.kana;
    }
    for (const char *untypable : {"ゐ", "ゑ", "ゎ", "漢", "a", ""}) {
        bool ok = true;
        fm7oracle::StepsOf(untypable, ok);
        EXPECT_FALSE(ok) << untypable;
    }
}

TEST(Fm7KeyMapLegends, JaLabelNamesTheKeyThatCarriesTheKana)
{
    Fm7KeyMap ja;
    MakeJaKeyboardMap(ja);
    for (const fm7oracle::KanaKey &k : fm7oracle::Layout()) {
        const auto legend = fm7oracle::JaLegends().find(k.kana);
        ASSERT_NE(legend, fm7oracle::JaLegends().end()) << k.kana;
        const char *label = GetFm7KeyLabel(ja, k.key);
        ASSERT_NE(label, nullptr) << "key " << k.key;
        EXPECT_EQ(std::string(label), legend->second) << "key " << k.key << " " << k.kana;
    }
    // Every legend is used by exactly one kana key.
    EXPECT_EQ(fm7oracle::JaLegends().size(), fm7oracle::Layout().size());
}

TEST(Fm7KeyMapLegends, UsLabelsDifferOnSevenKanaKeys)
{
    // A US keyboard labels these positions otherwise, and has no key where the
    // JA keyboard has む and ろ.
    const std::map<int, std::string> differences = {
        {34, "="}, {35, "\\"}, {48, "["}, {49, "]"}, {62, "'"}, {63, "Not Exist!(])"}, {75, "Not Exist!(\")"},
    };
    Fm7KeyMap ja, us;
    MakeJaKeyboardMap(ja);
    MakeUsKeyboardMap(us);
    for (const fm7oracle::KanaKey &k : fm7oracle::Layout()) {
        const char *label = GetFm7KeyLabel(us, k.key);
        ASSERT_NE(label, nullptr) << "key " << k.key;
        const auto d = differences.find(k.key);
        const std::string want = d == differences.end() ? fm7oracle::JaLegends().at(k.kana) : d->second;
        EXPECT_EQ(std::string(label), want) << "key " << k.key << " " << k.kana;
    }
}

}  // namespace

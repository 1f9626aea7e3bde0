/*
 * Checks the Japanese and US key maps, which give each FM-7 key number a PC key code and a label.
 * Each test builds its own maps through JaMap and UsMap, so no state passes from one test to the
 * next. Labels are mostly read through GetFm7KeyLabel, which has to cope with key numbers outside
 * the map, while PC keys and whole entries are read by direct indexing, which needs a key from 0
 * to FM7_KEY_COUNT - 1. A null label and an empty one are kept apart throughout: an entry that was
 * only reset has an empty label and KUKEY_NULL.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "Fm7KeyMap.h"
#include "RomajiTable.h"

namespace {

Fm7KeyMap JaMap()
{
    Fm7KeyMap map;
    MakeJaKeyboardMap(map);
    return map;
}

Fm7KeyMap UsMap()
{
    Fm7KeyMap map;
    MakeUsKeyboardMap(map);
    return map;
}

// nullptr and "" are different expectations here.
void ExpectLabel(const char *got, const char *want, const std::string &where)
{
    if (want == nullptr) {
        EXPECT_EQ(got, nullptr) << where;
    } else {
        // Stops this helper before a null pointer reaches std::string; the caller's loop still
        // goes on to its next key.
        ASSERT_NE(got, nullptr) << where;
        EXPECT_EQ(std::string(got), std::string(want)) << where;
    }
}

// Labels are compared by text, since equal strings may sit at different addresses. A null label
// equals only another null label, so null against "" counts as a difference, and strcmp is never
// given a null.
bool SameEntry(const Fm7KeyMapEntry &a, const Fm7KeyMapEntry &b)
{
    if (a.pcKey != b.pcKey)
        return false;
    if (a.label == nullptr || b.label == nullptr)
        return a.label == b.label;
    return std::strcmp(a.label, b.label) == 0;
}

TEST(Fm7KeyMap, LabelsOfBothMaps)
{
    struct Case {
        int32_t key;
        const char *ja;
        const char *us;
    };
    // Null is expected both for keys inside the map without a label, such as 1 and 36, and for
    // numbers outside it: 101, negatives and the two int extremes.
    const Case cases[] = {
        {0, "", ""},
        {1, nullptr, nullptr},
        {11, nullptr, nullptr},
        {12, "", ""},
        {22, nullptr, nullptr},
        {23, "0", "0"},
        {26, "3", "3"},
        {33, "-", "-"},
        {34, "^", "="},
        {35, "\\(YEN)", "\\"},
        {36, nullptr, nullptr},
        {37, "\t", "\t"},
        {42, "T", "T"},
        {48, "@", "["},
        {49, "[", "]"},
        {50, "\n", "\n"},
        {61, ";", ";"},
        {62, ":", "'"},
        {63, "]", "Not Exist!(])"},
        {65, "Z", "Z"},
        {75, "\"(\\)", "Not Exist!(\")"},
        {79, " ", " "},
        {80, " ", " "},
        {81, " ", " "},
        {82, "", ""},
        {83, "*", "*"},
        {89, "\n", "\n"},
        {100, "9", "9"},
        {101, nullptr, nullptr},
        {-1, nullptr, nullptr},
        {INT_MIN, nullptr, nullptr},
        {INT_MAX, nullptr, nullptr},
    };
    const Fm7KeyMap ja = JaMap(), us = UsMap();
    for (const Case &c : cases) {
        ExpectLabel(GetFm7KeyLabel(ja, c.key), c.ja, "JA key " + std::to_string(c.key));
        ExpectLabel(GetFm7KeyLabel(us, c.key), c.us, "US key " + std::to_string(c.key));
    }
    // The escapes, character by character.
    EXPECT_EQ(std::strlen(GetFm7KeyLabel(ja, 35)), 6u);
    EXPECT_EQ(std::strlen(GetFm7KeyLabel(us, 35)), 1u);
    EXPECT_EQ(std::strlen(GetFm7KeyLabel(ja, 75)), 4u);
}

TEST(Fm7KeyMap, PcKeysOfBothMaps)
{
    struct Case {
        int key;
        int32_t ja;
        int32_t us;
    };
    // A PC key does not identify a single FM-7 key: in the JA map 49 and 63 both give
    // KUKEY_RBRACKET. In the US map 63 has no PC key, though its label is still a visible text.
    const Case cases[] = {
        {0, KUKEY_NULL, KUKEY_NULL},
        {1, KUKEY_ESC, KUKEY_ESC},
        {14, KUKEY_END, KUKEY_END},
        {22, KUKEY_TILDA, KUKEY_TILDA},
        {26, KUKEY_3, KUKEY_3},
        {34, KUKEY_PLUS, KUKEY_PLUS},
        {35, KUKEY_BACKSLASH, KUKEY_BACKSLASH},
        {49, KUKEY_RBRACKET, KUKEY_RBRACKET},
        {51, KUKEY_LEFT_CTRL, KUKEY_LEFT_CTRL},
        {62, KUKEY_SINGLEQUOTE, KUKEY_SINGLEQUOTE},
        {63, KUKEY_RBRACKET, KUKEY_NULL},
        {75, KUKEY_BACKSLASH, KUKEY_BACKSLASH},
        {79, KUKEY_HENKAN, KUKEY_HENKAN},
        {81, KUKEY_MUHENKAN, KUKEY_MUHENKAN},
        {89, KUKEY_TENENTER, KUKEY_TENENTER},
        {100, KUKEY_TEN9, KUKEY_TEN9},
    };
    const Fm7KeyMap ja = JaMap(), us = UsMap();
    for (const Case &c : cases) {
        EXPECT_EQ(ja[size_t(c.key)].pcKey, c.ja) << "JA key " << c.key;
        EXPECT_EQ(us[size_t(c.key)].pcKey, c.us) << "US key " << c.key;
    }
}

TEST(Fm7KeyMap, UnwrittenAndUnlabelledEntries)
{
    const Fm7KeyMap ja = JaMap(), us = UsMap();
    // These keys hold the same values as a reset entry in both maps.
    for (int key : {0, 12, 13, 82, 87, 88}) {
        for (const Fm7KeyMap *map : {&ja, &us}) {
            EXPECT_TRUE(SameEntry((*map)[size_t(key)], Fm7KeyMapEntry{KUKEY_NULL, ""})) << key;
        }
    }
    for (int key = 0; key < FM7_KEY_COUNT; ++key) {
        // Compared for equality with the null test below, so a label gained on one of these keys
        // fails just as a label lost on any other does.
        const bool unlabelled = (key >= 1 && key <= 11) || (key >= 14 && key <= 22) || key == 36 || key == 51 ||
                                key == 64 || (key >= 76 && key <= 78);
        EXPECT_EQ(ja[size_t(key)].label == nullptr, unlabelled) << "JA key " << key;
        EXPECT_EQ(us[size_t(key)].label == nullptr, unlabelled) << "US key " << key;
        if (unlabelled) {
            EXPECT_NE(ja[size_t(key)].pcKey, KUKEY_NULL) << key;
        }
    }
}

TEST(Fm7KeyMap, UsDiffersFromJaInSevenEntriesOnly)
{
    const Fm7KeyMap ja = JaMap(), us = UsMap();
    for (int key = 0; key < FM7_KEY_COUNT; ++key) {
        // Either part of an entry can make it differ: key 34 has KUKEY_PLUS in both maps and only
        // its label changes, from "^" to "=", while key 63 changes in PC key and label.
        const bool differs = key == 34 || key == 35 || key == 48 || key == 49 || key == 62 || key == 63 || key == 75;
        EXPECT_EQ(!SameEntry(ja[size_t(key)], us[size_t(key)]), differs) << key;
    }
}

TEST(Fm7KeyMap, EveryInstallStartsFromAFullReset)
{
    // Left unfilled on purpose: a newly declared map must already equal a reset one.
    Fm7KeyMap fresh;
    Fm7KeyMap reset;
    // A map that holds something on every entry, absent labels included.
    for (Fm7KeyMapEntry &e : reset)
        e = {KUKEY_F12, nullptr};
    ResetFm7KeyMap(reset);
    for (int key = 0; key < FM7_KEY_COUNT; ++key) {
        EXPECT_TRUE(SameEntry(fresh[size_t(key)], Fm7KeyMapEntry{KUKEY_NULL, ""})) << key;
        EXPECT_TRUE(SameEntry(reset[size_t(key)], Fm7KeyMapEntry{KUKEY_NULL, ""})) << key;
    }

    const Fm7KeyMap ja = JaMap(), us = UsMap();
    // Filled with junk because an install that skipped the reset would leave KUKEY_F12 and "junk"
    // on entries it does not set, such as key 12.
    Fm7KeyMap map;
    for (Fm7KeyMapEntry &e : map)
        e = {KUKEY_F12, "junk"};
    MakeUsKeyboardMap(map);
    for (int key = 0; key < FM7_KEY_COUNT; ++key)
        EXPECT_TRUE(SameEntry(map[size_t(key)], us[size_t(key)])) << key;
    // Installed over the US map with no reset in between, so a US value left behind, such as "="
    // on key 34, would show up here.
    MakeJaKeyboardMap(map);
    for (int key = 0; key < FM7_KEY_COUNT; ++key)
        EXPECT_TRUE(SameEntry(map[size_t(key)], ja[size_t(key)])) << key;
}

// Every key the romaji table presses shows as something in both maps, so
// every committed chunk yields at least one keystroke.
TEST(Fm7KeyMap, EveryKeyOfTheRomajiTableHasALabel)
{
    const Fm7KeyMap ja = JaMap(), us = UsMap();
    for (const RomajiEntry &e : romajiTable) {
        for (const KeyStep &step : e.steps) {
            // Key 0 in a step means no key press. Its label is "", so without this skip the check
            // for a non-empty label would fail.
            if (step.fm7Key == 0)
                continue;
            for (const Fm7KeyMap *map : {&ja, &us}) {
                const char *label = GetFm7KeyLabel(*map, step.fm7Key);
                ASSERT_NE(label, nullptr) << e.romaji << " key " << step.fm7Key;
                EXPECT_NE(label[0], '\0') << e.romaji << " key " << step.fm7Key;
            }
        }
    }
}

}  // namespace

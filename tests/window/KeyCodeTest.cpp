/*
 * Checks the two-way translation between Windows virtual keys and KUKEY codes, and the table of
 * key names. Fixed pairs pin known values, then sweeps over every code and every virtual key from
 * 0 to 255 prove that the two directions undo each other. Inputs without a partner must give
 * KUKEY_NULL one way and 0 the other. The last test runs in a child process, because it is about
 * what still works while a program exits.
 */
#include "KuKeyCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <set>
#include <string>

namespace {

struct VkCase {
    int virtualKey;
    int keyCode;
};

TEST(KeyCodes, VirtualKeyToKeyKnownKeys)
{
    const VkCase cases[] = {
        {0x41, KUKEY_A},        {0x5A, KUKEY_Z},         {0x1B, KUKEY_ESC},         {0x0D, KUKEY_ENTER},
        {0x08, KUKEY_BS},       {0x20, KUKEY_SPACE},     {0x30, KUKEY_0},           {0x39, KUKEY_9},
        {0x70, KUKEY_F1},       {0x7B, KUKEY_F12},       {0x60, KUKEY_TEN0},        {0x69, KUKEY_TEN9},
        {0xC0, KUKEY_TILDA},    {0xDC, KUKEY_BACKSLASH}, {0xDE, KUKEY_SINGLEQUOTE}, {0x1C, KUKEY_HENKAN},
        {0x1D, KUKEY_MUHENKAN}, {0x15, KUKEY_KANA},      {0xA2, KUKEY_LEFT_CTRL},   {0xA5, KUKEY_RIGHT_ALT},
        {0x10, KUKEY_SHIFT},    {0x6F, KUKEY_TENSLASH},  {0x6B, KUKEY_TENPLUS},     {0x13, KUKEY_PAUSEBREAK},
    };
    for (const VkCase &c : cases)
        EXPECT_EQ(KuVirtualKeyToKey(c.virtualKey), c.keyCode) << "vk 0x" << std::hex << c.virtualKey;
}

TEST(KeyCodes, OutOfRangeAndUnknownGiveNull)
{
    // The first four values lie outside 0 to 255 and must not be used as an index; the others are
    // in range but have no key code.
    for (int vk : {-1, 256, -100000, 1 << 30, 0x5D, 0x2C, 0x00, 0xFF, 0xDF, 0x6C})
        EXPECT_EQ(KuVirtualKeyToKey(vk), KUKEY_NULL) << vk;
    // 111 is one past the last code, and -2147483647 - 1 spells the smallest int without an
    // overflowing literal.
    for (int code : {111, -1, -2147483647 - 1, 1000})
        EXPECT_EQ(KuKeyToVirtualKey(code), 0) << code;
    EXPECT_EQ(KuKeyToVirtualKey(110), 0xA5);
}

TEST(KeyCodes, SixCodesHaveNoVirtualKey)
{
    std::set<int> without;
    for (int code = 0; code < KUKEY_NUM_KEYCODES; ++code)
        if (KuKeyToVirtualKey(code) == 0)
            without.insert(code);
    EXPECT_EQ(without, (std::set<int>{KUKEY_NULL, KUKEY_PRINTSCRN, KUKEY_TENENTER, KUKEY_WHEELUP, KUKEY_WHEELDOWN,
                                      KUKEY_CONTEXT}));
}

TEST(KeyCodes, TranslationIsOneToOneBothWays)
{
    int mapped = 0;
    for (int code = 1; code < KUKEY_NUM_KEYCODES; ++code) {
        int vk = KuKeyToVirtualKey(code);
        if (vk == 0)
            continue;
        ++mapped;
        EXPECT_EQ(KuVirtualKeyToKey(vk), code) << "code " << code;
    }
    // 111 codes less the six without a virtual key. Without this count, a table that mapped
    // nothing would pass the loop above.
    EXPECT_EQ(mapped, 105);
    // The reverse sweep catches what the first cannot: two virtual keys that lead to the same
    // code.
    for (int vk = 0; vk < 256; ++vk) {
        int code = KuVirtualKeyToKey(vk);
        if (code != KUKEY_NULL) {
            EXPECT_EQ(KuKeyToVirtualKey(code), vk) << "vk " << vk;
        }
    }
}

TEST(KeyCodes, NamesAreUniqueAndFixed)
{
    // A set drops duplicates, so a repeated name would leave fewer than 111.
    std::set<std::string> names(KuKeyNames, KuKeyNames + KUKEY_NUM_KEYCODES);
    EXPECT_EQ(names.size(), 111u);
    EXPECT_STREQ(KuKeyName(KUKEY_NULL), "NULL");
    EXPECT_STREQ(KuKeyName(KUKEY_0), "0");
    EXPECT_STREQ(KuKeyName(KUKEY_SINGLEQUOTE), "SINGLEQUOTE");
    EXPECT_STREQ(KuKeyName(KUKEY_RIGHT_ALT), "RIGHT_ALT");
    EXPECT_EQ(KuKeyName(111), nullptr);
    EXPECT_EQ(KuKeyName(-1), nullptr);
}

}  // namespace

// The tables are released at exit, after every at-exit step registered once
// they exist (the framework's exit pause among them): such a step still
// translates in both directions.
void TranslateAtExit()
{
    std::fprintf(stderr, "at exit: %d %d\n", KuVirtualKeyToKey(0x41), KuKeyToVirtualKey(KUKEY_ESC));
}

TEST(KeyCodesDeathTest, TablesOutliveLaterAtExitSteps)
{
    // std::exit runs the registered step in the child, and EXPECT_EXIT matches what it wrote to
    // standard error; 27 is 0x1B, the Escape virtual key.
    EXPECT_EXIT(
        {
            std::atexit(TranslateAtExit);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "at exit: " + std::to_string(KUKEY_A) + " 27\n");
}

/*
 * Checks DecodeUtf8 from both sides: accepted text must give exact code points, and rejected text
 * must give the offset of the fault and the code points before it. Output variables start with
 * marker values, so a missing or unwanted write shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utf8.h"

namespace {

TEST(DecodeUtf8, ValidTextGivesItsCodePoints)
{
    // Rows sit on the edges of each encoded length, such as 7FF and 800, and on both sides of the
    // surrogate gap. E3 81 8B gives 0x3000 + 0x40 + 0xB = 0x304B.
    const struct {
        std::string bytes;
        std::vector<int32_t> codes;
    } cases[] = {
        {"", {}},
        {"ka", {'k', 'a'}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
        {"\x7f", {0x7F}},
        {"\xc2\x80", {0x80}},
        {"\xc3\xa9", {0xE9}},
        {"\xdf\xbf", {0x7FF}},
        {"\xe0\xa0\x80", {0x800}},
        {"\xef\xbd\x81", {65345}},   // full-width a
        {"\xe3\x81\x8b", {0x304B}},  // hiragana ka
        {"\xed\x9f\xbf", {0xD7FF}},
        {"\xee\x80\x80", {0xE000}},
        {"\xef\xbf\xbf", {0xFFFF}},
        {"\xf0\x90\x80\x80", {0x10000}},
        {"\xf4\x8f\xbf\xbf", {0x10FFFF}},
        {"a\xef\xbd\x81z", {'a', 65345, 'z'}},
    };
    for (const auto &c : cases) {
        // The leftover 999 must vanish, so decoding replaces old contents, even for empty text.
        std::vector<int32_t> codes = {999};
        size_t bad = 12345;
        EXPECT_TRUE(DecodeUtf8(c.bytes, codes, &bad)) << c.bytes;
        EXPECT_EQ(codes, c.codes) << c.bytes;
        EXPECT_EQ(bad, 12345u) << "offset untouched on success";
    }
}

TEST(DecodeUtf8, InvalidTextIsRejectedWhereItGoesWrong)
{
    const struct {
        std::string bytes;
        // The offset is where the broken sequence starts, not the byte that breaks it: E3 81
        // followed by z reports 0, not 2.
        size_t offset;
        std::vector<int32_t> before;
        const char *why;
    } cases[] = {
        {"\x80", 0, {}, "stray continuation"},
        {"ab\xbf", 2, {'a', 'b'}, "stray continuation after text"},
        {"\xc0\xaf", 0, {}, "overlong two-byte lead C0"},
        {"\xc1\xbf", 0, {}, "overlong two-byte lead C1"},
        {"\xe0\x9f\xbf", 0, {}, "overlong three-byte"},
        {"\xf0\x8f\xbf\xbf", 0, {}, "overlong four-byte"},
        {"\xed\xa0\x80", 0, {}, "high surrogate"},
        {"\xed\xbf\xbf", 0, {}, "low surrogate"},
        {"\xf4\x90\x80\x80", 0, {}, "above U+10FFFF"},
        {"\xf5\x80\x80\x80", 0, {}, "lead F5"},
        {"\xff", 0, {}, "lead FF"},
        {"a\xc3", 1, {'a'}, "truncated at the end"},
        {"\xe3\x81", 0, {}, "truncated three-byte"},
        {"\xe3\x81z", 0, {}, "continuation missing"},
        {"\xf0\x90\x80", 0, {}, "truncated four-byte"},
        {"\xc3\xa9\xc3(", 2, {0xE9}, "second sequence broken"},
    };
    for (const auto &c : cases) {
        std::vector<int32_t> codes;
        size_t bad = 999;
        EXPECT_FALSE(DecodeUtf8(c.bytes, codes, &bad)) << c.why;
        EXPECT_EQ(bad, c.offset) << c.why;
        EXPECT_EQ(codes, c.before) << c.why;
        // The verdict must be the same when the caller passes no offset pointer.
        EXPECT_FALSE(DecodeUtf8(c.bytes, codes)) << c.why << " (no offset asked)";
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utf16.h"

namespace {

// Text cut into pieces at every place, as a console read or write may cut
// it, converts as the whole text does. Expected encodings from the Unicode
// standard: か U+304B, 😀 U+1F600 (surrogates D83D DE00).
TEST(Utf16, PiecesConvertAsTheWholeText)
{
    struct Case {
        const char *what;
        std::u16string utf16;
        std::string utf8;
    };
    // Literals are split after a hex escape where the next letter is itself a hex digit, or the
    // escape would swallow it.
    const Case cases[] = {
        {"ASCII and kana", u"ka\u304B\n", "ka\xE3\x81\x8B\n"},
        {"a surrogate pair",
         {u'a', char16_t(0xD83D), char16_t(0xDE00), u'b'},
         "a\xF0\x9F\x98\x80"
         "b"},
        {"a lone high surrogate", {char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},
        {"a lone low surrogate", {u'x', char16_t(0xDE00)}, "x\xEF\xBF\xBD"},
        {"a high surrogate at the end", {u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD"},
    };
    for (const Case &c : cases) {
        // Both ends are included, so either piece may be empty. The four-unit pair row gets five
        // cuts, and cut 2 parts D83D from DE00.
        for (size_t cut = 0; cut <= c.utf16.size(); ++cut) {
            SCOPED_TRACE(std::string(c.what) + ", cut at " + std::to_string(cut));
            Utf16ToUtf8 converter;
            std::string out;
            converter.Convert(c.utf16.data(), cut, out);
            converter.Convert(c.utf16.data() + cut, c.utf16.size() - cut, out);
            // A high surrogate at the end may still be waiting for its partner; only Finish
            // settles that none will come.
            converter.Finish(out);
            EXPECT_EQ(out, c.utf8);
        }
    }
    const Case back[] = {
        {"ASCII and kana", u"ka\u304B\n", "ka\xE3\x81\x8B\n"},
        {"four bytes",
         {u'a', char16_t(0xD83D), char16_t(0xDE00), u'b'},
         "a\xF0\x9F\x98\x80"
         "b"},
        {"a stray continuation byte", u"\uFFFDa",
         "\x81"
         "a"},
        {"a sequence broken off by ASCII", u"\uFFFDa\u304B",
         "\xE3\x81"
         "a\xE3\x81\x8B"},
    };
    // No row here ends inside a sequence, so the output is complete without a finishing call.
    for (const Case &c : back) {
        for (size_t cut = 0; cut <= c.utf8.size(); ++cut) {
            SCOPED_TRACE(std::string(c.what) + ", cut at " + std::to_string(cut));
            Utf8ToUtf16 converter;
            std::u16string out;
            converter.Convert(c.utf8.data(), cut, out);
            converter.Convert(c.utf8.data() + cut, c.utf8.size() - cut, out);
            EXPECT_EQ(out, c.utf16);
        }
    }
}

// UTF-16 bytes of either order, cut at every place, convert as the whole;
// what is not UTF-16 stops the conversion at its line and byte (the mark's
// two bytes are line 1's first). Expected encodings from the Unicode
// standard: か U+304B, 😀 U+1F600 (D83D DE00).
TEST(Utf16, BytesOfEitherOrderConvertOrSayWhereTheyStop)
{
    struct Case {
        const char *what;
        std::u16string units;  // after the mark
        std::string utf8;      // of everything before a fault
        long long faultLine;   // 0: none
        unsigned long long faultByte;
    };
    const Case cases[] = {
        {"kana and a line feed", u"k\u304B\nx", "\xEF\xBB\xBFk\xE3\x81\x8B\nx", 0, 0},
        {"a surrogate pair",
         {u'a', char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBB\xBF"
         "a\xF0\x9F\x98\x80",
         0,
         0},
        {"a lone low surrogate on line 2",
         {u'a', u'\n', u'b', char16_t(0xDE00)},
         "\xEF\xBB\xBF"
         "a\nb",
         2,
         3},
        {"a high surrogate before a letter",
         {u'a', char16_t(0xD83D), u'b'},
         "\xEF\xBB\xBF"
         "a",
         1,
         5},
        {"a high surrogate at the end",
         {u'a', char16_t(0xD83D)},
         "\xEF\xBB\xBF"
         "a",
         1,
         5},
    };
    for (const Case &c : cases) {
        for (bool bigEndian : {false, true}) {
            std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
            for (char16_t u : c.units)
                bytes +=
                    bigEndian ? std::string{char(u >> 8), char(u & 0xFF)} : std::string{char(u & 0xFF), char(u >> 8)};
            for (size_t cut = 0; cut <= bytes.size(); ++cut) {
                SCOPED_TRACE(std::string(c.what) + (bigEndian ? ", big-endian" : ", little-endian") + ", cut at " +
                             std::to_string(cut));
                Utf16BytesToUtf8 converter(bigEndian);
                std::string out;
                const bool ok = converter.Convert(bytes.data(), cut, out) &&
                                converter.Convert(bytes.data() + cut, bytes.size() - cut, out) && converter.Finish();
                EXPECT_EQ(out, c.utf8);
                EXPECT_EQ(ok, c.faultLine == 0);
                EXPECT_EQ(converter.FaultLine(), c.faultLine);
                EXPECT_EQ(converter.FaultByte(), c.faultByte);
            }
        }
    }
    // An odd byte left at the end: the unit it begins is cut off.
    Utf16BytesToUtf8 odd(false);
    std::string out;
    EXPECT_TRUE(odd.Convert("\xFF\xFEk\0a", 5, out));
    EXPECT_FALSE(odd.Finish());
    EXPECT_EQ(odd.FaultLine(), 1);
    EXPECT_EQ(odd.FaultByte(), 5u);
}

}  // namespace

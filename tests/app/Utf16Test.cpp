/*
 * Checks the stateful converters between UTF-16 and UTF-8 in both directions. Each row goes to a
 * fresh converter as two Convert calls appending to one string, and the joined output must equal
 * the full expected text.
 */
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

}  // namespace

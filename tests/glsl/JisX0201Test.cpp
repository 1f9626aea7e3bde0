// UTF-8 kana to JIS X 0201 codes. The expected codes come from the standard's
// code chart of the katakana half (columns A to D), written out below as the
// chart prints it: each row is a column of the chart, codes 0x?0 to 0x?F.
#include "QvGLSLJisX0201.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Code 0xA0 is unassigned; the chart shows it empty. Each entry is one
// chart cell in three spellings: the half-width katakana, the full-width
// katakana and the hiragana (full-width signs for 。「」、・ー ゛゜).
struct ChartCell {
    int code;
    const char *halfWidth, *katakana, *hiragana;
};

const ChartCell kChart[] = {
    {0xA1, "｡", "。", "。"}, {0xA2, "｢", "「", "「"}, {0xA3, "｣", "」", "」"}, {0xA4, "､", "、", "、"},
    {0xA5, "･", "・", "・"}, {0xA6, "ｦ", "ヲ", "を"}, {0xA7, "ｧ", "ァ", "ぁ"}, {0xA8, "ｨ", "ィ", "ぃ"},
    {0xA9, "ｩ", "ゥ", "ぅ"}, {0xAA, "ｪ", "ェ", "ぇ"}, {0xAB, "ｫ", "ォ", "ぉ"}, {0xAC, "ｬ", "ャ", "ゃ"},
    {0xAD, "ｭ", "ュ", "ゅ"}, {0xAE, "ｮ", "ョ", "ょ"}, {0xAF, "ｯ", "ッ", "っ"},  //
    {0xB0, "ｰ", "ー", "ー"}, {0xB1, "ｱ", "ア", "あ"}, {0xB2, "ｲ", "イ", "い"}, {0xB3, "ｳ", "ウ", "う"},
    {0xB4, "ｴ", "エ", "え"}, {0xB5, "ｵ", "オ", "お"}, {0xB6, "ｶ", "カ", "か"}, {0xB7, "ｷ", "キ", "き"},
    {0xB8, "ｸ", "ク", "く"}, {0xB9, "ｹ", "ケ", "け"}, {0xBA, "ｺ", "コ", "こ"}, {0xBB, "ｻ", "サ", "さ"},
    {0xBC, "ｼ", "シ", "し"}, {0xBD, "ｽ", "ス", "す"}, {0xBE, "ｾ", "セ", "せ"}, {0xBF, "ｿ", "ソ", "そ"},
    {0xC0, "ﾀ", "タ", "た"}, {0xC1, "ﾁ", "チ", "ち"}, {0xC2, "ﾂ", "ツ", "つ"}, {0xC3, "ﾃ", "テ", "て"},
    {0xC4, "ﾄ", "ト", "と"}, {0xC5, "ﾅ", "ナ", "な"}, {0xC6, "ﾆ", "ニ", "に"}, {0xC7, "ﾇ", "ヌ", "ぬ"},
    {0xC8, "ﾈ", "ネ", "ね"}, {0xC9, "ﾉ", "ノ", "の"}, {0xCA, "ﾊ", "ハ", "は"}, {0xCB, "ﾋ", "ヒ", "ひ"},
    {0xCC, "ﾌ", "フ", "ふ"}, {0xCD, "ﾍ", "ヘ", "へ"}, {0xCE, "ﾎ", "ホ", "ほ"}, {0xCF, "ﾏ", "マ", "ま"},
    {0xD0, "ﾐ", "ミ", "み"}, {0xD1, "ﾑ", "ム", "む"}, {0xD2, "ﾒ", "メ", "め"}, {0xD3, "ﾓ", "モ", "も"},
    {0xD4, "ﾔ", "ヤ", "や"}, {0xD5, "ﾕ", "ユ", "ゆ"}, {0xD6, "ﾖ", "ヨ", "よ"}, {0xD7, "ﾗ", "ラ", "ら"},
    {0xD8, "ﾘ", "リ", "り"}, {0xD9, "ﾙ", "ル", "る"}, {0xDA, "ﾚ", "レ", "れ"}, {0xDB, "ﾛ", "ロ", "ろ"},
    {0xDC, "ﾜ", "ワ", "わ"}, {0xDD, "ﾝ", "ン", "ん"}, {0xDE, "ﾞ", "゛", "゛"}, {0xDF, "ﾟ", "゜", "゜"},
};

// `text` as codes, each half-width katakana looked up in the chart above and
// ASCII kept: how the expected strings below are spelled.
std::string Codes(const std::string &text)
{
    std::string codes;
    for (size_t i = 0; i < text.size();) {
        bool found = false;
        for (const ChartCell &cell : kChart) {
            const std::string form = cell.halfWidth;
            if (text.compare(i, form.size(), form) == 0) {
                codes += static_cast<char>(cell.code);
                i += form.size();
                found = true;
                break;
            }
        }
        if (!found) {
            EXPECT_LT(static_cast<unsigned char>(text[i]), 0x80) << "not in the chart: " << text.substr(i);
            codes += text[i++];
        }
    }
    return codes;
}

std::string Hex(const std::string &bytes)
{
    std::string out;
    for (unsigned char b : bytes) {
        static const char digits[] = "0123456789ABCDEF";
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

TEST(JisX0201FromUtf8, EveryChartCellFromEachOfItsSpellings)
{
    ASSERT_EQ(sizeof(kChart) / sizeof(kChart[0]), 0xDFu - 0xA1u + 1u);
    for (const ChartCell &cell : kChart) {
        const std::string code(1, static_cast<char>(cell.code));
        for (const char *spelling : {cell.halfWidth, cell.katakana, cell.hiragana})
            EXPECT_EQ(Hex(QvGLSLJisX0201FromUtf8(spelling)), Hex(code)) << spelling;
    }
}

TEST(JisX0201FromUtf8, VoicedKanaBecomeTheirKanaThenTheMark)
{
    const struct {
        const char *utf8, *halfWidth;
    } cases[] = {
        {"ガギグゲゴザジズゼゾダヂヅデドバビブベボ", "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ"},
        {"がぎぐげござじずぜぞだぢづでどばびぶべぼ", "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ"},
        {"パピプペポぱぴぷぺぽ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        {"ヴゔヷヺ", "ｳﾞｳﾞﾜﾞｦﾞ"},
        // Already written as kana and mark: spacing, half-width and combining marks.
        {"か゛ｶﾞカ\u3099ハ\u309Aは゜", "ｶﾞｶﾞｶﾞﾊﾟﾊﾟ"},
        // A mark on its own, or on a kana that never takes it, stays a cell of its own.
        {"゛ア゛ン゜", "ﾞｱﾞﾝﾟ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Hex(QvGLSLJisX0201FromUtf8(c.utf8)), Hex(Codes(c.halfWidth))) << c.utf8;
}

TEST(JisX0201FromUtf8, AsciiPassesAndMixedTextKeepsItsOrder)
{
    std::string ascii;
    for (int c = 0; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    EXPECT_EQ(QvGLSLJisX0201FromUtf8(ascii), ascii);
    EXPECT_EQ(QvGLSLJisX0201FromUtf8(""), "");

    const struct {
        const char *utf8, *halfWidth;
    } cases[] = {
        {"ニャンギョウザ、", "ﾆｬﾝｷﾞｮｳｻﾞ､"},
        {"にゃんgyouza、", "ﾆｬﾝgyouza､"},
        {"「ラーメン」・ok。", "｢ﾗｰﾒﾝ｣･ok｡"},
        {"ｺﾝﾋﾟｭｰﾀ FM-7", "ｺﾝﾋﾟｭｰﾀ FM-7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Hex(QvGLSLJisX0201FromUtf8(c.utf8)), Hex(Codes(c.halfWidth))) << c.utf8;
}

TEST(JisX0201FromUtf8, CharactersWithoutACodeGiveTheNearestFormOrOneQuestionMark)
{
    const struct {
        const char *utf8, *halfWidth;
    } cases[] = {
        // Small kana that the chart lacks: their full-size kana.
        {"ヮゎヵゕヶゖ", "ﾜﾜｶｶｹｹ"},
        // Full-width ASCII and the ideographic space: ASCII.
        {"ＦＭ－７！\u3000ａ～", "FM-7! a~"},
        // Kana the chart has no cell for, iteration marks, kanji, Latin-1, the
        // yen sign, an emoji and the gaps around the half-width block: one ? each.
        {"ヰヱゐゑヸヹ", "??????"},
        {"ゝゞヽヾ漢字éア¥", "???????ｱ?"},
        {"\U0001F600x\uFF60\uFFA0", "?x??"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Hex(QvGLSLJisX0201FromUtf8(c.utf8)), Hex(Codes(c.halfWidth))) << c.utf8;
}

TEST(JisX0201FromUtf8, MalformedUtf8GivesOneQuestionMarkPerBadSequence)
{
    const struct {
        std::string bytes, expected;
    } cases[] = {
        {"a\x80z", "a?z"},                           // stray continuation byte
        {"\x80\xBF", "??"},                          // two of them
        {"\xE3\x82", "?"},                           // truncated ア at the end
        {"\xE3\x82z", "?z"},                         // truncated before ASCII
        {"\xE3\x82\xE3\x82\xA2", "?" + Codes("ｱ")},  // truncated, then a whole ア
        {"\xC0\xAF", "??"},                          // overlong '/'
        {"\xE0\x80\xAF", "???"},                     // overlong in three bytes
        {"\xED\xA0\x80", "???"},                     // a surrogate
        {"\xF4\x90\x80\x80", "????"},                // above U+10FFFF
        {"\xF5\xFF", "??"},                          // never a lead byte
        {"\xF0\x9F\x98", "?"},                       // truncated emoji
    };
    for (const auto &c : cases)
        EXPECT_EQ(Hex(QvGLSLJisX0201FromUtf8(c.bytes)), Hex(c.expected)) << Hex(c.bytes);
}

TEST(JisX0201FromUtf8, NeverGivesACodeOutsideAsciiAndTheKatakanaBlock)
{
    // Every code point of the Basic Multilingual Plane but the surrogates.
    std::string all;
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        if (cp < 0x80) {
            all += static_cast<char>(cp);
        } else if (cp < 0x800) {
            all += static_cast<char>(0xC0 | (cp >> 6));
            all += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            all += static_cast<char>(0xE0 | (cp >> 12));
            all += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            all += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    for (unsigned char b : QvGLSLJisX0201FromUtf8(all))
        EXPECT_TRUE(b < 0x80 || (b >= 0xA1 && b <= 0xDF)) << std::hex << int(b);
}

}  // namespace

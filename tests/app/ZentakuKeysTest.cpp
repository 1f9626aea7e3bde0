#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

const std::string USAGE_LINE = "usage: zentaku-keys [--layout ja|us] [--chunks] [--kana] [ROMAJI ...]\n";

struct Case {
    const char *what;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int status;
    std::vector<std::string> errHas;  // empty: nothing on standard error
};

void Check(const Case &c)
{
    SCOPED_TRACE(c.what);
    const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, c.args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    if (c.errHas.empty()) {
        EXPECT_EQ(r.err, "");
    }
    for (const std::string &part : c.errHas) EXPECT_NE(r.err.find(part), std::string::npos) << part << " in\n" << r.err;
}

std::string Repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(ZentakuKeys, ConvertsEachInput)
{
    const Case cases[] = {
        {"one argument", {"kanji"}, "", "T\tY\tD\t@\n", 0, {}},
        {"one line per argument", {"kya", "kka", "fu"}, "", "G\tShift+7\nShift+Z\tT\n2\n", 0, {}},
        {"US layout", {"--layout", "us", "kanji", "mu", "-"}, "", "T\tY\tD\t[\nNot Exist!(])\n\\\n", 0, {}},
        {"US layout, one argument form", {"--layout=us", "ro"}, "", "Not Exist!(\")\n", 0, {}},
        {"last layout wins", {"--layout", "us", "--layout", "ja", "he"}, "", "^\n", 0, {}},
        {"capitals", {"KANJI"}, "", "T\tY\tD\t@\n", 0, {}},
        {"full-width letters", {"\xef\xbd\x8b\xef\xbd\x81"}, "", "T\n", 0, {}},
        {"blanks are not typed", {"ka ki"}, "", "T\tG\n", 0, {}},
        {"empty argument", {""}, "", "\n", 0, {}},
        {"long vowel alone", {"-"}, "", "\\(YEN)\n", 0, {}},
        {"after --, a leading - is romaji", {"--", "-ka", "--"}, "", "\\(YEN)\tT\n\\(YEN)\t\\(YEN)\n", 0, {}},
        {"every keystroke, past 32", {Repeat("ja", 11)}, "", Repeat("D\t@\tShift+7\t", 10) + "D\t@\tShift+7\n", 0, {}},
    };
    for (const Case &c : cases) Check(c);
}

TEST(ZentakuKeys, ListsChunks)
{
    const Case cases[] = {
        {"kanji", {"--chunks", "kanji"}, "", "ka\tT\nn\tY\nji\tD\t@\n\n", 0, {}},
        {"doubled consonant", {"--chunks", "kka", "KYA"}, "", "k\tShift+Z\nka\tT\n\nKYA\tG\tShift+7\n\n", 0, {}},
        {"nothing committed", {"--chunks", "", "a"}, "", "\na\t3\n\n", 0, {}},
        {"options after inputs", {"kya", "--chunks"}, "", "kya\tG\tShift+7\n\n", 0, {}},
    };
    for (const Case &c : cases) Check(c);
}

TEST(ZentakuKeys, ReadsLinesWithoutArguments)
{
    const Case cases[] = {
        {"lines", {}, "kanji\n\nfu", "T\tY\tD\t@\n\n2\n", 0, {}},
        {"CRLF line ends", {}, "ka\r\nki\r\n", "T\nG\n", 0, {}},
        {"no input", {}, "", "", 0, {}},
        {"chunks", {"--chunks", "--layout", "us"}, "ji\n", "ji\tD\t[\n\n", 0, {}},
        {"pending line", {}, "ka\nchy\nki\n", "T\n\nG\n", 1, {"\"chy\"", "pending"}},
        {"invalid UTF-8 stops at its line", {}, "ka\n\xc3\nki\n", "T\n", 2, {"line 2", "UTF-8", USAGE_LINE}},
    };
    for (const Case &c : cases) Check(c);
}

TEST(ZentakuKeys, PendingInputIsReported)
{
    const Case cases[] = {
        {"matches nothing", {"chy"}, "", "\n", 1, {"\"chy\": \"chy\"", "pending"}},
        {"mixed case", {"Kya"}, "", "\n", 1, {"\"Kya\": \"Kya\""}},
        {"trailing n", {"shinbun", "ka"}, "", "D\tY\t2\t@\nT\n", 1, {"\"shinbun\": \"n\""}},
    };
    for (const Case &c : cases) Check(c);
}

// A character that is neither printable ASCII (or its full-width form) nor a
// kana the FM-7 types is reported with its place in the input and typed as
// nothing; the rest of the input is typed as usual.
TEST(ZentakuKeys, CharactersTheFm7CannotTypeAreReported)
{
    const Case cases[] = {
        {"accented letter", {"ka\xc3\xa9ki"}, "", "T\tG\n", 1, {"\"ka\xc3\xa9ki\": character 3 \"\xc3\xa9\" (U+00E9)"}},
        {"kanji", {"漢字ka"}, "", "T\n", 1, {"character 1 \"漢\" (U+6F22)", "character 2 \"字\" (U+5B57)"}},
        {"old kana", {"ゐヵ"}, "", "\n", 1, {"character 1 \"ゐ\" (U+3090)", "character 2 \"ヵ\" (U+30F5)", "FM-7"}},
        {"DEL", {"k\x7f" "a"}, "", "T\n", 1, {"character 2 \"\\x7f\" (U+007F)"}},
        {"control character", {}, "ka\x01\n", "T\n", 1, {"\"ka\\x01\": character 3 \"\\x01\" (U+0001)"}},
        {"position counts characters, not bytes", {"かなé"}, "", "T\tU\n", 1, {"character 3 "}},
        {"full-width forms are their ASCII", {"\xef\xbc\x8e\xef\xbd\x8b\xef\xbd\x81"}, "", "Shift+.\tT\n", 0, {}},
        {"ideographic space is a blank", {"ka\xe3\x80\x80ki"}, "", "T\tG\n", 0, {}},
    };
    for (const Case &c : cases) Check(c);
}

// Spellings that typed other kana, or nothing, before: the keys that type
// them, read off the FM-7's kana legends and the JA keyboard.
TEST(ZentakuKeys, SpellingsOfEveryInputMethod)
{
    const Case cases[] = {
        {"nyan nyo", {"nyan", "nyo"}, "", "I\tShift+7\nI\tShift+9\n", 1, {"\"nyan\": \"n\" is left pending"}},
        {"gyouza", {"gyouza", "byouin", "chizu"}, "",
         "G\t@\tShift+9\t4\tX\t@\nV\t@\tShift+9\t4\tE\nA\tR\t@\n", 1, {"\"byouin\": \"n\""}},
        {"zya dha dyu", {"zya", "dha", "dyu", "vu", "ye"}, "",
         "D\t@\tShift+7\nW\t@\tShift+7\nA\t@\tShift+8\n4\t@\nE\tShift+5\n", 0, {}},
        {"n before punctuation", {"--chunks", "n,", "nca"}, "", "n\tY\n,\tShift+,\n\nn\tY\nca\tT\n\n", 0, {}},
        {"brackets, US", {"--layout", "us", "[a]"}, "", "Shift+]\t3\tShift+Not Exist!(])\n", 0, {}},
    };
    for (const Case &c : cases) Check(c);
}

TEST(ZentakuKeys, KanaInputIsTypedDirectly)
{
    const Case cases[] = {
        {"hiragana", {"かな"}, "", "T\tU\n", 0, {}},
        {"mixed with romaji", {"kanjiかな"}, "", "T\tY\tD\t@\tT\tU\n", 0, {}},
        {"katakana and marks", {"ガッキャー、。"}, "", "T\t@\tShift+Z\tG\tShift+7\t\\(YEN)\tShift+,\tShift+.\n", 0, {}},
        {"half-width", {"ｶﾞｯｷｬｰ｡"}, "", "T\t@\tShift+Z\tG\tShift+7\t\\(YEN)\tShift+.\n", 0, {}},
        {"ヴ and ぽ", {"ヴぽ"}, "", "4\t@\t-\t[\n", 0, {}},
        {"US layout", {"--layout=us", "むろ"}, "", "Not Exist!(])\tNot Exist!(\")\n", 0, {}},
        {"romaji left pending before a kana", {"kかa"}, "", "T\t3\n", 1, {"\"kかa\": \"k\" is left pending"}},
        {"chunks", {"--chunks", "kaｶﾞか゛"}, "", "ka\tT\nｶﾞ\tT\t@\nか゛\tT\t@\n\n", 0, {}},
        {"lines", {}, "かな\nkaな\n", "T\tU\nT\tU\n", 0, {}},
    };
    for (const Case &c : cases) Check(c);
}

TEST(ZentakuKeys, KanaShowsWhatWasTypedInKatakana)
{
    const Case cases[] = {
        {"a kana line after the keys", {"--kana", "kyouto", "kka"}, "", "G\tShift+9\t4\tS\nキョウト\nShift+Z\tT\nッカ\n", 0, {}},
        {"kana input", {"--kana", "ｶﾞkiー"}, "", "T\t@\tG\t\\(YEN)\nガキー\n", 0, {}},
        {"a column with chunks", {"--chunks", "--kana", "kanji", "ﾊﾟ"}, "",
         "ka\tカ\tT\nn\tン\tY\nji\tジ\tD\t@\n\nﾊﾟ\tパ\tF\t[\n\n", 0, {}},
        {"pending input shows no kana", {"--kana", "kak"}, "", "T\nカ\n", 1, {"\"k\" is left pending"}},
        {"nothing typed", {"--kana", ""}, "", "\n\n", 0, {}},
    };
    for (const Case &c : cases) Check(c);
}

TEST(ZentakuKeys, UsageAndErrors)
{
    const ProgramResult help = RunProgram(ZENTAKU_KEYS_PATH, {"--help", "kanji"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.compare(0, USAGE_LINE.size(), USAGE_LINE), 0) << help.out;
    EXPECT_EQ(help.err, "");

    const Case cases[] = {
        {"unknown option", {"--bogus", "ka"}, "", "", 2, {"unknown option \"--bogus\"", USAGE_LINE}},
        {"short option", {"-ka"}, "", "", 2, {"\"-ka\"", USAGE_LINE}},
        {"bad layout", {"--layout", "de", "ka"}, "", "", 2, {"\"de\"", USAGE_LINE}},
        {"bad layout, one argument form", {"--layout=JA"}, "", "", 2, {"\"JA\"", USAGE_LINE}},
        {"layout without value", {"ka", "--layout"}, "", "", 2, {"--layout", USAGE_LINE}},
        {"invalid UTF-8 argument", {"ka", "k\xff"}, "", "", 2, {"\"k\\xff\"", "UTF-8", "byte 2", USAGE_LINE}},
        {"invalid UTF-8 option", {"--\xfe"}, "", "", 2, {"unknown option \"--\\xfe\"", USAGE_LINE}},
        {"overlong UTF-8", {"\xc1\xa1"}, "", "", 2, {"UTF-8", USAGE_LINE}},
    };
    for (const Case &c : cases) Check(c);
}

} // namespace

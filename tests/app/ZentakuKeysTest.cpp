#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

const std::string USAGE_LINE = "usage: zentaku-keys [--layout ja|us] [--chunks] [ROMAJI ...]\n";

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
        {"pending line", {}, "ka\nchi\nki\n", "T\n\nG\n", 1, {"\"chi\"", "pending"}},
        {"invalid UTF-8 stops at its line", {}, "ka\n\xc3\nki\n", "T\n", 2, {"line 2", "UTF-8", USAGE_LINE}},
    };
    for (const Case &c : cases) Check(c);
}

TEST(ZentakuKeys, PendingInputIsReported)
{
    const Case cases[] = {
        {"matches nothing", {"chi"}, "", "\n", 1, {"\"chi\": \"chi\"", "pending"}},
        {"mixed case", {"Kya"}, "", "\n", 1, {"\"Kya\": \"Kya\""}},
        {"trailing n", {"shinbun", "ka"}, "", "D\tY\t2\t@\nT\n", 1, {"\"shinbun\": \"n\""}},
        // Characters beyond ASCII are reported with their place, never typed
        // as some other letter: "ka" around them still converts.
        {"letter beyond ASCII", {"\xc3\xa9"}, "", "\n", 1, {"\"\xc3\xa9\": character 1, U+00E9, spells no romaji"}},
        {"kana among romaji", {"k\xe3\x81\x82" "a"}, "", "T\n", 1, {"character 2, U+3042, spells no romaji"}},
        {"DEL", {"ka\x7f"}, "", "T\n", 1, {"\"ka\\x7f\": character 3, U+007F, spells no romaji"}},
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

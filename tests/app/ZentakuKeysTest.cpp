#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "RunProgram.h"
#include "Repeat.h"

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
    for (const std::string &part : c.errHas)
        EXPECT_NE(r.err.find(part), std::string::npos) << part << " in\n" << r.err;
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
    for (const Case &c : cases)
        Check(c);
}

TEST(ZentakuKeys, ListsChunks)
{
    const Case cases[] = {
        {"kanji", {"--chunks", "kanji"}, "", "ka\tT\nn\tY\nji\tD\t@\n\n", 0, {}},
        {"doubled consonant", {"--chunks", "kka", "KYA"}, "", "k\tShift+Z\nka\tT\n\nKYA\tG\tShift+7\n\n", 0, {}},
        {"nothing committed", {"--chunks", "", "a"}, "", "\na\t3\n\n", 0, {}},
        {"options after inputs", {"kya", "--chunks"}, "", "kya\tG\tShift+7\n\n", 0, {}},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ZentakuKeys, ReadsLinesWithoutArguments)
{
    const Case cases[] = {
        {"lines", {}, "kanji\n\nfu", "T\tY\tD\t@\n\n2\n", 0, {}},
        {"CRLF line ends", {}, "ka\r\nki\r\n", "T\nG\n", 0, {}},
        {"no input", {}, "", "", 0, {}},
        {"chunks", {"--chunks", "--layout", "us"}, "ji\n", "ji\tD\t[\n\n", 0, {}},
        {"pending line", {}, "ka\nchy\nki\n", "T\n\nG\n", 1, {"\"chy\"", "pending"}},
        {"invalid UTF-8 stops at its line", {}, "ka\n\xc3\nki\n", "T\n", 2, {"line 2", "UTF-8"}},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ZentakuKeys, PendingInputIsReported)
{
    const Case cases[] = {
        {"matches nothing yet", {"ky"}, "", "\n", 1, {"\"ky\": \"ky\"", "pending"}},
        {"spells nothing", {"chy"}, "", "\n", 1, {"\"chy\": character 1 \"c\"", "\"hy\" is left pending"}},
        {"mixed case", {"Kya"}, "", "7\n", 1, {"\"Kya\": character 1 \"K\""}},
        {"trailing n", {"shinbun", "ka"}, "", "D\tY\t2\t@\tY\nT\n", 0, {}},
    };
    for (const Case &c : cases)
        Check(c);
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
        {"DEL",
         {"k\x7f"
          "a"},
         "",
         "3\n",
         1,
         {"\"k\" is left pending", "character 2 \"\\x7f\" (U+007F)"}},
        {"control character", {}, "ka\x01\n", "T\n", 1, {"\"ka\\x01\": character 3 \"\\x01\" (U+0001)"}},
        {"position counts characters, not bytes", {"かなé"}, "", "T\tU\n", 1, {"character 3 "}},
        {"full-width forms are their ASCII", {"\xef\xbc\x8e\xef\xbd\x8b\xef\xbd\x81"}, "", "Shift+.\tT\n", 0, {}},
        {"ideographic space is a blank", {"ka\xe3\x80\x80ki"}, "", "T\tG\n", 0, {}},
    };
    for (const Case &c : cases)
        Check(c);
}

// Spellings that typed other kana, or nothing, before: the keys that type
// them, read off the FM-7's kana legends and the JA keyboard.
TEST(ZentakuKeys, SpellingsOfEveryInputMethod)
{
    const Case cases[] = {
        {"nyan nyo", {"nyan", "nyo"}, "", "I\tShift+7\tY\nI\tShift+9\n", 0, {}},
        {"gyouza",
         {"gyouza", "byouin", "chizu"},
         "",
         "G\t@\tShift+9\t4\tX\t@\nV\t@\tShift+9\t4\tE\tY\nA\tR\t@\n",
         0,
         {}},
        {"zya dha dyu",
         {"zya", "dha", "dyu", "vu", "ye"},
         "",
         "D\t@\tShift+7\nW\t@\tShift+7\nA\t@\tShift+8\n4\t@\nE\tShift+5\n",
         0,
         {}},
        {"n before punctuation", {"--chunks", "n,", "nca"}, "", "n\tY\n,\tShift+,\n\nn\tY\nca\tT\n\n", 0, {}},
        {"brackets, US", {"--layout", "us", "[a]"}, "", "Shift+]\t3\tShift+Not Exist!(])\n", 0, {}},
    };
    for (const Case &c : cases)
        Check(c);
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
    for (const Case &c : cases)
        Check(c);
}

TEST(ZentakuKeys, KanaShowsWhatWasTypedInKatakana)
{
    const Case cases[] = {
        {"a kana line after the keys",
         {"--kana", "kyouto", "kka"},
         "",
         "G\tShift+9\t4\tS\nキョウト\nShift+Z\tT\nッカ\n",
         0,
         {}},
        {"kana input", {"--kana", "ｶﾞkiー"}, "", "T\t@\tG\t\\(YEN)\nガキー\n", 0, {}},
        {"a column with chunks",
         {"--chunks", "--kana", "kanji", "ﾊﾟ"},
         "",
         "ka\tカ\tT\nn\tン\tY\nji\tジ\tD\t@\n\nﾊﾟ\tパ\tF\t[\n\n",
         0,
         {}},
        {"pending input shows no kana", {"--kana", "kak"}, "", "T\nカ\n", 1, {"\"k\" is left pending"}},
        {"nothing typed", {"--kana", ""}, "", "\n\n", 0, {}},
    };
    for (const Case &c : cases)
        Check(c);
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
        {"invalid UTF-8 option", {"--\xfe"}, "", "", 2, {"unknown option \"--\\xfe\"", USAGE_LINE}},
        {"wait without send", {"--wait", "1", "ka"}, "", "", 2, {"go with --send", USAGE_LINE}},
        {"key delay without send", {"--key-delay=5", "ka"}, "", "", 2, {"go with --send", USAGE_LINE}},
        {"negative wait", {"--send", "--wait", "-1", "ka"}, "", "", 2, {"\"-1\"", USAGE_LINE}},
        {"wait that is no number", {"--send", "--wait=soon", "ka"}, "", "", 2, {"\"soon\"", USAGE_LINE}},
        {"wait too long", {"--send", "--wait", "3601", "ka"}, "", "", 2, {"\"3601\"", USAGE_LINE}},
        {"fractional key delay", {"--send", "--key-delay", "1.5", "ka"}, "", "", 2, {"\"1.5\"", USAGE_LINE}},
        {"wait without value", {"--send", "ka", "--wait"}, "", "", 2, {"--wait needs a value", USAGE_LINE}},
    };
    for (const Case &c : cases)
        Check(c);
}

// Input that is not text gets its one line and the way to the help, not the
// whole usage, which would push that line off the screen.
TEST(ZentakuKeys, InvalidInputGetsOneLineAndTheWayToTheHelp)
{
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string input;
        std::string out, err;
    } cases[] = {
        {"invalid UTF-8 argument",
         {"ka", "k\xff"},
         "",
         "",
         "zentaku-keys: argument \"k\\xff\" is not valid UTF-8 (at byte 2)\ntry --help\n"},
        {"overlong UTF-8",
         {"\xc1\xa1"},
         "",
         "",
         "zentaku-keys: argument \"\\xc1\\xa1\" is not valid UTF-8 (at byte 1)\ntry --help\n"},
        {"invalid UTF-8 line",
         {},
         "ka\nk\xc3\n",
         "T\n",
         "zentaku-keys: line 2 of standard input is not valid UTF-8 (at byte 2)\ntry --help\n"},
        // UTF-16LE after its mark: "ka", a line feed, then a low surrogate
        // (00 DC) with no high one before it, at the line's bytes 3 and 4.
        {"unpaired surrogate in UTF-16",
         {},
         std::string("\xff\xfek\0a\0\n\0k\0\0\xdc", 12),
         "T\n",
         "zentaku-keys: line 2 of standard input is not valid UTF-16 (at byte 3)\ntry --help\n"},
        // UTF-16BE: "k", then a high surrogate (D8 3D) followed by "a".
        {"high surrogate without its low one",
         {},
         std::string("\xfe\xff\0k\xd8\x3d\0a", 8),
         "",
         "zentaku-keys: line 1 of standard input is not valid UTF-16 (at byte 5)\ntry --help\n"},
        {"odd byte at the end of UTF-16",
         {},
         std::string("\xff\xfek\0a", 5),
         "",
         "zentaku-keys: line 1 of standard input is not valid UTF-16 (at byte 5)\ntry --help\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, c.args, c.input);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// What Notepad's "Unicode" and PowerShell 5's `>` write, UTF-16 after a
// byte-order mark, little- or big-endian, converts as its UTF-8 copy does:
// kana, a character outside the BMP (a surrogate pair, reported as UTF-8's
// is), CRLF line ends, and a text longer than any block read, whose units
// and pairs straddle the blocks' ends.
TEST(ZentakuKeys, Utf16InputWithByteOrderMarkReadsAsItsUtf8Copy)
{
    auto utf16 = [](const std::u16string &text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
        for (char16_t u : text) {
            const char high = char(u >> 8), low = char(u & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    // Pairs only, so that after the 2-byte mark one straddles every
    // 64 KiB read; then kana, whose units straddle nothing.
    std::u16string longText;
    std::string longUtf8;
    for (int i = 0; i < 20000; ++i) {
        longText += u"\U0001F600";
        longUtf8 += "\xf0\x9f\x98\x80";
    }
    for (int i = 0; i < 40000; ++i) {
        longText += u"\u304B";
        longUtf8 += "\xe3\x81\x8b";
    }
    const struct {
        const char *what;
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {"romaji and kana, CRLF", u"kanji\r\n\u304B\u306A\r\nkyouto\r\n",
         "kanji\r\n\xe3\x81\x8b\xe3\x81\xaa\r\nkyouto\r\n"},
        {"a character outside the BMP", u"ka\U0001F600ki\n", "ka\xf0\x9f\x98\x80ki\n"},
        {"no line end", u"kanji", "kanji"},
        {"longer than a block", longText + u"\n", longUtf8 + "\n"},
    };
    for (const auto &c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bigEndian ? ", big-endian" : ", little-endian"));
            const ProgramResult want = RunProgram(ZENTAKU_KEYS_PATH, {"--kana"}, c.utf8);
            const ProgramResult got = RunProgram(ZENTAKU_KEYS_PATH, {"--kana"}, utf16(c.text, bigEndian));
            EXPECT_EQ(got.status, want.status);
            EXPECT_EQ(got.out, want.out);
            EXPECT_EQ(got.err, want.err);
        }
    }
    // The copy's own answer for the first case, written out.
    EXPECT_EQ(RunProgram(ZENTAKU_KEYS_PATH, {"--kana"}, utf16(cases[0].text, false)).out,
              "T\tY\tD\t@\n\xe3\x82\xab\xe3\x83\xb3\xe3\x82\xb8\nT\tU\n\xe3\x82\xab\xe3\x83\x8a\n"
              "G\tShift+9\t4\tS\n\xe3\x82\xad\xe3\x83\xa7\xe3\x82\xa6\xe3\x83\x88\n");
}

TEST(ZentakuKeys, VersionIsOneLine)
{
    const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, {"--version"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "zentaku-keys " ZENTAKU_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

// Standard input is read in blocks: a line longer than any block, with a
// character whose bytes straddle a block's end, converts as a short one.
TEST(ZentakuKeys, LongLinesOfStandardInput)
{
    const std::string wide = "\xef\xbd\x8b\xef\xbd\x81";  // full-width "ka"
    const Case cases[] = {
        {"80,000 syllables", {}, Repeat("ka", 80000) + "\nki\n", Repeat("T\t", 79999) + "T\nG\n", 0, {}},
        {"full-width letters across every block end", {}, Repeat(wide, 30000), Repeat("T\t", 29999) + "T\n", 0, {}},
        {"invalid UTF-8 late in a long line",
         {},
         "ka\n" + Repeat("ka", 40000) + "\xff\n",
         "T\n",
         2,
         {"line 2", "at byte 80001"}},
        {"truncated character at the end",
         {},
         "ka\n" + Repeat("ka", 40000) + "\xe3\x81",
         "T\n",
         2,
         {"line 2", "at byte 80001"}},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ZentakuKeys, UnreadableInputIsAnError)
{
    RunOptions fromFolder;
    fromFolder.inputPath = "/";
    const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, {}, "", fromFolder);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot read standard input"), std::string::npos) << r.err;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;  // shadow memory and quarantine: limits and peaks mean nothing
#else
constexpr bool SANITIZED = false;
#endif

// Each chunk's keys are written as it commits, and a line that can never
// commit keeps only what its message shows: memory stays small whatever the
// length of a line.
TEST(ZentakuKeys, MemoryStaysBoundedOnHugeLines)
{
    if (SANITIZED)
        GTEST_SKIP() << "the sanitizer's own memory hides the program's";
    // The input goes to a file in pieces, so that this process stays small:
    // a child starts as a copy of it, and its peak counts that copy.
    // Each input is larger than its limit by far, so a program that kept the
    // line, or anything per chunk, would go over; the limits leave the
    // program about twice the peak it has (some 6 MB converting, 16 MB with
    // the pending text's message).
    struct Huge {
        const char *what;
        const char *start;
        const char *repeated;
        long times;
        int status;
        long maxResidentKb;
    };
    const Huge cases[] = {
        {"20 MB of syllables", "", "kanji", 4 * 1000 * 1000, 0, 12 * 1024},
        {"20 MB left pending", "chy", "ka", 10 * 1000 * 1000, 1, 32 * 1024},
    };
    for (const Huge &c : cases) {
        SCOPED_TRACE(c.what);
        char name[] = "/tmp/zentaku-huge-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        FILE *file = fdopen(fd, "w");
        std::fputs(c.start, file);
        const std::string piece = Repeat(c.repeated, 100000);
        for (long i = 0; i < c.times / 100000; ++i)
            std::fputs(piece.c_str(), file);
        std::fputs("\n", file);
        std::fclose(file);
        RunOptions quiet;
        quiet.inputPath = name;
        quiet.discardOutput = true;
        const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, {}, "", quiet);
        std::remove(name);
        EXPECT_EQ(r.status, c.status);
        EXPECT_LE(r.maxResidentKb, c.maxResidentKb);
        EXPECT_LE(r.err.size(), size_t(3) << 20);  // a message quotes at most 1 MiB of each text
    }
}

TEST(ZentakuKeys, OutOfMemoryIsAClearError)
{
    if (SANITIZED)
        GTEST_SKIP() << "the sanitizer needs more address space than the limit";
    // --send keeps every keystroke until all are known to be typable; with
    // 64 MB of address space 20 MB of syllables do not fit.
    RunOptions tight;
    tight.addressSpaceLimit = 64ll << 20;
    tight.discardOutput = true;
    const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, {"--send"}, Repeat("kakikukeko\n", 2 * 1000 * 1000), tight);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zentaku-keys: out of memory\n");
}

// On a terminal each input's keys appear as soon as its line is complete,
// while standard input is still open.
TEST(ZentakuKeys, TerminalGetsEachLineAtOnce)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(ZENTAKU_KEYS_PATH, ZENTAKU_KEYS_PATH, static_cast<char *>(nullptr));
        _exit(127);
    }
    std::string seen;
    auto waitFor = [&](const std::string &text) {
        for (int i = 0; i < 100 && seen.find(text) == std::string::npos; ++i) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0)
                seen.append(buffer, size_t(n));
        }
        return seen.find(text) != std::string::npos;
    };
    ASSERT_EQ(write(master, "kanji\n", 6), 6);
    EXPECT_TRUE(waitFor("T\tY\tD\t@\r\n")) << seen;
    ASSERT_EQ(write(master, "kyouto\n", 7), 7);
    EXPECT_TRUE(waitFor("G\tShift+9\t4\tS\r\n")) << seen;
    ASSERT_EQ(write(master, "\x04", 1), 1);  // end of input
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Converting needs no X library: what --send uses is loaded only to send.
TEST(ZentakuKeys, LinksNoXLibrary)
{
    FILE *ldd = popen("ldd " ZENTAKU_KEYS_PATH, "r");
    ASSERT_NE(ldd, nullptr);
    std::string libraries;
    char line[512];
    while (std::fgets(line, sizeof line, ldd))
        libraries += line;
    EXPECT_EQ(pclose(ldd), 0);
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libX"), std::string::npos) << libraries;
}

}  // namespace

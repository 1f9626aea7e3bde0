// zentaku-keys --read: kanji read into kana with MeCab and IPADIC. The
// readings below are written from a dictionary of Japanese (a word's reading
// in katakana, as written: は as ハ), and the keys from those kana through
// the FM-7's kana layout (Fm7KanaOracle.h), not from the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "Fm7KanaOracle.h"
#include "RunProgram.h"

namespace {

const char INSTALL_LINE[] = "apt-get install libmecab2 mecab-ipadic-utf8";

// The JA keys that type `katakana` on the FM-7, tab-separated.
std::string KeysOf(const std::string &katakana)
{
    std::vector<int32_t> codes;
    EXPECT_TRUE(DecodeUtf8(katakana, codes));
    std::string hiragana;
    for (int32_t code : codes)
        hiragana += fm7oracle::Utf8Of(code >= 0x30A1 && code <= 0x30F6 ? code - 0x60 : code);
    bool ok = false;
    const std::vector<KeyStep> steps = fm7oracle::StepsOf(hiragana, ok);
    EXPECT_TRUE(ok) << katakana;
    std::string keys;
    for (const KeyStep &step : steps) {
        for (const fm7oracle::KanaKey &k : fm7oracle::Layout()) {
            if (k.key == step.fm7Key) {
                keys += (keys.empty() ? "" : "\t") + std::string(step.shift ? "Shift+" : "") +
                        fm7oracle::JaLegends().at(k.kana);
            }
        }
    }
    return keys;
}

ProgramResult Keys(const std::vector<std::string> &args, const std::string &input, const char *library = nullptr)
{
    std::vector<std::string> command = {"-u", "ZENTAKU_MECAB_LIBRARY"};
    if (library)
        command = {std::string("ZENTAKU_MECAB_LIBRARY=") + library};
    command.push_back(ZENTAKU_KEYS_PATH);
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram("/usr/bin/env", command, input);
}

struct Reading {
    const char *what;
    std::string input;
    std::string kana;                   // what is typed, in katakana
    std::string words;                  // the line naming the words read ("" when none)
    std::vector<std::string> reported;  // characters reported as not typed (exit 1)
};

TEST(KanjiReading, ReadsEachWordWithKanji)
{
    const Reading cases[] = {
        {"one word, long vowels", "東京", "トウキョウ", "東京=トウキョウ", {}},
        {"one word, long vowels", "放送", "ホウソウ", "放送=ホウソウ", {}},
        {"a sentence with particles",
         "東京駅で待っています",
         "トウキョウエキデマッテイマス",
         "東京=トウキョウ 駅=エキ 待っ=マッ",
         {}},
        {"は as written", "私は学生です", "ワタシハガクセイデス", "私=ワタシ 学生=ガクセイ", {}},
        {"a katakana loan word", "コンピュータを使う", "コンピュータヲツカウ", "使う=ツカウ", {}},
        {"romaji before kanji", "kanjiの漢字", "カンジノカンジ", "漢字=カンジ", {}},
        {"a lone n before kanji", "hon本", "ホンホン", "本=ホン", {}},
        {"kana and kanji", "お茶を飲む", "オチャヲノム", "お茶=オチャ 飲む=ノム", {}},
        {"a line of only kanji", "電話番号", "デンワバンゴウ", "電話=デンワ 番号=バンゴウ", {}},
        {"digits pass through", "2人で", "ニンデ", "人=ニン", {"\"2\""}},
        {"an unknown name keeps its kanji", "犇村さん", "サン", "", {"\"犇\"", "\"村\""}},
        {"no kanji: typed as without reading", "kyouha", "キョウハ", "", {}},
    };
    for (const Reading &c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.input);
        const ProgramResult r = Keys({"--read", "--kana"}, c.input + "\n");
        EXPECT_EQ(r.out, KeysOf(c.kana) + "\n" + c.kana + "\n");
        EXPECT_EQ(r.status, c.reported.empty() ? 0 : 1) << r.err;
        const std::string wordsLine = c.words.empty() ? "" : "zentaku-keys: " + c.words + "\n";
        EXPECT_EQ(r.err.substr(0, wordsLine.size()), wordsLine) << r.err;
        for (const std::string &character : c.reported) {
            EXPECT_NE(r.err.find("character"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(character), std::string::npos) << character << " in\n" << r.err;
        }
        if (c.reported.empty()) {
            EXPECT_EQ(r.err, wordsLine);
        }
    }
}

TEST(KanjiReading, ArgumentsAndEveryLineAreRead)
{
    const ProgramResult args = Keys({"--read", "--kana", "東京", "駅"}, "");
    EXPECT_EQ(args.status, 0) << args.err;
    EXPECT_EQ(args.out, KeysOf("トウキョウ") + "\n" + "トウキョウ\n" + KeysOf("エキ") + "\nエキ\n");
    EXPECT_EQ(args.err, "zentaku-keys: 東京=トウキョウ\nzentaku-keys: 駅=エキ\n");

    // A long line is read a piece at a time; the pieces end between words.
    std::string line, kana;
    for (int i = 0; i < 3000; ++i)
        line += "東京駅で待っています。", kana += "トウキョウエキデマッテイマス。";
    const ProgramResult longLine = Keys({"--read", "--kana"}, line + "\n");
    EXPECT_EQ(longLine.status, 0);
    EXPECT_EQ(longLine.out, KeysOf(kana) + "\n" + kana + "\n");
    EXPECT_NE(longLine.err.find("and 8000 more words"), std::string::npos) << longLine.err.substr(0, 200);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;  // shadow memory and quarantine: peaks mean nothing
#else
constexpr bool SANITIZED = false;
#endif

// A line of 10 MB is read a piece at a time: the program's peak stays far
// below what keeping the line, its reading or MeCab's lattice of it takes
// (the dictionary is mapped, and counts only for the pages used).
TEST(KanjiReading, MemoryStaysBoundedOnAHugeLine)
{
    if (SANITIZED)
        GTEST_SKIP() << "the sanitizer's own memory hides the program's";
    char name[] = "/tmp/zentaku-huge-read-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    FILE *file = fdopen(fd, "w");
    std::string piece;
    for (int i = 0; i < 10000; ++i)
        piece += "東京駅で待っています。";
    for (int i = 0; i < 32; ++i)
        std::fputs(piece.c_str(), file);
    std::fputs("\n", file);
    std::fclose(file);
    RunOptions quiet;
    quiet.inputPath = name;
    quiet.discardOutput = true;
    const ProgramResult r =
        RunProgram("/usr/bin/env", {"-u", "ZENTAKU_MECAB_LIBRARY", ZENTAKU_KEYS_PATH, "--read"}, "", quiet);
    std::remove(name);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 300);
    EXPECT_LE(r.maxResidentKb, 40 * 1024);
    // The words of the line named up to their limit, and then counted.
    EXPECT_NE(r.err.find(" and 959000 more words\n"), std::string::npos) << r.err.substr(r.err.size() - 100);
}

TEST(KanjiReading, WithoutMecabSaysWhatToInstall)
{
    for (const char *library : {"", "/nonexistent/libmecab.so.2"}) {
        SCOPED_TRACE(library);
        const ProgramResult read = Keys({"--read", "--kana"}, "東京\n", library);
        EXPECT_EQ(read.status, 2);
        EXPECT_EQ(read.out, "");
        EXPECT_NE(read.err.find(INSTALL_LINE), std::string::npos) << read.err;

        // Without --read nothing changes: the kanji are reported and skipped.
        const ProgramResult plain = Keys({"--kana"}, "東京de\n", library);
        EXPECT_EQ(plain.status, 1);
        EXPECT_EQ(plain.out, KeysOf("デ") + "\nデ\n");
        EXPECT_NE(plain.err.find("\"東\" (U+6771) cannot be typed"), std::string::npos) << plain.err;
    }
}

// The Windows build reads kanji with the kanji zip unpacked beside it, and
// without it --read says what to unpack and exits 2 while plain typing is
// unchanged. Runs the cross-built program under Wine when ZENTAKU_KEYS_EXE
// names it; ZENTAKU_KANJI_ZIP names the kanji zip, unpacked beside a copy of
// the program.
TEST(KanjiReading, OnWindowsWithTheKanjiZip)
{
    const char *exe = std::getenv("ZENTAKU_KEYS_EXE");
    const char *zip = std::getenv("ZENTAKU_KANJI_ZIP");
    if (!exe || !*exe || !zip || !*zip)
        GTEST_SKIP() << "ZENTAKU_KEYS_EXE and ZENTAKU_KANJI_ZIP name no Windows build";
    char folder[] = "/tmp/zentaku-kanji-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const auto shell = [](const std::string &command) { return std::system(command.c_str()) == 0; };
    ASSERT_TRUE(shell("cp '" + std::string(exe) + "' '" + dir + "/'"));
    const std::string copy = dir + "/zentaku-keys.exe";

    const ProgramResult without = RunProgram(WINE_PATH, {copy, "--read", "--kana", "東京"}, "");
    EXPECT_EQ(without.status, 2);
    EXPECT_EQ(without.out, "");
    EXPECT_NE(without.err.find("unpack the kanji zip into the program's folder"), std::string::npos) << without.err;
    const ProgramResult plain = RunProgram(WINE_PATH, {copy, "東京de"}, "");
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.out, KeysOf("デ") + "\r\n");

    // The zip's one folder holds the program's folder: its files land beside the copy.
    ASSERT_TRUE(shell("cd '" + dir + "' && cmake -E tar xf '" + zip +
                      "' && mv zentaku-*-x86_64/* . && rmdir zentaku-*-x86_64"));
    const ProgramResult read = RunProgram(WINE_PATH, {copy, "--read", "--kana"}, "東京駅で待っています\n");
    EXPECT_EQ(read.status, 0) << read.err;
    const std::string kana = "トウキョウエキデマッテイマス";
    EXPECT_EQ(read.out, KeysOf(kana) + "\r\n" + kana + "\r\n");
    EXPECT_NE(read.err.find("東京=トウキョウ 駅=エキ"), std::string::npos) << read.err;
    shell("rm -rf '" + dir + "'");
}

}  // namespace

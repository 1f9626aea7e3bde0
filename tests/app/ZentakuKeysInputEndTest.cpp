// Where zentaku-keys ends the romaji of an input, as input methods commit:
// a lone "n" that nothing can continue, a kana, a character that cannot be
// typed, text that spells no romaji, the end of the input. Each case is run
// as an argument and as a line of standard input, and in the --kana,
// --chunks and (where nothing may be sent) --send views. The keys expected
// are read off the kana through the FM-7 layout and the legends of a
// Japanese keyboard (Fm7KanaOracle.h). With ZENTAKU_KEYS_EXE naming the
// Windows build, the cases run it under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <string>
#include <vector>

#include "Fm7KanaOracle.h"
#include "RunProgram.h"

namespace {

ProgramResult Keys(const std::vector<std::string> &args, const std::string &input = "")
{
    const char *exe = std::getenv("ZENTAKU_KEYS_EXE");
    ProgramResult r;
    if (exe && *exe) {
        std::vector<std::string> wineArgs{exe};
        wineArgs.insert(wineArgs.end(), args.begin(), args.end());
        r = RunProgram(WINE_PATH, wineArgs, input);
        // The console's line ends.
        for (std::string *text : {&r.out, &r.err}) {
            std::string plain;
            for (char c : *text) {
                if (c != '\r')
                    plain += c;
            }
            *text = plain;
        }
    } else {
        r = RunProgram(ZENTAKU_KEYS_PATH, args, input);
    }
    return r;
}

// Katakana as hiragana, which the layout is written in.
std::string Hiragana(const std::string &katakana)
{
    std::vector<int32_t> codes;
    EXPECT_TRUE(DecodeUtf8(katakana, codes)) << katakana;
    std::string out;
    for (int32_t c : codes)
        out += fm7oracle::Utf8Of(c >= 0x30A1 && c <= 0x30F6 ? c - 0x60 : c);
    return out;
}

// The JA keyboard's keys for a kana text, tab-separated, as the keys line
// writes them.
std::string KeysOf(const std::string &katakana)
{
    bool ok = true;
    const std::vector<KeyStep> steps = fm7oracle::StepsOf(Hiragana(katakana), ok);
    EXPECT_TRUE(ok || katakana.empty()) << katakana;
    std::string line;
    for (const KeyStep &step : steps) {
        std::string legend;
        for (const fm7oracle::KanaKey &k : fm7oracle::Layout()) {
            if (k.key == step.fm7Key)
                legend = fm7oracle::JaLegends().at(k.kana);
        }
        line += (line.empty() ? "" : "\t") + std::string(step.shift ? "Shift+" : "") + legend;
    }
    return line;
}

struct Chunk {
    std::string text;  // as --chunks shows it
    std::string kana;  // in katakana, as --kana shows it
};

struct Case {
    std::string input;
    std::vector<Chunk> chunks;
    std::vector<std::string> messages;  // each after "zentaku-keys: "<input>": "
    int status;
    std::string quoted = "";  // the input as messages quote it, when not the input itself
};

// Capitals, whole words and sentences: what real text holds.
const Case CASES[] = {
    // A lone "n" becomes ン at the end, before a blank, a kana, kana
    // punctuation or a character that is no romaji.
    {"hon", {{"ho", "ホ"}, {"n", "ン"}}, {}, 0},
    {"HON", {{"HO", "ホ"}, {"N", "ン"}}, {}, 0},
    {"n", {{"n", "ン"}}, {}, 0},
    {"hon hon", {{"ho", "ホ"}, {"n", "ン"}, {"ho", "ホ"}, {"n", "ン"}}, {}, 0},
    {"ra-men", {{"ra", "ラ"}, {"-", "ー"}, {"me", "メ"}, {"n", "ン"}}, {}, 0},
    {"honかな", {{"ho", "ホ"}, {"n", "ン"}, {"か", "カ"}, {"な", "ナ"}}, {}, 0},
    {"shimasen。", {{"shi", "シ"}, {"ma", "マ"}, {"se", "セ"}, {"n", "ン"}, {"。", "。"}}, {}, 0},
    {"hon1", {{"ho", "ホ"}, {"n", "ン"}}, {"character 4 \"1\" spells no romaji here; passed over"}, 1},
    // An "n" followed by a letter still waits for it.
    {"nyan", {{"nya", "ニャ"}, {"n", "ン"}}, {}, 0},
    {"honkan", {{"ho", "ホ"}, {"n", "ン"}, {"ka", "カ"}, {"n", "ン"}}, {}, 0},
    {"kin'ya", {{"ki", "キ"}, {"n'", "ン"}, {"ya", "ヤ"}}, {}, 0},
    // What cannot be typed ends the romaji before it; long vowels get a hint.
    {"KŌKAI",
     {{"KA", "カ"}, {"I", "イ"}},
     {"\"K\" is left pending (it matches no romaji)",
      "character 2 \"Ō\" (U+014C) cannot be typed on the FM-7; write Ō as OU, OO or O-"},
     1},
    {"AISHĪESU",
     {{"A", "ア"}, {"I", "イ"}, {"E", "エ"}, {"SU", "ス"}},
     {"\"SH\" is left pending (it matches no romaji)",
      "character 5 \"Ī\" (U+012A) cannot be typed on the FM-7; write Ī as II or I-"},
     1},
    {"tôkyô",
     {},
     {"\"t\" is left pending (it matches no romaji)",
      "character 2 \"ô\" (U+00F4) cannot be typed on the FM-7; write ô as ou, oo or o-",
      "\"ky\" is left pending (it matches no romaji)",
      "character 5 \"ô\" (U+00F4) cannot be typed on the FM-7; write ô as ou, oo or o-"},
     1},
    {"sēru",
     {{"ru", "ル"}},
     {"\"s\" is left pending (it matches no romaji)",
      "character 2 \"ē\" (U+0113) cannot be typed on the FM-7; write ē as ei, ee or e-"},
     1},
    {"opushon’nitsuite",
     {{"o", "オ"}, {"pu", "プ"}, {"sho", "ショ"}, {"n", "ン"}, {"ni", "ニ"}, {"tsu", "ツ"}, {"i", "イ"}, {"te", "テ"}},
     {"character 8 \"’\" (U+2019) cannot be typed on the FM-7"},
     1},
    // Text that spells nothing is passed over a character at a time.
    {"ka10kana",
     {{"ka", "カ"}, {"ka", "カ"}, {"na", "ナ"}},
     {"character 3 \"1\" spells no romaji here; passed over", "character 4 \"0\" spells no romaji here; passed over"},
     1},
    {"lsshita",
     {{"s", "ッ"}, {"shi", "シ"}, {"ta", "タ"}},
     {"character 1 \"l\" spells no romaji here; passed over"},
     1},
    {"ka%ki", {{"ka", "カ"}, {"ki", "キ"}}, {"character 3 \"%\" spells no romaji here; passed over"}, 1},
    {"Kya", {{"ya", "ヤ"}}, {"character 1 \"K\" spells no romaji here; passed over"}, 1},
    {"chy",
     {},
     {"character 1 \"c\" spells no romaji here; passed over", "\"hy\" is left pending (it matches no romaji)"},
     1},
    // A byte-order mark that begins the input is skipped; elsewhere it is a
    // character like any other.
    {"\xef\xbb\xbfhon", {{"ho", "ホ"}, {"n", "ン"}}, {}, 0},
    {"\xef\xbb\xbfka1", {{"ka", "カ"}}, {"character 3 \"1\" spells no romaji here; passed over"}, 1, "ka1"},
    {"ka\xef\xbb\xbfki",
     {{"ka", "カ"}, {"ki", "キ"}},
     {"character 3 \"\xef\xbb\xbf\" (U+FEFF) cannot be typed on the FM-7"},
     1},
    {"fyifye", {{"fyi", "フィ"}, {"fye", "フェ"}}, {}, 0},
};

std::string Messages(const Case &c)
{
    std::string err;
    for (const std::string &m : c.messages)
        err += "zentaku-keys: \"" + (c.quoted.empty() ? c.input : c.quoted) + "\": " + m + "\n";
    return err;
}

TEST(ZentakuKeysInputEnd, EachInputEndsAsAnInputMethodCommits)
{
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.input);
        std::string kana, chunkLines, chunkKanaLines;
        for (const Chunk &chunk : c.chunks) {
            kana += chunk.kana;
            const std::string keys = KeysOf(chunk.kana);
            chunkLines += chunk.text + "\t" + keys + "\n";
            chunkKanaLines += chunk.text + "\t" + chunk.kana + "\t" + keys + "\n";
        }
        const std::string keysLine = KeysOf(kana) + "\n";
        const std::string err = Messages(c);
        struct View {
            std::vector<std::string> args;
            std::string input, out, err;
        };
        const View views[] = {
            {{c.input}, "", keysLine, err},
            {{}, c.input + "\n", keysLine, err},
            {{"--kana", c.input}, "", keysLine + kana + "\n", err},
            {{"--chunks", c.input}, "", chunkLines + "\n", err},
            {{"--chunks", "--kana"}, c.input + "\n", chunkKanaLines + "\n", err},
        };
        for (const View &v : views) {
            SCOPED_TRACE(v.args.empty() ? "standard input" : v.args[0]);
            const ProgramResult r = Keys(v.args, v.input);
            EXPECT_EQ(r.out, v.out);
            EXPECT_EQ(r.err, v.err);
            EXPECT_EQ(r.status, c.status);
        }
        // With a problem nothing is sent, so no window is needed to see it.
        if (c.status != 0) {
            const ProgramResult r = Keys({"--send", "--wait", "0", c.input});
            EXPECT_EQ(r.out, keysLine);
            EXPECT_EQ(r.err, err + "zentaku-keys: an input could not be typed whole; nothing was sent\n");
            EXPECT_EQ(r.status, 1);
        }
    }
}

// Only the first line of standard input may begin with a byte-order mark.
TEST(ZentakuKeysInputEnd, AByteOrderMarkBeginsStandardInputOnly)
{
    const ProgramResult r = Keys({}, "\xef\xbb\xbfhon\n\xef\xbb\xbfhon\n");
    EXPECT_EQ(r.out, KeysOf("ホン") + "\n" + KeysOf("ホン") + "\n");
    EXPECT_EQ(r.err, "zentaku-keys: \"\xef\xbb\xbfhon\": character 1 \"\xef\xbb\xbf\" (U+FEFF) cannot be typed on "
                     "the FM-7\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace

// Off a terminal a message does not flush the output before it: with both
// streams in one pipe, the messages come after the output they belong to,
// in one block, instead of one write per message between the lines.
TEST(ZentakuKeysInputEnd, MessagesDoNotFlushTheOutputOffATerminal)
{
    const char *exe = std::getenv("ZENTAKU_KEYS_EXE");
    if (exe && *exe)
        GTEST_SKIP() << "a shell pipe of the native program";
    FILE *pipe = popen(ZENTAKU_KEYS_PATH " ka1 ki hon1 </dev/null 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string both;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        both += buffer;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(both, KeysOf("カ") + "\n" + KeysOf("キ") + "\n" + KeysOf("ホン") +
                        "\n"
                        "zentaku-keys: \"ka1\": character 3 \"1\" spells no romaji here; passed over\n"
                        "zentaku-keys: \"hon1\": character 4 \"1\" spells no romaji here; passed over\n");
}

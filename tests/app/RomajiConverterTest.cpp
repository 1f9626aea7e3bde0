#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Keystrokes.h"
#include "ReferenceConverter.h"
#include "RomajiConverter.h"
#include "SlotRecorder.h"

namespace {

using Strings = std::vector<std::string>;

// A converter set up as its owner sets it up: slots bound, JA map installed
// without a refresh.
struct ConverterTest : ::testing::Test {
    SlotRecorder recorder;
    RomajiConverter converter{recorder.Bind()};

    void SetUp() override { MakeJaKeyboardMap(converter.keyMap); }

    void Type(const std::string &text)
    {
        for (unsigned char c : text)
            converter.TypeCharacter(c);
    }

    void ExpectShown(const std::string &echo, const std::string &line, const Strings &keys)
    {
        EXPECT_EQ(recorder.Shown("echo"), echo);
        EXPECT_EQ(recorder.Shown("line"), line);
        EXPECT_EQ(recorder.Keystrokes(), keys);
    }

    // The 34 writes of one refresh with these keystrokes shown.
    static std::vector<SlotWrite> RefreshWrites(const Strings &keys, const std::string &line, const std::string &echo)
    {
        std::vector<SlotWrite> w;
        for (int i = 0; i < KEYSTROKE_SLOT_COUNT; ++i) {
            w.push_back({"k" + std::to_string(i), size_t(i) < keys.size() ? keys[size_t(i)] : ""});
        }
        w.push_back({"line", line});
        w.push_back({"echo", echo});
        return w;
    }
};

TEST_F(ConverterTest, TypedTextsShowTheirChunksAndKeystrokes)
{
    struct Case {
        std::string typed;
        KeyboardLayout layout;
        std::string echo, line;
        Strings keys;
    };
    const Case cases[] = {
        {"k", KeyboardLayout::JA, "k", "", {}},
        {"a", KeyboardLayout::JA, "", "a ", {"3"}},
        {"kya", KeyboardLayout::JA, "", "kya ", {"G", "Shift+7"}},
        {"kka", KeyboardLayout::JA, "", "k ka ", {"Shift+Z", "T"}},
        {"kanji", KeyboardLayout::JA, "", "ka n ji ", {"T", "Y", "D", "@"}},
        {"kanji", KeyboardLayout::US, "", "ka n ji ", {"T", "Y", "D", "["}},
        {"shinbun", KeyboardLayout::JA, "n", "shi n bu ", {"D", "Y", "2", "@"}},
        {"KA", KeyboardLayout::JA, "", "KA ", {"T"}},
        {"KKA", KeyboardLayout::JA, "", "K KA ", {"Shift+Z", "T"}},
        {"Ka", KeyboardLayout::JA, "Ka", "", {}},
        {"chi", KeyboardLayout::JA, "", "chi ", {"A"}},
        {"chika", KeyboardLayout::JA, "", "chi ka ", {"A", "T"}},
        {"chy", KeyboardLayout::JA, "chy", "", {}},
        {"mu", KeyboardLayout::US, "", "mu ", {"Not Exist!(])"}},
        {"ro", KeyboardLayout::US, "", "ro ", {"Not Exist!(\")"}},
        {"-", KeyboardLayout::JA, "", "- ", {"\\(YEN)"}},
        {"-", KeyboardLayout::US, "", "- ", {"\\"}},
        {"fu", KeyboardLayout::JA, "", "fu ", {"2"}},
        {"nn", KeyboardLayout::JA, "", "nn ", {"Y"}},
        {"nx", KeyboardLayout::JA, "x", "n ", {"Y"}},
        // Spellings that typed other kana or nothing at all: the keys that
        // type them, read off the FM-7's kana legends.
        {"nyan", KeyboardLayout::JA, "n", "nya ", {"I", "Shift+7"}},
        {"nyo", KeyboardLayout::JA, "", "nyo ", {"I", "Shift+9"}},
        {"gyouza", KeyboardLayout::JA, "", "gyo u za ", {"G", "@", "Shift+9", "4", "X", "@"}},
        {"byouin", KeyboardLayout::JA, "n", "byo u i ", {"V", "@", "Shift+9", "4", "E"}},
        {"chizu", KeyboardLayout::JA, "", "chi zu ", {"A", "R", "@"}},
        {"zya", KeyboardLayout::JA, "", "zya ", {"D", "@", "Shift+7"}},
        {"dha", KeyboardLayout::JA, "", "dha ", {"W", "@", "Shift+7"}},
        {"dyu", KeyboardLayout::JA, "", "dyu ", {"A", "@", "Shift+8"}},
        {"pyi", KeyboardLayout::JA, "", "pyi ", {"V", "[", "Shift+E"}},
        {"VU", KeyboardLayout::JA, "", "VU ", {"4", "@"}},
        {"ye", KeyboardLayout::US, "", "ye ", {"E", "Shift+5"}},
        {"kin'ya", KeyboardLayout::JA, "", "ki n' ya ", {"G", "Y", "7"}},
        {"qqa", KeyboardLayout::JA, "", "q qa ", {"Shift+Z", "H", "Shift+3"}},
        {"xtsu", KeyboardLayout::JA, "", "xtsu ", {"Shift+Z"}},
        // "n" before a character that is an entry of its own: both commit.
        {"nca", KeyboardLayout::JA, "", "n ca ", {"Y", "T"}},
        {"n,", KeyboardLayout::JA, "", "n , ", {"Y", "Shift+,"}},
        {"N.", KeyboardLayout::JA, "", "N . ", {"Y", "Shift+."}},
        {"n-ka", KeyboardLayout::US, "", "n - ka ", {"Y", "\\", "T"}},
        {"[a]z/", KeyboardLayout::JA, "", "[ a ] z/ ", {"Shift+[", "3", "Shift+]", "Shift+/"}},
        {"[a]", KeyboardLayout::US, "", "[ a ] ", {"Shift+]", "3", "Shift+Not Exist!(])"}},
        {"1", KeyboardLayout::JA, "1", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        RomajiConverter fresh(recorder.Bind());
        recorder.shown.clear();
        fresh.SelectKeyboard(c.layout);
        for (unsigned char ch : c.typed)
            fresh.TypeCharacter(ch);
        ExpectShown(c.echo, c.line, c.keys);
    }
}

TEST_F(ConverterTest, EachChangeRefreshesAllSlotsInOrder)
{
    Type("k");
    EXPECT_EQ(recorder.writes, RefreshWrites({}, "", "k"));

    recorder.writes.clear();
    Type("y");
    Type("a");
    std::vector<SlotWrite> want = RefreshWrites({}, "", "ky");
    for (const SlotWrite &w : RefreshWrites({"G", "Shift+7"}, "kya ", ""))
        want.push_back(w);
    EXPECT_EQ(recorder.writes, want);

    // Nothing changed: every text is written again all the same.
    recorder.writes.clear();
    converter.Refresh();
    EXPECT_EQ(recorder.writes, RefreshWrites({"G", "Shift+7"}, "kya ", ""));

    recorder.writes.clear();
    converter.SelectKeyboard(KeyboardLayout::JA);
    EXPECT_EQ(recorder.writes, RefreshWrites({"G", "Shift+7"}, "kya ", ""));
}

TEST_F(ConverterTest, BackspaceWritesTheEchoBeforeRefreshing)
{
    Type("kya");
    recorder.writes.clear();
    converter.Backspace();  // reopens "kya" as "ky"
    std::vector<SlotWrite> want = {{"echo", "ky"}};
    for (const SlotWrite &w : RefreshWrites({}, "", "ky"))
        want.push_back(w);
    EXPECT_EQ(recorder.writes, want);
    EXPECT_EQ(converter.inputBuffer(), "ky");
    EXPECT_TRUE(converter.committedChunks().empty());

    // Empty buffer, no chunks: only the refresh, with the same empty texts.
    converter.Clear();
    recorder.writes.clear();
    converter.Backspace();
    EXPECT_EQ(recorder.writes, RefreshWrites({}, "", ""));
    EXPECT_EQ(converter.inputBuffer(), "");
}

TEST_F(ConverterTest, ClearBlanksLineEchoThenKeystrokes)
{
    converter.SelectKeyboard(KeyboardLayout::US);
    Type("kanjik");
    recorder.writes.clear();
    converter.Clear();
    std::vector<SlotWrite> want = {{"line", ""}, {"echo", ""}};
    for (int i = 0; i < KEYSTROKE_SLOT_COUNT; ++i)
        want.push_back({"k" + std::to_string(i), ""});
    EXPECT_EQ(recorder.writes, want);
    EXPECT_EQ(converter.inputBuffer(), "");
    EXPECT_TRUE(converter.committedChunks().empty());
    // The layout stays in force.
    Type("ji");
    ExpectShown("", "ji ", {"D", "["});
}

TEST_F(ConverterTest, BackspaceReopensCommittedChunks)
{
    Type("kka");
    ASSERT_EQ(converter.committedChunks(), (Strings{"kk", "ka"}));

    converter.Backspace();
    ExpectShown("k", "k ", {"Shift+Z"});
    converter.Backspace();
    ExpectShown("", "k ", {"Shift+Z"});
    converter.Backspace();
    ExpectShown("k", "", {});
    converter.Backspace();
    ExpectShown("", "", {});
    EXPECT_TRUE(converter.committedChunks().empty());

    // Typing after a reopen commits the chunk again.
    Type("nk");
    converter.Backspace();  // drops the put-back "k"
    converter.Backspace();  // reopens "nk" as "n"
    ExpectShown("n", "", {});
    Type("a");
    ExpectShown("", "na ", {"U"});
}

// "n," commits two chunks at once; each Backspace takes back one character.
TEST_F(ConverterTest, BackspaceAfterNBeforeAnEntryOfItsOwn)
{
    Type("n,");
    ASSERT_EQ(converter.committedChunks(), (Strings{"n,", ","}));
    ExpectShown("", "n , ", {"Y", "Shift+,"});
    converter.Backspace();  // reopens "," and takes it back
    ExpectShown("", "n ", {"Y"});
    converter.Backspace();  // reopens "n," as "n"
    ExpectShown("n", "", {});
    Type(".");
    ExpectShown("", "n . ", {"Y", "Shift+."});
}

TEST_F(ConverterTest, OnlyTheFirst32KeystrokesAreShown)
{
    for (int i = 0; i < 11; ++i)
        Type("ja");
    Strings want;
    for (int i = 0; i < 10; ++i) {
        want.push_back("D");
        want.push_back("@");
        want.push_back("Shift+7");
    }
    want.push_back("D");
    want.push_back("@");
    std::string line;
    for (int i = 0; i < 11; ++i)
        line += "ja ";
    ExpectShown("", line, want);

    // Further chunks lengthen the line only.
    Type("ka");
    ExpectShown("", line + "ka ", want);
    // All of them still count: 11 x じゃ (D, @, Shift+7) and か (T), then ふ,
    // one key (2) although its entry has a step with no key.
    EXPECT_EQ(KeystrokeCount(converter.keyMap, converter.chunkEntries()), 34);
    Type("fu");
    EXPECT_EQ(KeystrokeCount(converter.keyMap, converter.chunkEntries()), 35);
    converter.Backspace();
    converter.Backspace();

    // Taking them back shows the 33rd keystroke's chunk shrinking away.
    converter.Backspace();
    converter.Backspace();
    converter.Backspace();
    converter.Backspace();
    ExpectShown("", line.substr(0, line.size() - 3), Strings(want.begin(), want.begin() + 30));
}

TEST_F(ConverterTest, SwitchingLayoutRelabelsWithoutCommitting)
{
    Type("he");
    ExpectShown("", "he ", {"^"});
    converter.SelectKeyboard(KeyboardLayout::US);
    ExpectShown("", "he ", {"="});

    Type("k");
    converter.SelectKeyboard(KeyboardLayout::JA);
    ExpectShown("k", "he ", {"^"});
    EXPECT_EQ(converter.committedChunks().size(), 1u);
}

TEST_F(ConverterTest, CharacterCodes)
{
    struct Case {
        int32_t code;
        bool writes;
        std::string buffer;  // after typing the code into an empty converter
        Strings chunks;
    };
    const Case cases[] = {
        // Blank and controls, as before.
        {32, false, "", {}},
        {13, false, "", {}},
        {8, false, "", {}},
        {27, false, "", {}},
        {0, false, "", {}},
        {-1, false, "", {}},
        {INT_MIN, false, "", {}},
        {int32_t(0x80000061u), false, "", {}},  // negative, low byte 'a'
        // Printable ASCII is typed as it is; '-' is an entry of its own.
        {33, true, "!", {}},
        {49, true, "1", {}},
        {126, true, "~", {}},
        {'-', true, "", {"-"}},
        // DEL (Ctrl+8 on X11, Ctrl+BackSpace on Windows) is a control too.
        {127, false, "", {}},
        // Full-width forms U+FF01..U+FF5E are their ASCII characters.
        {0xFF41, true, "", {"a"}},  // FULLWIDTH LATIN SMALL LETTER A (65345)
        {0xFF21, true, "", {"A"}},  // FULLWIDTH LATIN CAPITAL LETTER A
        {0xFF0D, true, "", {"-"}},  // FULLWIDTH HYPHEN-MINUS
        {0xFF11, true, "1", {}},    // FULLWIDTH DIGIT ONE
        {0xFF01, true, "!", {}},    // FULLWIDTH EXCLAMATION MARK, first of the forms
        {0xFF5E, true, "~", {}},    // FULLWIDTH TILDE, last of the forms
        // Just outside the forms, and other characters beyond ASCII.
        {0xFF00, false, "", {}},
        {0xFF5F, false, "", {}},  // FULLWIDTH LEFT WHITE PARENTHESIS
        {0x3000, false, "", {}},  // IDEOGRAPHIC SPACE
        {0x3042, false, "", {}},  // HIRAGANA LETTER A (low byte 'B')
        {0x0161, false, "", {}},  // LATIN SMALL LETTER S WITH CARON (low byte 'a')
        {0x0100 + 'a', false, "", {}},
        {0x010A, false, "", {}},  // low byte is a line feed
        {0x0120, false, "", {}},  // low byte is a blank
        {0x0100, false, "", {}},  // low byte is NUL
        {0xA0, false, "", {}},    // NO-BREAK SPACE
        {0xE9, false, "", {}},    // LATIN SMALL LETTER E WITH ACUTE
        {INT_MAX, false, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        RomajiConverter fresh(recorder.Bind());
        MakeJaKeyboardMap(fresh.keyMap);
        recorder.writes.clear();
        fresh.TypeCharacter(c.code);
        EXPECT_EQ(!recorder.writes.empty(), c.writes);
        EXPECT_EQ(fresh.inputBuffer(), c.buffer);
        EXPECT_EQ(fresh.committedChunks(), c.chunks);
    }
}

// A character that spells nothing, typed inside a syllable, leaves no trace:
// "k", the code, "a" commits "ka" (FM-7 key T on the JA keyboard) and the
// echo shows nothing left over.
TEST_F(ConverterTest, CharactersThatSpellNothingLeaveNoTrace)
{
    const int32_t codes[] = {127, 0x0100, 0x010A, 0x0120, 0x0161, 0x3042, 0xFF00, 0xFF5F, 0x3000, 0xA0};
    for (int32_t code : codes) {
        SCOPED_TRACE(code);
        SlotRecorder shown;
        RomajiConverter fresh(shown.Bind());
        MakeJaKeyboardMap(fresh.keyMap);
        fresh.TypeCharacter('k');
        fresh.TypeCharacter(code);
        EXPECT_EQ(shown.Shown("echo"), "k");
        fresh.TypeCharacter('a');
        EXPECT_EQ(shown.Shown("echo"), "");
        EXPECT_EQ(shown.Shown("line"), "ka ");
        EXPECT_EQ(shown.Keystrokes(), Strings{"T"});
        // BackSpace takes back the "a", not an invisible byte.
        fresh.Backspace();
        EXPECT_EQ(shown.Shown("echo"), "k");
    }
}

// The full-width letters an input method commits spell romaji as their
// ASCII letters do: "ｋｙａ" shows as "kya", keys G and Shift+7.
TEST_F(ConverterTest, FullWidthLettersSpellRomaji)
{
    for (int32_t code : {0xFF4B, 0xFF59, 0xFF41})
        converter.TypeCharacter(code);
    ExpectShown("", "kya ", {"G", "Shift+7"});
    for (int32_t code : {0xFF2B, 0xFF21})
        converter.TypeCharacter(code);  // "ＫＡ"
    ExpectShown("", "kya KA ", {"G", "Shift+7", "T"});
}

// The character a typed code stands for, from Unicode: printable ASCII as it
// is, a full-width form (U+FF01..U+FF5E) as the ASCII character it is wide
// for; 0 for every other code, blanks and controls among them.
char AsciiOfTypedCode(int64_t code)
{
    if (code >= 0x21 && code <= 0x7E)
        return char(code);
    if (code >= 0xFF01 && code <= 0xFF5E)
        return char(code - 0xFF01 + 0x21);
    return 0;
}

// What the line and the echo show together, blanks left out: every character
// typed and not taken back, each once (a chunk that keeps its last character
// shows without it, as that character is pending again).
std::string ShownText(const SlotRecorder &recorder)
{
    std::string text = recorder.Shown("line");
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text + recorder.Shown("echo");
}

// Any 32-bit code is either a character of romaji, which is appended to what
// the converter shows (and may commit), or is left alone: not a byte of the
// input, the chunks or the slots changes. The codes mix letters that spell,
// printable ASCII, full-width forms, codes next to both ranges, ASCII with
// higher bits set (a cast to char would take them for letters) and random
// codes, with a BackSpace now and then and a Clear when the pending text
// has grown past any spelling.
TEST_F(ConverterTest, AnyCodeIsSafe)
{
    const int32_t edges[] = {0,      1,      0x1F,     0x20,      0x7F,      0x80,    0xA0,    0xFF,
                             0x3000, 0xFEE0, 0xFF00,   0xFF5F,    0xFF61,    0xFFFF,  0x10000, 0x10FFFF,
                             -1,     -0x80,  0x110000, INT32_MIN, INT32_MAX, 0xFFFF61};
    const std::string letters = "aiueokstnhmyrwgzdbpjfcvlx-,.";
    std::mt19937 rng(7);
    int appended = 0, left = 0, commits = 0;
    for (int i = 0; i < 5000; ++i) {
        int32_t code = 0;
        switch (rng() % 6) {
        case 0: code = letters[rng() % letters.size()]; break;
        case 1: code = int32_t(0x21 + rng() % 94); break;
        case 2: code = int32_t(0xFF01 + rng() % 94); break;
        case 3: code = edges[rng() % (sizeof edges / sizeof edges[0])]; break;
        case 4: code = int32_t((rng() << 8) | (0x21 + rng() % 94)); break;
        default: code = int32_t(rng()); break;
        }
        const std::string shownBefore = ShownText(recorder);
        const std::string bufferBefore = converter.inputBuffer();
        const std::vector<std::string> chunksBefore = converter.committedChunks();
        const size_t writesBefore = recorder.writes.size();

        converter.TypeCharacter(code);

        const char ascii = AsciiOfTypedCode(code);
        if (ascii != 0) {
            ++appended;
            ASSERT_EQ(ShownText(recorder), shownBefore + ascii) << "code " << code;
            ASSERT_EQ(recorder.Shown("echo"), converter.inputBuffer()) << "code " << code;
            commits += int(converter.committedChunks().size() > chunksBefore.size());
        } else {
            ++left;
            ASSERT_EQ(converter.inputBuffer(), bufferBefore) << "code " << code;
            ASSERT_EQ(converter.committedChunks(), chunksBefore) << "code " << code;
            ASSERT_EQ(recorder.writes.size(), writesBefore) << "code " << code << " wrote a slot";
        }
        if (i % 7 == 0)
            converter.Backspace();
        // Pending text that spells nothing only grows: start again now and
        // then, so that later letters commit.
        if (converter.inputBuffer().size() > 4)
            converter.Clear();
    }
    // Each kind of code came often enough to count.
    EXPECT_GT(appended, 2000);
    EXPECT_GT(left, 2000);
    EXPECT_GT(commits, 100);
}

TEST(RomajiConverter, UnboundSlotsAreSkipped)
{
    RomajiConverter converter;
    MakeJaKeyboardMap(converter.keyMap);
    for (char c : std::string("kanji"))
        converter.TypeCharacter(c);
    converter.Backspace();
    converter.Clear();
    converter.SelectKeyboard(KeyboardLayout::US);
    EXPECT_TRUE(converter.committedChunks().empty());
}

TEST(RomajiConverter, ChunkTextAsTheLineShowsIt)
{
    const struct {
        const char *chunk;
        const char *shown;
    } cases[] = {{"kk", "k"}, {"KK", "K"}, {"nj", "n"}, {"ka", "ka"}, {"nn", "nn"}, {"-", "-"}};
    for (const auto &c : cases)
        EXPECT_EQ(CommittedChunkText(c.chunk, FindRomaji(c.chunk)), c.shown) << c.chunk;
}

bool CanStillCommit(const std::string &buffer)
{
    for (const RomajiEntry &e : romajiTable) {
        std::string upper = e.romaji;
        for (char &c : upper)
            c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (std::string(e.romaji).compare(0, buffer.size(), buffer) == 0 ||
            upper.compare(0, buffer.size(), buffer) == 0) {
            return true;
        }
    }
    return false;
}

// Random sessions: every write, in order, as the plain algorithm makes them.
TEST(RomajiConverter, WritesMatchThePlainAlgorithm)
{
    const std::string letters = "aiueokgsztdnhbpmyrwfjvclx-AKNIUY";
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        SlotRecorder fast, plain;
        RomajiConverter converter(fast.Bind());
        ReferenceConverter reference;
        reference.slots = plain.Bind();
        MakeJaKeyboardMap(converter.keyMap);
        MakeJaKeyboardMap(reference.keyMap);

        int operations = 0;
        bool allSlotsFilled = false;
        auto compare = [&] {
            ASSERT_EQ(fast.writes, plain.writes) << "after operation " << operations;
            ASSERT_EQ(converter.committedChunks(), reference.committedChunks);
            ASSERT_EQ(converter.inputBuffer(), reference.inputBuffer);
            fast.writes.clear();
            plain.writes.clear();
            allSlotsFilled |= !fast.Shown("k31").empty();
            ++operations;
        };
        auto type = [&](int32_t code) {
            converter.TypeCharacter(code);
            reference.TypeCharacter(code);
            compare();
        };
        auto backspace = [&] {
            converter.Backspace();
            reference.Backspace();
            compare();
        };

        for (int round = 0; round < 500 && !::testing::Test::HasFatalFailure(); ++round) {
            const unsigned r = rng() % 100;
            if (r < 65) {
                // A whole entry, now and then in capitals.
                std::string romaji = romajiTable[rng() % ROMAJI_TABLE_SIZE].romaji;
                if (rng() % 5 == 0) {
                    for (char &c : romaji)
                        c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
                }
                for (char c : romaji)
                    type(c);
            } else if (r < 75) {
                type(letters[rng() % letters.size()]);
            } else if (r < 77) {
                type(rng() % 2 ? int32_t(rng()) : 65345);
            } else if (r < 87) {
                backspace();
            } else if (r < 95) {
                const bool us = rng() % 2;
                converter.SelectKeyboard(us ? KeyboardLayout::US : KeyboardLayout::JA);
                reference.SelectUs(us);
                compare();
            } else if (r < 96) {
                converter.Clear();
                reference.Clear();
                compare();
            }
            // Junk that can never commit would block all further chunks;
            // take it back.
            while (!CanStillCommit(reference.inputBuffer) && !::testing::Test::HasFatalFailure())
                backspace();
        }
        EXPECT_TRUE(allSlotsFilled) << "the session must reach the 32-keystroke cut-off";
    }
}

}  // namespace

// An owner that shows nothing types with TypeAndTake: the buffer and the
// commits are those of TypeCharacter, character by character, the chunks
// come back from the call instead of being kept, and no slot is written.
TEST(RomajiConverter, TypeAndTakeCommitsTheSame)
{
    const char *const inputs[] = {"kanji", "kkya", "n,ka", "shinbun", "KYA", "Kya", "xtsuzz", "nnn"};
    for (const char *input : inputs) {
        SlotRecorder shown, hidden;
        RomajiConverter withDisplay(shown.Bind());
        RomajiConverter without(hidden.Bind());
        MakeJaKeyboardMap(withDisplay.keyMap);
        MakeJaKeyboardMap(without.keyMap);
        std::vector<std::string> taken;
        for (const char *c = input; *c; ++c) {
            withDisplay.TypeCharacter(*c);
            const TypedRomaji typed = without.TypeAndTake(*c);
            for (int i = 0; i < typed.count; ++i) {
                const std::string text = TakenChunkText(typed.chunks[i]);
                taken.push_back(text);
                EXPECT_EQ(typed.chunks[i].entry, MatchRomaji(text.data(), text.size()).entry);
            }
            EXPECT_EQ(without.inputBuffer(), withDisplay.inputBuffer()) << input;
        }
        EXPECT_EQ(taken, withDisplay.committedChunks()) << input;
        EXPECT_TRUE(hidden.writes.empty()) << input;
        EXPECT_TRUE(without.committedChunks().empty());
    }
}

// The buffer is stuck exactly when no text the table accepts begins with
// it; a buffer that can still become a spelling is not.
TEST(RomajiConverter, TypeAndTakeTellsWhenTheBufferIsStuck)
{
    struct Case {
        const char *typed;
        bool stuck;
    };
    const Case cases[] = {
        {"k", false},  {"ky", false}, {"KY", false}, {"n", false}, {"ch", false},
        {"chy", true}, {"Ky", true},  {"k1", true},  {"1", true},  {"%", true},
    };
    for (const Case &c : cases) {
        RomajiConverter converter;
        TypedRomaji typed;
        for (const char *p = c.typed; *p; ++p)
            typed = converter.TypeAndTake(*p);
        EXPECT_EQ(typed.stuck, c.stuck) << c.typed;
        EXPECT_EQ(typed.count, 0) << c.typed;
        EXPECT_EQ(converter.inputBuffer(), c.typed);
    }
}

// TypeRun types a run as TypeAndTake does a byte at a time: the chunks in
// the order they commit, the buffer left behind, also when the run goes on
// from romaji typed before it; it stops after the byte that leaves the
// buffer stuck, or before a byte that is no printable ASCII.
TEST(RomajiConverter, TypeRunCommitsAsTypedCharacterByCharacter)
{
    struct Case {
        const char *before, *run;
        std::vector<std::string> chunks;
        std::string buffer;
        size_t typed;
        bool stuck;
    };
    const Case cases[] = {
        {"", "kanji", {"ka", "nj", "ji"}, "", 5, false},
        {"", "kkya", {"kk", "kya"}, "", 4, false},
        {"", "n,ka", {"n,", ",", "ka"}, "", 4, false},
        {"", "shinbun", {"shi", "nb", "bu"}, "n", 7, false},
        {"", "KYAkya", {"KYA", "kya"}, "", 6, false},
        {"k", "ya", {"kya"}, "", 2, false},
        {"", "ka1na", {"ka"}, "1", 3, true},
        {"", "kachyu", {"ka"}, "chy", 5, true},
        {"ch", "yu", {}, "chy", 1, true},
        {"", "xtsu", {"xtsu"}, "", 4, false},
        {"", "ka\tna", {"ka"}, "", 2, false},
        {"", "kyu\xe3\x81\x82", {"kyu"}, "", 3, false},
    };
    for (const Case &c : cases) {
        RomajiConverter converter;
        for (const char *p = c.before; *p; ++p)
            EXPECT_EQ(converter.TypeAndTake(*p).count, 0) << c.before;
        std::vector<std::string> chunks;
        const RomajiConverter::TypedRun run = converter.TypeRun(
            c.run, std::strlen(c.run), [&](const TakenChunk &chunk) { chunks.push_back(TakenChunkText(chunk)); });
        EXPECT_EQ(chunks, c.chunks) << c.run;
        EXPECT_EQ(converter.inputBuffer(), c.buffer) << c.run;
        EXPECT_EQ(run.typed, c.typed) << c.run;
        EXPECT_EQ(run.stuck, c.stuck) << c.run;
        // What follows the run types on from the buffer it left.
        if (!run.stuck) {
            const TypedRomaji next = converter.TypeAndTake('a');
            const std::string expected = c.buffer.empty() ? "a" : c.buffer == "n" ? "na" : "";
            ASSERT_EQ(next.count, expected.empty() ? 0 : 1) << c.run;
            EXPECT_EQ(TakenChunkText(next.chunks[0]), expected) << c.run;
        }
    }
}

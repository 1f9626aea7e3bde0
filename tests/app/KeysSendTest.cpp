// zentaku-keys --send against a real receiver: the window probe, focused on
// a private Xvfb, reports every key code that reaches the framework's queue.
// With ZENTAKU_PROBE_EXE and ZENTAKU_KEYS_EXE naming the Windows builds, the
// same cases run both under Wine (SendInput into the Win32 back end).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Fm7KeyMap.h"
#include "KeysSendSupport.h"
#include "KuKeyCode.h"

namespace {

class PrivateDisplay : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(StartPrivateDisplay()) << "could not start Xvfb"; }
    void TearDown() override { StopPrivateDisplay(); }
};

const ::testing::Environment *const privateDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

TEST_F(SendTest, TypesTheKeysOfEveryKeystrokeInOrder)
{
    // Expected keys read off the FM-7's JIS kana layout: ka = T, n = Y,
    // shi = D, the voiced mark = the key right of P (LBRACKET, "@" on a JA
    // and "[" on a US keyboard), small yo = Shift+9, u = 4, to = S, small
    // tsu = Shift+Z, ta = Q, ha = F, the semi-voiced mark = the next key
    // (RBRACKET), he = the key left of the yen key (PLUS), ro = the backslash
    // key of a US keymap, the long vowel = the yen key (BACKSLASH).
    struct Case {
        std::vector<std::string> args;
        std::string keys;
        std::string input = "";  // standard input, when there are no inputs among the arguments
    };
    const Case cases[] = {
        {{"kanji"}, "T Y D LBRACKET"},
        {{"kyouto"}, "G Shift+9 4 S"},
        {{"kka"}, "Shift+Z T"},
        {{"kanda"}, "T Y Q LBRACKET"},
        {{"pa", "he"}, "F RBRACKET PLUS"},
        {{"KYA", "-"}, "G Shift+7 BACKSLASH"},
        {{"ro"}, "BACKSLASH"},
        {{"hon"}, "MINUS Y"},  // ho = the minus key; a final n is ん
        {{"--layout", "us", "kanji", "he"}, "T Y D LBRACKET PLUS"},
        // Kana typed directly, lines of standard input (a Windows program's
        // arguments come in the ANSI code page): ka = T, na = U; po = ho (the
        // minus key) and the semi-voiced mark; the small tsu of katakana =
        // Shift+Z.
        {{}, "T U MINUS RBRACKET Shift+Z", "かな\nぽ\nッ\n"},
    };
    for (const Case &c : cases) {
        ProgramResult r;
        EXPECT_EQ(Send(c.args, &r, c.input), Expected(c.keys)) << (c.args.empty() ? c.input : c.args.back());
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST_F(SendTest, NothingIsSentWhenAKeystrokeCannotBeTyped)
{
    struct Case {
        std::vector<std::string> args;
        const char *errHas;
    };
    const Case cases[] = {
        // The US keyboard has no key for mu's or ro's FM-7 key.
        {{"--layout", "us", "kanji", "mu"}, "\"Not Exist!(])\""},
        {{"--layout", "us", "ro", "ka"}, "\"Not Exist!(\")\""},
        {{"ka", "chy"}, "pending"},
        {{"KŌKAI"}, "\"Ō\""},  // カイ is typed, but Ō cannot be
    };
    for (const Case &c : cases) {
        ProgramResult r;
        EXPECT_EQ(Send(c.args, &r), std::vector<std::string>{}) << c.args.back();
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
    }
}

// What the converter shows is what is pressed: each shown keystroke's label
// is looked up in the same key map, and its PC key (with Shift where the
// label says "Shift+") is what the probe receives, in the same order.
TEST_F(SendTest, KeysSentAreTheKeysShown)
{
    const char *const words[] = {"kyouto", "shinbunn", "gakkou", "pyo", "nihongo", "daijoubu", "ryokou-"};
    for (const char *layout : {"ja", "us"}) {
        Fm7KeyMap map;
        if (std::string(layout) == "ja") {
            MakeJaKeyboardMap(map);
        } else {
            MakeUsKeyboardMap(map);
        }
        for (const char *word : words) {
            const ProgramResult shown = Keys({"--layout", layout, word});
            ASSERT_EQ(shown.status, 0) << word << shown.err;
            std::string keys;
            // The first line, without the carriage return of a Windows console.
            std::string line = shown.out.substr(0, shown.out.find('\n'));
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::istringstream labels(line);
            for (std::string label; std::getline(labels, label, '\t');) {
                const bool shift = label.compare(0, 6, "Shift+") == 0;
                if (shift)
                    label.erase(0, 6);
                int pcKey = KUKEY_NULL;
                for (const Fm7KeyMapEntry &entry : map) {
                    if (entry.label && label == entry.label) {
                        pcKey = entry.pcKey;
                        break;
                    }
                }
                ASSERT_NE(pcKey, KUKEY_NULL) << label;
                keys += std::string(shift ? "Shift+" : "") + KuKeyName(pcKey) + " ";
            }
            EXPECT_EQ(Send({"--layout", layout, word}), Expected(keys)) << layout << " " << word;
        }
    }
}

// A receiver that is stopped while the keys go out (a busy emulator) takes
// them all at once when it goes on: every key arrives, in order, each with
// Shift as it was held at its press, though Shift has long been let go by
// the time the receiver reads it.
TEST_F(SendTest, KeysIntoAStoppedReceiverArriveWholeAndInOrder)
{
    // kya = Shift+7 after G, kyu = Shift+8, ja = D, the voiced mark, Shift+7;
    // ppo = small tsu (Shift+Z), ho (the minus key), the semi-voiced mark.
    const std::string keys = "G Shift+7 G Shift+8 D LBRACKET Shift+7 Shift+Z MINUS RBRACKET G Shift+7";
    ASSERT_TRUE(probe->Signal(SIGSTOP));
    const ProgramResult sent = Keys({"--send", "--wait", "0", "--key-delay", "5", "kyakyujappokya"});
    ASSERT_TRUE(probe->Signal(SIGCONT));
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(Received(probe->UntilMarker()), Expected(keys));
}

// On a jp keymap the probe receives the key codes that a Japanese Windows
// layout gives the keys at the kana's places (the X11 back end translates
// as that layout does): the "@" key right of P is VK_OEM_3 (TILDA), the
// "[" key VK_OEM_4 (LBRACKET), the ":" key VK_OEM_1 (SEMICOLON), the ";"
// key VK_OEM_PLUS (PLUS), the "^" key VK_OEM_7 (SINGLEQUOTE) and the "]"
// key VK_OEM_6 (RBRACKET). Under Wine this is SendInput's scan codes read
// through Wine's Japanese layout.
TEST(SendJpLayout, TheProbeReceivesTheJapaneseLayoutsKeys)
{
    ASSERT_EQ(std::system("setxkbmap -display \"$DISPLAY\" jp"), 0);  // this test's own server
    {
        ProbeSession probe({});
        const unsigned long window = probe.FindWindow("KuProbe");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(probe.Focus(window));
        // ga: か, ゛; pa: は, ゜; ke: け; re: れ; he: へ; mu: む.
        const ProgramResult r = Keys({"--send", "--wait", "0", "--key-delay", "5", "ga", "pa", "ke", "re", "he", "mu"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Received(probe.UntilMarker()), Expected("T TILDA F LBRACKET SEMICOLON PLUS SINGLEQUOTE RBRACKET"));
    }
    if (ProbeUnderWine())
        std::system("wineserver -k >/dev/null 2>&1");
    std::system("setxkbmap -display \"$DISPLAY\" us");
}

TEST_F(SendTest, CtrlCStopsWithNothingHeld)
{
    if (KeysUnderWine())
        GTEST_SKIP() << "a console's Ctrl-C does not reach a program under Wine as SIGINT";
    // During the countdown: nothing at all is sent.
    {
        KeysProcess keys({"--send", "--wait", "5", "kanji"});
        ASSERT_TRUE(keys.WaitErr("typing 4 keystrokes into the focused window in 5"));
        keys.Signal(SIGINT);
        const ProgramResult waiting = keys.Finish();
        EXPECT_EQ(waiting.status, 130);
        EXPECT_NE(waiting.err.find("interrupted; nothing was sent"), std::string::npos) << waiting.err;
        EXPECT_EQ(Received(probe->UntilMarker()), std::vector<std::string>{});
    }
    // While sending shifted keys, once the first key has arrived: it stops
    // part way and says how many keystrokes went out, exactly as many as the
    // probe received, and Shift is not left down: a typed "a" is lower case.
    KeysProcess keys({"--send", "--wait", "0", "--key-delay", "100", "kya", "kya", "kya", "kya", "kya"});
    std::vector<std::string> partial{probe->WaitLine("key ")};
    ASSERT_NE(partial.front(), "");
    keys.Signal(SIGINT);
    const ProgramResult sending = keys.Finish();
    EXPECT_EQ(sending.status, 130);
    EXPECT_NE(sending.err.find("interrupted after "), std::string::npos) << sending.err;
    for (const std::string &line : probe->UntilMarker())
        partial.push_back(line);
    EXPECT_LT(Received(partial).size(), Expected("G Shift+7 G Shift+7 G Shift+7 G Shift+7 G Shift+7").size());
    EXPECT_EQ(CountAfter(sending.err), long(KeystrokesReceived(partial))) << sending.err;
    ASSERT_TRUE(Xdo("key a"));
    std::vector<std::string> after = probe->UntilMarker();
    EXPECT_EQ(Received(after), Expected("A"));
    EXPECT_NE(std::find(after.begin(), after.end(), "char 97"), after.end());
}

class SendKeymapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (KeysUnderWine())
            GTEST_SKIP() << "the keymap question is X11's";
    }
    void TearDown() override { SetKeymap("us"); }

    // Sends the inputs into a plain receiver and returns the keys pressed.
    std::vector<KeyReceiver::Press> Send(const std::vector<std::string> &inputs, size_t expected)
    {
        KeyReceiver receiver;
        EXPECT_TRUE(receiver.Open());
        if (!receiver.Open())
            return {};
        std::vector<std::string> args{"--send", "--wait", "0", "--key-delay", "5"};
        args.insert(args.end(), inputs.begin(), inputs.end());
        const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, args, "");
        EXPECT_EQ(r.status, 0) << r.err;
        return receiver.Presses(expected);
    }
};

// Emulators map PC keys to FM-7 keys by their place, so each kana's key is
// pressed at the place the kana has on the FM-7's JIS keyboard, whatever
// characters the PC's keymap gives that key. The places, in XKB's names,
// and the legends there come from the JIS kana layout and from the
// Japanese and US keyboards: は = F; ゜ = "[", the key right of "@"; か =
// T; ゛ = "@", right of P; け = ":", right of ";"; れ = ";", right of L;
// へ = "^", left of the yen key; む = "]", right of ":" (where a US
// keyboard has its backslash key); き = G, small ょ = Shift+9.
TEST_F(SendKeymapTest, KeysArePressedByTheirPlaceOnEveryKeymap)
{
    struct Key {
        const char *place, *jpLegend, *usLegend;  // level 0 of each keymap
    };
    const Key expected[] = {
        {"AC04", "f", "f"},
        {"AD12", "bracketleft", "bracketright"},
        {"AD05", "t", "t"},
        {"AD11", "at", "bracketleft"},
        {"AC11", "colon", "apostrophe"},
        {"AC10", "semicolon", "semicolon"},
        {"AE12", "asciicircum", "equal"},
        {"BKSL", "bracketright", "backslash"},
        {"AC05", "g", "g"},
        {"LFSH", "Shift_L", "Shift_L"},
        {"AE09", "9", "9"},
    };
    for (const char *keymap : {"jp", "us"}) {
        SCOPED_TRACE(keymap);
        ASSERT_TRUE(SetKeymap(keymap));
        std::vector<std::string> want, got;
        for (const Key &k : expected)
            want.push_back(std::string(k.place) + " " + (std::string(keymap) == "jp" ? k.jpLegend : k.usLegend));
        for (const KeyReceiver::Press &p : Send({"pa", "ga", "ke", "re", "he", "mu", "kyo"}, want.size()))
            got.push_back(p.place + " " + p.level0);
        EXPECT_EQ(got, want);
    }
}

// The JA map gives the yen key's FM-7 key (35, the long vowel) and ろ (75)
// the same PC key code, but a JA keyboard has two keys there: the yen key
// by BackSpace (AE13) and the "\ ろ" key by the right Shift (AB11). With a
// jp keymap each keystroke presses the key that carries its legend; the
// expected keysyms are those of xkeyboard-config's jp layouts. A US keymap
// has neither key, and both go to its backslash key.
TEST_F(SendKeymapTest, YenAndRoPressTheirOwnKeys)
{
    struct Case {
        const char *keymap;
        const char *yenKey, *roKey;  // place, level 0 and 1
    };
    const Case cases[] = {
        {"jp", "AE13 backslash bar", "AB11 backslash underscore"},
        {"jp -variant OADG109A", "AE13 yen bar", "AB11 backslash underscore"},
        {"us", "BKSL backslash bar", "BKSL backslash bar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keymap);
        ASSERT_TRUE(SetKeymap(c.keymap));
        std::vector<std::string> got;
        for (const KeyReceiver::Press &p : Send({"-", "ro", "-"}, 3))
            got.push_back(p.place + " " + p.level0 + " " + p.level1);
        EXPECT_EQ(got, (std::vector<std::string>{c.yenKey, c.roKey, c.yenKey}));
    }
}

TEST(SendFailures, NoDisplayIsAClearFailure)
{
    if (KeysUnderWine())
        GTEST_SKIP() << "Wine itself needs the X server";
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    const ProgramResult none = RunProgram(ZENTAKU_KEYS_PATH, {"--send", "--wait", "0", "ka"}, "");
    setenv("DISPLAY", ":9999", 1);  // nothing listens there
    const ProgramResult gone = RunProgram(ZENTAKU_KEYS_PATH, {"--send", "--wait", "0", "ka"}, "");
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("DISPLAY is not set"), std::string::npos) << none.err;
    EXPECT_EQ(gone.status, 2);
    EXPECT_NE(gone.err.find("cannot open the X display \":9999\""), std::string::npos) << gone.err;
    // The conversion is written first, as without --send.
    EXPECT_EQ(none.out, "T\n");
}

// Nothing to type (an empty argument, empty or blank standard input) is
// said at once and is no failure: no countdown, and no look at the display
// (on X11 there is none to look at here), the focus or the modifiers.
TEST(SendNothing, NothingToSendIsSaidAtOnce)
{
    struct Case {
        const char *name;
        std::vector<std::string> inputs;
        std::string input;
    };
    const Case cases[] = {
        {"an empty argument", {""}, ""},
        {"empty standard input", {}, ""},
        {"blank lines", {}, "\n \n"},
    };
    const std::string display = std::getenv("DISPLAY");
    if (!KeysUnderWine())
        unsetenv("DISPLAY");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--send", "--wait", "5"};
        args.insert(args.end(), c.inputs.begin(), c.inputs.end());
        const ProgramResult r = Keys(args, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("zentaku-keys: nothing to send"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("typing"), std::string::npos) << r.err;
    }
    setenv("DISPLAY", display.c_str(), 1);
}

TEST(SendFailures, ServerWithoutXTestIsAClearFailure)
{
    if (KeysUnderWine())
        GTEST_SKIP() << "SendInput needs no extension";
    const std::string display = std::getenv("DISPLAY");
    ExtraServer server({"-extension", "XTEST"});
    ASSERT_TRUE(server.Started()) << "no Xvfb";
    setenv("DISPLAY", server.Display().c_str(), 1);
    const ProgramResult r = Keys({"--send", "--wait", "0", "ka"});
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no XTEST extension"), std::string::npos) << r.err;
}

}  // namespace

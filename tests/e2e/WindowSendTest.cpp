// SEND in the converter window, into a real receiver: the window probe on
// the same private Xvfb reports every key that reaches it. The user's steps
// are a user's: type romaji, press F2 (or click SEND), click into the
// receiving window before the countdown ends. With ZENTAKU_EXE and
// ZENTAKU_PROBE_EXE naming the Windows builds, both run under Wine.
#include "ProbeSession.h"
#include "ZentakuSession.h"
#include "ViewShown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

const int kSendButtonX = 320, kSendButtonY = 393;

// ja = じゃ = し, ゛, small ャ: the D key, the key right of P ("@" on the JA
// keyboard, LBRACKET in the framework's numbering) and Shift+7, read off
// the FM-7's JIS kana layout. Eleven of them are 33 keystrokes, one more
// than the panel shows.
const int kJaTimes = 11;
PanelView ElevenJa(const std::string &status)
{
    PanelView view;
    view.committed = Repeat("ja ", kJaTimes);
    for (int i = 0; i < 10; ++i)
        view.keystrokes.insert(view.keystrokes.end(), {"D", "@", "Shift+7"});
    view.keystrokes.insert(view.keystrokes.end(), {"D", "@"});
    view.kana = Repeat("ジャ", kJaTimes);
    view.keystrokeTotal = 3 * kJaTimes;
    view.sendStatus = status;
    return view;
}
const std::string kElevenJaKeys = Repeat("D LBRACKET Shift+7 ", kJaTimes);
// What the panel says first, on two lines: the second begins where the
// first would run past the window's edge.
const char *const kCountdown = "typing 33 keys in 3 s: click into the\nemulator";

// The number N in "... after N of ..." in a message, -1 when there is none.
long CountAfter(const std::string &err, const std::string &prefix)
{
    const size_t at = err.find(prefix);
    if (at == std::string::npos)
        return -1;
    return std::strtol(err.c_str() + at + prefix.size(), nullptr, 10);
}

class WindowSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The receiver beside the converter's 640 x 480 window, not under it.
        probe.reset(new ProbeSession({"--x", "700", "--y", "100", "--width", "300", "--height", "200"}));
        probeWindow = probe->FindWindow("KuProbe");
        ASSERT_NE(probeWindow, 0u);
        ASSERT_NE(probe->WaitLine("ready"), "");
        program.reset(new ZentakuSession({"--kana-view"}));
        ASSERT_TRUE(program->Open());
        ASSERT_TRUE(program->Type(Repeat("ja", kJaTimes)));
        ASSERT_TRUE(Shows(*program, ElevenJa("")));
    }
    void TearDown() override
    {
        program.reset();
        probe.reset();
        if (ProbeUnderWine() || ZentakuUnderWine())
            std::system("wineserver -k >/dev/null 2>&1");
    }

    // What a user does in the countdown: a click into the receiving window
    // (no window manager gives it the focus for that, so it is given too).
    bool ClickIntoReceiver()
    {
        const std::string window = std::to_string(probeWindow);
        return Xdo("mousemove --window " + window + " 150 100 click 1") && Xdo("windowfocus --sync " + window);
    }

    std::unique_ptr<ProbeSession> probe;
    unsigned long probeWindow = 0;
    std::unique_ptr<ZentakuSession> program;
};

// One press of SEND (F2 or the button) after what is typed, and what the
// panel shows before it, during the countdown and after it.
struct SendRound {
    const char *how;
    const char *typed;    // after a clear; nullptr keeps the eleven ja
    PanelView before;     // the status line still says how the last round ended
    PanelView countdown;  // none when the send is refused at once
    PanelView outcome;
    std::string keys;
};

struct SendCase {
    const char *name;
    std::vector<SendRound> rounds;
};

void PrintTo(const SendCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowSendRoundsTest : public WindowSendTest, public ::testing::WithParamInterface<SendCase> {};

// Every committed keystroke arrives, in order, Shift around the shifted
// ones; the panel counts down, then says it is done. The button and F2 are
// the same. Romaji still pending ends as zentaku-keys --send ends an input:
// a lone n is committed as ん before the countdown, so the window shows what
// will be typed (ho = ホ, the minus key, and ん = Y on the JA keyboard), and
// anything else pending refuses the whole send, naming it. Each case is a
// program of its own, so that the countdowns run side by side; a second
// round shows the status line keeping how the first one ended.
TEST_P(WindowSendRoundsTest, SendTypesEveryCommittedKeystrokeIntoTheFocusedWindow)
{
    for (const SendRound &c : GetParam().rounds) {
        SCOPED_TRACE(std::string(c.how) + " " + (c.typed ? c.typed : "eleven ja"));
        // Keys reach the focused window: after a round that is the
        // receiver, so a click on a blank spot of the converter (which is
        // what activates a window under Wine) and the focus give it back. A
        // click on the button needs no focus.
        if (c.typed || std::string(c.how) == "F2") {
            ASSERT_TRUE(program->Click(620, 465));
            ASSERT_TRUE(Xdo("windowfocus --sync " + std::to_string(program->TopWindow())));
        }
        if (c.typed) {
            ASSERT_TRUE(program->Key("Return"));
            ASSERT_TRUE(program->Type(c.typed));
        }
        ASSERT_TRUE(Shows(*program, c.before));
        if (std::string(c.how) == "F2")
            ASSERT_TRUE(program->Key("F2"));
        else
            ASSERT_TRUE(program->Click(kSendButtonX, kSendButtonY));
        if (!c.countdown.sendStatus.empty()) {
            ASSERT_TRUE(Shows(*program, c.countdown));
            ASSERT_TRUE(ClickIntoReceiver());
            ASSERT_TRUE(Shows(*program, c.outcome));
        } else {
            ASSERT_TRUE(Shows(*program, c.outcome));
            ASSERT_TRUE(ClickIntoReceiver());
        }
        EXPECT_EQ(Received(probe->UntilMarker()), Expected(c.keys));
    }
}

const std::string kHonCountdown = "typing 2 keys in 3 s: click into the\nemulator";
const std::string kKyPending = "\"ky\" is pending: nothing sent";

INSTANTIATE_TEST_SUITE_P(
    Sends, WindowSendRoundsTest,
    ::testing::Values(
        SendCase{"F2", {{"F2", nullptr, ElevenJa(""), ElevenJa(kCountdown), ElevenJa("typed 33 keys"), kElevenJaKeys}}},
        SendCase{"button",
                 {{"button", nullptr, ElevenJa(""), ElevenJa(kCountdown), ElevenJa("typed 33 keys"), kElevenJaKeys}}},
        SendCase{"LoneNEndsAsN",
                 {{"F2", "hon", View("n", "ho ", {"-"}, false, "ホ"),
                   View("", "ho nn ", {"-", "Y"}, false, "ホン", kHonCountdown),
                   View("", "ho nn ", {"-", "Y"}, false, "ホン", "typed 2 keys"), "MINUS Y"}}},
        // Refused at once twice: the second round first shows how the
        // first one ended, after a clear and new romaji.
        SendCase{"PendingRomajiRefuses",
                 {{"F2", "hoky", View("ky", "ho ", {"-"}, false, "ホ"), PanelView(),
                   View("ky", "ho ", {"-"}, false, "ホ", kKyPending), ""},
                  {"button", "hoky", View("ky", "ho ", {"-"}, false, "ホ", kKyPending), PanelView(),
                   View("ky", "ho ", {"-"}, false, "ホ", kKyPending), ""}}}),
    [](const ::testing::TestParamInfo<SendCase> &info) { return std::string(info.param.name); });

class WindowSendCancelTest : public WindowSendTest, public ::testing::WithParamInterface<bool> {};

// A click on SEND while the keys go out stops them at once: fewer keys
// than committed arrive, as many as the panel says, and Shift is not left
// down (an "a" typed afterwards is lower case). Where a window manager
// gives the converter the focus before the click arrives (desktops and Wine
// do), the focus coming back is that cancel, and the click itself starts
// no new send: letters typed after it show with the outcome unchanged.
TEST_P(WindowSendCancelTest, ClickOnSendCancelsWithNothingHeld)
{
    const bool focusFirst = GetParam();
    if (focusFirst && ZentakuUnderWine())
        GTEST_SKIP() << "the focus alone does not make a Wine window the active one; the click does, as in the "
                        "first case";
    ASSERT_TRUE(program->Key("F2"));
    ASSERT_TRUE(Shows(*program, ElevenJa(kCountdown)));
    ASSERT_TRUE(ClickIntoReceiver());
    std::vector<std::string> reported{probe->WaitLine("key ")};
    ASSERT_NE(reported.front(), "");
    if (focusFirst) {
        // The click comes once the send has seen the focus come back.
        ASSERT_TRUE(Xdo("windowfocus --sync " + std::to_string(program->TopWindow())));
        ASSERT_TRUE(program->WaitErr(" after ")) << program->Err();
    }
    ASSERT_TRUE(program->Click(kSendButtonX, kSendButtonY));
    ASSERT_TRUE(program->WaitErr("cancelled after ")) << program->Err();
    const long typed = CountAfter(program->Err(), "cancelled after ");
    ASSERT_GE(typed, 1) << program->Err();
    const std::string outcome = "cancelled after " + std::to_string(typed) + " of 33";
    ASSERT_TRUE(Shows(*program, ElevenJa(outcome)));
    if (focusFirst) {
        ASSERT_TRUE(Xdo("windowfocus --sync " + std::to_string(program->TopWindow())));
        ASSERT_TRUE(program->Type("k"));
        PanelView view = ElevenJa(outcome);
        view.echo = "k";
        EXPECT_TRUE(Shows(*program, view));
    }
    if (!ClickIntoReceiver())
        ADD_FAILURE() << "no focus for the receiver";
    for (const std::string &line : probe->UntilMarker())
        reported.push_back(line);
    const std::vector<std::string> keys = Received(reported);
    EXPECT_EQ(long(keys.size() - size_t(std::count(keys.begin(), keys.end(), "SHIFT shift=1"))), typed);
    EXPECT_LT(keys.size(), Expected(kElevenJaKeys).size());
    ASSERT_TRUE(Xdo("key a"));
    std::vector<std::string> after = probe->UntilMarker();
    EXPECT_EQ(Received(after), Expected("A"));
    EXPECT_NE(std::find(after.begin(), after.end(), "char 97"), after.end());
}

INSTANTIATE_TEST_SUITE_P(Cancel, WindowSendCancelTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "FocusBeforeTheClick" : "ClickOnly");
                         });

// The focus still on the converter when the countdown ends: it would type
// into itself. It says so and sends nothing: its own display is unchanged.
TEST_F(WindowSendTest, FocusStillOnZentakuSendsNothing)
{
    ASSERT_TRUE(program->Key("F2"));
    ASSERT_TRUE(Shows(*program, ElevenJa(kCountdown)));
    EXPECT_TRUE(Shows(*program, ElevenJa("the focus is on Zentaku: nothing sent")));
    EXPECT_TRUE(program->WaitErr("the keyboard focus is on Zentaku itself; nothing was sent")) << program->Err();
    ASSERT_TRUE(ClickIntoReceiver());
    EXPECT_EQ(Received(probe->UntilMarker()), std::vector<std::string>{});
}

struct HeldShiftCase {
    bool letGo;
    const char *console;  // what the console says when it is held on
    const char *outcome;
    std::string keys;
};

void PrintTo(const HeldShiftCase &c, std::ostream *out)
{
    *out << (c.letGo ? "let go" : "held on");
}

class WindowSendHeldShiftTest : public WindowSendTest, public ::testing::WithParamInterface<HeldShiftCase> {};

// Shift held in the receiving window when the countdown ends: the window
// waits for it to be let go, saying so. Let go, every key is typed as it
// should be (unshifted keys unshifted); held on through the wait, nothing
// is sent, and the status line names the key that stopped it, as the
// console does.
TEST_P(WindowSendHeldShiftTest, HeldShiftIsWaitedForAndNamed)
{
    const HeldShiftCase &c = GetParam();
    ASSERT_TRUE(program->Click(kSendButtonX, kSendButtonY));
    ASSERT_TRUE(Shows(*program, ElevenJa(kCountdown)));
    ASSERT_TRUE(ClickIntoReceiver());
    ASSERT_TRUE(Xdo("keydown shift"));
    ASSERT_EQ(Received({probe->WaitLine("key ")}), std::vector<std::string>{"SHIFT shift=1"});
    EXPECT_TRUE(Shows(*program, ElevenJa("waiting for Shift to be released (up\nto 5 s)")));
    if (c.letGo) {
        ASSERT_TRUE(Xdo("keyup shift"));
    } else {
        EXPECT_TRUE(program->WaitErr(c.console)) << program->Err();
    }
    EXPECT_TRUE(Shows(*program, ElevenJa(c.outcome)));
    if (!c.letGo) {
        ASSERT_TRUE(Xdo("keyup shift"));
    }
    EXPECT_EQ(Received(probe->UntilMarker()), Expected(c.keys));
}

INSTANTIATE_TEST_SUITE_P(Shift, WindowSendHeldShiftTest,
                         ::testing::Values(HeldShiftCase{true, "", "typed 33 keys", kElevenJaKeys},
                                           HeldShiftCase{false, "Shift is still held after 5 s; nothing was sent",
                                                         "Shift held: nothing sent", ""}),
                         [](const ::testing::TestParamInfo<HeldShiftCase> &info) {
                             return std::string(info.param.letGo ? "LetGo" : "HeldOn");
                         });

// ESC during the countdown cancels the send, not the program: the window
// says so and stays; the next ESC ends it as usual.
TEST_F(WindowSendTest, EscDuringTheCountdownCancelsTheSendNotTheProgram)
{
    ASSERT_TRUE(program->Key("F2"));
    ASSERT_TRUE(Shows(*program, ElevenJa(kCountdown)));
    ASSERT_TRUE(program->Key("Escape"));
    EXPECT_TRUE(Shows(*program, ElevenJa("cancelled: nothing sent")));
    ASSERT_TRUE(program->Key("Escape"));
    EXPECT_EQ(program->WaitExit(), 0);
    ASSERT_TRUE(ClickIntoReceiver());
    EXPECT_EQ(Received(probe->UntilMarker()), std::vector<std::string>{});
}

// What cannot be sent is refused at once, with the reason on the status
// line: no committed keystroke, a keystroke the chosen keyboard lacks (the
// US keyboard has no key for む, "Not Exist!(])").
TEST(WindowSendRefusals, WhatCannotBeSentIsRefusedWithTheReason)
{
    struct Case {
        const char *name;
        bool usKeyboard;
        const char *typed;
        PanelView view;
    };
    PanelView nothing, mu;
    nothing.sendStatus = "nothing to send: type some romaji";
    mu.usKeyboard = true;
    mu.committed = "mu ";
    mu.keystrokes = {"Not Exist!(])"};
    mu.kana = "ム";
    mu.sendStatus = "no key for Not Exist!(]): nothing sent";
    const Case cases[] = {
        {"nothing typed", false, "", nothing},
        {"mu on a US keyboard", true, "mu", mu},
    };
    ZentakuSession program({"--kana-view"});
    ASSERT_TRUE(program.Open());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.usKeyboard) {
            ASSERT_TRUE(program.Click(160, 357));
        }
        ASSERT_TRUE(program.Type(c.typed));
        ASSERT_TRUE(program.Key("F2"));
        EXPECT_TRUE(Shows(program, c.view));
    }
}

// The X server goes away while the window types into another: the program
// ends as any X program does, and says how many keystrokes it had sent.
TEST(WindowSendRefusals, ALostServerStillTellsHowFarTheSendCame)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "Wine's windows do not end with an X server of the test's own";
    const std::string display = std::getenv("DISPLAY");
    std::string number;
    pid_t server = StartXvfb({}, number);
    ASSERT_GT(server, 0) << "no Xvfb";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    {
        ProbeSession probe({"--x", "700", "--y", "100", "--width", "300", "--height", "200"});
        const unsigned long probeWindow = probe.FindWindow("KuProbe");
        ASSERT_NE(probeWindow, 0u);
        ASSERT_NE(probe.WaitLine("ready"), "");
        ZentakuSession program({"--kana-view"});
        ASSERT_TRUE(program.Open());
        ASSERT_TRUE(program.Type(Repeat("ka", 100)));
        ASSERT_TRUE(program.Key("F2"));
        const std::string window = std::to_string(probeWindow);
        ASSERT_TRUE(Xdo("mousemove --window " + window + " 150 100 click 1") && Xdo("windowfocus --sync " + window));
        ASSERT_NE(probe.WaitLine("key "), "") << program.Err();
        StopXvfb(server);
        server = -1;
        EXPECT_EQ(program.WaitExit(), 1);
        const long typed = CountAfter(program.Err(), "ended with the program after ");
        EXPECT_GE(typed, 1) << program.Err();
        EXPECT_LT(typed, 100) << program.Err();
        EXPECT_NE(program.Err().find(" of 100 keystrokes"), std::string::npos) << program.Err();
    }
    setenv("DISPLAY", display.c_str(), 1);
    if (server > 0)
        StopXvfb(server);
}

// On an X server without the XTEST extension the status line says so as
// soon as the window is up, before anyone presses SEND (which could not be
// pressed here anyway: xdotool needs XTEST too).
TEST(WindowSendRefusals, WithoutXTestTheWindowSaysWhy)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "SendInput needs no extension";
    const std::string display = std::getenv("DISPLAY");
    std::string number;
    const pid_t server = StartXvfb({"-extension", "XTEST"}, number);
    ASSERT_GT(server, 0) << "no Xvfb";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    {
        ZentakuSession program({"--kana-view"});
        EXPECT_TRUE(program.Open());
        PanelView view;
        view.sendStatus = "cannot send: the X server has no XTEST";
        EXPECT_TRUE(Shows(program, view));
        EXPECT_TRUE(program.WaitErr("has no XTEST extension")) << program.Err();
    }
    setenv("DISPLAY", display.c_str(), 1);
    StopXvfb(server);
}

}  // namespace

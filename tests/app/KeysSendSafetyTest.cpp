// zentaku-keys --send where the user's desktop is not as the sender would
// like it: modifier keys held, no window focused, the focus moving while
// keys go out, the X server going away. The receiver is the window probe on
// the private Xvfb, as for the other --send tests; with ZENTAKU_PROBE_EXE and
// ZENTAKU_KEYS_EXE both run under Wine.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KeysSendSupport.h"
#include "XDisplay.h"

namespace {

struct HeldCase {
    const char *hold;  // for xdotool keydown and keyup
    size_t keys;       // how many keys that holds
    bool letGo;        // released once the sender says it waits
    const char *waiting, *outcome;
};

// A modifier held when the first key is due is waited for: once it is let
// go the keys go out as they should (unshifted keys unshifted); held on,
// nothing is sent, and the user's keys are still down afterwards: the
// sender releases nothing it did not press.
TEST_F(SendTest, HeldModifiersAreWaitedForAndNeverReleased)
{
    const HeldCase cases[] = {
        {"shift", 1, true, "waiting for Shift to be released", ""},
        {"ctrl+alt", 2, false, "waiting for Ctrl and Alt to be released",
         "Ctrl and Alt are still held after 5 s; nothing was sent"},
    };
    for (const HeldCase &c : cases) {
        SCOPED_TRACE(c.hold);
        ASSERT_TRUE(Xdo(std::string("keydown ") + c.hold));
        // The probe has seen each key go down: the server has them held.
        for (size_t i = 0; i < c.keys; ++i)
            ASSERT_NE(probe->WaitLine("key "), "");
        KeysProcess send({"--send", "--wait", "0", "--key-delay", "5", "kanji"});
        ASSERT_TRUE(send.WaitErr(c.waiting)) << send.Finish().err;
        if (c.letGo) {
            ASSERT_TRUE(Xdo(std::string("keyup ") + c.hold));
            const ProgramResult r = send.Finish();
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(Received(probe->UntilMarker()), Expected("T Y D LBRACKET"));
            continue;
        }
        const ProgramResult r = send.Finish();
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.outcome), std::string::npos) << r.err;
        // Nothing typed, and the held keys still held: the next key the
        // probe gets is an "a" that comes with them. (The marker key would
        // not do here: Ctrl+Alt+F12 is a switch to console 12.)
        ASSERT_TRUE(Xdo("key a"));
        const std::string after = probe->WaitLine("key ");
        EXPECT_EQ(Received({after}), Expected("A"));
        EXPECT_NE(after.find("ctrl=1 alt=1"), std::string::npos) << after;
        ASSERT_TRUE(Xdo(std::string("keyup ") + c.hold));
        EXPECT_EQ(Received(probe->UntilMarker()), std::vector<std::string>{});
    }
}

// Caps Lock on: a warning, and the keys all the same (the probe gets the
// same key codes; what the emulator makes of them is its own affair).
TEST_F(SendTest, CapsLockOnIsWarnedAbout)
{
    if (KeysUnderWine())
        GTEST_SKIP() << "Wine does not give Caps Lock's toggle to the key state of another process";
    ASSERT_TRUE(Xdo("key Caps_Lock"));
    ASSERT_NE(probe->WaitLine("key "), "");  // the toggle has reached the server
    ProgramResult r;
    const std::vector<std::string> keys = Send({"kanji"}, &r);
    ASSERT_TRUE(Xdo("key Caps_Lock"));
    probe->UntilMarker();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: Caps Lock is on"), std::string::npos) << r.err;
    EXPECT_EQ(keys, Expected("T Y D LBRACKET"));
    // Off again: no warning.
    EXPECT_EQ(Keys({"--send", "--wait", "0", "--key-delay", "5", "ka"}).err.find("Caps Lock"), std::string::npos);
    probe->UntilMarker();
}

TEST_F(SendTest, NoFocusedWindowSendsNothing)
{
    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    const Window root = DefaultRootWindow(display.get());
    struct Case {
        const char *name;
        Window focus;
    };
    const Case cases[] = {{"None", None}, {"the root window", root}, {"PointerRoot over the root", PointerRoot}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer off the probe, so that the focus following the
        // pointer finds only the root window there.
        ASSERT_TRUE(Xdo("mousemove 1000 740"));
        XSetInputFocus(display, c.focus, RevertToNone, CurrentTime);
        XSync(display, False);
        const ProgramResult r = Keys({"--send", "--wait", "0", "--key-delay", "5", "kanji"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("no window has the keyboard focus; nothing was sent"), std::string::npos) << r.err;
        ASSERT_TRUE(RefocusProbe());
        EXPECT_EQ(Received(probe->UntilMarker()), std::vector<std::string>{});
    }
}

// The focus moves to another window once five keystrokes have arrived: the
// sender stops at once, says after how many keystrokes (as many as the
// probe received), and the other window gets no key press.
TEST_F(SendTest, FocusMovingStopsTheSending)
{
    KeyReceiver other(false);
    ASSERT_TRUE(other.Open());
    // A long pause after each press and release, so that the focus moves
    // while the fifth key is down, before the sixth.
    KeysProcess send({"--send", "--wait", "0", "--key-delay", "250", "kanji", "kanji", "kanji"});
    std::vector<std::string> reported;
    while (KeystrokesReceived(reported) < 5) {
        const std::string line = probe->WaitLine("key ");
        ASSERT_NE(line, "");
        reported.push_back(line);
    }
    other.Focus();
    const ProgramResult r = send.Finish();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("the keyboard focus moved to another window; stopped after "), std::string::npos) << r.err;
    EXPECT_TRUE(other.UntilMarker().empty());
    ASSERT_TRUE(RefocusProbe());
    for (const std::string &line : probe->UntilMarker())
        reported.push_back(line);
    EXPECT_EQ(CountAfter(r.err), long(KeystrokesReceived(reported))) << r.err;
    EXPECT_EQ(Received(reported), Expected("T Y D LBRACKET T"));
}

// The X server dies while keys go out: exit status 2 (not Xlib's 1) and
// how many keystrokes went out first.
TEST(SendServerLost, ServerKilledMidSendGivesStatus2AndTheCount)
{
    if (KeysUnderWine())
        GTEST_SKIP() << "SendInput keeps no connection that can be lost; Wine ends with its server";
    const std::string display = std::getenv("DISPLAY");
    ExtraServer server;
    ASSERT_TRUE(server.Started()) << "no Xvfb";
    setenv("DISPLAY", server.Display().c_str(), 1);
    ProgramResult r;
    size_t received = 0;
    {
        ProbeSession probe({});
        const unsigned long window = probe.FindWindow("KuProbe");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(probe.Focus(window));
        KeysProcess send({"--send", "--wait", "0", "--key-delay", "200", "kanji", "kanji"});
        const std::string first = probe.WaitLine("key ");
        received = KeystrokesReceived({first});
        server.Kill();
        r = send.Finish();
    }
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("lost the connection to the X server after "), std::string::npos) << r.err;
    EXPECT_GE(CountAfter(r.err), long(received)) << r.err;
    EXPECT_LT(CountAfter(r.err), 8) << r.err;
    EXPECT_EQ(r.err.find("XIO"), std::string::npos) << r.err;
}

}  // namespace

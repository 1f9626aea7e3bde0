// The real back end's keyboard on other X keyboard layouts than US, with
// Ctrl held and through dead keys, and the pointer dragged out of the window:
// what reaches the queues is what Win32 would queue for the same keys.
// setxkbmap changes the layout of this test process's private X server only.
#include "BackEndFixture.h"
#include "ProbeSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every test here sets its layout before the probe starts (Wine reads the
// layout when it starts) and leaves the server on US again.
class KeyboardTest : public BackEndTest {
protected:
    void TearDown() override
    {
        BackEndTest::TearDown();
        SetLayout("us");
    }

    void OpenOn(const std::string &layout)
    {
        ASSERT_TRUE(SetLayout(layout)) << layout;
        Open();
    }
};

struct KeysCase {
    const char *keys;  // xdotool key names
    std::vector<std::string> reported;
};

// Only the character lines of a report.
std::vector<std::string> CharLines(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [](const std::string &line) { return line.compare(0, 5, "char ") == 0; });
    return out;
}

// Types each case's keys and compares what the probe reports. Where Wine's
// virtual keys differ from Windows' (wineKeysDiffer), only the characters
// are compared under Wine.
void ExpectReported(ProbeSession &probe, const std::vector<KeysCase> &cases, bool wineKeysDiffer = false)
{
    for (const KeysCase &c : cases) {
        ASSERT_TRUE(Xdo(std::string("key --delay 20 ") + c.keys));
        const std::vector<std::string> reported = WithoutKeyState(probe.UntilMarker());
        if (wineKeysDiffer && ProbeUnderWine())
            EXPECT_EQ(CharLines(reported), CharLines(c.reported)) << c.keys;
        else
            EXPECT_EQ(reported, c.reported) << c.keys;
    }
}

// Wine guesses the Windows layout from the keysyms of the X keyboard; on
// this server its guesses for the German and the Russian layout give other
// virtual keys than those Windows keyboards have (u-umlaut VK_OEM_MINUS,
// sharp s VK_OEM_1, '+' VK_OEM_6, Russian short i VK_OEM_1, ya none).
constexpr bool kWineGuessesOtherKeys = true;

const std::string kShift = KeyLine(58, "SHIFT");
const std::string kCtrl = KeyLine(59, "CTRL");
const std::string kAlt = KeyLine(60, "ALT");

TEST_F(KeyboardTest, GermanKeysGetTheVirtualKeysOfTheirPlace)
{
    // A German Windows keyboard: the umlauts and sharp s carry the OEM virtual
    // keys of their places (u-umlaut VK_OEM_1, o-umlaut VK_OEM_3, a-umlaut
    // VK_OEM_7, sharp s VK_OEM_4, '#' VK_OEM_2), the letters go by their
    // character (Z and Y swap places with US), and each types its character
    // once, as one code.
    OpenOn("de");
    ExpectReported(
        *probe,
        {
            {"udiaeresis", {KeyLine(78, "SEMICOLON"), "char 252"}},
            {"odiaeresis", {KeyLine(72, "TILDA"), "char 246"}},
            {"adiaeresis", {KeyLine(79, "SINGLEQUOTE"), "char 228"}},
            {"ssharp", {KeyLine(75, "LBRACKET"), "char 223"}},
            {"numbersign", {KeyLine(82, "SLASH"), "char 35"}},
            {"z y", {KeyLine(37, "Z"), "char 122", KeyLine(36, "Y"), "char 121"}},
            {"minus plus", {KeyLine(73, "MINUS"), "char 45", KeyLine(74, "PLUS"), "char 43"}},
            {"section", {kShift, KeyLine(5, "3"), "char 167"}},  // Shift+3: one code, not two bytes
            // Ctrl+Alt is AltGr on Windows: the key's third character, '@'
            // (Wine types nothing).
            {"ctrl+alt+q", ProbeUnderWine() ? std::vector<std::string>{kCtrl, kAlt, KeyLine(28, "Q")}
                                            : std::vector<std::string>{kCtrl, kAlt, KeyLine(28, "Q"), "char 64"}},
        },
        kWineGuessesOtherKeys);
    // AltGr+E: the euro sign, one code (not its three UTF-8 bytes); Win32
    // types it in the window's code page, where it is 128.
    ASSERT_TRUE(Xdo("key EuroSign"));
    EXPECT_EQ(CharLines(probe->UntilMarker()), std::vector<std::string>{ProbeUnderWine() ? "char 128" : "char 8364"});
}

TEST_F(KeyboardTest, JapaneseKeysGoByTheirCharacters)
{
    // A Japanese (106) Windows keyboard: '@' is VK_OEM_3, ':' VK_OEM_1, '^'
    // VK_OEM_7, ';' VK_OEM_PLUS, ']' VK_OEM_6; '_' is the key left of right
    // Shift, VK_OEM_102, which has no key code.
    OpenOn("jp");
    ExpectReported(*probe, {
                               {"at", {KeyLine(72, "TILDA"), "char 64"}},
                               {"colon", {KeyLine(78, "SEMICOLON"), "char 58"}},
                               {"asciicircum", {KeyLine(79, "SINGLEQUOTE"), "char 94"}},
                               {"semicolon", {KeyLine(74, "PLUS"), "char 59"}},
                               {"bracketright", {KeyLine(76, "RBRACKET"), "char 93"}},
                               {"underscore", {kShift, "char 95"}},
                           });
}

TEST_F(KeyboardTest, NonLatinKeysGetTheVirtualKeysOfTheirPlace)
{
    // A Russian keyboard: the keys carry the virtual keys of the US letters at
    // their places. X11 types short i as its code, U+0439; Win32 types it in
    // the window's code page (Western under Wine), which has no short i.
    OpenOn("ru");
    ExpectReported(*probe,
                   {
                       {"Cyrillic_shorti", {KeyLine(28, "Q"), ProbeUnderWine() ? "char 63" : "char 1081"}},
                       {"Cyrillic_ya", {KeyLine(37, "Z"), ProbeUnderWine() ? "char 63" : "char 1103"}},
                   },
                   kWineGuessesOtherKeys);
}

TEST_F(KeyboardTest, LayoutChangedWhileRunningGivesTheNewLayoutsKeys)
{
    // The same three keys by their X key codes (the places AD06, AB01 and
    // AC10 of a pc105 keyboard), before and after the layout changes from
    // US to German under the running program: on a German Windows keyboard
    // they are Z, Y and o-umlaut (VK_OEM_3).
    OpenOn("us");
    ASSERT_TRUE(Xdo("key --delay 20 29 52 47"));
    EXPECT_EQ(WithoutKeyState(probe->UntilMarker()),
              (std::vector<std::string>{KeyLine(36, "Y"), "char 121", KeyLine(37, "Z"), "char 122",
                                        KeyLine(78, "SEMICOLON"), "char 59"}));
    // The server tells every client of the new mapping before it takes the
    // keys typed after setxkbmap has returned.
    ASSERT_TRUE(SetLayout("de"));
    ASSERT_TRUE(Xdo("key --delay 20 29 52 47"));
    const std::vector<std::string> german = {KeyLine(37, "Z"), "char 122",           KeyLine(36, "Y"),
                                             "char 121",       KeyLine(72, "TILDA"), "char 246"};
    const std::vector<std::string> reported = WithoutKeyState(probe->UntilMarker());
    if (ProbeUnderWine())
        EXPECT_EQ(CharLines(reported), CharLines(german));  // Wine's own guess of the virtual keys
    else
        EXPECT_EQ(reported, german);
}

TEST_F(KeyboardTest, DeadKeyPressesStillQueueTheirKeys)
{
    // US International: the apostrophe key is a dead acute (VK_OEM_7). The
    // key after it queues its code whatever the input method makes of the
    // characters; ESC after a dead key still ends the program.
    if (ProbeUnderWine())
        GTEST_SKIP() << "Wine composes through XIM too and drops the key presses its input method took, "
                        "ESC after a dead key included; Windows queues them";
    OpenOn("us -variant intl");
    const std::string quote = KeyLine(79, "SINGLEQUOTE");
    struct Case {
        const char *keys;
        std::vector<std::string> keyLines;
    };
    const Case cases[] = {
        {"dead_acute e", {quote, KeyLine(16, "E")}},
        {"dead_acute BackSpace", {quote, KeyLine(55, "BS")}},
        {"dead_acute Return", {quote, KeyLine(57, "ENTER")}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(Xdo(std::string("key --delay 20 ") + c.keys));
        std::vector<std::string> keys;
        for (const std::string &line : WithoutKeyState(probe->UntilMarker())) {
            if (line.compare(0, 4, "key ") == 0)
                keys.push_back(line);
        }
        EXPECT_EQ(keys, c.keyLines) << c.keys;
    }
    ASSERT_TRUE(Xdo("key --delay 20 dead_acute Escape"));
    EXPECT_EQ(probe->WaitExit(), 0);
}

TEST_F(KeyboardTest, CtrlTypesTheControlCharactersOfWin32)
{
    // Win32 (US keyboard): Ctrl+letter types 1..26, Ctrl+[ ESC, Ctrl+Space a
    // space, Ctrl+Return a line feed, Ctrl+BackSpace DEL, Ctrl+Shift+minus 31;
    // Ctrl with a digit, with Tab, or with Alt types nothing.
    OpenOn("us");
    ExpectReported(*probe, {
                               {"ctrl+a", {kCtrl, KeyLine(12, "A"), "char 1"}},
                               {"ctrl+8", {kCtrl, KeyLine(10, "8")}},
                               {"ctrl+3", {kCtrl, KeyLine(5, "3")}},
                               {"ctrl+space", {kCtrl, KeyLine(1, "SPACE"), "char 32"}},
                               {"ctrl+Return", {kCtrl, KeyLine(57, "ENTER"), "char 10"}},
                               // Wine types BackSpace (8) here; Windows types DEL.
                               {"ctrl+BackSpace", {kCtrl, KeyLine(55, "BS"), ProbeUnderWine() ? "char 8" : "char 127"}},
                               {"ctrl+bracketleft", {kCtrl, KeyLine(75, "LBRACKET"), "char 27"}},
                               {"ctrl+Tab", {kCtrl, KeyLine(56, "TAB")}},
                               {"ctrl+shift+minus", {kCtrl, kShift, KeyLine(73, "MINUS"), "char 31"}},
                               {"ctrl+alt+a", {kCtrl, kAlt, KeyLine(12, "A")}},
                           });
}

// The mouse lines the probe printed from line index `from` on.
std::vector<std::string> MouseLinesFrom(const ProbeSession &probe, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < probe.Lines().size(); ++i) {
        if (probe.Lines()[i].compare(0, 6, "mouse ") == 0)
            out.push_back(probe.Lines()[i]);
    }
    return out;
}

TEST_F(KeyboardTest, DragOutOfTheWindowReportsNothingOutside)
{
    // Without capture, Win32 sends the window no moves outside its client
    // area and not the release that happens there. The window is at (100, 80)
    // on the screen: the drags go left of and above it (negative client
    // coordinates, which X11 reports wrapped to 16 bits) and right of and
    // below it.
    SetLayout("us");
    Open({"--x", "100", "--y", "80", "--width", "320", "--height", "200"});
    const std::string back = "mousemove --window " + std::to_string(window) + " 120 60";
    ASSERT_TRUE(Xdo("mousemove --window " + std::to_string(window) + " 100 50"));
    probe->UntilMarker();
    const std::size_t from = probe->Lines().size();
    ASSERT_TRUE(Xdo("mousedown 1 mousemove --sync 250 150 mousemove --sync 20 10 mouseup 1"));
    ASSERT_TRUE(Xdo(back + " mousedown 1 mousemove --sync 900 700 mouseup 1"));
    ASSERT_TRUE(Xdo(back));
    std::string cursor;
    probe->UntilMarker(&cursor);
    const std::vector<std::string> mouse = MouseLinesFrom(*probe, from);
    ASSERT_FALSE(mouse.empty());
    EXPECT_EQ(mouse.front(), "mouse 1 1 0 0 100 50");
    int presses = 0;
    for (const std::string &line : mouse) {
        int type = 0, l = 0, m = 0, r = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "mouse %d %d %d %d %d %d", &type, &l, &m, &r, &x, &y), 6) << line;
        EXPECT_NE(type, 2) << "a release outside the window: " << line;
        EXPECT_LT(x, 320) << line;
        EXPECT_LT(y, 200) << line;
        presses += type == 1;
    }
    EXPECT_EQ(presses, 2);
    // Back inside with the button up: the live state has no button down.
    EXPECT_EQ(cursor, "cursor 0 0 0 120 60");
}

}  // namespace

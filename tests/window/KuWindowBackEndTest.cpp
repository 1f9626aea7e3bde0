// The real back end (X11, or Win32 under Wine) driven through kuwindow-probe
// with xdotool on a private X server: what a user's keys, clicks, wheel and
// close reach the queues as, the window's size and place, the pixel-format
// lines and the fatal boxes.
#include "BackEndFixture.h"
#include "ProbeSession.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// After GoogleTest, whose headers use names that Xlib defines as macros
// (None, Bool).
#include "WindowDrawn.h"
#include "XDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(StartPrivateDisplay()) << "could not start Xvfb"; }
    void TearDown() override { StopPrivateDisplay(); }
};

const ::testing::Environment *const displayEnvironment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// "label" followed by a decimal number and nothing else.
bool IsLabelAndNumber(const std::string &line, const std::string &label)
{
    if (line.compare(0, label.size(), label) != 0 || line.size() == label.size())
        return false;
    return line.find_first_not_of("0123456789", label.size()) == std::string::npos;
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

Geometry WindowGeometry(unsigned long window)
{
    Geometry g;
    XDisplay display;
    if (!display)
        return g;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display.get()), 0, 0, &g.x, &g.y, &child);
        g.width = attributes.width;
        g.height = attributes.height;
    }
    return g;
}

// What a window manager sends when the user clicks the close box.
void SendDeleteWindow(unsigned long window)
{
    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

TEST_F(BackEndTest, StartUpLinesComeInOrder)
{
    Open();
    const std::vector<std::string> &lines = probe->Lines();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_TRUE(IsLabelAndNumber(lines[0], "Depth Bits:   ")) << lines[0];
    EXPECT_TRUE(IsLabelAndNumber(lines[1], "Stencil Bits: ")) << lines[1];
    int depth = 0;
    std::sscanf(lines[0].c_str(), "Depth Bits: %d", &depth);
    EXPECT_GE(depth, 16);  // the request was 32: something close to it, not none
    EXPECT_EQ(lines[2], "client 640 480");
    EXPECT_EQ(lines[3], "folder 0");
    EXPECT_EQ(lines[9], "ready");
}

TEST_F(BackEndTest, ContextIsCurrentWithTheInitialDrawingState)
{
    struct Case {
        std::vector<std::string> args;
        int width, height;
        const char *drawBuffer;  // single-buffered windows draw to the front buffer
    };
    const Case cases[] = {
        {{}, 640, 480, "0x405"},
        {{"--single", "--width", "300", "--height", "200"}, 300, 200, "0x404"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        Open(c.args);
        const std::vector<std::string> &lines = probe->Lines();
        ASSERT_GE(lines.size(), 10u);
        // Viewport of the client size, white clear colour with alpha 0, no depth test, flat shading.
        EXPECT_EQ(lines[4], "glstate viewport 0 0 " + std::to_string(c.width) + " " + std::to_string(c.height) +
                                " clear 1 1 1 0 depthtest 0 shade 0x1D00 draw " + c.drawBuffer);
        // One unit per pixel, origin at the top-left pixel, y downwards.
        float m0 = 0, m5 = 0, m12 = 0, m13 = 0;
        ASSERT_EQ(std::sscanf(lines[5].c_str(), "projection %f %f %f %f", &m0, &m5, &m12, &m13), 4) << lines[5];
        EXPECT_NEAR(m0, 2.0 / (c.width - 1), 1e-6);
        EXPECT_NEAR(m5, -2.0 / (c.height - 1), 1e-6);
        EXPECT_NEAR(m12, -1.0, 1e-6);
        EXPECT_NEAR(m13, 1.0, 1e-6);
        // The point drawn at (10, 20) in the current colour, black, its neighbour still clear.
        EXPECT_EQ(lines[6], "pixel 10 20 0 0 0");
        EXPECT_EQ(lines[7], "pixel 11 20 255 255 255");
        EXPECT_EQ(lines[8], "glerror 0");
        Xdo("key Escape");
        EXPECT_EQ(probe->WaitExit(), 0);
    }
}

// Maps a window over the top-left corner of the screen and takes it away,
// which exposes whatever lay below it.
void CoverAndUncoverTopLeft()
{
    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window cover = XCreateWindow(display, DefaultRootWindow(display.get()), 0, 0, 300, 300, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);
}

TEST_F(BackEndTest, UncoveredWindowAsksForARedraw)
{
    Open();
    probe->UntilMarker();  // the paints of the opening are reported by now
    CoverAndUncoverTopLeft();
    EXPECT_EQ(probe->WaitLine("redraw"), "redraw");
}

// With a minute's limit on every wait, the probe answers keys and paints
// only if the wait ends when they arrive: each step below gives up after
// half a minute.
TEST_F(BackEndTest, WaitForMessagesEndsWhenInputOrAPaintArrives)
{
    Open({"--wait", "60000"});
    ASSERT_TRUE(Xdo("key --delay 20 a b"));
    EXPECT_EQ(WithoutKeyState(probe->UntilMarker()),
              (std::vector<std::string>{KeyLine(12, "A"), "char 97", KeyLine(13, "B"), "char 98"}));
    CoverAndUncoverTopLeft();
    EXPECT_EQ(probe->WaitLine("redraw"), "redraw");
    ASSERT_TRUE(Xdo("key Escape"));
    EXPECT_EQ(probe->WaitExit(), 0);
    int woken = 0;
    for (const std::string &line : probe->Lines()) {
        EXPECT_NE(line, "wait 0") << "a wait of a minute ran out";
        woken += line == "wait 1" ? 1 : 0;
    }
    EXPECT_GE(woken, 3);  // two keys and the paint at least
}

TEST_F(BackEndTest, WaitForMessagesRunsOutWhenNothingArrives)
{
    Open({"--wait", "200"});
    EXPECT_EQ(probe->WaitLine("wait 0"), "wait 0");
    // And the program still answers afterwards.
    ASSERT_TRUE(Xdo("key c"));
    EXPECT_EQ(WithoutKeyState(probe->UntilMarker()), (std::vector<std::string>{KeyLine(14, "C"), "char 99"}));
}

TEST_F(BackEndTest, ResizeLeavesTheViewportToTheApplication)
{
    Open();
    ASSERT_TRUE(Xdo("windowsize --sync " + std::to_string(window) + " 400 300"));
    EXPECT_EQ(probe->WaitLine("size "), "size 400 300 viewport 0 0 640 480");
}

// The pixel of the window at (x, y) as 0xRRGGBB, or -1 when it cannot be read.
long WindowPixel(unsigned long window, int x, int y)
{
    XDisplay display;
    if (!display)
        return -1;
    long pixel = -1;
    if (XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
        pixel = long(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
    }
    return pixel;
}

// A frame drawn after the window grew covers all of it: the GL driver drew it
// at the new size, not at the one it had when the last frame went out. The
// probe clears to (0.9, 0.9, 1.0) on every repaint; growing the window
// uncovers new pixels, so it repaints.
TEST_F(BackEndTest, FrameAfterAResizeCoversTheWholeWindow)
{
    Open();
    probe->UntilMarker();  // the opening frame is out
    // The server shows the frame a moment after the swap has returned: the
    // pixels are read again whenever it reports drawing in the window, for
    // up to five seconds.
    WindowDrawn drawn(window);
    ASSERT_TRUE(drawn.Watching());
    ASSERT_TRUE(Xdo("windowsize --sync " + std::to_string(window) + " 800 600"));
    EXPECT_EQ(probe->WaitLine("size ").substr(0, 12), "size 800 600");
    ASSERT_EQ(probe->WaitLine("redraw"), "redraw");
    const long clearColour = 0xE6E6FF;
    const int corners[][2] = {{2, 2}, {797, 2}, {2, 597}, {797, 597}, {700, 550}};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const auto allCleared = [&] {
        for (const auto &corner : corners)
            if (WindowPixel(window, corner[0], corner[1]) != clearColour)
                return false;
        return true;
    };
    while (!allCleared() && drawn.Wait(end)) {}
    for (const auto &corner : corners)
        EXPECT_EQ(WindowPixel(window, corner[0], corner[1]), clearColour) << "at " << corner[0] << ", " << corner[1];
}

TEST_F(BackEndTest, ClientAreaHasTheRequestedSizeAndPlace)
{
    struct Case {
        std::vector<std::string> args;
        const char *title;
        int x, y, width, height;
    };
    const Case cases[] = {
        {{"--default-title"}, "Main Window", 0, 0, 640, 480},
        {{"--x", "50", "--y", "40", "--width", "320", "--height", "200"}, "KuProbe", 50, 40, 320, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        Open(c.args, c.title);
        const std::string size = "client " + std::to_string(c.width) + " " + std::to_string(c.height);
        EXPECT_NE(std::find(probe->Lines().begin(), probe->Lines().end(), size), probe->Lines().end());
        const Geometry g = WindowGeometry(window);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);

        // The client origin on the screen, from the live cursor position.
        ASSERT_TRUE(Xdo("mousemove " + std::to_string(c.x + 100) + " " + std::to_string(c.y + 100)));
        std::string cursor;
        probe->UntilMarker(&cursor);
        int l = -1, m = -1, r = -1, cx = 0, cy = 0;
        ASSERT_EQ(std::sscanf(cursor.c_str(), "cursor %d %d %d %d %d", &l, &m, &r, &cx, &cy), 5) << cursor;
        EXPECT_EQ(l + m + r, 0);
        const int originX = c.x + 100 - cx;
        const int originY = c.y + 100 - cy;
        if (ProbeUnderWine()) {
            // Wine draws the frame itself: the frame's corner is at x, y.
            EXPECT_GE(originX, c.x);
            EXPECT_LE(originX - c.x, 16);
            EXPECT_GT(originY, c.y);
            EXPECT_LE(originY - c.y, 64);
        } else {
            // No window manager, no frame: the client area is at x, y exactly.
            EXPECT_EQ(originX, c.x);
            EXPECT_EQ(originY, c.y);
        }
        Xdo("key Escape");
        EXPECT_EQ(probe->WaitExit(), 0);
    }
}

TEST_F(BackEndTest, MaximisedModesFillTheScreen)
{
    struct Case {
        const char *showMode;
        bool frameless;
    };
    const Case cases[] = {{"1", false}, {"2", true}};
    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    const int screenWidth = DisplayWidth(display.get(), DefaultScreen(display.get()));
    const int screenHeight = DisplayHeight(display.get(), DefaultScreen(display.get()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.showMode);
        Open({"--show", c.showMode});
        int width = 0, height = 0;
        for (const std::string &line : probe->Lines())
            std::sscanf(line.c_str(), "client %d %d", &width, &height);
        if (c.frameless) {
            EXPECT_EQ(width, screenWidth);
            EXPECT_EQ(height, screenHeight);
        } else {
            // Within the screen, less a frame where there is one.
            EXPECT_GT(width, screenWidth - 32);
            EXPECT_LE(width, screenWidth);
            EXPECT_GT(height, screenHeight - 64);
            EXPECT_LE(height, screenHeight);
        }
        Xdo("key Escape");
        EXPECT_EQ(probe->WaitExit(), 0);
    }
}

TEST_F(BackEndTest, NoXServerIsTheOpeningFailureWithItsCause)
{
    if (ProbeUnderWine())
        GTEST_SKIP() << "Wine itself needs the X server";
    struct Case {
        const char *display;  // null: DISPLAY not set
        const char *cause;
    };
    const Case cases[] = {
        {":9999", "kusimplewindow: cannot open display \":9999\""},  // nobody serves it
        {nullptr, "kusimplewindow: DISPLAY is not set"},
    };
    const std::string saved = std::getenv("DISPLAY");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.display ? c.display : "no DISPLAY");
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        probe.reset(new ProbeSession({}));
        setenv("DISPLAY", saved.c_str(), 1);
        EXPECT_EQ(probe->WaitExit(), 1);
        const std::vector<std::string> &lines = probe->Lines();
        const auto box = std::find(lines.begin(), lines.end(), "Error!: Error! Could not open a window.");
        ASSERT_NE(box, lines.end());
        ASSERT_NE(box + 1, lines.end());
        EXPECT_EQ(*(box + 1), c.cause);
    }
}

TEST_F(BackEndTest, KeysQueueTheirCodesAndCharacters)
{
    struct Case {
        const char *keys;
        std::vector<std::string> reported;
    };
    const std::vector<Case> cases = {
        {"a", {KeyLine(12, "A"), "char 97"}},
        {"shift+a", {KeyLine(58, "SHIFT"), KeyLine(12, "A"), "char 65"}},
        {"alt+a", {KeyLine(60, "ALT"), KeyLine(12, "A")}},  // no character, no menu
        {"b", {KeyLine(13, "B"), "char 98"}},               // the menu did not swallow it
        {"ctrl+c", {KeyLine(59, "CTRL"), KeyLine(14, "C"), "char 3"}},
        {"F10", {KeyLine(48, "F10")}},
        {"KP_Enter", {KeyLine(57, "ENTER"), "char 13"}},
        {"Return BackSpace Tab space",
         {KeyLine(57, "ENTER"), "char 13", KeyLine(55, "BS"), "char 8", KeyLine(56, "TAB"), "char 9",
          KeyLine(1, "SPACE"), "char 32"}},
        {"1 minus equal bracketleft semicolon apostrophe grave comma period slash backslash",
         {KeyLine(3, "1"),          "char 49", KeyLine(73, "MINUS"),       "char 45",
          KeyLine(74, "PLUS"),      "char 61", KeyLine(75, "LBRACKET"),    "char 91",
          KeyLine(78, "SEMICOLON"), "char 59", KeyLine(79, "SINGLEQUOTE"), "char 39",
          KeyLine(72, "TILDA"),     "char 96", KeyLine(80, "COMMA"),       "char 44",
          KeyLine(81, "DOT"),       "char 46", KeyLine(82, "SLASH"),       "char 47",
          KeyLine(77, "BACKSLASH"), "char 92"}},
        {"Delete Home Left Up F1",
         {KeyLine(62, "DEL"), KeyLine(63, "HOME"), KeyLine(69, "LEFT"), KeyLine(67, "UP"), KeyLine(39, "F1")}},
        {"KP_Add KP_Multiply", {KeyLine(97, "TENPLUS"), "char 43", KeyLine(95, "TENSTAR"), "char 42"}},
    };
    Open();
    for (const Case &c : cases) {
        ASSERT_TRUE(Xdo(std::string("key --delay 20 ") + c.keys));
        EXPECT_EQ(WithoutKeyState(probe->UntilMarker()), c.reported) << c.keys;
    }
}

TEST_F(BackEndTest, ComposedCharactersArriveOnce)
{
    // Dead keys and the compose key: on X11 the input method composes them
    // and its committed text takes the input-method path; each character
    // reaches the queue once. The keys themselves still queue their codes,
    // as every key-down does on Win32 whatever the character translation
    // makes of it. (xdotool puts dead_acute, dead_macron and Multi_key on
    // spare key codes, keys without a place and so without a key code.)
    struct Case {
        const char *keys;
        std::vector<std::string> reported;
    };
    const std::string e = KeyLine(16, "E");
    const std::vector<Case> cases = {
        {"dead_acute e", {e, "char 233"}},
        {"Multi_key apostrophe e", {KeyLine(79, "SINGLEQUOTE"), e, "char 233"}},
        // Beyond Latin-1: X11 commits it through the input method as UTF-16;
        // Win32 types dead keys as WM_CHAR of the window's code page, which
        // has no a-macron and gives its best fit, 'a'.
        {"dead_macron a", {KeyLine(12, "A"), ProbeUnderWine() ? "char 97" : "char 257"}},
        {"dead_acute e dead_acute e", {e, "char 233", e, "char 233"}},
    };
    Open();
    for (const Case &c : cases) {
        ASSERT_TRUE(Xdo(std::string("key --delay 20 ") + c.keys));
        std::vector<std::string> expected = c.reported;
        if (ProbeUnderWine()) {
            // Wine composes through XIM as well and drops the key presses
            // that the input method filtered: only the text arrives.
            expected.erase(std::remove_if(expected.begin(), expected.end(),
                                          [](const std::string &l) { return l.compare(0, 4, "key ") == 0; }),
                           expected.end());
        }
        EXPECT_EQ(WithoutKeyState(probe->UntilMarker()), expected) << c.keys;
    }
}

TEST_F(BackEndTest, KeyStateFollowsTheModifierHeld)
{
    Open();
    // Right Shift by its key code (62): xdotool would add a left Shift for the keysym.
    ASSERT_TRUE(Xdo("keydown 62 keydown a keyup a keyup 62"));
    const std::vector<std::string> lines = probe->UntilMarker();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[1], KeyLine(12, "A") + " shift=1 ctrl=0 alt=0 lshift=0 rshift=1 pressshift=1");
    ASSERT_TRUE(Xdo("key a"));
    EXPECT_EQ(probe->UntilMarker()[0], KeyLine(12, "A") + " shift=0 ctrl=0 alt=0 lshift=0 rshift=0 pressshift=0");
}

TEST_F(BackEndTest, KeypadFollowsNumLock)
{
    Open();
    // NumLock off: the navigation keys; on: the digits (Wine and X11 alike).
    ASSERT_TRUE(Xdo("key KP_End"));
    EXPECT_EQ(WithoutKeyState(probe->UntilMarker()), std::vector<std::string>{KeyLine(64, "END")});
    ASSERT_TRUE(Xdo("key Num_Lock KP_End Num_Lock"));
    EXPECT_EQ(
        WithoutKeyState(probe->UntilMarker()),
        (std::vector<std::string>{KeyLine(71, "NUMLOCK"), KeyLine(84, "TEN1"), "char 49", KeyLine(71, "NUMLOCK")}));
}

TEST_F(BackEndTest, ButtonsAndWheelReachTheQueues)
{
    struct Case {
        const char *action;
        std::vector<std::string> reported;
    };
    const std::vector<Case> cases = {
        {"click 1", {"mouse 1 1 0 0 100 50", "mouse 2 0 0 0 100 50"}},
        {"click 3", {"mouse 5 0 0 1 100 50", "mouse 6 0 0 0 100 50"}},
        {"click 2", {"mouse 3 0 1 0 100 50", "mouse 4 0 0 0 100 50"}},
        {"click 4", {KeyLine(99, "WHEELUP")}},
        {"click --repeat 2 --delay 30 4", {KeyLine(99, "WHEELUP"), KeyLine(99, "WHEELUP")}},
        {"click 5", {KeyLine(100, "WHEELDOWN")}},
    };
    Open();
    ASSERT_TRUE(Xdo("mousemove --window " + std::to_string(window) + " 100 50"));
    probe->UntilMarker();
    for (const Case &c : cases) {
        ASSERT_TRUE(Xdo(c.action));
        EXPECT_EQ(WithoutKeyState(probe->UntilMarker()), c.reported) << c.action;
    }
    // A press held: the live state shows the button while the queue is empty.
    ASSERT_TRUE(Xdo("mousedown 1"));
    std::string cursor;
    probe->UntilMarker(&cursor);
    EXPECT_EQ(cursor, "cursor 1 0 0 100 50");
    ASSERT_TRUE(Xdo("mouseup 1"));
}

// The client position of the live cursor in a marker's cursor line.
bool ParseCursor(const std::string &line, int &x, int &y)
{
    int l = 0, m = 0, r = 0;
    return std::sscanf(line.c_str(), "cursor %d %d %d %d %d", &l, &m, &r, &x, &y) == 5;
}

// "live L M R X Y shift=S" as one line.
std::string LiveLine(int l, int m, int r, int x, int y, int shift)
{
    char line[96];
    std::snprintf(line, sizeof line, "live %d %d %d %d %d shift=%d", l, m, r, x, y, shift);
    return line;
}

TEST_F(BackEndTest, LiveCursorFollowsThePointerWithAnEmptyQueue)
{
    // The window at (100, 80) on the screen: left of and above it, the client
    // coordinates are negative; right of and below it, beyond the client size.
    Open({"--watch", "--x", "100", "--y", "80", "--width", "320", "--height", "200"});
    ASSERT_TRUE(Xdo("mousemove 200 180"));
    std::string cursor;
    probe->UntilMarker(&cursor);
    int firstX = 0, firstY = 0;
    ASSERT_TRUE(ParseCursor(cursor, firstX, firstY)) << cursor;
    // Found through the cursor itself, as Wine puts a frame of its own around the client area.
    const int originX = 200 - firstX;
    const int originY = 180 - firstY;
    struct Case {
        int screenX, screenY;
    };
    // Several places outside in a row: the pointer leaves the window's own
    // events behind, and each place must still be reported.
    const Case cases[] = {{20, 10}, {900, 700}, {30, 600}, {250, 150}, {1000, 20}, {201, 181}};
    for (const Case &c : cases) {
        ASSERT_TRUE(Xdo("mousemove " + std::to_string(c.screenX) + " " + std::to_string(c.screenY)));
        const std::string expected = LiveLine(0, 0, 0, c.screenX - originX, c.screenY - originY, 0);
        std::vector<std::string> before;
        EXPECT_EQ(probe->WaitLine(expected, &before), expected)
            << "at " << c.screenX << "," << c.screenY << " after " << ::testing::PrintToString(before);
    }
}

TEST_F(BackEndTest, LiveButtonsAndKeysReadAsUpWhileAnotherWindowHasTheFocus)
{
    Open({"--watch"});
    ASSERT_TRUE(Xdo("mousemove --window " + std::to_string(window) + " 100 50"));
    probe->UntilMarker();
    ASSERT_TRUE(Xdo("mousedown 1 keydown Shift_L"));
    const std::string held = LiveLine(1, 0, 0, 100, 50, 1);
    EXPECT_EQ(probe->WaitLine(held), held);

    // Another client's window takes the focus; the button and Shift stay held.
    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display.get()), 700, 500, 100, 100, 0, 0, 0);
    XSelectInput(display, other, StructureNotifyMask);
    XMapWindow(display, other);
    for (XEvent event; XWindowEvent(display, other, StructureNotifyMask, &event), event.type != MapNotify;) {}
    XSetInputFocus(display, other, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    const std::string elsewhere = LiveLine(0, 0, 0, 100, 50, 0);
    EXPECT_EQ(probe->WaitLine(elsewhere), elsewhere);

    // In front again: the held button and key count once more. (Wine, with
    // no window manager, does not take the focus back from a foreign window
    // as the foreground window.)
    if (!ProbeUnderWine()) {
        ASSERT_TRUE(Xdo("windowfocus --sync " + std::to_string(window)));
        EXPECT_EQ(probe->WaitLine(held), held);
    }
    ASSERT_TRUE(Xdo("mouseup 1 keyup Shift_L"));
    if (!ProbeUnderWine()) {
        const std::string released = LiveLine(0, 0, 0, 100, 50, 0);
        EXPECT_EQ(probe->WaitLine(released), released);
    }
    XDestroyWindow(display, other);
}

// The colour of the window's icon pixmap at a place given in sixteenths of its size.
unsigned long IconPixel(unsigned long window, double x16, double y16)
{
    unsigned long pixel = ~0ul;
    XDisplay display;
    if (!display)
        return pixel;
    if (XWMHints *hints = XGetWMHints(display, window)) {
        if ((hints->flags & IconPixmapHint) && hints->icon_pixmap) {
            Window root = 0;
            int px = 0, py = 0;
            unsigned width = 0, height = 0, border = 0, depth = 0;
            XGetGeometry(display, hints->icon_pixmap, &root, &px, &py, &width, &height, &border, &depth);
            const int x = int(x16 * width / 16);
            const int y = int(y16 * height / 16);
            if (XImage *image = XGetImage(display, hints->icon_pixmap, x, y, 1, 1, AllPlanes, ZPixmap)) {
                pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
                XDestroyImage(image);
            }
        }
        XFree(hints);
    }
    return pixel;
}

TEST_F(BackEndTest, WindowCarriesTheProgramIcon)
{
    if (!ProbeUnderWine())
        GTEST_SKIP() << "the icon is a resource of the Windows executable";
    Open();
    // Wine hands the class icon, MAINICON, to the window manager as the icon pixmap.
    EXPECT_EQ(IconPixel(window, 6.5, 5.5), 0x282878ul);  // the kana's ink
    EXPECT_EQ(IconPixel(window, 8.5, 8.5), 0xEBEBE1ul);  // the key top
}

TEST_F(BackEndTest, ClosingTheWindowEndsWithOne)
{
    struct Case {
        const char *name;
        bool altF4;
    };
    const Case cases[] = {{"close box", false}, {"Alt+F4", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        if (c.altF4)
            ASSERT_TRUE(Xdo("key alt+F4"));
        else
            SendDeleteWindow(window);
        EXPECT_EQ(probe->WaitExit(), 1);
    }
}

TEST_F(BackEndTest, FatalFailuresShowTheirBoxThenEndWithOne)
{
    struct Case {
        const char *option;
        const char *glVersion;  // MESA_GL_VERSION_OVERRIDE for Mesa, under Wine too; null: the driver's own
        const char *text;
        const char *closingKey;
    };
    const Case cases[] = {
        {"--second", nullptr, "Error! Window already exists.", "Return"},
        {"--swap-single", nullptr, "Error! KuSwapBuffers used in the single-buffered mode.", "Escape"},
        {"", "1.1",
         "This program needs OpenGL 2.0; this computer's graphics driver offers 1.1. Install the graphics card's "
         "driver.",
         "Return"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.option) + (c.glVersion ? std::string(" OpenGL ") + c.glVersion : ""));
        if (c.glVersion)
            setenv("MESA_GL_VERSION_OVERRIDE", c.glVersion, 1);
        probe.reset(new ProbeSession(*c.option ? std::vector<std::string>{c.option} : std::vector<std::string>{}));
        unsetenv("MESA_GL_VERSION_OVERRIDE");
        const unsigned long box = probe->FindWindow("Error!");
        ASSERT_NE(box, 0u);
        EXPECT_EQ(probe->WaitLine(std::string("Error!: ") + c.text), std::string("Error!: ") + c.text);
        // The box waits for its OK.
        ASSERT_TRUE(Xdo("windowfocus --sync " + std::to_string(box)));
        ASSERT_TRUE(Xdo(std::string("key ") + c.closingKey));
        EXPECT_EQ(probe->WaitExit(), 1);
    }
}

}  // namespace

// The window's life on the scripted platform: opening, context set-up, pixel
// format and palette, life messages, presentation, fatal failures, clocks,
// pauses and the program folder.
#include "ScriptedWindowFixture.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using OpeningTest = ScriptedWindowTest;

// A null or empty name falls back to the default instead of leaving "another" in force, so a later
// call replaces the earlier setting even when it carries no usable name.
TEST_F(OpeningTest, WindowCarriesTheApplicationNameTheProgramSet)
{
    struct Case {
        const char *name;
        bool set;
        const char *applicationName;
        const char *expected;
    };
    const Case cases[] = {
        {"never set", false, nullptr, "kusimplewindow"},
        {"set", true, "zentaku", "zentaku"},
        {"set to null", true, nullptr, "kusimplewindow"},
        {"set empty", true, "", "kusimplewindow"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own window, and opening one while another exists ends the process,
        // so the framework's state and the script's record must start afresh here.
        KuState() = KuFrameworkState();
        KuScriptReset();
        if (c.set) {
            KuSetApplicationName("another");  // the last setting counts
            KuSetApplicationName(c.applicationName);
        }
        KuCreateMainWindow(10, 20, 640, 480, 1);
        EXPECT_EQ(KuScriptRecorded().created.applicationName, c.expected);
        // The window class stays the framework's.
        EXPECT_EQ(KuScriptRecorded().created.className, "KuSimpleWindow_MainWindowClass");
    }
}

// The size asked for is that of the client area: the platform gets 640 and 480 plus the frame's
// borders, while KuClientSize still answers 640 by 480. No message loop runs here, so the redraw
// request found at the end comes from the single update made during opening, and taking it clears
// it.
TEST_F(OpeningTest, ConverterWindowIsRegisteredCreatedAndShownAsRequested)
{
    KuCreateMainWindow(10, 20, 640, 480, 1);
    const KuScriptRecord &r = KuScriptRecorded();
    EXPECT_EQ(r.registeredClass, "KuSimpleWindow_MainWindowClass");
    EXPECT_EQ(r.classStyle, 0x2020u);
    EXPECT_EQ(r.iconName, "MAINICON");
    EXPECT_EQ(r.created.className, "KuSimpleWindow_MainWindowClass");
    EXPECT_EQ(r.created.title, "Main Window");
    EXPECT_EQ(r.created.style, 0x12CF0000u);
    // The frame's corner at (x, y), the outer size enlarged by the frame.
    EXPECT_EQ(r.created.x, 10);
    EXPECT_EQ(r.created.y, 20);
    EXPECT_EQ(r.created.outerWidth, 640 + KU_SCRIPT_FRAME_LEFT + KU_SCRIPT_FRAME_RIGHT);
    EXPECT_EQ(r.created.outerHeight, 480 + KU_SCRIPT_FRAME_TOP + KU_SCRIPT_FRAME_BOTTOM);
    EXPECT_EQ(r.touchFlags, KU_TWF_WANTPALM);
    EXPECT_EQ(r.showCommands, std::vector<int>{KU_SW_SHOWNORMAL});
    EXPECT_EQ(r.updates, 1);
    EXPECT_NE(KuState().mainWindow, nullptr);
    EXPECT_EQ(KuState().doubleBuffered, 1);
    EXPECT_EQ(r.glContextsCreated, 1);
    EXPECT_GE(r.makeCurrentCalls, 1);

    int w = 0, h = 0;
    KuClientSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The update delivered the first paint.
    EXPECT_EQ(KuTakeRedrawRequest(), 1);
    EXPECT_EQ(KuTakeRedrawRequest(), 0);
}

// The request does not follow the buffer mode. Flags 0x25 are draw-to-window (4), OpenGL support
// (0x20) and double buffer (1), and they are asked for even when the program opens
// single-buffered; only the doubleBuffered state tells the two modes apart.
TEST_F(OpeningTest, PixelFormatRequestIsTheFixedDescriptorForBothBufferModes)
{
    for (int useDoubleBuffer : {1, 0}) {
        // Running the set-up again for each pass discards the window of the pass before, since a
        // second window would be fatal.
        SetUp();
        KuCreateMainWindow(0, 0, 320, 200, useDoubleBuffer);
        const KuPixelFormatDescriptor &f = KuScriptRecorded().formatRequest;
        SCOPED_TRACE(useDoubleBuffer);
        EXPECT_EQ(f.nSize, 40);
        EXPECT_EQ(f.nVersion, 1);
        EXPECT_EQ(f.dwFlags, 0x25u);
        EXPECT_EQ(f.iPixelType, KU_PFD_TYPE_RGBA);
        EXPECT_EQ(f.cColorBits, 24);
        EXPECT_EQ(f.cDepthBits, 32);
        EXPECT_EQ(f.cStencilBits, 1);
        EXPECT_EQ(f.cAlphaBits, 0);
        EXPECT_EQ(f.cAccumBits, 0);
        EXPECT_EQ(KuState().doubleBuffered, useDoubleBuffer);
    }
}

// Modes outside 0 to 2 open as a normal window. Mode 2 is maximized without a frame: 0x12CF0000 &
// 0xFF30FFFF gives 0x12000000, which drops the caption, border, system menu and size box bits and
// keeps visible and clip-children.
TEST_F(OpeningTest, ShowModesAndTitle)
{
    struct Case {
        int showMode;
        int showCommand;
        std::uint32_t styleWhenShown;
    };
    const Case cases[] = {
        {0, KU_SW_SHOWNORMAL, 0x12CF0000u},
        {1, KU_SW_SHOWMAXIMIZED, 0x12CF0000u},
        {2, KU_SW_SHOWMAXIMIZED, 0x12CF0000u & 0xFF30FFFFu},
        {3, KU_SW_SHOWNORMAL, 0x12CF0000u},
        {-1, KU_SW_SHOWNORMAL, 0x12CF0000u},
    };
    for (const Case &c : cases) {
        SetUp();
        KuWindowOptions options;
        options.title = "Converter";
        options.showMode = c.showMode;
        KuCreateMainWindowFromOptions(options);
        SCOPED_TRACE(c.showMode);
        EXPECT_EQ(KuScriptRecorded().created.title, "Converter");
        EXPECT_EQ(KuScriptRecorded().showCommands, std::vector<int>{c.showCommand});
        // This is the style at the moment of showing, so the frame bits of mode 2 have to be gone
        // before the show command and not after it.
        EXPECT_EQ(KuScriptRecorded().styleWhenShown, c.styleWhenShown);
    }
}

// The log stands at namespace scope so that the hook lambdas can write to it without capturing
// anything. It outlives each test, so a test that uses it clears it first.
std::vector<std::string> hookLog;

// A create-context hook that returns true takes over the whole set-up: no pixel format is set, no
// OpenGL context is made and deviceContext stays null. The paint hooks still run, because the
// update inside the opening delivers a paint, and they run before onWindowOpened. Paint code
// therefore cannot count on anything that the opened hook prepares.
TEST_F(OpeningTest, CreateContextHookSkipsTheContextAndOpenedHookComesLast)
{
    hookLog.clear();
    KuHooks hooks;
    hooks.onCreateContext = [](void *data) {
        hookLog.push_back(std::string("create:") + static_cast<const char *>(data));
        return true;
    };
    hooks.onPaint = [](void *) { hookLog.push_back("paint"); };
    hooks.onPaintAfter = [](void *) { hookLog.push_back("paintAfter"); };
    hooks.onWindowOpened = [](void *) { hookLog.push_back("opened"); };
    static char name[] = "data";
    hooks.userData = name;
    KuSetHooks(hooks);
    KuCreateMainWindow(0, 0, 640, 480, 1);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"create:data", "paint", "paintAfter", "opened"}));
    EXPECT_EQ(KuScriptRecorded().glContextsCreated, 0);
    EXPECT_EQ(KuScriptRecorded().formatSet, 0);
    EXPECT_EQ(KuState().deviceContext, nullptr);
}

// A failed class registration is silent, unlike a failed window creation, which shows a box and
// exits with 1. The call returns with mainWindow null and the opened hook still runs, so such a
// hook must not take a window for granted.
TEST_F(OpeningTest, UnregisteredClassOpensNothingButStillCallsOpenedHook)
{
    hookLog.clear();
    KuHooks hooks;
    hooks.onWindowOpened = [](void *) { hookLog.push_back("opened"); };
    KuSetHooks(hooks);
    KuScriptSetRegisterClassFails(true);
    KuCreateMainWindow(0, 0, 640, 480, 1);
    EXPECT_EQ(KuState().mainWindow, nullptr);
    EXPECT_TRUE(KuScriptRecorded().messageBoxes.empty());
    EXPECT_EQ(hookLog, std::vector<std::string>{"opened"});
}

// Without an opening, the first call of KuLapMilliseconds returns 0. Here it returns 1250 - 1000 =
// 250, because the opening itself has already set the start of the lap.
TEST_F(OpeningTest, OpeningStartsTheApplicationsFirstLap)
{
    KuScriptSetTickCount(1000);
    KuCreateMainWindow(0, 0, 640, 480, 1);
    KuScriptSetTickCount(1250);
    EXPECT_EQ(KuLapMilliseconds(), 250);
}

// --- Fatal failures -----------------------------------------------------------

using FatalTest = ScriptedWindowTest;

// A format of Windows' own OpenGL: the generic software renderer, or with
// `accelerated` a driver that accelerates the generic format.
KuPixelFormatDescriptor GenericFormat(bool accelerated)
{
    KuPixelFormatDescriptor f;
    f.nSize = sizeof f;
    f.nVersion = 1;
    // The generic flag alone stands for the software renderer. A missing version string is then
    // taken as OpenGL 1.1, whereas the accelerated variant is paired with a version of its own in
    // the cases below.
    f.dwFlags = KU_PFD_DRAW_TO_WINDOW | KU_PFD_SUPPORT_OPENGL | KU_PFD_DOUBLEBUFFER | KU_PFD_GENERIC_FORMAT |
                (accelerated ? KU_PFD_GENERIC_ACCELERATED : 0);
    f.cColorBits = 24;
    f.cDepthBits = 24;
    return f;
}

// The version is read from the front of the string, and text after the number does no harm. With
// no version at all the window still opens as long as the format is not Windows' generic one:
// failing to read the version is not by itself taken as proof of an old driver.
TEST_F(FatalTest, OpenGL20OrLaterOpensTheWindow)
{
    struct Case {
        const char *version;
        bool generic;
    };
    const Case cases[] = {{"2.0", false}, {"4.6.0 NVIDIA 550.54", false}, {"2.1", true}, {nullptr, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version ? c.version : "no version");
        KuState() = KuFrameworkState();
        KuScriptReset();
        if (c.generic)
            KuScriptSetPixelFormats({GenericFormat(true)});
        KuScriptSetGlVersion(c.version);
        KuCreateMainWindow(0, 0, 640, 480, 1);
        EXPECT_NE(KuState().mainWindow, nullptr);
        EXPECT_TRUE(KuScriptRecorded().messageBoxes.empty());
    }
}

// Each case runs in a child process, so neither its window nor its script settings reach the next
// case and no reset is needed. The cause line goes to the error stream before the box, which keeps
// it in the log even if nobody reads the box.
TEST_F(FatalTest, EveryDetectedFailureShowsItsBoxAndExitsWithOne)
{
    struct Case {
        const char *name;
        void (*run)();
        const char *box;
        // The line that names the cause, before the box.
        const char *cause;
    };
    const Case cases[] = {
        {"second window",
         [] {
             // The first window exists when the second is refused, so it owns the box. The
             // failures during opening below show theirs without an owner.
             KuCreateMainWindow(0, 0, 640, 480, 1);
             KuCreateMainWindow(0, 0, 320, 240, 1);
         },
         "owner=window caption=Error! text=Error! Window already exists\\.",
         "kusimplewindow: the program opens its window a second time; it has one window"},
        {"creation fails",
         [] {
             KuScriptSetCreateWindowFails(true);
             KuCreateMainWindow(0, 0, 640, 480, 1);
         },
         "owner=none caption=Error! text=Error! Could not open a window\\.",
         "kusimplewindow: the script fails the window's creation"},
        {"no pixel format",
         [] {
             // An empty list leaves nothing to choose from. This and the next case show the same
             // box, so only the cause line tells whether no format was found or the chosen one was
             // refused.
             KuScriptSetPixelFormats({});
             KuCreateMainWindow(0, 0, 640, 480, 1);
         },
         "owner=none caption=\\(default\\) text=Error In QvSetPixelFormat\\.",
         "kusimplewindow: no pixel format near the one asked for: RGBA, 24 colour bits, 32 depth bits, 1 stencil bit, "
         "double-buffered, for a window, OpenGL"},
        {"pixel format cannot be set",
         [] {
             // Here a format is found, number 1 in the list, and the failure comes one step later,
             // when it is set on the window.
             KuScriptSetSetPixelFormatFails(true);
             KuCreateMainWindow(0, 0, 640, 480, 1);
         },
         "owner=none caption=\\(default\\) text=Error In QvSetPixelFormat\\.",
         "kusimplewindow: pixel format 1, the nearest to RGBA, 24 colour bits, 32 depth bits, 1 stencil bit, "
         "double-buffered, for a window, OpenGL, could not be set"},
        {"swap single-buffered",
         [] {
             // The single-buffered opening succeeds; it is the swap that is fatal. The box has no
             // owner here although the window is open.
             KuCreateMainWindow(0, 0, 640, 480, 0);
             KuSwapBuffers();
         },
         "owner=none caption=Error! text=Error! KuSwapBuffers used in the single-buffered mode\\.",
         "kusimplewindow: the window was opened single-buffered, so there is no back buffer to present"},
        {"the driver offers OpenGL 1.1",
         [] {
             // The box shortens the version to major and minor, 1.1, while the cause line quotes
             // the driver's string in full.
             KuScriptSetGlVersion("1.1.0");
             KuCreateMainWindow(0, 0, 640, 480, 1);
         },
         "owner=none caption=Error! text=This program needs OpenGL 2\\.0; this computer's graphics driver offers "
         "1\\.1\\. Install the graphics card's driver\\.",
         "kusimplewindow: the OpenGL context offers version \"1\\.1\\.0\""},
        {"a 1.4 context of a later driver",
         [] {
             // Only the leading 1.4 counts. Picking up the 2.1 in the brackets would let a context
             // through that lacks the OpenGL 2.0 functions.
             KuScriptSetGlVersion("1.4 (2.1 Mesa 10.1.3)");
             KuCreateMainWindow(0, 0, 640, 480, 1);
         },
         "text=This program needs OpenGL 2\\.0; this computer's graphics driver offers 1\\.4\\.",
         "kusimplewindow: the OpenGL context offers version \"1\\.4 \\(2\\.1 Mesa 10\\.1\\.3\\)\""},
        {"Windows' generic format, no version to read",
         [] {
             // Software generic format and no version string: the format decides, and 1.1 is
             // reported. The same null version with an ordinary format opens the window in the
             // test above.
             KuScriptSetPixelFormats({GenericFormat(false)});
             KuScriptSetGlVersion(nullptr);
             KuCreateMainWindow(0, 0, 640, 480, 1);
         },
         "text=This program needs OpenGL 2\\.0; this computer's graphics driver offers 1\\.1\\.",
         "kusimplewindow: the OpenGL context gives no version; its pixel format is Windows' generic one, which "
         "offers OpenGL 1\\.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reaching exit(0) means that the failure was not fatal, and the child's code 0 then fails
        // the check. The pattern wants the cause at the end of its line and the box anywhere
        // later, with any text, line breaks included, between them.
        EXPECT_EXIT(
            {
                c.run();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), std::string(c.cause) + "\n(.|\n)*" + c.box);
    }
}

// The three ways to close are posted and only take effect in KuProcessMessages. A close by the
// user ends the program with code 1, the same code as a fatal failure, so a caller cannot tell the
// two apart by it.
TEST_F(FatalTest, ClosingDestroysTheWindowAndEndsWithOne)
{
    struct Case {
        const char *name;
        void (*run)();
    };
    const Case cases[] = {
        {"close box", [] { KuScriptPostMessage(KU_WM_CLOSE, 0, 0); }},
        {"Alt+F4", [] { KuScriptPostKey(KU_VK_F4, 0, kAltDown); }},
        {"system menu close", [] { KuScriptPostMessage(KU_WM_SYSCOMMAND, KU_SC_CLOSE, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The pattern is empty and matches any output, so the exit code alone decides: a window
        // that survives its close reaches exit(0) and fails the case.
        EXPECT_EXIT(
            {
                OpenWindow();
                c.run();
                KuProcessMessages();
                std::fprintf(stderr, "still open\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "");
    }
}

// Exit handlers and static destructors run in the reverse order of their registration, so the
// tables must be set up before the exit pause is registered. Otherwise the observer, which
// translates a key during that pause, would read tables already destroyed. No window is opened:
// the 100 ms pause runs at exit regardless.
TEST_F(FatalTest, AtExitThePauseRunsWhileTheKeyTablesStillExist)
{
    EXPECT_EXIT(
        {
            KuScriptSetSleepObserver(
                [](int ms) { std::fprintf(stderr, "pause %d, A translates to %d\n", ms, KuVirtualKeyToKey(0x41)); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "pause 100, A translates to 12");
}

// --- Presentation -------------------------------------------------------------

using PresentTest = ScriptedWindowTest;

// Set for each case before the swap and read by the hook when it is called, since the lambda
// captures nothing.
bool PresentHookResult;

// The hook's answer says whether it presented the frame. False lets the platform's swap follow as
// if no hook were set; true skips it. The hook is asked before the buffer mode is checked, or the
// last case would end the process.
TEST_F(PresentTest, SwapGoesThroughThePresentHook)
{
    struct Case {
        bool hookSet;
        bool hookResult;
        int useDoubleBuffer;
        int swaps;
    };
    const Case cases[] = {
        {false, false, 1, 1},
        {true, false, 1, 1},
        {true, true, 1, 0},
        {true, true, 0, 0},  // the hook presents: no single-buffer failure
    };
    for (const Case &c : cases) {
        SetUp();
        // A fresh KuHooks is handed over even when no hook is wanted, so that the previous case's
        // hook cannot stay installed.
        KuHooks hooks;
        PresentHookResult = c.hookResult;
        if (c.hookSet)
            hooks.onPresent = [](void *) { return PresentHookResult; };
        KuSetHooks(hooks);
        OpenWindow(c.useDoubleBuffer);
        KuSwapBuffers();
        EXPECT_EQ(KuScriptRecorded().swaps, c.swaps) << c.hookSet << c.hookResult << c.useDoubleBuffer;
    }
}

// The back buffer counts as holding the last frame only after a frame was
// presented at the client size there is now, at scale 1, and only where
// the platform says its swap keeps it.
TEST_F(PresentTest, TheFrameIsKeptOnlyWhereThePlatformKeepsItAndNothingChangedSince)
{
    struct Case {
        const char *name;
        bool platformKeeps;
        // Runs between the swap and the question. Without it each case on a keeping platform would
        // answer true, as the first one does.
        std::function<void()> between;  // after the swap
        bool kept;
    };
    const Case cases[] = {
        {"a swap", true, [] {}, true},
        {"a swap on a platform that does not keep the buffer", false, [] {}, false},
        {"a new size", true, [] { Send(KU_WM_SIZE, 0, KuLParam(800 | (600 << 16))); }, false},
        {"a present the hook took", true,
         [] {
             // This second swap is taken by the hook, so the platform presents nothing, and the
             // mark left by the first swap has to go.
             KuHooks hooks;
             hooks.onPresent = [](void *) { return true; };
             KuSetHooks(hooks);
             KuSwapBuffers();
         },
         false},
        {"a scale above 1", true, [] { KuState().scale = 2; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        OpenWindow();
        EXPECT_FALSE(KuFrameKept()) << "before the first frame";
        KuScriptSetFramesKept(c.platformKeeps);
        KuSwapBuffers();
        c.between();
        KuScriptSetFramesKept(c.platformKeeps);
        EXPECT_EQ(KuFrameKept(), c.kept);
        // The scale and hooks go back to their defaults only after the check, because they are the
        // very conditions some cases check.
        KuState().scale = 1;
        KuSetHooks(KuHooks());
    }
}

// --- Pixel format and palette ---------------------------------------------

using PixelFormatTest = ScriptedWindowTest;

// Describes a double-buffered true-colour format with 8 bits for each of red, green and blue.
// Depth and stencil are narrowed to one byte, so callers must stay within 0 to 255.
KuPixelFormatDescriptor Format(int depth, int stencil, std::uint32_t extraFlags = 0)
{
    KuPixelFormatDescriptor f;
    f.nSize = 40;
    f.nVersion = 1;
    f.dwFlags = KU_PFD_DRAW_TO_WINDOW | KU_PFD_SUPPORT_OPENGL | KU_PFD_DOUBLEBUFFER | extraFlags;
    f.cColorBits = 24;
    f.cRedBits = f.cGreenBits = f.cBlueBits = 8;
    f.cDepthBits = std::uint8_t(depth);
    f.cStencilBits = std::uint8_t(stencil);
    return f;
}

// What is printed is the format granted, not the 32 depth bits and 1 stencil bit asked for; a
// format without stencil bits is accepted too. The comparison is exact, so opening may write
// nothing else to standard output.
TEST_F(PixelFormatTest, GrantedDepthAndStencilArePrinted)
{
    const int granted[][2] = {{24, 8}, {16, 0}, {32, 1}};
    for (const auto &g : granted) {
        SetUp();
        KuScriptSetPixelFormats({Format(g[0], g[1])});
        ::testing::internal::CaptureStdout();
        KuCreateMainWindow(0, 0, 640, 480, 1);
        const std::string out = ::testing::internal::GetCapturedStdout();
        char expected[64];
        std::snprintf(expected, sizeof expected, "Depth Bits:   %d\nStencil Bits: %d\n", g[0], g[1]);
        EXPECT_EQ(out, expected);
    }
}

TEST_F(PixelFormatTest, PaletteOnlyForPaletteFormats)
{
    // 8 colour bits: red 3 bits at 0, green 3 at 3, blue 2 at 6.
    KuPixelFormatDescriptor indexed = Format(16, 0, KU_PFD_NEED_PALETTE);
    // These lines replace the 24-bit colour layout that Format filled in; its depth, stencil and
    // remaining flags stay.
    indexed.cColorBits = 8;
    indexed.cRedBits = 3;
    indexed.cRedShift = 0;
    indexed.cGreenBits = 3;
    indexed.cGreenShift = 3;
    indexed.cBlueBits = 2;
    indexed.cBlueShift = 6;
    KuScriptSetPixelFormats({indexed});
    ::testing::internal::CaptureStdout();
    OpenWindow();
    ::testing::internal::GetCapturedStdout();

    // A reference to the live record, not a copy: the counts read after the palette messages below
    // have grown since this line.
    const KuScriptRecord &r = KuScriptRecorded();
    ASSERT_EQ(r.palettes.size(), 1u);
    const std::vector<KuPaletteEntry> &p = r.palettes[0];
    // One entry for each value of an 8-bit pixel, 2 to the power of 8.
    ASSERT_EQ(p.size(), 256u);
    struct Entry {
        int index, red, green, blue;
    };
    // Each component is spread over 0 to 255 and rounded down. For 0x5A, red is the low three
    // bits, 2, giving 2 * 255 / 7 = 72; green is the next three, 3, giving 109; blue is the top
    // two, 1, giving 255 / 3 = 85.
    const Entry entries[] = {
        {0x00, 0, 0, 0},   {0xFF, 255, 255, 255}, {0x01, 36, 0, 0},  {0x07, 255, 0, 0},   {0x08, 0, 36, 0},
        {0x38, 0, 255, 0}, {0x40, 0, 0, 85},      {0xC0, 0, 0, 255}, {0x5A, 72, 109, 85},
    };
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(p[std::size_t(e.index)].red, e.red);
        EXPECT_EQ(p[std::size_t(e.index)].green, e.green);
        EXPECT_EQ(p[std::size_t(e.index)].blue, e.blue);
        EXPECT_EQ(p[std::size_t(e.index)].flags, 0);
    }
    EXPECT_EQ(r.paletteSelections, 1);
    EXPECT_EQ(r.paletteRealizations, 1);
    EXPECT_NE(KuState().palette, nullptr);

    // The palette messages select it again, then get the default handling.
    for (unsigned message : {KU_WM_QUERYNEWPALETTE, KU_WM_PALETTECHANGED})
        Send(message);
    // One selection from the opening and one for each of the two messages.
    EXPECT_EQ(r.paletteSelections, 3);
    EXPECT_EQ(DefaultHandled(), (std::vector<unsigned>{KU_WM_QUERYNEWPALETTE, KU_WM_PALETTECHANGED}));
}

// Without a palette the message must not select anything, yet it still reaches the default
// handling, just as it does with one.
TEST_F(PixelFormatTest, TrueColourFormatMakesNoPalette)
{
    ::testing::internal::CaptureStdout();
    OpenWindow();
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(KuScriptRecorded().palettes.empty());
    EXPECT_EQ(KuState().palette, nullptr);
    Send(KU_WM_QUERYNEWPALETTE);
    EXPECT_EQ(KuScriptRecorded().paletteSelections, 0);
    EXPECT_EQ(DefaultHandled(), std::vector<unsigned>{KU_WM_QUERYNEWPALETTE});
}

// --- Messages of the window's life -----------------------------------------

using LifeMessageTest = ScriptedWindowTest;

// The resize and close hooks below exchange values with their tests through these, as their
// lambdas capture nothing.
unsigned resizedWidth, resizedHeight;
bool closeAllowed;

// An answer of 1 to the erase message tells Win32 that the background is done, so it does not
// paint over the frame. Paint takes the default way even though the framework acts on it, and its
// answer is that of the default handling.
TEST_F(LifeMessageTest, AnswersAndDefaultHandling)
{
    struct Case {
        unsigned message;
        KuLResult answer;
        bool defaultHandled;
    };
    const Case cases[] = {
        {KU_WM_SIZE, 1, false},
        {KU_WM_PAINT, 0, true},
        {KU_WM_ERASEBKGND, 1, false},
        {KU_WM_COMMAND, 1, false},
        {0x0024 /* WM_GETMINMAXINFO */, 0, true},
        {KU_WM_APP, 0, true},
    };
    OpenWindow();
    for (const Case &c : cases) {
        // The log grows with each message, so it is emptied first and its size then speaks for
        // this case alone.
        KuScriptRecorded().defaultHandled.clear();
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Send(c.message, 0, Point(100, 50)), c.answer);
        EXPECT_EQ(DefaultHandled().size(), c.defaultHandled ? 1u : 0u);
    }
}

// 0xFFFF must arrive as 65535; read as a signed 16-bit half it would be -1.
TEST_F(LifeMessageTest, SizeCallsResizeHookWithUnsignedHalvesAndMakesCurrentAgain)
{
    KuHooks hooks;
    hooks.onResize = [](void *, unsigned w, unsigned h) {
        resizedWidth = w;
        resizedHeight = h;
    };
    KuSetHooks(hooks);
    OpenWindow();
    // Counted after the opening, which makes the context current as well, so that the difference
    // belongs to the size message alone.
    const int before = KuScriptRecorded().makeCurrentCalls;
    Send(KU_WM_SIZE, 0, Point(0xFFFF, 768));
    EXPECT_EQ(resizedWidth, 0xFFFFu);
    EXPECT_EQ(resizedHeight, 768u);
    EXPECT_EQ(KuScriptRecorded().makeCurrentCalls, before + 1);
}

// The request is a flag and not a count: two paints leave one request, and the first take clears
// it. Each paint must also get the default handling, because Win32 keeps sending paint messages
// until the area is validated.
TEST_F(LifeMessageTest, PaintRaisesTheRedrawRequestOnce)
{
    OpenWindow();
    EXPECT_EQ(KuTakeRedrawRequest(), 0);
    const int madeCurrent = KuScriptRecorded().makeCurrentCalls;
    KuScriptPostMessage(KU_WM_PAINT, 0, 0);
    KuScriptPostMessage(KU_WM_PAINT, 0, 0);
    KuProcessMessages();
    EXPECT_EQ(KuTakeRedrawRequest(), 1);
    EXPECT_EQ(KuTakeRedrawRequest(), 0);
    EXPECT_EQ(KuScriptRecorded().makeCurrentCalls, madeCurrent + 2);  // each paint makes the context current
    EXPECT_EQ(DefaultHandled(), (std::vector<unsigned>{KU_WM_PAINT, KU_WM_PAINT}));  // validated
}

// A refusal answers the message with 0 and skips the default handling, which in Win32 would
// destroy the window. The hook is asked anew at each close, so changing closeAllowed later is
// enough to let the last one through.
TEST_F(LifeMessageTest, RefusedCloseKeepsTheWindow)
{
    KuHooks hooks;
    hooks.onCloseRequest = [](void *) { return closeAllowed; };
    KuSetHooks(hooks);
    OpenWindow();
    closeAllowed = false;
    EXPECT_EQ(Send(KU_WM_CLOSE), 0);
    EXPECT_NE(KuState().mainWindow, nullptr);
    EXPECT_TRUE(DefaultHandled().empty());
    // The system menu's close goes the same way.
    EXPECT_EQ(Send(KU_WM_SYSCOMMAND, KU_SC_CLOSE), 0);
    EXPECT_NE(KuState().mainWindow, nullptr);

    closeAllowed = true;
    // The accepted close ends the process, so it runs in a child; there the default 1 is again the
    // exit code.
    EXPECT_EXIT(Send(KU_WM_CLOSE), ::testing::ExitedWithCode(1), "");
}

// --- Clocks and pauses ------------------------------------------------------

using ClockTest = ScriptedWindowTest;

// The tick count has 32 bits, and a value lower than the previous one counts as a wrap that adds
// 4294967296. Tick 16 gives 16 + 4294967296 - 4294967000 = 312. The last step wraps again and
// gives 4294967595, 4 more than the step before. A wrap is only noticed by comparing calls, so
// they must come less than a full period, about 49.7 days, apart.
TEST_F(ClockTest, MillisecondsCountFromTheFirstCallAcrossTickWraps)
{
    struct Step {
        std::uint32_t tick;
        std::int64_t expected;
    };
    const Step steps[] = {
        {4294967000u, 0},  // first call
        {4294967280u, 280},
        {16u, 312},  // wrapped: 32 more than before
        {5000u, 5296},
        {4294967295u, 4294967295 - 4294967000 + 4294967296},  // a whole period later, same wrap
        {3u, 4294967296 + 4294967296 + 3 - 4294967000},
    };
    for (const Step &s : steps) {
        KuScriptSetTickCount(s.tick);
        EXPECT_EQ(KuClockMilliseconds(), s.expected) << s.tick;
    }
}

// Each call ends one lap and starts the next, which is why a repeat at the same tick gives 0. The
// last lap crosses the wrap: 4294967296 - 130 + 5 = 4294967171.
TEST_F(ClockTest, LapsMeasureFromThePreviousCall)
{
    KuScriptSetTickCount(100);
    EXPECT_EQ(KuLapMilliseconds(), 0);
    KuScriptSetTickCount(130);
    EXPECT_EQ(KuLapMilliseconds(), 30);
    EXPECT_EQ(KuLapMilliseconds(), 0);
    KuScriptSetTickCount(5);  // across a wrap
    EXPECT_EQ(KuLapMilliseconds(), 4294967296 - 130 + 5);
}

// Zero and negative times never reach the platform. Win32's Sleep takes an unsigned count, in
// which -5 would mean a sleep of weeks.
TEST_F(ClockTest, PauseSleepsOnlyForPositiveTimes)
{
    for (int ms : {0, -5, 1, 7})
        KuPause(ms);
    EXPECT_EQ(KuScriptRecorded().sleeps, (std::vector<int>{1, 7}));
}

// --- Program folder -------------------------------------------------------

class ProgramFolderTest : public ScriptedWindowTest {
protected:
    // KuEnterProgramFolder really changes the directory of the process, so these tests need real
    // folders on disk and must remember where they started.
    void SetUp() override
    {
        ScriptedWindowTest::SetUp();
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char templ[] = "/tmp/kufolderXXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        root = templ;
        char *cwd = getcwd(nullptr, 0);
        previous = cwd;
        std::free(cwd);
    }
    // The process leaves the temporary folder before that folder is deleted; otherwise the next
    // test would start in a directory that no longer exists.
    void TearDown() override
    {
        ASSERT_EQ(chdir(previous.c_str()), 0);
        std::string command = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static std::string Cwd()
    {
        // With a null buffer, getcwd allocates as much as the path needs, which the deep folder
        // below relies on; the caller frees it. A failure becomes an empty string.
        char *cwd = getcwd(nullptr, 0);
        std::string s = cwd ? cwd : "";
        std::free(cwd);
        return s;
    }
    std::string root;
    std::string previous;
};

TEST_F(ProgramFolderTest, ChangesIntoTheExecutablesFolderWhateverItsLength)
{
    // A folder path far longer than 260 characters.
    std::string deep = root;
    // mkdir creates one level only, so the path is built from the top down. Twelve levels add 398
    // characters to the 19 of the root, 417 in all.
    for (int i = 0; i < 12; ++i) {
        deep += "/folder-with-a-rather-long-name-" + std::to_string(i);
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    ASSERT_GT(deep.size(), 260u);
    const std::string folders[] = {root, deep};
    for (const std::string &folder : folders) {
        // No file named conv exists: only the text of the path is used, and only its folder has to
        // be real.
        KuScriptSetExecutablePath(folder + "/conv", true);
        EXPECT_EQ(KuEnterProgramFolder(), 0);
        EXPECT_EQ(Cwd(), folder);
    }
}

// Failures come at two points. An unreadable path stops before any change of directory; the others
// try the change, and the system refuses it. The recorded text shows what was cut off: everything
// from the last separator on, or nothing where there is none.
TEST_F(ProgramFolderTest, FailuresReturnMinusOne)
{
    struct Case {
        const char *path;
        bool readable;
        const char *changedTo;  // null: no change attempted
    };
    // Named strings, because the cases keep only pointers into them.
    const std::string missing = root + "/missing/conv";
    const std::string missingFolder = root + "/missing";
    const Case cases[] = {
        {"", false, nullptr},                                  // path cannot be read
        {"conv-without-folder", true, "conv-without-folder"},  // no separator: text left whole
        {missing.c_str(), true, missingFolder.c_str()},
        {"D:\\tools\\conv.exe", true, "D:\\tools"},  // a backslash separates too
    };
    for (const Case &c : cases) {
        KuScriptRecorded().directoryChanges.clear();
        KuScriptSetExecutablePath(c.path, c.readable);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(KuEnterProgramFolder(), -1);
        if (c.changedTo)
            EXPECT_EQ(KuScriptRecorded().directoryChanges, std::vector<std::string>{c.changedTo});
        else
            EXPECT_TRUE(KuScriptRecorded().directoryChanges.empty());
    }
}

// Cutting "/conv" at its only separator would leave an empty path, which cannot be entered, so the
// root has to keep its slash.
TEST_F(ProgramFolderTest, ExecutableInTheRootFolderEntersTheRoot)
{
    KuScriptSetExecutablePath("/conv", true);
    EXPECT_EQ(KuEnterProgramFolder(), 0);
    EXPECT_EQ(Cwd(), "/");
}

}  // namespace

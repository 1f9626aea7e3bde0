// The converter window as a user meets it: romaji typed on the keyboard,
// clicks on the boxes and buttons, and what the screen shows afterwards,
// compared pixel by pixel with the texts drawn in the program's own font.
#include "ZentakuSession.h"
#include "XDisplay.h"
#include "ViewShown.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Click targets: the centres of the boxes and buttons, a text label, and a
// point that no widget covers.
struct Point {
    int x, y;
};
const Point kUsBox{160, 357};
const Point kJaBox{480, 357};
const Point kClearButton{108, 393};
const Point kExitButton{532, 393};
const Point kTitleLabel{60, 16};
const Point kNoWidget{320, 460};

// Starts the program and waits for its first picture: title, credit line,
// every other text empty, the JA box checked.
std::unique_ptr<ZentakuSession> StartProgram()
{
    auto program = std::make_unique<ZentakuSession>(std::vector<std::string>{"--kana-view"});
    if (!program->Open()) {
        ADD_FAILURE() << "no converter window";
        return nullptr;
    }
    const ::testing::AssertionResult first = Shows(*program, {});
    if (!first) {
        ADD_FAILURE() << "first picture: " << first.message();
        return nullptr;
    }
    return program;
}

class ConverterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = StartProgram();
        ASSERT_NE(program, nullptr);
    }

    std::unique_ptr<ZentakuSession> program;
};

TEST_F(ConverterWindowTest, TypedRomajiShowsTheKeystrokesInTheirSlots)
{
    struct Case {
        std::string typed;
        PanelView view;
    };
    std::vector<std::string> thirtyTwo;
    for (int i = 0; i < 10; ++i)
        thirtyTwo.insert(thirtyTwo.end(), {"D", "@", "Shift+7"});
    thirtyTwo.insert(thirtyTwo.end(), {"D", "@"});
    Case cases[] = {
        {"kanji", View("", "ka n ji ", {"T", "Y", "D", "@"})},
        {"shinbun", View("n", "shi n bu ", {"D", "Y", "2", "@"})},
        {"kya", View("", "kya ", {"G", "Shift+7"})},
        {"kka", View("", "k ka ", {"Shift+Z", "T"})},
        {"KA", View("", "KA ", {"T"})},
        {"chy", View("chy", "", {})},
        // Spellings every input method knows, with the keys of their kana.
        {"nyan", View("n", "nya ", {"I", "Shift+7"})},
        {"gyouza", View("", "gyo u za ", {"G", "@", "Shift+9", "4", "X", "@"})},
        {"n,dha", View("", "n , dha ", {"Y", "Shift+,", "W", "@", "Shift+7"})},
        // 33 keystrokes: the 32 slots are shown, and the 33rd cell says
        // that one is left out. The kana line shows all eleven ジャ.
        {Repeat("ja", 11), View("", Repeat("ja ", 11), thirtyTwo, false, Repeat("ジャ", 11))},
    };
    cases[std::size(cases) - 1].view.keystrokeTotal = 33;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(program->Key("Return"));
        ASSERT_TRUE(program->Type(c.typed));
        EXPECT_TRUE(Shows(*program, c.view));
    }
}

// Kana as characters, as a kana keyboard layout types them, mixed with
// romaji: typed as the romaji that types them. (A Windows program gets the
// characters of keys typed outside an input method in the system's code
// page, which has no kana on a Western system; there kana come through the
// input method, whose results the rule tests cover.)
TEST_F(ConverterWindowTest, KanaTypedAsCharactersShowAsTheirRomaji)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "typed characters reach a Windows program in the system code page";
    const struct {
        std::string typed;
        PanelView view;
    } cases[] = {
        {"にゃんgyouza、",
         View("", "nya nn gyo u za , ", {"I", "Shift+7", "Y", "G", "@", "Shift+9", "4", "X", "@", "Shift+,"})},
        {"ｷﾞｮｳｻﾞ", View("", "gyo u za ", {"G", "@", "Shift+9", "4", "X", "@"})},
    };
    // xdotool types each kana through a key it remaps for the moment, and a
    // program that reads the press only after the next remap sees the next
    // kana, or none. A key typed and shown first means the program is past
    // the work it does right after its first frame, and reads keys as they
    // come.
    ASSERT_TRUE(program->Type("k"));
    ASSERT_TRUE(Shows(*program, View("k", "", {})));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(program->Key("Return"));
        ASSERT_TRUE(program->Type(c.typed));
        EXPECT_TRUE(Shows(*program, c.view));
    }
    // BS takes back the last kana's romaji a character at a time.
    ASSERT_TRUE(program->Key("BackSpace"));
    EXPECT_TRUE(Shows(*program, View("z", "gyo u ", {"G", "@", "Shift+9", "4"})));
}

TEST_F(ConverterWindowTest, KeyboardBoxesSwitchTheLabels)
{
    ASSERT_TRUE(program->Type("kanji"));
    ASSERT_TRUE(Shows(*program, View("", "ka n ji ", {"T", "Y", "D", "@"})));
    // A click that should change nothing is followed by "ka", which adds a
    // "T" in both layouts: the picture after it shows whether the click did
    // anything.
    struct Step {
        const char *what;
        Point at;
        int button;
        const char *typedAfter;
        PanelView view;
    };
    const Step steps[] = {
        {"US box", kUsBox, 1, "", View("", "ka n ji ", {"T", "Y", "D", "["}, true)},
        {"US box again", kUsBox, 1, "ka", View("", "ka n ji ka ", {"T", "Y", "D", "[", "T"}, true)},
        {"JA box, right button", kJaBox, 3, "ka", View("", "ka n ji ka ka ", {"T", "Y", "D", "[", "T", "T"}, true)},
        {"JA box, middle button", kJaBox, 2, "ka",
         View("", "ka n ji ka ka ka ", {"T", "Y", "D", "[", "T", "T", "T"}, true)},
        {"title label", kTitleLabel, 1, "n", View("n", "ka n ji ka ka ka ", {"T", "Y", "D", "[", "T", "T", "T"}, true)},
        {"no widget", kNoWidget, 1, "ji",
         View("", "ka n ji ka ka ka n ji ", {"T", "Y", "D", "[", "T", "T", "T", "Y", "D", "["}, true)},
        {"JA box", kJaBox, 1, "",
         View("", "ka n ji ka ka ka n ji ", {"T", "Y", "D", "@", "T", "T", "T", "Y", "D", "@"})},
        // Edges belong to the widget.
        {"US box, top edge",
         {60, 342},
         1,
         "",
         View("", "ka n ji ka ka ka n ji ", {"T", "Y", "D", "[", "T", "T", "T", "Y", "D", "["}, true)},
        {"JA box, bottom-right corner",
         {632, 372},
         1,
         "",
         View("", "ka n ji ka ka ka n ji ", {"T", "Y", "D", "@", "T", "T", "T", "Y", "D", "@"})},
        {"one pixel right of the US box",
         {313, 357},
         1,
         "ka",
         View("", "ka n ji ka ka ka n ji ka ", {"T", "Y", "D", "@", "T", "T", "T", "Y", "D", "@", "T"})},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(program->Click(s.at.x, s.at.y, s.button));
        if (*s.typedAfter) {
            ASSERT_TRUE(program->Type(s.typedAfter));
        }
        ASSERT_TRUE(Shows(*program, s.view));
    }
}

TEST_F(ConverterWindowTest, EnterAndClearButtonClearEverythingButTheLayout)
{
    ASSERT_TRUE(program->Click(kUsBox.x, kUsBox.y));
    struct Case {
        const char *what;
        std::function<bool()> clear;
    };
    const Case cases[] = {
        {"ENTER", [this] { return program->Key("Return"); }},
        {"CLEAR(ENTER)", [this] { return program->Click(kClearButton.x, kClearButton.y); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(program->Type("kanjik"));
        ASSERT_TRUE(Shows(*program, View("k", "ka n ji ", {"T", "Y", "D", "["}, true)));
        ASSERT_TRUE(c.clear());
        ASSERT_TRUE(Shows(*program, View("", "", {}, true)));
        // The pending "k" went too, and the US map is still in force.
        ASSERT_TRUE(program->Type("ji"));
        EXPECT_TRUE(Shows(*program, View("", "ji ", {"D", "["}, true)));
        ASSERT_TRUE(program->Key("Return"));
    }
}

TEST_F(ConverterWindowTest, BackspaceTakesBackCharactersAndReopensChunks)
{
    ASSERT_TRUE(program->Type("kka"));
    ASSERT_TRUE(Shows(*program, View("", "k ka ", {"Shift+Z", "T"})));
    const PanelView afterEach[] = {
        View("k", "k ", {"Shift+Z"}),  // "ka" reopened without its "a"
        View("", "k ", {"Shift+Z"}),
        View("k", "", {}),  // "k" reopened: the doubled consonant shows as its letter
        View("", "", {}),
        View("", "", {}),  // nothing left: no change
    };
    for (const PanelView &view : afterEach) {
        ASSERT_TRUE(program->Key("BackSpace"));
        ASSERT_TRUE(Shows(*program, view)) << "after BS, expecting echo '" << view.echo << "'";
    }
    ASSERT_TRUE(program->Type("shi"));
    EXPECT_TRUE(Shows(*program, View("", "shi ", {"D"})));
}

// Covering the window and uncovering it again makes the X server ask for a
// repaint, which must bring back the same picture.
TEST_F(ConverterWindowTest, RepaintAfterBeingCoveredShowsTheSamePicture)
{
    ASSERT_TRUE(program->Type("kanji"));
    const PanelView view = View("", "ka n ji ", {"T", "Y", "D", "@"});
    ASSERT_TRUE(Shows(*program, view));

    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display.get(), DefaultScreen(display.get()));
    const Window cover = XCreateWindow(display, DefaultRootWindow(display.get()), 0, 0, 1024, 768, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    // Wait until the cover is on the screen, then take it away.
    bool covered = false;
    for (int i = 0; i < 200 && !covered; ++i) {
        const Picture screen = program->Grab();
        covered = !screen.pixels.empty() && PixelAt(screen, 20, 20) == Rgb{0, 0, 0} &&
                  PixelAt(screen, 400, 300) == Rgb{0, 0, 0};
    }
    EXPECT_TRUE(covered);
    XDestroyWindow(display, cover);
    XSync(display, False);

    EXPECT_TRUE(Shows(*program, view));
}

TEST(ConverterProgramTest, OpensItsWindowAtTheScreenOrigin)
{
    ZentakuSession program;
    ASSERT_TRUE(program.Open()) << "no 640 x 480 window titled \"Main Window\"";
    if (ZentakuUnderWine()) {
        // Wine puts the frame's corner at the origin and the client area inside it.
        EXPECT_GE(program.OriginX(), 0);
        EXPECT_LE(program.OriginX(), 16);
        EXPECT_GT(program.OriginY(), 0);
        EXPECT_LE(program.OriginY(), 64);
    } else {
        // No window manager, no frame: the client area is at the origin itself.
        EXPECT_EQ(program.OriginX(), 0);
        EXPECT_EQ(program.OriginY(), 0);
    }
}

TEST(ConverterProgramTest, EndsWithZeroOnExitAndOneOnClose)
{
    struct Case {
        const char *what;
        std::function<bool(ZentakuSession &)> end;
        int exitCode;
    };
    const Case cases[] = {
        {"ESC", [](ZentakuSession &p) { return p.Key("Escape"); }, 0},
        {"EXIT(ESC)", [](ZentakuSession &p) { return p.Click(kExitButton.x, kExitButton.y); }, 0},
        {"window manager's close", [](ZentakuSession &p) { return p.CloseByWindowManager(); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ZentakuSession> program = StartProgram();
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->Type("ka"));
        ASSERT_TRUE(Shows(*program, View("", "ka ", {"T"})));
        ASSERT_TRUE(c.end(*program));
        EXPECT_EQ(program->WaitExit(), c.exitCode);
    }
}

// A desktop ties the window to the menu entry by StartupWMClass, which must
// name the window's WM_CLASS.
TEST(ConverterProgramTest, WindowClassIsTheOneTheDesktopEntryNames)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "Wine names the window's WM_CLASS after the executable";
    std::ifstream entry(ZENTAKU_DESKTOP_ENTRY);
    ASSERT_TRUE(entry) << ZENTAKU_DESKTOP_ENTRY;
    std::string named;
    for (std::string line; std::getline(entry, line);) {
        if (line.rfind("StartupWMClass=", 0) == 0)
            named = line.substr(std::string("StartupWMClass=").size());
    }
    ASSERT_FALSE(named.empty()) << "the desktop entry names no StartupWMClass";
    std::unique_ptr<ZentakuSession> program = StartProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->WindowClassInstance(), named);
    ASSERT_TRUE(program->Key("Escape"));
    EXPECT_EQ(program->WaitExit(), 0);
}

}  // namespace

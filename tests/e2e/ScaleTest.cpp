// The window on a screen of 192 dpi (Windows' 200 %, a 4K laptop): the
// framework takes the whole scale 2 from the screen, natively from the
// resource database's Xft.dpi (as xrdb sets it), under Wine from its
// LogPixels. The client area is 1280 x 960 and shows exactly the picture of
// scale 1 with every pixel a 2 x 2 block; clicks count in the program's
// units. ZENTAKU_SCALE overrides the screen.
#include "ProbeSession.h"
#include "ZentakuSession.h"
#include "ViewShown.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The US box of the converter view, in the program's units.
constexpr int kUsBoxX = 100, kUsBoxY = 410;

// A private X server with room for an enlarged window, in force (DISPLAY)
// while this lives, its screen said to be of `dpi` the way the platform
// reads it. Wine's session is ended around it, as its processes hold the
// display and read LogPixels when they start.
class ScreenOfDpi {
public:
    explicit ScreenOfDpi(int dpi)
    {
        if (const char *display = std::getenv("DISPLAY"))
            previousDisplay_ = display;
        EndWineSession();
        std::string number;
        pid_ = StartXvfb({}, number, "2048x1536x24");
        if (pid_ < 0)
            return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        const std::string dpiText = std::to_string(dpi);
        const std::string say = ZentakuUnderWine()
                                    ? "wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " +
                                          dpiText + " /f >/dev/null 2>&1 && wineserver -w"
                                    : "echo 'Xft.dpi: " + dpiText + "' | xrdb -nocpp -merge";
        ready_ = std::system(say.c_str()) == 0;
    }
    ~ScreenOfDpi()
    {
        if (ZentakuUnderWine())
            std::system("wine reg delete 'HKCU\\Control Panel\\Desktop' /v LogPixels /f >/dev/null 2>&1; "
                        "wineserver -w");
        EndWineSession();
        if (pid_ > 0)
            StopXvfb(pid_);
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    }
    ScreenOfDpi(const ScreenOfDpi &) = delete;
    ScreenOfDpi &operator=(const ScreenOfDpi &) = delete;

    bool Ready() const { return ready_; }

private:
    static void EndWineSession()
    {
        if (ZentakuUnderWine())
            std::system("wineserver -k >/dev/null 2>&1");
    }

    pid_t pid_ = -1;
    bool ready_ = false;
    std::string previousDisplay_;
};

TEST(ScaleTest, At192DpiTheWindowIsTwiceTheSizeAndShowsTheSamePictureEnlarged)
{
    ScreenOfDpi screen(192);
    ASSERT_TRUE(screen.Ready());
    ZentakuSession program({}, -1, 2);
    ASSERT_TRUE(program.Open()) << "no 1280 x 960 client area";
    ASSERT_EQ(program.WaitForView({}), "");
    ASSERT_TRUE(program.Type("kanji"));
    EXPECT_EQ(program.WaitForView(View("", "ka n ji ", {"T", "Y", "D", "@"})), "");
    // At (200, 820) of the client area: the US box at scale 1.
    ASSERT_TRUE(program.Click(kUsBoxX, kUsBoxY));
    EXPECT_EQ(program.WaitForView(View("", "ka n ji ", {"T", "Y", "D", "["}, true)), "");
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_EQ(program.WaitExit(), 0);
}

// ZENTAKU_SCALE wins over the screen: 1 on a screen of 192 dpi, 3 on one of
// 96 dpi (where nothing else would enlarge the window).
TEST(ScaleTest, ZentakuScaleOverridesTheScreen)
{
    const struct {
        int dpi;
        const char *scale;
        int expected;
    } cases[] = {{192, "1", 1}, {96, "3", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, ZENTAKU_SCALE=" + c.scale);
        ScreenOfDpi screen(c.dpi);
        ASSERT_TRUE(screen.Ready());
        setenv("ZENTAKU_SCALE", c.scale, 1);
        ZentakuSession program({}, -1, c.expected);
        unsetenv("ZENTAKU_SCALE");
        ASSERT_TRUE(program.Open());
        ASSERT_TRUE(program.Type("ka"));
        EXPECT_EQ(program.WaitForView(View("", "ka ", {"T"})), "");
        ASSERT_TRUE(program.Key("Escape"));
        EXPECT_EQ(program.WaitExit(), 0);
    }
}

}  // namespace

// The converter's first frame, drawn in this process on the test's private X
// server the way the program draws it: the renderers its start-up builds
// before that frame are all the whole panel needs, so the very first picture
// on the screen already shows every text, the checked box and the frames.
// Only one frame is presented here, so whatever the screen shows is it.
#include "ConverterPanel.h"
#include "ConverterProgram.h"
#include "KuSimpleWindow.h"
#include "PanelPicture.h"
#include "ZentakuSession.h"
#include "QvGLSLRendererSet.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// After GoogleTest, whose headers use names that Xlib defines as macros
// (None, Bool).
#include "WindowDrawn.h"
#include "XDisplay.h"

#include <chrono>
#include <string>

namespace {

// The frame of a box or button: its outline lies within one pixel of the
// widget's rectangle (a line on a pixel edge lands on either side, a corner
// may be left out), so every column between the corners of the top and
// bottom edge, and every row between them of the side edges, has a blue
// pixel in that band.
std::string MissingFrame(const Picture &picture, const Tavik::Widget &w, const std::string &name)
{
    const Rgb blue{0, 0, 255};
    auto blueNear = [&](int x, int y, bool vertical) {
        for (int d = -1; d <= 1; ++d) {
            const int px = vertical ? x + d : x;
            const int py = vertical ? y : y + d;
            if (px >= 0 && py >= 0 && px < picture.wid && py < picture.hei && PixelAt(picture, px, py) == blue)
                return true;
        }
        return false;
    };
    for (int x = w.x + 1; x < w.x + w.wid; ++x) {
        if (!blueNear(x, w.y, false) || !blueNear(x, w.y + w.hei, false))
            return name + ": no frame at x " + std::to_string(x) + "\n";
    }
    for (int y = w.y + 1; y < w.y + w.hei; ++y) {
        if (!blueNear(w.x, y, true) || !blueNear(w.x + w.wid, y, true))
            return name + ": no frame at y " + std::to_string(y) + "\n";
    }
    return "";
}

TEST(FirstFrameTest, ShowsTheWholePanel)
{
    KuCreateMainWindow(0, 0, kClientWid, kClientHei, 1);
    const Window window = Window(KuNativeWindow());
    ASSERT_NE(window, 0u);
    WindowDrawn drawn(window);
    ASSERT_TRUE(drawn.Watching()) << "the X server reports no drawing (no DAMAGE extension)";

    // The program's start-up up to its first frame, and that frame.
    SetUpConverterRenderers();
    std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();
    RedrawConverterWindow(*panel);
    EXPECT_EQ(QvGLSLRendererSetProgram(QvGLSLRendererSetSlotCount), 0u)
        << "the renderers the panel does not draw with come after the first frame";

    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    const Picture expected = DrawConverterViewPicture(PanelView{}, kConverterCredit);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string differences = "nothing was drawn in the window";
    Picture actual;
    while (!differences.empty() && drawn.Wait(end)) {
        actual = GrabClientArea(display, window, 0, 0);
        differences = DescribeDifferences(actual, expected, ConverterViewRegions());
    }
    EXPECT_EQ(differences, "") << "the first frame differs from the panel";
    if (differences.empty()) {
        const std::pair<const Tavik::Widget *, const char *> framed[] = {{panel->usKeyboardBox, "US box"},
                                                                         {panel->jaKeyboardBox, "JA box"},
                                                                         {panel->clearButton, "CLEAR button"},
                                                                         {panel->exitButton, "EXIT button"}};
        for (const auto &f : framed) {
            ASSERT_NE(f.first, nullptr) << f.second;
            EXPECT_EQ(MissingFrame(actual, *f.first, f.second), "");
        }
    }

    CompleteConverterRenderers();
    for (int slot = 1; slot <= QvGLSLRendererSetSlotCount; ++slot)
        EXPECT_NE(QvGLSLRendererSetProgram(slot), 0u) << "slot " << slot << " after the first frame";
}

}  // namespace

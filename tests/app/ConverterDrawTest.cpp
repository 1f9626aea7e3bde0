// The converter's panel drawn on real Mesa as the program draws it: the
// picture of the panel drawn whole is that of its widgets drawn one by one
// with their own Draw, pixel for pixel, in every state tried; and once the
// renderers' buffers have grown, a frame allocates nothing.
#include "AllocationCount.h"
#include "ConverterPanel.h"
#include "ConverterProgram.h"
#include "GlTestContext.h"
#include "KuSimpleWindow.h"
#include "QvGL.h"
#include "QvGLSLBitmapFontRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWid = 640;
constexpr int kHei = 480;

std::vector<unsigned char> ReadBack()
{
    std::vector<unsigned char> pixels(std::size_t(kWid) * kHei * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWid, kHei, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The pixels whose colour differs between two read-backs (alpha aside).
std::size_t DifferingPixels(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b)
{
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        differing += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ? 1 : 0;
    return differing;
}

void Type(ConverterPanel &panel, const std::string &romaji)
{
    for (const char c : romaji)
        panel.converter.TypeCharacter(c);
}

class ConverterDraw : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OpenTestGlContext(kWid, kHei));
        SetUpConverterRenderers();
        CompleteConverterRenderers();
        ASSERT_NE(QvGLSLDefaultBitmapFontRenderer(), nullptr);
    }

    // The window as RedrawConverterWindow leaves it in the back buffer
    // before the swap.
    static void ClearAsTheProgramDoes()
    {
        QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
        QvGLSLBitmapFontRendererActivate(font);
        QvGLSLBitmapFontRendererSetViewportSize(font, kWid, kHei);
        QvGLSLBitmapFontRendererDeactivate(font);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, kWid, kHei);
    }
};

struct PanelState {
    const char *name;
    std::function<void(ConverterPanel &)> reach;
};

const PanelState kStates[] = {
    {"at start", [](ConverterPanel &) {}},
    {"every keystroke label filled", [](ConverterPanel &p) { Type(p, "jajajajajajajajajajaja"); }},
    {"US keyboard, kana, pending input, a status line",
     [](ConverterPanel &p) {
         p.Click(p.usKeyboardBox->x + 4, p.usKeyboardBox->y + 4);
         Type(p, "kyakyujappokyo");
         Type(p, "ky");
         SetStatusLine(p, "typing 33 keys in 3 s: click into the emulator");
     }},
    {"a long session", [](ConverterPanel &p) { Type(p, std::string(2000, 'a')); }},
    {"the grid overflowing, a two-line status",
     [](ConverterPanel &p) {
         Type(p, "ppyappyuppyoppyappyuppyoppyappyuppyo");
         SetStatusLine(p, "sent 33 of 33 keys\nthe focus is back on Zentaku");
     }},
};

// Every state in each view of the window.
struct ViewCase {
    const char *name;
    ConverterView view;
};
const ViewCase kViews[] = {{"converter view", ConverterView::Converter}, {"kana view", ConverterView::Kana}};

TEST_F(ConverterDraw, ThePanelDrawsThePictureOfItsWidgetsDrawnOneByOne)
{
    for (const ViewCase &view : kViews)
        for (const PanelState &state : kStates) {
            SCOPED_TRACE(std::string(view.name) + ", " + state.name);
            std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();
            SetConverterView(*panel, view.view);
            state.reach(*panel);

            ClearAsTheProgramDoes();
            for (const auto &widget : panel->widgets)
                if (!widget->hidden)
                    widget->Draw();
            const std::vector<unsigned char> oneByOne = ReadBack();

            ClearAsTheProgramDoes();
            panel->Draw();
            const std::vector<unsigned char> whole = ReadBack();

            EXPECT_EQ(DifferingPixels(whole, oneByOne), 0u) << "pixels that differ";
            std::size_t drawn = 0;
            for (std::size_t i = 0; i < whole.size(); i += 4)
                drawn += (whole[i] != 255 || whole[i + 1] != 255 || whole[i + 2] != 255) ? 1 : 0;
            EXPECT_GT(drawn, 1000u) << "the panel drew next to nothing";
        }
}

// The program's frames one after another, each drawn over the frame before
// it where the back buffer keeps it (on the shared display of these tests
// other windows may cover this one, and then every frame is drawn whole;
// test_kept_frame sees to the keeping): after every step of a session the
// presented frame is, pixel for pixel, the whole panel drawn afresh.
TEST_F(ConverterDraw, EachFrameDrawnOverTheLastIsThePictureOfTheWholePanel)
{
    const std::function<void(ConverterPanel &)> steps[] = {
        [](ConverterPanel &p) { p.converter.TypeCharacter('k'); },
        [](ConverterPanel &p) { p.converter.TypeCharacter('y'); },
        [](ConverterPanel &p) { p.converter.TypeCharacter('a'); },
        [](ConverterPanel &p) { Type(p, "jajajajajajajajajajaja"); },
        [](ConverterPanel &p) { p.converter.Backspace(); },
        [](ConverterPanel &p) { p.Click(p.usKeyboardBox->x + 4, p.usKeyboardBox->y + 4); },
        [](ConverterPanel &p) { SetStatusLine(p, "typing 33 keys in 3 s: click into the emulator"); },
        [](ConverterPanel &p) { Type(p, "ppyappyuppyoppyappyuppyo"); },
        [](ConverterPanel &p) {
            SetConverterView(p, p.view == ConverterView::Kana ? ConverterView::Converter : ConverterView::Kana);
        },
        [](ConverterPanel &p) { SetStatusLine(p, "sent 33 of 33 keys\nthe focus is back on Zentaku"); },
        [](ConverterPanel &p) { p.converter.TypeCharacter('n'); },
        [](ConverterPanel &p) { SetStatusLine(p, ""); },
        [](ConverterPanel &p) { p.converter.Clear(); },
    };
    for (const ViewCase &view : kViews) {
        SCOPED_TRACE(view.name);
        std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();
        SetConverterView(*panel, view.view);
        RedrawConverterWindow(*panel);
        int step = 0;
        for (const auto &change : steps) {
            SCOPED_TRACE("step " + std::to_string(step++));
            change(*panel);
            RedrawConverterWindow(*panel);
            const std::vector<unsigned char> presented = ReadBack();
            ClearAsTheProgramDoes();
            panel->Draw();
            const std::vector<unsigned char> whole = ReadBack();
            EXPECT_EQ(DifferingPixels(whole, presented), 0u) << "pixels that differ";
        }
    }
}

TEST_F(ConverterDraw, FramesAllocateNothingOnceTheBuffersHaveGrown)
{
    if (!AllocationsCanBeCounted())
        GTEST_SKIP() << "the sanitizer owns operator new in this build";
    for (const ViewCase &view : kViews)
        for (const PanelState &state : kStates) {
            SCOPED_TRACE(std::string(view.name) + ", " + state.name);
            std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();
            SetConverterView(*panel, view.view);
            state.reach(*panel);
            // The buffers grow to this panel, and the driver builds its code
            // for these draws (through operator new, too). Frames in turn
            // drawn whole, as on a repaint, and over the last one with the
            // committed line's colour changed.
            auto frame = [&](int n) {
                panel->needRedraw = true;
                if (n % 2 == 0) {
                    RedrawConverterWindow(*panel, true);
                } else {
                    panel->committedLabel->r = panel->committedLabel->r == 0 ? 1 : 0;
                    RedrawConverterWindow(*panel);
                }
            };
            for (int n = 0; n < 4; ++n)
                frame(n);

            StartCountingAllocations();
            for (int n = 0; n < 100; ++n)
                frame(n);
            EXPECT_EQ(StopCountingAllocations(), 0) << "allocations over 100 frames";
        }
}

}  // namespace

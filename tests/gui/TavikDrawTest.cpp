// Widget drawing on real Mesa: frames, the fill of a checked box, text colours
// and text placement, read back with glReadPixels.
#include "QvGL.h"

#include "QvGLSLBitmapFontRenderer.h"
#include "QvGLSLPlain2DRenderer.h"
#include "QvGLSLRendererSet.h"
#include "TavikPanel.h"

#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kWid = 640;
constexpr int kHei = 480;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Rgb kWhite{255, 255, 255};
const Rgb kBlue{0, 0, 255};
const Rgb kYellow{255, 255, 0};

// The back buffer in window coordinates (row 0 at the top).
class Frame {
public:
    void Read()
    {
        pixels_.assign(kWid * kHei * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWid, kHei, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    Rgb At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(kHei - 1 - y) * kWid + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

private:
    std::vector<uint8_t> pixels_;
};

// A rectangle of pixels, both corners included.
struct Area {
    int left, top, right, bottom;
};

// Which pixels of an area have a colour, as a mask row by row.
std::vector<bool> MaskOf(const Frame &frame, Area area, Rgb colour)
{
    std::vector<bool> mask;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            mask.push_back(frame.At(x, y) == colour);
    return mask;
}

int CountOf(const std::vector<bool> &mask)
{
    int n = 0;
    for (bool set : mask)
        n += set;
    return n;
}

class TavikDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!OpenTestGlContext(kWid, kHei))
            return;
        QvGLSLCreateDefaultBitmapFontRenderer();
        QvGLSLRendererSetCreate();
        QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
        QvGLSLBitmapFontRendererActivate(font);
        QvGLSLBitmapFontRendererSetFontSize(font, 24, 20);
        QvGLSLBitmapFontRendererSetViewportSize(font, kWid, kHei);
        QvGLSLBitmapFontRendererDeactivate(font);
        ready_ = QvGLSLRendererSetPlain2D() != nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(ready_) << "no GL context with the widget renderers";
        Clear();
    }

    static void Clear()
    {
        glViewport(0, 0, kWid, kHei);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The text as the font renderer draws it on its own at (x, y) in a
    // colour, as a mask over `area`; the frame is cleared afterwards.
    static std::vector<bool> ReferenceText(const char *text, int x, int y, Rgb colour, Area area)
    {
        Clear();
        QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
        QvGLSLBitmapFontRendererActivate(font);
        QvGLSLBitmapFontRendererSetColor(font, colour.r, colour.g, colour.b, 255);
        QvGLSLBitmapFontRendererDrawString(font, x, y, text);
        QvGLSLBitmapFontRendererDeactivate(font);
        Frame frame;
        frame.Read();
        Clear();
        return MaskOf(frame, area, colour);
    }

    static bool ready_;
};

bool TavikDraw::ready_ = false;

// Is there a pixel of the colour within one pixel of (x, y)? Lines on pixel
// edges land on either side depending on the rasteriser's rules.
bool NearColour(const Frame &frame, int x, int y, Rgb colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (frame.At(x + dx, y + dy) == colour)
                return true;
    return false;
}

// The middle of each side of a widget's frame is blue.
void ExpectBlueOutline(const Frame &frame, const Tavik::Widget &w)
{
    const int midX = w.x + w.wid / 2;
    const int midY = w.y + w.hei / 2;
    EXPECT_TRUE(NearColour(frame, midX, w.y, kBlue)) << "top";
    EXPECT_TRUE(NearColour(frame, midX, w.y + w.hei, kBlue)) << "bottom";
    EXPECT_TRUE(NearColour(frame, w.x, midY, kBlue)) << "left";
    EXPECT_TRUE(NearColour(frame, w.x + w.wid, midY, kBlue)) << "right";
}

// The inside of a widget, two pixels in from its frame.
Area Inside(const Tavik::Widget &w)
{
    return {w.x + 2, w.y + 2, w.x + w.wid - 3, w.y + w.hei - 3};
}

TEST_F(TavikDraw, CheckedBoxIsBlueFillWithYellowText)
{
    Tavik::Panel panel;
    Tavik::CheckBox *box = panel.AddCheckBox(320, 394, 248, 32, "JA Keyboard");
    box->SetCheck(true);
    const Area inside = Inside(*box);
    // 11 characters of 16 x 20: x = 320 + (248 - 176) / 2, baseline 394 + 32 - 6.
    const std::vector<bool> text = ReferenceText("JA Keyboard", 356, 420, kYellow, inside);
    ASSERT_GT(CountOf(text), 50);

    panel.Draw();
    Frame frame;
    frame.Read();
    EXPECT_EQ(MaskOf(frame, inside, kYellow), text);
    const std::vector<bool> blue = MaskOf(frame, inside, kBlue);
    for (size_t i = 0; i < blue.size(); ++i)
        ASSERT_NE(blue[i], text[i]) << "pixel " << i << " is neither fill nor text: "
                                    << frame.At(inside.left + int(i) % (inside.right - inside.left + 1),
                                                inside.top + int(i) / (inside.right - inside.left + 1));
    ExpectBlueOutline(frame, *box);
    EXPECT_EQ(frame.At(box->x - 3, box->y + 10), kWhite);
    EXPECT_EQ(frame.At(box->x + box->wid + 3, box->y + 10), kWhite);
}

TEST_F(TavikDraw, UncheckedBoxIsBlueOutlineWithBlueText)
{
    Tavik::Panel panel;
    Tavik::CheckBox *box = panel.AddCheckBox(8, 394, 248, 32, "US Keyboard");
    const Area inside = Inside(*box);
    const std::vector<bool> text = ReferenceText("US Keyboard", 44, 420, kBlue, inside);
    ASSERT_GT(CountOf(text), 50);

    panel.Draw();
    Frame frame;
    frame.Read();
    EXPECT_EQ(MaskOf(frame, inside, kBlue), text);
    const std::vector<bool> white = MaskOf(frame, inside, kWhite);
    for (size_t i = 0; i < white.size(); ++i)
        ASSERT_NE(white[i], text[i]) << "pixel " << i << " is neither background nor text";
    ExpectBlueOutline(frame, *box);
}

TEST_F(TavikDraw, ButtonAndLabelPlaceTheirText)
{
    struct Case {
        const char *name;
        bool label;       // a Text, else a PushButton
        int x, y, wid, hei;
        const char *text;
        int textX, textY;  // expected position of the text line
    };
    const Case cases[] = {
        {"12 characters", false, 8, 428, 248, 32, "CLEAR(ENTER)", 36, 454},
        {"9 characters", false, 320, 428, 248, 32, "EXIT(ESC)", 372, 454},
        {"text label", true, 8, 104, 400, 32, "ka n ji", 16, 130},
        {"keystroke label", true, 168, 170, 640, 32, "Shift+7", 176, 196},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tavik::Panel panel;
        Tavik::Widget *w = c.label ? static_cast<Tavik::Widget *>(panel.AddText(c.x, c.y, c.wid, c.hei, c.text))
                                   : panel.AddPushButton(c.x, c.y, c.wid, c.hei, c.text);
        const int right = std::min(c.x + c.wid - 3, kWid - 1);
        const Area inside{c.x + 2, c.y + 2, right, c.y + c.hei - 3};
        const std::vector<bool> expected = ReferenceText(c.text, c.textX, c.textY, kBlue, inside);
        ASSERT_GT(CountOf(expected), 30);
        // One pixel off either way gives a different picture.
        ASSERT_NE(ReferenceText(c.text, c.textX + 1, c.textY, kBlue, inside), expected);
        ASSERT_NE(ReferenceText(c.text, c.textX, c.textY - 1, kBlue, inside), expected);

        panel.Draw();
        Frame frame;
        frame.Read();
        EXPECT_EQ(MaskOf(frame, inside, kBlue), expected);
        if (c.label) {
            // Labels have no frame.
            EXPECT_EQ(frame.At(c.x + c.wid / 2, c.y), kWhite);
            EXPECT_EQ(frame.At(c.x, c.y + c.hei / 2), kWhite);
        } else {
            ExpectBlueOutline(frame, *w);
        }
        Clear();
    }
}

TEST_F(TavikDraw, CustomColourFillsAndInvertsText)
{
    Tavik::Panel panel;
    Tavik::CheckBox *box = panel.AddCheckBox(100, 100, 200, 40, "Red");
    box->r = 255;
    box->g = 0;
    box->b = 0;
    box->a = 10;  // not used for the fill
    box->SetCheck(true);
    panel.Draw();
    Frame frame;
    frame.Read();
    EXPECT_EQ(frame.At(105, 105), (Rgb{255, 0, 0}));
    ExpectBlueOutline(frame, *box);
    // Text in (0, 255, 255): somewhere inside there is cyan.
    EXPECT_GT(CountOf(MaskOf(frame, Inside(*box), Rgb{0, 255, 255})), 10);
}

TEST_F(TavikDraw, LaterWidgetsCoverEarlierOnesAndHiddenOnesAreSkipped)
{
    Tavik::Panel panel;
    Tavik::CheckBox *under = panel.AddCheckBox(50, 50, 100, 40, "");
    Tavik::CheckBox *over = panel.AddCheckBox(100, 60, 100, 40, "");
    Tavik::CheckBox *hidden = panel.AddCheckBox(300, 300, 50, 50, "");
    under->SetCheck(true);
    over->SetCheck(true);
    hidden->SetCheck(true);
    hidden->hidden = true;
    under->r = 255;
    under->b = 0;  // red under, blue over
    panel.Draw();
    EXPECT_FALSE(panel.needRedraw);
    Frame frame;
    frame.Read();
    EXPECT_EQ(frame.At(70, 70), (Rgb{255, 0, 0}));
    EXPECT_EQ(frame.At(120, 80), kBlue);
    EXPECT_EQ(frame.At(325, 325), kWhite);
}

TEST_F(TavikDraw, DrawingLeavesNoRendererActive)
{
    Tavik::Panel panel;
    panel.AddText(8, 8, 400, 32, "Zentaku");
    panel.AddCheckBox(8, 394, 248, 32, "US Keyboard")->SetCheck(true);
    panel.AddPushButton(8, 428, 248, 32, "CLEAR(ENTER)");
    testing::internal::CaptureStdout();
    panel.Draw();
    panel.Draw();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "");  // no double-activation warning
    EXPECT_EQ(QvGLSLRendererSetPlain2D()->activated, 0);
    EXPECT_EQ(QvGLSLDefaultBitmapFontRenderer()->activated, 0);
}

}  // namespace

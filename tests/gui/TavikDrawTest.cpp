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
#include <functional>
#include <memory>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The size of the GL context, the viewport, the font renderer's viewport and the buffer that Frame
// reads. The pixel index in Frame::At depends on both numbers, so they must change together
// everywhere, which sharing these constants ensures.
constexpr int kWid = 640;
constexpr int kHei = 480;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

// gtest finds this by argument-dependent lookup, so a failed comparison of two colours prints
// their components instead of raw bytes.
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
        // Rows are packed without padding, which the index arithmetic in At relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWid, kHei, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    const std::vector<uint8_t> &Pixels() const { return pixels_; }
    // Needs a Read first, x in 0..639 and y in 0..479; an x of 640 would land in a neighbouring
    // row. Callers clip or choose their areas to stay inside.
    Rgb At(int x, int y) const
    {
        // glReadPixels returns the bottom row first, so the row is flipped. The top left pixel (0,
        // 0) is at (479 * 640 + 0) * 4 = 1226240, in the last row of the buffer.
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
    // The match is exact: a pixel blended with its background counts as unset. Entry i lies at
    // column i % width and row i / width of the area, so masks compare meaningfully just when they
    // were taken over the same area.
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
    // Runs once for the suite, so the tests share one context, one font renderer and one 2D
    // renderer. Whatever a test changes in them, such as font size or anchor, carries over to the
    // next test unless it is put back. Without a context this returns early and ready_ stays
    // false.
    static void SetUpTestSuite()
    {
        if (!OpenTestGlContext(kWid, kHei))
            return;
        QvGLSLCreateDefaultBitmapFontRenderer();
        QvGLSLRendererSetCreate();
        QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
        // The size settings are made between Activate and Deactivate, as are the colour and
        // drawing calls further down. Size (24, 20) gives the 16 pixel character advance that the
        // expected text positions in the tests are worked out from.
        QvGLSLBitmapFontRendererActivate(font);
        QvGLSLBitmapFontRendererSetFontSize(font, 24, 20);
        QvGLSLBitmapFontRendererSetViewportSize(font, kWid, kHei);
        QvGLSLBitmapFontRendererDeactivate(font);
        ready_ = QvGLSLRendererSetPlain2D() != nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so without a context
        // each test is reported as failed and does not go on to use renderers that were not
        // created.
        ASSERT_TRUE(ready_) << "no GL context with the widget renderers";
        Clear();
    }

    static void Clear()
    {
        glViewport(0, 0, kWid, kHei);
        // White is the background that kWhite stands for in the checks.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The text as the font renderer draws it on its own at (x, y) in a
    // colour, as a mask over `area`; the frame is cleared afterwards.
    static std::vector<bool> ReferenceText(const char *text, int x, int y, Rgb colour, Area area)
    {
        // Wipes whatever was drawn before, so that earlier pixels of the same colour cannot get
        // into the mask. Because the frame is also cleared at the end, a test must take its
        // reference before it draws the panel it wants to look at.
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
    // Looks at a block of 3 x 3 pixels, so (x, y) must be at least one pixel away from the
    // window's edges.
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
    // The four points lie on the edges x, x + wid, y and y + hei, not on the last pixel inside.
    // For a box at y = 394 and 32 high the bottom is looked for at row 426, and NearColour accepts
    // rows 425 to 427.
    EXPECT_TRUE(NearColour(frame, midX, w.y, kBlue)) << "top";
    EXPECT_TRUE(NearColour(frame, midX, w.y + w.hei, kBlue)) << "bottom";
    EXPECT_TRUE(NearColour(frame, w.x, midY, kBlue)) << "left";
    EXPECT_TRUE(NearColour(frame, w.x + w.wid, midY, kBlue)) << "right";
}

// The inside of a widget, two pixels in from its frame.
Area Inside(const Tavik::Widget &w)
{
    // Both corners are included, hence 3 and not 2 on the right and bottom. A box at x = 320 and
    // 248 wide gives columns 322 to 565, which is 244 = 248 - 4 columns.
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
    // Guards against an empty reference: if the font drew nothing, two empty masks would agree and
    // the comparison below would prove nothing.
    ASSERT_GT(CountOf(text), 50);

    panel.Draw();
    Frame frame;
    frame.Read();
    EXPECT_EQ(MaskOf(frame, inside, kYellow), text);
    const std::vector<bool> blue = MaskOf(frame, inside, kBlue);
    // The yellow mask already equals the text mask, so demanding that blue and text differ at each
    // index means each pixel is exactly one of the two colours. A blended or white pixel is in
    // neither mask and fails. The message turns the index back into a position: i = 250 with 244
    // columns is column 6 of row 1.
    for (size_t i = 0; i < blue.size(); ++i)
        ASSERT_NE(blue[i], text[i]) << "pixel " << i << " is neither fill nor text: "
                                    << frame.At(inside.left + int(i) % (inside.right - inside.left + 1),
                                                inside.top + int(i) / (inside.right - inside.left + 1));
    ExpectBlueOutline(frame, *box);
    // Three pixels outside the left and right edges the background must still be white, so the
    // fill does not spill past the frame.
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
    // The same either-or check as for the checked box, with the white background in place of the
    // fill.
    const std::vector<bool> white = MaskOf(frame, inside, kWhite);
    for (size_t i = 0; i < white.size(); ++i)
        ASSERT_NE(white[i], text[i]) << "pixel " << i << " is neither background nor text";
    ExpectBlueOutline(frame, *box);
}

TEST_F(TavikDraw, ButtonAndLabelPlaceTheirText)
{
    struct Case {
        const char *name;
        bool label;  // a Text, else a PushButton
        int x, y, wid, hei;
        const char *text;
        int textX, textY;  // expected position of the text line
    };
    // Button text is centred at 16 pixels a character: 12 characters take 192, so x = 8 + (248 -
    // 192) / 2 = 36. Label text starts 8 pixels in from the left, 8 + 8 = 16. In both the baseline
    // is 6 pixels above the bottom edge, 428 + 32 - 6 = 454.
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
        // The last label is wider than the window: 168 + 640 - 3 = 805 is cut to 639, since
        // Frame::At would otherwise read pixels of other rows.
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
    // Five pixels in from the corner is fill and not text: the three centred characters take up
    // about columns 176 to 223 of a box that spans 100 to 300.
    EXPECT_EQ(frame.At(105, 105), (Rgb{255, 0, 0}));
    ExpectBlueOutline(frame, *box);
    // Text in (0, 255, 255): somewhere inside there is cyan.
    EXPECT_GT(CountOf(MaskOf(frame, Inside(*box), Rgb{0, 255, 255})), 10);
}

TEST_F(TavikDraw, LaterWidgetsCoverEarlierOnesAndHiddenOnesAreSkipped)
{
    Tavik::Panel panel;
    // The boxes have no text, so the points sampled below can show nothing but fill or background.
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
    // (120, 80) lies in both boxes, which share columns 100 to 150 and rows 60 to 90, so blue
    // there shows that the later box was drawn on top. (70, 70) lies in the first box alone.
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
    // The second Draw matters: a renderer left active by the first would be activated again here,
    // and that is what prints the warning.
    panel.Draw();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "");  // no double-activation warning
    EXPECT_EQ(QvGLSLRendererSetPlain2D()->activated, 0);
    EXPECT_EQ(QvGLSLDefaultBitmapFontRenderer()->activated, 0);
}

// A widget of the application's own: a green rectangle drawn with the shared
// 2D renderer.
struct GreenBlock : Tavik::Widget {
    void Draw() override
    {
        Plain2DRenderer *plain = QvGLSLRendererSetPlain2D();
        const float l = float(x), t = float(y), r = float(x + wid), b = float(y + hei);
        // The corners go round the rectangle in order, as a triangle fan needs; swapping two of
        // them would draw a bow tie instead.
        const float points[8] = {l, t, r, t, r, b, l, b};
        QvGLSLPlain2DRendererActivate(plain);
        QvGLSLPlain2DRendererSetWindowTransform(plain, 1);
        QvGLSLPlain2DRendererSetColor(plain, 0.0f, 1.0f, 0.0f, 1.0f);
        QvGLSLPlain2DRendererDraw(plain, GL_TRIANGLE_FAN, 4, points);
        QvGLSLPlain2DRendererDeactivate(plain);
    }
};

// A label class of the application's own: its text over a green block.
struct BlockedLabel : Tavik::Text {
    void Draw() override
    {
        GreenBlock block;
        block.x = x;
        block.y = y;
        block.wid = wid;
        block.hei = hei;
        block.Draw();
        // The qualified name calls the base version directly; a plain Draw() would call this
        // override again without end. It comes after the block so that the text ends up on top.
        Tavik::Text::Draw();
    }
};

// Puts a widget of any default-constructible class into a panel. The panel's list keeps it alive
// through the shared pointer, so the returned raw pointer is good for as long as the panel holds
// the widget.
template <class W>
W *AddWidget(Tavik::Panel &panel, int x, int y, int wid, int hei, const char *text)
{
    auto widget = std::make_shared<W>();
    widget->x = x;
    widget->y = y;
    widget->wid = wid;
    widget->hei = hei;
    widget->text = text;
    // Ties the widget to this panel's redraw flag. The pointer refers into the panel, so the panel
    // must stay where it is while the widget is in use.
    widget->panelNeedRedraw = &panel.needRedraw;
    panel.widgets.push_back(widget);
    return widget.get();
}

Tavik::CheckBox *CheckedBox(Tavik::Panel &panel, int x, int y, int wid, int hei, const char *text, Rgb fill)
{
    Tavik::CheckBox *box = panel.AddCheckBox(x, y, wid, hei, text);
    box->SetCheck(true);
    box->r = fill.r;
    box->g = fill.g;
    box->b = fill.b;
    return box;
}

std::string LongLine(int length)
{
    std::string line;
    // The letters repeat after 26, so a line of 3000 ends in 'j' (2999 % 26 = 9). At 16 pixels a
    // character it runs far past the window's right edge.
    for (int i = 0; i < length; ++i)
        line += char('a' + i % 26);
    return line;
}

// A panel draws its widgets in groups; the picture must be the one of drawing
// every visible widget on its own, in list order. The cases where a later
// frame covers part of an earlier text show it: drawn in the other order
// they give another picture.
TEST_F(TavikDraw, APanelDrawsThePictureOfItsWidgetsDrawnOneByOne)
{
    struct Case {
        const char *name;
        std::function<void(Tavik::Panel &)> build;
        bool overlapping;        // some text and some later frame share pixels
        int anchorAtBottom = 1;  // of the font renderer while the case draws
    };
    const Case cases[] = {
        {"the converter's window",
         [](Tavik::Panel &p) {
             p.AddText(8, 8, 400, 32, "Zentaku");
             p.AddText(8, 40, 400, 32, "FM-7 kana keys from romaji");
             p.AddText(8, 72, 400, 32, "n");
             p.AddText(8, 104, 400, 32, LongLine(3000).c_str());
             const char *keys[] = {"0", "Q", "Shift+0", "@", "F", "", "-", "Y"};
             // Four columns of eight rows: n = 9 is column 1, row 1, at (168, 170). The labels'
             // rectangles overlap, being 640 wide, but their texts do not: the longest has 7
             // characters, 112 pixels in a column of 160.
             for (int n = 0; n < 32; ++n)
                 p.AddText(8 + 160 * (n / 8), 138 + 32 * (n % 8), 640, 32, keys[n % 8]);
             p.AddCheckBox(8, 394, 248, 32, "US Keyboard");
             p.AddCheckBox(320, 394, 248, 32, "JA Keyboard")->SetCheck(true);
             p.AddPushButton(8, 428, 248, 32, "CLEAR(ENTER)");
             p.AddPushButton(320, 428, 248, 32, "EXIT(ESC)");
         },
         false},
        {"a label's text under a later box",
         [](Tavik::Panel &p) {
             p.AddText(0, 100, 400, 32, "MMMMMMMMMMMMMMMMMMMM");
             CheckedBox(p, 60, 96, 120, 40, "", Rgb{255, 0, 0});
         },
         true},
        {"a button's text overflowing into the next button",
         [](Tavik::Panel &p) {
             // 16 characters take 256 pixels, so centring them in 60 starts the text at 100 + (60
             // - 256) / 2 = 2 and ends it near 258, well inside the next box, which begins at 170.
             p.AddPushButton(100, 200, 60, 32, "OVERFLOWING TEXT");
             CheckedBox(p, 170, 200, 100, 32, "box", Rgb{0, 128, 0});
         },
         true},
        {"a later box's fill covers part of an earlier outline",
         [](Tavik::Panel &p) {
             p.AddPushButton(100, 200, 100, 32, "");
             p.AddPushButton(100, 250, 100, 32, "");
             CheckedBox(p, 190, 210, 100, 60, "", Rgb{255, 0, 0});
             p.AddCheckBox(320, 200, 100, 32, "");
         },
         true},
        {"line feeds carry a label's text down into a box",
         [](Tavik::Panel &p) {
             // The label's rectangle ends at row 332 and the box begins at 344, so the overlap
             // shows up just when line feeds are counted in the area a text covers.
             p.AddText(8, 300, 100, 32, "A\nB\nCCCCCCCC\nD");
             CheckedBox(p, 0, 344, 200, 40, "", Rgb{255, 0, 0});
         },
         true},
        {"tabs carry a label's text right into a box",
         [](Tavik::Panel &p) {
             // Taken as 8 plain characters the text would end at 16 + 128 = 144, short of the box
             // at 180. The tabs have to be measured as wider than one character for the overlap to
             // be noticed.
             p.AddText(8, 300, 100, 32, "X\t\t\tYYYY");
             CheckedBox(p, 180, 296, 100, 40, "", Rgb{255, 0, 0});
         },
         true},
        {"text anchored at its top edge reaches down into a box",
         [](Tavik::Panel &p) {
             p.AddText(8, 300, 100, 32, "MMMM");
             CheckedBox(p, 0, 332, 200, 40, "", Rgb{255, 0, 0});
         },
         true, 0},
        {"labels in several colours between boxes",
         [](Tavik::Panel &p) {
             Tavik::Text *red = p.AddText(8, 8, 300, 32, "red");
             red->r = 255;
             red->b = 0;
             p.AddText(8, 40, 300, 32, "blue");
             Tavik::Text *grey = p.AddText(8, 72, 300, 32, "grey, half alpha");
             grey->r = grey->g = grey->b = 128;
             grey->a = 128;
             CheckedBox(p, 8, 110, 200, 32, "inverted", Rgb{40, 80, 120});
             p.AddText(300, 110, 300, 32, "after the box");
             p.AddCheckBox(8, 150, 200, 32, "plain");
         },
         false},
        {"a widget of another class between labels",
         [](Tavik::Panel &p) {
             p.AddText(0, 100, 400, 32, "under the block");
             AddWidget<GreenBlock>(p, 40, 100, 100, 32, "");
             p.AddText(60, 100, 400, 32, "over the block");
         },
         true},
        {"a class derived from a label draws itself",
         [](Tavik::Panel &p) {
             p.AddText(0, 100, 400, 32, "under");
             // This class is a Text by inheritance but draws more than its text. If the panel
             // handled it as an ordinary label, the green block would be missing from the picture.
             AddWidget<BlockedLabel>(p, 40, 100, 200, 32, "blocked");
             p.AddText(0, 200, 400, 32, "after");
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tavik::Panel panel;
        c.build(panel);
        QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
        font->anchorAtBottom = c.anchorAtBottom;

        Clear();
        // The reference picture calls each widget's own Draw, past the panel's grouping. None of
        // the cases hides a widget, so there is no need to skip any.
        for (const auto &widget : panel.widgets)
            widget->Draw();
        Frame oneByOne;
        oneByOne.Read();

        if (c.overlapping) {
            Clear();
            for (auto widget = panel.widgets.rbegin(); widget != panel.widgets.rend(); ++widget)
                (*widget)->Draw();
            Frame reversed;
            reversed.Read();
            // If the reversed order gave the same picture, the case could not tell a wrong order
            // from a right one, so it fails here instead of passing for nothing.
            ASSERT_TRUE(reversed.Pixels() != oneByOne.Pixels()) << "the order does not show";
        }

        Clear();
        panel.Draw();
        Frame grouped;
        grouped.Read();
        // The font renderer is shared with the other cases and tests, which expect text anchored
        // at its bottom.
        font->anchorAtBottom = 1;
        EXPECT_TRUE(grouped.Pixels() == oneByOne.Pixels());
        EXPECT_EQ(QvGLSLRendererSetPlain2D()->activated, 0);
        EXPECT_EQ(QvGLSLDefaultBitmapFontRenderer()->activated, 0);
    }
}

// A label class that says where it draws: its text over a green block.
struct BoundedBlockedLabel : BlockedLabel {
    bool AreaDrawn(Tavik::DrawnArea &area) const override
    {
        // When the base class cannot say where its text goes, the answer stays false, since the
        // block's rectangle alone would leave the text out.
        if (!Tavik::Text::AreaDrawn(area))
            return false;
        // The area must cover the block as well as the text, or a change would leave old green
        // pixels behind. One operand of each sum is widened first, so it is computed in long long.
        area.Grow({x, y, x + static_cast<long long>(wid), y + static_cast<long long>(hei)});
        return true;
    }
};

// Drawn over the frame the last Draw left, DrawChanges must give the picture
// that clearing and drawing the whole changed panel gives, whatever changed:
// a text longer or shorter, a widget hidden, shown, moved, recoloured or
// checked, texts that overflow their widget or go on for lines, a widget of
// another class that says where it draws.
TEST_F(TavikDraw, DrawingOnlyTheChangesGivesThePictureOfTheWholePanel)
{
    struct Widgets {
        Tavik::Text *title, *echo, *committed, *lines, *label;
        Tavik::CheckBox *us, *ja;
        Tavik::PushButton *clear, *wide;
        BoundedBlockedLabel *blocked;
    };
    struct Case {
        const char *name;
        std::function<void(Widgets &)> change;
    };
    const Case cases[] = {
        {"nothing", [](Widgets &) {}},
        {"the same text written again", [](Widgets &w) { w.echo->SetText(w.echo->text); }},
        {"a text grows", [](Widgets &w) { w.echo->SetText("kyaa"); }},
        {"a text grows by its last character", [](Widgets &w) { w.echo->SetText("kyo"); }},
        {"a character in the middle of a text", [](Widgets &w) { w.title->SetText("ZenXaku"); }},
        {"a character after a tab", [](Widgets &w) { w.label->SetText("Shift+0\tQ"); }},
        {"a text grows past the window's edge", [](Widgets &w) { w.label->SetText(LongLine(200).c_str()); }},
        {"a second line after the first", [](Widgets &w) { w.echo->SetText("ky\nMM"); }},
        {"a text shrinks", [](Widgets &w) { w.committed->SetText("a"); }},
        {"a text goes empty", [](Widgets &w) { w.title->SetText(""); }},
        {"a long text changes past the window's edge",
         [](Widgets &w) { w.committed->SetText((w.committed->text + "zz").c_str()); }},
        {"a box checked through its group",
         [](Widgets &w) {
             w.us->SetCheck(true);
             w.ja->SetCheck(false);
         }},
        {"a widget hidden", [](Widgets &w) { w.clear->hidden = true; }},
        {"a label moved onto a box", [](Widgets &w) { w.label->y = 398; }},
        {"a colour changed", [](Widgets &w) { w.label->r = 255; }},
        {"a button's overflowing text", [](Widgets &w) { w.wide->SetText("A TEXT FAR WIDER THAN ITS BUTTON"); }},
        {"lines of a text", [](Widgets &w) { w.lines->SetText("ONE\nTWO\n\tTHREE"); }},
        {"a widget of another class", [](Widgets &w) { w.blocked->SetText("moved on"); }},
        {"several at once",
         [](Widgets &w) {
             w.echo->SetText("");
             w.label->x = 300;
             w.wide->hidden = true;
             w.title->SetText("Zentaku, again");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tavik::Panel panel;
        Widgets w{};
        w.title = panel.AddText(8, 8, 400, 32, "Zentaku");
        w.echo = panel.AddText(8, 40, 400, 32, "ky");
        // Appending to this text changes characters from about x = 16 + 3000 * 16 = 48016 on, far
        // outside the window, so that case must leave the visible picture as it was.
        w.committed = panel.AddText(8, 72, 400, 32, LongLine(3000).c_str());
        w.lines = panel.AddText(8, 104, 200, 32, "A\nB");
        w.label = panel.AddText(330, 104, 160, 32, "Shift+0");
        w.blocked = AddWidget<BoundedBlockedLabel>(panel, 330, 200, 200, 32, "blocked");
        // Eight characters take 128 pixels in a button of 60, so the text runs from 66 to 194,
        // beyond both sides. The 32 characters of the changed text take 512 and start at -126,
        // left of the window.
        w.wide = panel.AddPushButton(100, 300, 60, 32, "OVERFLOW");
        w.us = panel.AddCheckBox(8, 394, 248, 32, "US Keyboard");
        w.ja = panel.AddCheckBox(320, 394, 248, 32, "JA Keyboard");
        w.ja->SetCheck(true);
        w.clear = panel.AddPushButton(8, 428, 248, 32, "CLEAR(ENTER)");

        Clear();
        // This Draw leaves both the picture and the panel's knowledge of what it drew, and
        // DrawChanges builds on the two. There must be no Clear between them.
        panel.Draw();
        c.change(w);
        // Some changes write a field such as y, r or hidden directly, with no call that could
        // raise the flag, so it is raised here for every case.
        panel.needRedraw = true;
        ASSERT_TRUE(panel.DrawChanges());
        EXPECT_FALSE(panel.needRedraw);
        Frame changed;
        changed.Read();

        Clear();
        // The same changed panel drawn in full on a cleared frame is the expected picture.
        panel.Draw();
        Frame whole;
        whole.Read();
        EXPECT_TRUE(changed.Pixels() == whole.Pixels());
        EXPECT_EQ(QvGLSLRendererSetPlain2D()->activated, 0);
        EXPECT_EQ(QvGLSLDefaultBitmapFontRenderer()->activated, 0);
        // glClear obeys the scissor test, so one left enabled would make the next Clear wipe just
        // part of the window.
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    }
}

// Where the panel cannot tell what changed it draws nothing and says so:
// before its first Draw, with a widget that cannot say where it draws, and
// after the font renderer's font changed.
TEST_F(TavikDraw, DrawingOnlyTheChangesIsRefusedWhereTheChangesAreNotKnown)
{
    Frame cleared;
    cleared.Read();
    {
        Tavik::Panel panel;
        panel.AddText(8, 8, 400, 32, "Zentaku");
        EXPECT_FALSE(panel.DrawChanges());
        Frame after;
        after.Read();
        EXPECT_TRUE(after.Pixels() == cleared.Pixels());
    }
    {
        Tavik::Panel panel;
        panel.AddText(8, 8, 400, 32, "Zentaku");
        // GreenBlock does not override AreaDrawn, unlike BoundedBlockedLabel, and one such widget
        // is enough for the panel to refuse.
        AddWidget<GreenBlock>(panel, 40, 100, 100, 32, "");
        panel.Draw();
        EXPECT_FALSE(panel.DrawChanges());
    }
    {
        Tavik::Panel panel;
        Tavik::Text *text = panel.AddText(8, 8, 400, 32, "Zentaku");
        panel.Draw();
        QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
        QvGLSLBitmapFontRendererActivate(font);
        QvGLSLBitmapFontRendererSetFontSize(font, 8, 12);
        QvGLSLBitmapFontRendererDeactivate(font);
        text->SetText("Zentaku!");
        // The result is kept and checked later, so that the shared font gets its usual size back
        // before any check.
        const bool drawn = panel.DrawChanges();
        QvGLSLBitmapFontRendererActivate(font);
        QvGLSLBitmapFontRendererSetFontSize(font, 24, 20);
        QvGLSLBitmapFontRendererDeactivate(font);
        EXPECT_FALSE(drawn);
        // A refusal leaves the flag up, so the caller can still see that a full Draw is due.
        EXPECT_TRUE(panel.needRedraw);
    }
}

}  // namespace

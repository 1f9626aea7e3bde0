// Drawing of the widgets with the shared Plain 2D renderer (frames, fill of a
// checked box) and the process-wide bitmap font renderer (texts). A widget
// drawn on its own activates and deactivates the renderers it uses, so
// nothing stays active between widgets and they can be drawn in any order; a
// panel draws runs of widgets as one group with the same picture.
#include "TavikDrawGroup.h"
#include "TavikTextPlacement.h"

#include "QvGLSLBitmapFontRenderer.h"
#include "QvGLSLPlain2DRenderer.h"
#include "QvGLSLRendererSet.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace Tavik {
namespace {

// The frame's closed outline as four float points.
void FramePoints(const Widget &w, float points[8])
{
    const float left = static_cast<float>(w.x);
    const float top = static_cast<float>(w.y);
    const float right = left + static_cast<float>(w.wid);
    const float bottom = top + static_cast<float>(w.hei);
    const float corners[8] = {left, top, right, top, right, bottom, left, bottom};
    for (int i = 0; i < 8; ++i)
        points[i] = corners[i];
}

unsigned char Byte(int component)
{
    return static_cast<unsigned char>(component);
}

bool Overlap(long long aLow, long long aHigh, long long bLow, long long bHigh)
{
    return aLow <= bHigh && bLow <= aHigh;
}

}  // namespace

// The pixels a widget's frame may cover: its outline lies within one pixel
// of the rectangle (a line on a pixel edge lands on either side), the fill
// inside it.
DrawGroup::Extent DrawGroup::FrameExtent(const Widget &w)
{
    return {w.x - 1LL, w.y - 1LL, w.x + static_cast<long long>(w.wid) + 1, w.y + static_cast<long long>(w.hei) + 1};
}

bool DrawGroup::Extent::Touches(const Extent &other) const
{
    if (right < left || other.right < other.left)
        return false;  // an empty extent touches nothing
    return Overlap(left, right, other.left, other.right) && Overlap(top, bottom, other.top, other.bottom);
}

void DrawGroup::Extent::Grow(const Extent &other)
{
    if (right < left) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

DrawGroup::Colour DrawGroup::ColourOf(const Widget &w)
{
    return {Byte(w.r), Byte(w.g), Byte(w.b), Byte(w.a)};
}

bool DrawGroup::Add(const Widget &widget)
{
    const std::type_info &kind = typeid(widget);
    if (kind == typeid(Text))
        AddLabel(static_cast<const Text &>(widget));
    else if (kind == typeid(PushButton))
        AddButton(static_cast<const PushButton &>(widget));
    else if (kind == typeid(CheckBox))
        AddCheckBox(static_cast<const CheckBox &>(widget));
    else
        return false;
    return true;
}

void DrawGroup::AddLabel(const Text &label)
{
    AddText(label, LabelTextX(label.x), label.text.c_str(), ColourOf(label));
}

// The blue outline, and its text centred in the text colour.
void DrawGroup::AddButton(const PushButton &button)
{
    AddFrame(button, false);
    AddCentredText(button, button.text, ColourOf(button));
}

// Checked: filled with the widget colour (alpha ignored) under the blue
// outline, the text with red, green and blue inverted. Unchecked: a button.
void DrawGroup::AddCheckBox(const CheckBox &box)
{
    AddFrame(box, box.checked);
    const Colour colour =
        box.checked ? Colour{Byte(255 - box.r), Byte(255 - box.g), Byte(255 - box.b), Byte(box.a)} : ColourOf(box);
    AddCentredText(box, box.text, colour);
}

void DrawGroup::AddCentredText(const Widget &widget, const std::string &text, Colour colour)
{
    const int fw = QvGLSLBitmapFontRendererFontWidth(QvGLSLDefaultBitmapFontRenderer());
    const int textLen = static_cast<int>(text.size());
    AddText(widget, CenteredTextX(widget.x, widget.wid, textLen, fw), text.c_str(), colour);
}

void DrawGroup::AddFrame(const Widget &widget, bool filled)
{
    const Extent frame = FrameExtent(widget);
    bool touchesText = frameCount_ == CAPACITY;
    for (int i = 0; i < textCount_ && !touchesText; ++i)
        touchesText = frame.Touches(texts_[i].extent);
    if (touchesText)
        Flush();
    frames_[frameCount_++] = {&widget, filled};
}

void DrawGroup::AddText(const Widget &widget, int x, const char *text, Colour colour)
{
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    if (!font)
        return;  // no font renderer yet: nothing to draw the text with
    if (textCount_ == CAPACITY)
        Flush();
    const int y = TextBaselineY(widget.y, widget.hei, QvGLSLBitmapFontRendererFontHeight(font));

    // Where the text may put pixels: its first line is one cell high, above
    // the position when anchored at the bottom, below it otherwise; every
    // byte is at most four cells wide (a tab), and after a line feed the
    // text goes on further down. With rows counted from the bottom of the
    // window it could be anywhere. One pixel more all round.
    const long long w = font->fontWid;
    const long long h = font->fontHei;
    const std::size_t length = std::strlen(text);
    const bool tabs = std::memchr(text, '\t', length) != nullptr;
    const bool lineFeeds = std::memchr(text, '\n', length) != nullptr;
    const long long everywhere = 1LL << 40;
    const long long top = font->anchorAtBottom ? y - h : y;
    Extent extent{x - 1LL, top - 1, x + (tabs ? 4 : 1) * w * static_cast<long long>(length) + 1,
                  lineFeeds ? everywhere : top + h + 1};
    if (font->viewportOrigin != 0)
        extent = {-everywhere, -everywhere, everywhere, everywhere};
    texts_[textCount_++] = {x, y, text, colour, extent};
}

void DrawGroup::Flush()
{
    DrawFrames();
    DrawTexts();
    frameCount_ = 0;
    textCount_ = 0;
}

void DrawGroup::DrawFrames()
{
    Plain2DRenderer *plain = QvGLSLRendererSetPlain2D();
    if (frameCount_ == 0 || !plain)
        return;  // without the shared 2D renderer the frames are left out
    QvGLSLPlain2DRendererActivate(plain);
    QvGLSLPlain2DRendererSetWindowTransform(plain, 1);

    // The blue outlines go out together as the sides of their rectangles, one
    // line draw for a run of them: each side is the segment a line loop
    // would draw, so the pixels are the same. A fill that could touch an
    // outline still waiting is drawn after it, as one widget at a time would.
    float sides[CAPACITY * 16];
    int sideCount = 0;  // vertices
    Extent waiting{0, 0, -1, -1};
    auto drawOutlines = [&] {
        if (sideCount == 0)
            return;
        QvGLSLPlain2DRendererSetColor(plain, 0.0f, 0.0f, 1.0f, 1.0f);
        QvGLSLPlain2DRendererDraw(plain, GL_LINES, sideCount, sides);
        sideCount = 0;
        waiting = {0, 0, -1, -1};
    };
    for (int i = 0; i < frameCount_; ++i) {
        const Widget &w = *frames_[i].widget;
        float points[8];
        FramePoints(w, points);
        const Extent extent = FrameExtent(w);
        if (frames_[i].filled) {
            if (extent.Touches(waiting))
                drawOutlines();
            QvGLSLPlain2DRendererSetColor(plain, w.r / 255.0f, w.g / 255.0f, w.b / 255.0f, 1.0f);
            QvGLSLPlain2DRendererDraw(plain, GL_TRIANGLE_FAN, 4, points);
        }
        for (int corner = 0; corner < 4; ++corner) {
            const int next = (corner + 1) % 4;
            sides[2 * sideCount] = points[2 * corner];
            sides[2 * sideCount + 1] = points[2 * corner + 1];
            sides[2 * sideCount + 2] = points[2 * next];
            sides[2 * sideCount + 3] = points[2 * next + 1];
            sideCount += 2;
        }
        waiting.Grow(extent);
    }
    drawOutlines();
    QvGLSLPlain2DRendererDeactivate(plain);
}

void DrawGroup::DrawTexts()
{
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    if (textCount_ == 0 || !font)
        return;
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontText run[CAPACITY];
    for (int first = 0; first < textCount_;) {
        const Colour c = texts_[first].colour;
        QvGLSLBitmapFontRendererSetColor(font, c.r, c.g, c.b, c.a);
        int n = 0;
        for (; first + n < textCount_; ++n) {
            const TextPart &t = texts_[first + n];
            if (!(t.colour == c))
                break;
            run[n] = {t.x, t.y, t.text};
        }
        QvGLSLBitmapFontRendererDrawTexts(font, run, n);
        first += n;
    }
    QvGLSLBitmapFontRendererDeactivate(font);
}

void Text::Draw()
{
    DrawGroup group;
    group.AddLabel(*this);
}

void PushButton::Draw()
{
    DrawGroup group;
    group.AddButton(*this);
}

void CheckBox::Draw()
{
    DrawGroup group;
    group.AddCheckBox(*this);
}

}  // namespace Tavik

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
    Extent extent{x - 1LL, top - 1, x + (tabs ? 4 : 1) * w * static_cast<long long>(length),
                  lineFeeds ? everywhere : top + h};
    if (font->viewportOrigin != 0)
        extent = {-everywhere, -everywhere, everywhere, everywhere};

    // Texts of one colour may be drawn in any order among themselves (a
    // pixel they share gets the same colour either way), so the group draws
    // its texts colour by colour. That needs texts of different colours that
    // could share a pixel to be drawn in turn: such a text makes the group
    // draw what it holds first.
    for (int i = 0; i < textCount_; ++i) {
        if (!(texts_[i].colour == colour) && extent.Touches(texts_[i].extent)) {
            Flush();
            break;
        }
    }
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
    // would draw, so the pixels are the same. The fills go out likewise, a
    // run of one colour in one draw, each rectangle as the two triangles its
    // fan is made of. A fill that could touch an outline still waiting is
    // drawn after it, as one widget at a time would.
    float sides[CAPACITY * 16];
    int sideCount = 0;  // vertices
    Extent waiting{0, 0, -1, -1};
    float fills[CAPACITY * 12];
    int fillCount = 0;  // vertices
    float fillColour[3] = {0.0f, 0.0f, 0.0f};
    auto drawFills = [&] {
        if (fillCount == 0)
            return;
        QvGLSLPlain2DRendererSetColor(plain, fillColour[0], fillColour[1], fillColour[2], 1.0f);
        QvGLSLPlain2DRendererDraw(plain, GL_TRIANGLES, fillCount, fills);
        fillCount = 0;
    };
    auto drawOutlines = [&] {
        if (sideCount == 0)
            return;
        drawFills();  // fills come first: none of them touches these outlines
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
            const float colour[3] = {w.r / 255.0f, w.g / 255.0f, w.b / 255.0f};
            if (fillCount > 0 && !std::equal(colour, colour + 3, fillColour))
                drawFills();
            std::copy(colour, colour + 3, fillColour);
            const int fan[6] = {0, 1, 2, 0, 2, 3};  // the fan's two triangles
            for (const int corner : fan) {
                fills[2 * fillCount] = points[2 * corner];
                fills[2 * fillCount + 1] = points[2 * corner + 1];
                ++fillCount;
            }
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
    drawFills();
    QvGLSLPlain2DRendererDeactivate(plain);
}

void DrawGroup::DrawTexts()
{
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    if (textCount_ == 0 || !font)
        return;
    // Colour by colour, in the order each colour first comes, each colour's
    // texts in their own order: one colour upload per colour, and the
    // characters of a colour share the draw calls.
    QvGLSLBitmapFontColoredText ordered[CAPACITY];
    bool taken[CAPACITY] = {};
    int n = 0;
    for (int first = 0; first < textCount_; ++first) {
        if (taken[first])
            continue;
        const Colour c = texts_[first].colour;
        for (int i = first; i < textCount_; ++i) {
            const TextPart &t = texts_[i];
            if (taken[i] || !(t.colour == c))
                continue;
            taken[i] = true;
            ordered[n++] = {t.x, t.y, t.text, c.r, c.g, c.b, c.a};
        }
    }
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererDrawColoredTexts(font, ordered, n);
    QvGLSLBitmapFontRendererDeactivate(font);
}

bool TextAreaDrawn(int x, int y, const std::string &text, int fontWid, int fontHei, DrawnArea &area)
{
    area = DrawnArea{};
    if (text.empty())
        return true;
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    if (!font)
        return true;  // no font renderer: the text is not drawn
    if (font->viewportOrigin != 0 || font->windowCoord == 0)
        return false;
    const long long w = fontWid;
    const long long h = fontHei;
    const long long top = font->anchorAtBottom ? y - h : y;
    // Only what can show is walked: a line's cells from the one that reaches
    // past the window's right edge on do not widen the area, and lines below
    // its bottom edge do not lengthen it, however long the text.
    const long long cellsToEdge = w > 0 ? std::max(1LL, (font->viewportWid - static_cast<long long>(x)) / w + 1) : 1;
    long long lines = 1, cells = 0, widest = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const char c = text[i++];
        if (c == '\n') {
            if (top + lines * h >= font->viewportHei)
                break;
            ++lines;
            cells = 0;
            continue;
        }
        cells += c == '\t' ? 4 : 1;
        widest = std::max(widest, cells);
        if (cells >= cellsToEdge) {
            const void *lineFeed = std::memchr(text.data() + i, '\n', n - i);
            if (!lineFeed)
                break;
            i = static_cast<std::size_t>(static_cast<const char *>(lineFeed) - text.data());
        }
    }
    area = {x - 2LL, top - 2, x + widest * w + 2, top + lines * h + 2};
    return true;
}

namespace {

bool FramedAreaDrawn(const Widget &w, DrawnArea &area)
{
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    const int fw = QvGLSLBitmapFontRendererFontWidth(font);
    const int fh = QvGLSLBitmapFontRendererFontHeight(font);
    if (!TextAreaDrawn(CenteredTextX(w.x, w.wid, static_cast<int>(w.text.size()), fw), TextBaselineY(w.y, w.hei, fh),
                       w.text, fw, fh, area))
        return false;
    // The outline lies within one pixel of the rectangle; one more for safety.
    area.Grow({w.x - 2LL, w.y - 2LL, w.x + static_cast<long long>(w.wid) + 2, w.y + static_cast<long long>(w.hei) + 2});
    return true;
}

}  // namespace

bool Text::AreaDrawn(DrawnArea &area) const
{
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    const int fh = QvGLSLBitmapFontRendererFontHeight(font);
    return TextAreaDrawn(LabelTextX(x), TextBaselineY(y, hei, fh), text, QvGLSLBitmapFontRendererFontWidth(font), fh,
                         area);
}

bool PushButton::AreaDrawn(DrawnArea &area) const
{
    return FramedAreaDrawn(*this, area);
}

bool CheckBox::AreaDrawn(DrawnArea &area) const
{
    return FramedAreaDrawn(*this, area);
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

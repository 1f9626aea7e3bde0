// Drawing of the widgets with the shared Plain 2D renderer (frames, fill of a
// checked box) and the process-wide bitmap font renderer (texts). Each Draw
// activates and deactivates the renderers it uses, so nothing stays active
// between widgets and they can be drawn in any order.
#include "TavikCheckBox.h"
#include "TavikPushButton.h"
#include "TavikText.h"
#include "TavikTextPlacement.h"

#include "QvGLSLBitmapFontRenderer.h"
#include "QvGLSLPlain2DRenderer.h"
#include "QvGLSLRendererSet.h"

namespace Tavik {
namespace {

// Where the text goes horizontally.
enum class TextAlign { Label, Centred };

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

// The blue outline, with the widget colour (alpha ignored) filled in first
// when `filled`. Without the shared 2D renderer there is nothing to draw with,
// and the frame is left out rather than handing a null renderer on.
void DrawFrame(const Widget &w, bool filled)
{
    Plain2DRenderer *plain = QvGLSLRendererSetPlain2D();
    if (!plain)
        return;
    float points[8];
    FramePoints(w, points);
    QvGLSLPlain2DRendererActivate(plain);
    QvGLSLPlain2DRendererSetWindowTransform(plain, 1);
    if (filled) {
        QvGLSLPlain2DRendererSetColor(plain, w.r / 255.0f, w.g / 255.0f, w.b / 255.0f, 1.0f);
        QvGLSLPlain2DRendererDraw(plain, GL_TRIANGLE_FAN, 4, points);
    }
    QvGLSLPlain2DRendererSetColor(plain, 0.0f, 0.0f, 1.0f, 1.0f);
    QvGLSLPlain2DRendererDraw(plain, GL_LINE_LOOP, 4, points);
    QvGLSLPlain2DRendererDeactivate(plain);
}

unsigned char Byte(int component)
{
    return static_cast<unsigned char>(component);
}

// The widget's text in its colour, or with red, green and blue inverted.
void DrawWidgetText(const Widget &w, TextAlign align, bool inverted)
{
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    if (!font)
        return;  // no font renderer yet: setting its colour would need one
    QvGLSLBitmapFontRendererActivate(font);
    const int fh = QvGLSLBitmapFontRendererFontHeight(font);
    const int fw = QvGLSLBitmapFontRendererFontWidth(font);
    if (inverted)
        QvGLSLBitmapFontRendererSetColor(font, Byte(255 - w.r), Byte(255 - w.g), Byte(255 - w.b), Byte(w.a));
    else
        QvGLSLBitmapFontRendererSetColor(font, Byte(w.r), Byte(w.g), Byte(w.b), Byte(w.a));
    const int textLen = static_cast<int>(w.text.size());
    const int tx = align == TextAlign::Label ? LabelTextX(w.x) : CenteredTextX(w.x, w.wid, textLen, fw);
    const int ty = TextBaselineY(w.y, w.hei, fh);
    QvGLSLBitmapFontRendererDrawString(font, tx, ty, w.text.c_str());
    QvGLSLBitmapFontRendererDeactivate(font);
}

}  // namespace

void Text::Draw()
{
    DrawWidgetText(*this, TextAlign::Label, false);
}

void PushButton::Draw()
{
    DrawFrame(*this, false);
    DrawWidgetText(*this, TextAlign::Centred, false);
}

void CheckBox::Draw()
{
    DrawFrame(*this, checked);
    DrawWidgetText(*this, TextAlign::Centred, checked);
}

}  // namespace Tavik

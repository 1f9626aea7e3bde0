// A panel's frame drawn over the last one: only the areas where a widget
// changed are cleared and drawn again. Most frames change a label or two, so
// most of the window's pixels are left as they are instead of being cleared
// and drawn again the same.
#include "TavikDrawGroup.h"
#include "TavikPanel.h"
#include "TavikTextPlacement.h"

#include "QvGL.h"
#include "QvGLSLBitmapFontRenderer.h"

#include <algorithm>
#include <typeinfo>

namespace Tavik {
namespace {

// Areas to draw again, as few as they can be: each is one more clear and
// one more run of draws, so areas that touch, or whose joined rectangle
// adds no more than a few thousand pixels (two lines one under the other),
// are joined; past the capacity everything becomes one area.
class ChangedAreas {
public:
    static constexpr int CAPACITY = 16;

    explicit ChangedAreas(const DrawnArea &window) : window_(window) {}

    void Add(DrawnArea area)
    {
        area.left = std::max(area.left, window_.left);
        area.top = std::max(area.top, window_.top);
        area.right = std::min(area.right, window_.right);
        area.bottom = std::min(area.bottom, window_.bottom);
        if (area.Empty())
            return;
        // Joined with every area it touches, again and again, since the
        // joined area may touch others.
        for (int i = 0; i < count_;) {
            if (Joinable(area, areas_[i])) {
                area.Grow(areas_[i]);
                areas_[i] = areas_[--count_];
                i = 0;
            } else {
                ++i;
            }
        }
        if (count_ == CAPACITY) {
            for (int i = 1; i < count_; ++i)
                areas_[0].Grow(areas_[i]);
            areas_[0].Grow(area);
            count_ = 1;
            return;
        }
        areas_[count_++] = area;
    }

    int Count() const { return count_; }
    const DrawnArea &operator[](int i) const { return areas_[i]; }

private:
    static constexpr long long SPARE_PIXELS = 4096;

    static long long Pixels(const DrawnArea &a) { return (a.right - a.left + 1) * (a.bottom - a.top + 1); }

    static bool Joinable(const DrawnArea &a, const DrawnArea &b)
    {
        if (a.Touches(b))
            return true;
        DrawnArea joined = a;
        joined.Grow(b);
        return Pixels(joined) - Pixels(a) - Pixels(b) <= SPARE_PIXELS;
    }

    DrawnArea window_;
    DrawnArea areas_[CAPACITY];
    int count_ = 0;
};

bool CheckedOf(const Widget &widget)
{
    const auto *box = dynamic_cast<const CheckBox *>(&widget);
    return box && box->checked;
}

}  // namespace

// A text label whose text alone changed, on one line before and after:
// its text starts where it did, each byte has a cell of its own and a glyph
// stays within its cell, so the cells before the first byte that differs
// show what they showed. The area from that cell on, as far as either text
// reaches; empty when the texts differ only past the window's right edge.
bool Panel::ChangedTail(const Drawn &d, const Widget &w, const DrawnArea &area, DrawnArea &tail)
{
    if (typeid(w) != typeid(Text) || !d.shown || w.hidden || d.x != w.x || d.y != w.y || d.wid != w.wid ||
        d.hei != w.hei || d.r != w.r || d.g != w.g || d.b != w.b || d.a != w.a)
        return false;
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    if (!font || font->fontWid <= 0)
        return false;
    const std::string &before = d.text;
    const std::string &now = w.text;
    const long long x = LabelTextX(w.x);
    // Bytes past this many lie beyond the right edge: every byte takes a
    // cell at least.
    const std::size_t visible = static_cast<std::size_t>(std::max(0LL, (font->viewportWid - x) / font->fontWid + 1));
    const std::size_t shorter = std::min(before.size(), now.size());
    const std::size_t looked = std::min(shorter, visible);
    std::size_t first = 0;
    long long cells = 0;
    while (first < looked && before[first] == now[first]) {
        if (before[first] == '\n')
            return false;
        cells += before[first] == '\t' ? 4 : 1;
        ++first;
    }
    // A line that shows below the first makes the area taller than a line.
    const long long lineArea = font->fontHei + 4;
    for (const DrawnArea *a : {&d.area, &area}) {
        if (!a->Empty() && a->bottom - a->top > lineArea)
            return false;
    }
    if (first >= visible) {
        tail = DrawnArea{};  // nothing that shows changed
        return true;
    }
    tail = d.area;
    tail.Grow(area);
    tail.left = std::max(tail.left, x + cells * font->fontWid - 2);
    return true;
}

bool Panel::DrawnFont::operator==(const DrawnFont &o) const
{
    return fontWid == o.fontWid && fontHei == o.fontHei && windowCoord == o.windowCoord &&
           viewportWid == o.viewportWid && viewportHei == o.viewportHei && viewportOrigin == o.viewportOrigin &&
           anchorAtBottom == o.anchorAtBottom;
}

Panel::DrawnFont Panel::FontNow()
{
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    if (!font)
        return {};
    return {font->fontWid,     font->fontHei,        font->windowCoord,   font->viewportWid,
            font->viewportHei, font->viewportOrigin, font->anchorAtBottom};
}

void Panel::RememberDrawn()
{
    drawnFont_ = FontNow();
    drawnKnown_ = true;
    if (drawn_.size() < widgets.size())
        drawn_.resize(widgets.size());
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget *w = widgets[i].get();
        Drawn &d = drawn_[i];
        d.shown = w && !w->hidden;
        if (!d.shown)
            continue;
        if (!w->AreaDrawn(d.area))
            drawnKnown_ = false;
        d.x = w->x;
        d.y = w->y;
        d.wid = w->wid;
        d.hei = w->hei;
        d.r = w->r;
        d.g = w->g;
        d.b = w->b;
        d.a = w->a;
        d.checked = CheckedOf(*w);
        if (d.text != w->text)
            d.text = w->text;  // within the capacity it grew to: no allocation
    }
}

bool Panel::SameAsDrawn(size_t index, const Widget &w, const DrawnArea &area, bool bounded) const
{
    if (index >= drawn_.size())
        return false;
    const Drawn &d = drawn_[index];
    const bool shown = !w.hidden;
    if (d.shown != shown)
        return false;
    if (!shown)
        return true;
    return bounded && d.area == area && d.x == w.x && d.y == w.y && d.wid == w.wid && d.hei == w.hei && d.r == w.r &&
           d.g == w.g && d.b == w.b && d.a == w.a && d.checked == CheckedOf(w) && d.text == w.text;
}

bool Panel::DrawChanges()
{
    if (!drawnKnown_ || !(FontNow() == drawnFont_))
        return false;
    const QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int wid = font ? font->viewportWid : viewport[2];
    const int hei = font ? font->viewportHei : viewport[3];
    if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] != wid || viewport[3] != hei || wid <= 0 || hei <= 0)
        return false;

    // Where something changed: a widget's pixels as they were and as they
    // will be.
    ChangedAreas changed({0, 0, wid - 1LL, hei - 1LL});
    if (areasNow_.size() < widgets.size())
        areasNow_.resize(widgets.size());
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget *w = widgets[i].get();
        DrawnArea &area = areasNow_[i];
        area = DrawnArea{};
        if (!w) {
            if (i < drawn_.size() && drawn_[i].shown)
                changed.Add(drawn_[i].area);
            continue;
        }
        const bool bounded = w->hidden || w->AreaDrawn(area);
        if (!bounded)
            return false;
        if (SameAsDrawn(i, *w, area, bounded))
            continue;
        DrawnArea tail;
        if (i < drawn_.size() && ChangedTail(drawn_[i], *w, area, tail)) {
            changed.Add(tail);
            continue;
        }
        if (i < drawn_.size() && drawn_[i].shown)
            changed.Add(drawn_[i].area);
        if (!w->hidden)
            changed.Add(area);
    }

    if (changed.Count() > 0) {
        const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
        GLint scissorBox[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glEnable(GL_SCISSOR_TEST);
        for (int c = 0; c < changed.Count(); ++c) {
            const DrawnArea &area = changed[c];
            // Scissor rows count from the bottom of the window.
            glScissor(GLint(area.left), GLint(hei - 1 - area.bottom), GLsizei(area.right - area.left + 1),
                      GLsizei(area.bottom - area.top + 1));
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Every widget that reaches into the area, in order, as Draw
            // draws them (a reference held for the widget's Draw).
            DrawGroup group;
            for (size_t i = 0; i < widgets.size(); ++i) {
                if (i >= areasNow_.size() || !areasNow_[i].Touches(area))
                    continue;  // hidden, gone, added by a Draw, or elsewhere
                std::shared_ptr<Widget> widget = widgets[i];
                if (!widget || widget->hidden)
                    continue;
                if (group.Add(*widget))
                    continue;
                group.Flush();
                widget->Draw();
            }
            group.Flush();
        }
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        if (!scissorWasOn)
            glDisable(GL_SCISSOR_TEST);
    }
    RememberDrawn();
    needRedraw = false;
    return true;
}

}  // namespace Tavik

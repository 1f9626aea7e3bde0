// Tavik: base class of every widget on a panel.
#pragma once

#include <string>

namespace Tavik {

// The window pixels a widget's Draw may put pixels on, edges included;
// empty when right < left.
struct DrawnArea {
    long long left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
    bool Touches(const DrawnArea &other) const;
    void Grow(const DrawnArea &other);  // to the smallest area holding both
    bool operator==(const DrawnArea &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// A rectangle in window pixels (top-left origin, y downwards) with a colour
// and a text. Widgets are created by a Panel, which owns them; the widget
// keeps a non-owning pointer to the panel's needRedraw flag and raises it on
// every visible change.
class Widget {
public:
    int x = 0, y = 0;                    // top-left corner
    int wid = 0, hei = 0;                // size
    int r = 0, g = 0, b = 255, a = 255;  // text colour; fill of a checked box
    std::string text;
    bool *panelNeedRedraw = nullptr;  // the owning panel's needRedraw
    bool hidden = false;              // neither drawn nor clickable

    Widget() = default;
    Widget(const Widget &) = delete;
    Widget &operator=(const Widget &) = delete;
    virtual ~Widget();

    // Draws the widget with the shared renderers; a plain widget draws nothing.
    virtual void Draw();
    // Reacts to a click inside the widget; a plain widget does nothing.
    virtual void OnClick();
    // Where Draw would put pixels now, with the renderers as they are set:
    // false when the widget cannot tell. A class whose Draw shows more than
    // the fields above (and a check box's check) tells it here, so that a
    // panel drawing only what changed sees its change (Panel::DrawChanges).
    // A plain widget draws nothing and cannot tell.
    virtual bool AreaDrawn(DrawnArea &area) const;

    // Replaces the text and raises the panel's needRedraw, also when the text
    // does not change (the converter relies on every write causing a redraw).
    // A null pointer sets the empty text.
    void SetText(const char *newText);
    void SetText(const std::string &newText) { SetText(newText.c_str()); }

protected:
    // Raises the owning panel's needRedraw (nothing for a widget on no panel).
    void RequestRedraw();
};

}  // namespace Tavik

// Tavik: base class of every widget on a panel.
#pragma once

#include <string>

namespace Tavik {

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

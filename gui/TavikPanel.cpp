#include "TavikPanel.h"

#include "TavikDrawGroup.h"

namespace Tavik {

Panel::~Panel() = default;

template <class W>
W *Panel::Add(int x, int y, int wid, int hei, const char *text)
{
    // The shared_ptr constructor deletes the widget if its ownership record
    // cannot be allocated; a failing push_back releases it through the pointer.
    std::shared_ptr<W> widget(new W());
    widgets.push_back(widget);
    widget->text = text ? text : "";
    widget->x = x;
    widget->y = y;
    widget->wid = wid;
    widget->hei = hei;
    widget->panelNeedRedraw = &needRedraw;
    return widget.get();
}

Text *Panel::AddText(int x, int y, int wid, int hei, const char *text)
{
    return Add<Text>(x, y, wid, hei, text);
}

PushButton *Panel::AddPushButton(int x, int y, int wid, int hei, const char *text)
{
    return Add<PushButton>(x, y, wid, hei, text);
}

CheckBox *Panel::AddCheckBox(int x, int y, int wid, int hei, const char *text)
{
    return Add<CheckBox>(x, y, wid, hei, text);
}

void Panel::Draw()
{
    // Widgets of the toolkit's own classes are drawn in groups (the same
    // picture, far fewer activations and draw calls); a widget of any other
    // class draws itself, after everything before it. Walk by index and hold
    // a reference, so a widget stays alive for its whole Draw whatever that
    // Draw does to the list; the group is drawn before any such Draw runs.
    DrawGroup group;
    for (size_t i = 0; i < widgets.size(); ++i) {
        std::shared_ptr<Widget> widget = widgets[i];
        if (!widget || widget->hidden || group.Add(*widget))
            continue;
        group.Flush();
        widget->Draw();
    }
    group.Flush();
    RememberDrawn();
    needRedraw = false;
}

bool HitTest(const Widget &widget, int px, int py)
{
    // 64-bit sums: a widget near INT_MAX must not wrap around.
    const long long right = static_cast<long long>(widget.x) + widget.wid;
    const long long bottom = static_cast<long long>(widget.y) + widget.hei;
    return widget.x <= px && px <= right && widget.y <= py && py <= bottom;
}

void Panel::Click(int px, int py)
{
    for (size_t i = 0; i < widgets.size(); ++i) {
        std::shared_ptr<Widget> widget = widgets[i];
        if (!widget || widget->hidden || !HitTest(*widget, px, py))
            continue;
        widget->OnClick();
        lastClicked = widget.get();
    }
}

Widget *Panel::TakeLastClicked()
{
    Widget *clicked = lastClicked;
    lastClicked = nullptr;
    return clicked;
}

void Panel::MakeRadioGroup(const std::vector<CheckBox *> &group)
{
    for (CheckBox *box : group) {
        if (box)
            box->radioGroup = group;
    }
}

}  // namespace Tavik

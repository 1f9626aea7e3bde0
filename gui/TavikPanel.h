// Tavik: the panel that owns, draws and clicks a list of widgets.
#pragma once

#include "TavikCheckBox.h"
#include "TavikPushButton.h"
#include "TavikText.h"
#include "TavikWidget.h"

#include <memory>
#include <vector>

namespace Tavik {

// There are no callbacks: the application polls needRedraw to decide when to
// draw and GetLastClicked / TakeLastClicked to learn what was clicked.
// Widgets keep a pointer to needRedraw, so a panel is neither copied nor moved.
class Panel {
public:
    bool needRedraw = false;                       // set by visible changes and the application; cleared by Draw
    Widget *lastClicked = nullptr;                 // hit by the latest click that hit anything (not owned)
    std::vector<std::shared_ptr<Widget>> widgets;  // owning, in creation order

    Panel() = default;
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;
    virtual ~Panel();

    // Creators: append a widget with the given rectangle and text and return a
    // non-owning pointer to it, valid while the panel lives. Creation does not
    // raise needRedraw. A null text is taken as the empty text.
    Text *AddText(int x, int y, int wid, int hei, const char *text);
    PushButton *AddPushButton(int x, int y, int wid, int hei, const char *text);
    CheckBox *AddCheckBox(int x, int y, int wid, int hei, const char *text);

    // Draws every visible widget in creation order (later ones on top), then
    // clears needRedraw.
    void Draw();

    // Clicks every visible widget whose rectangle contains (px, py), both
    // edges included; the last of them in creation order becomes lastClicked.
    // A click that hits nothing leaves lastClicked alone.
    void Click(int px, int py);

    Widget *GetLastClicked() const { return lastClicked; }
    // Returns lastClicked and forgets it.
    Widget *TakeLastClicked();

    // Gives every listed box its own copy of the whole list as radioGroup.
    void MakeRadioGroup(const std::vector<CheckBox *> &group);

private:
    template <class W>
    W *Add(int x, int y, int wid, int hei, const char *text);
};

// True when (px, py) lies in the widget's click rectangle: x <= px <= x + wid
// and y <= py <= y + hei. Hidden widgets are not excluded here.
bool HitTest(const Widget &widget, int px, int py);

}  // namespace Tavik

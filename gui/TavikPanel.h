// Tavik: the panel that owns, draws and clicks a list of widgets.
#pragma once

#include "TavikCheckBox.h"
#include "TavikPushButton.h"
#include "TavikText.h"
#include "TavikWidget.h"

#include <memory>
#include <string>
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

    // Draws only what changed since the last Draw or DrawChanges, over the
    // frame that left in the colour buffer on a cleared background: each
    // area where a widget changed (its pixels before and after) is cleared,
    // with the scissor test, and every widget that reaches into it is drawn
    // again there, in creation order, which gives there the pixels Draw
    // would. Then clears needRedraw and returns true. Returns false and
    // draws nothing when it cannot tell what changed: nothing drawn yet,
    // the font renderer's font, viewport or modes changed, the OpenGL
    // viewport is not the font renderer's, or a widget cannot tell where it
    // draws (Widget::AreaDrawn); the caller then clears and calls Draw.
    bool DrawChanges();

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

    // A widget as the last frame drew it.
    struct Drawn {
        bool shown = false;
        int x = 0, y = 0, wid = 0, hei = 0, r = 0, g = 0, b = 0, a = 0;
        bool checked = false;
        std::string text;
        DrawnArea area;
    };
    // What the font renderer drew the last frame with.
    struct DrawnFont {
        int fontWid = 0, fontHei = 0, windowCoord = 0, viewportWid = 0, viewportHei = 0, viewportOrigin = 0,
            anchorAtBottom = 0;
        bool operator==(const DrawnFont &o) const;
    };
    static DrawnFont FontNow();
    // Records every widget as it now is; known only when each visible one
    // can tell where it draws.
    void RememberDrawn();
    bool SameAsDrawn(size_t index, const Widget &widget, const DrawnArea &area, bool bounded) const;
    static bool ChangedTail(const Drawn &drawn, const Widget &widget, const DrawnArea &area, DrawnArea &tail);

    std::vector<Drawn> drawn_;
    std::vector<DrawnArea> areasNow_;  // DrawChanges: each widget's area in the frame it draws
    DrawnFont drawnFont_;
    bool drawnKnown_ = false;
};

// True when (px, py) lies in the widget's click rectangle: x <= px <= x + wid
// and y <= py <= y + hei. Hidden widgets are not excluded here.
bool HitTest(const Widget &widget, int px, int py);

}  // namespace Tavik

// Tavik, inside the toolkit: widgets drawn as one group.
#pragma once

#include "TavikCheckBox.h"
#include "TavikPushButton.h"
#include "TavikText.h"

namespace Tavik {

// Gathers the frames and the texts of a run of widgets and draws them with
// one activation of each renderer: first every frame with the 2D renderer
// (one draw for the outlines, one per colour of the fills), then every text
// with the font renderer in one call (one draw once the renderer's line
// program is built, until then a draw call per 32 characters of a colour).
// Drawn one widget at a time the same picture costs two activations and two
// or three draw calls per widget.
//
// The picture is that of drawing each widget in turn: frames keep their
// order, a frame is only moved in front of an earlier widget's text when the
// two cannot share a pixel, and texts are drawn colour by colour only while
// texts of different colours cannot share one. A widget whose frame could
// touch a text already gathered, or whose text could touch one of another
// colour, makes the group draw what it holds first.
class DrawGroup {
public:
    DrawGroup() = default;
    DrawGroup(const DrawGroup &) = delete;
    DrawGroup &operator=(const DrawGroup &) = delete;
    ~DrawGroup() { Flush(); }

    // Adds a widget of one of the toolkit's own classes exactly (Text,
    // PushButton, CheckBox) and returns true; returns false for any other
    // class, derived ones included, whose own Draw must then be called after
    // Flush.
    bool Add(const Widget &widget);

    void AddLabel(const Text &label);
    void AddButton(const PushButton &button);
    void AddCheckBox(const CheckBox &box);

    // Draws everything gathered and empties the group.
    void Flush();

private:
    static constexpr int CAPACITY = 128;

    struct Frame {
        const Widget *widget;
        bool filled;  // a checked box: the widget colour fills the rectangle
    };
    struct Extent {  // window pixels a text or frame may cover, edges included; empty when right < left
        long long left, top, right, bottom;
        bool Touches(const Extent &other) const;
        void Grow(const Extent &other);  // to the smallest extent holding both
    };
    struct Colour {
        unsigned char r, g, b, a;
        bool operator==(const Colour &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    };
    struct TextPart {
        int x, y;  // bottom-left corner of the first line
        const char *text;
        Colour colour;
        Extent extent;
    };

    static Extent FrameExtent(const Widget &widget);
    static Colour ColourOf(const Widget &widget);
    void AddCentredText(const Widget &widget, const std::string &text, Colour colour);
    void AddFrame(const Widget &widget, bool filled);
    void AddText(const Widget &widget, int x, const char *text, Colour colour);
    void DrawFrames();
    void DrawTexts();

    Frame frames_[CAPACITY];
    TextPart texts_[CAPACITY];
    int frameCount_ = 0;
    int textCount_ = 0;
};

}  // namespace Tavik

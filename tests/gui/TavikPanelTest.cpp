// Panel logic: creation, hit testing, clicks, radio groups and the redraw
// flag. Nothing here draws, so no display is needed.
#include "TavikPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tavik::CheckBox;
using Tavik::Panel;
using Tavik::PushButton;
using Tavik::Text;
using Tavik::Widget;

// Ties each returned pointer to its place in the list, because that order later decides both
// drawing and which of several hit widgets counts as last clicked.
TEST(TavikPanel, CreatorsSetFieldsKeepOrderAndDoNotRaiseRedraw)
{
    Panel panel;
    Text *text = panel.AddText(1, 2, 3, 4, "label");
    PushButton *button = panel.AddPushButton(5, 6, 7, 8, "push");
    CheckBox *box = panel.AddCheckBox(-9, 10, 11, 12, "box");

    // Adding widgets does not request a redraw, so code that adds them to a panel already on
    // screen has to raise the flag itself.
    EXPECT_FALSE(panel.needRedraw);
    EXPECT_EQ(panel.lastClicked, nullptr);
    ASSERT_EQ(panel.widgets.size(), 3u);
    EXPECT_EQ(panel.widgets[0].get(), text);
    EXPECT_EQ(panel.widgets[1].get(), button);
    EXPECT_EQ(panel.widgets[2].get(), box);

    struct Expected {
        Widget *widget;
        int x, y, wid, hei;
        std::string text;
    };
    const Expected expected[] = {
        {text, 1, 2, 3, 4, "label"},
        {button, 5, 6, 7, 8, "push"},
        {box, -9, 10, 11, 12, "box"},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(e.widget->x, e.x);
        EXPECT_EQ(e.widget->y, e.y);
        EXPECT_EQ(e.widget->wid, e.wid);
        EXPECT_EQ(e.widget->hei, e.hei);
        EXPECT_EQ(e.widget->text, e.text);
        // SetCheck() and SetText() raise the flag through this pointer, so the panel must stay at
        // its address while its widgets are in use.
        EXPECT_EQ(e.widget->panelNeedRedraw, &panel.needRedraw);
        EXPECT_FALSE(e.widget->hidden);
        // Opaque blue by default.
        EXPECT_EQ(e.widget->r, 0);
        EXPECT_EQ(e.widget->g, 0);
        EXPECT_EQ(e.widget->b, 255);
        EXPECT_EQ(e.widget->a, 255);
    }
    EXPECT_FALSE(box->checked);
    EXPECT_TRUE(box->radioGroup.empty());
}

// A std::string must not be built from a null pointer, so the creators have to turn null into an
// empty text first.
TEST(TavikPanel, NullOrEmptyTextAtCreationIsEmpty)
{
    Panel panel;
    EXPECT_EQ(panel.AddText(0, 0, 1, 1, nullptr)->text, "");
    EXPECT_EQ(panel.AddPushButton(0, 0, 1, 1, "")->text, "");
    EXPECT_EQ(panel.AddCheckBox(0, 0, 1, 1, nullptr)->text, "");
}

// Weak pointers watch the widgets without keeping them alive. The box is put in a group that
// contains itself: if radioGroup owned its members, that cycle would keep the box from being
// released.
TEST(TavikPanel, DestroyingThePanelReleasesEveryWidget)
{
    std::vector<std::weak_ptr<Widget>> watched;
    {
        Panel panel;
        panel.AddText(0, 0, 1, 1, "a");
        panel.AddPushButton(0, 0, 1, 1, "b");
        CheckBox *box = panel.AddCheckBox(0, 0, 1, 1, "c");
        panel.MakeRadioGroup({box});
        for (const auto &w : panel.widgets)
            watched.push_back(w);
        // Shows that the widgets were alive while the panel was, so the check after the block
        // proves that destroying it released them.
        for (const auto &w : watched)
            EXPECT_FALSE(w.expired());
    }
    for (const auto &w : watched)
        EXPECT_TRUE(w.expired());
}

// Hit testing against a widget at (10, 20) of 30 x 40: both edges count.
TEST(TavikPanel, HitTestEdgesAreInclusive)
{
    Panel panel;
    Widget *w = panel.AddText(10, 20, 30, 40, "t");
    struct Case {
        int px, py;
        bool hit;
    };
    // The far edges are 10 + 30 = 40 and 20 + 40 = 60. Both still hit, while 41 and 61 miss, so
    // the area takes in 31 x 41 points.
    const Case cases[] = {
        {10, 20, true},  {40, 20, true},  {10, 60, true},  {40, 60, true},   {25, 40, true},
        {9, 20, false},  {41, 20, false}, {10, 19, false}, {10, 61, false},  {40, 61, false},
        {41, 61, false}, {9, 19, false},  {25, 0, false},  {-25, 40, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tavik::HitTest(*w, c.px, c.py), c.hit) << "(" << c.px << ", " << c.py << ")";
}

TEST(TavikPanel, HitTestNearIntLimitsDoesNotWrap)
{
    Panel panel;
    // The far corner, 2147483600 + 100, does not fit in an int. A sum that wrapped to a negative
    // number would make the first point miss, so the test has to be computed in a wider type or
    // without that sum.
    Widget *w = panel.AddText(2147483600, 2147483600, 100, 100, "edge");
    EXPECT_TRUE(Tavik::HitTest(*w, 2147483647, 2147483647));
    EXPECT_FALSE(Tavik::HitTest(*w, 0, 0));
    // The smallest int is written as a subtraction because 2147483648 itself is too large for an
    // int literal.
    EXPECT_FALSE(Tavik::HitTest(*w, -2147483647 - 1, 2147483647));
}

TEST(TavikPanel, ClickAtTheFarCornerHitsAndOnePixelBeyondMisses)
{
    Panel panel;
    CheckBox *box = panel.AddCheckBox(8, 394, 248, 32, "US Keyboard");

    // x = 257 is one past the far edge at 256. The miss leaves lastClicked null, and the next
    // click at (256, 426) hits the corner itself.
    panel.Click(8 + 248 + 1, 394);
    EXPECT_EQ(panel.GetLastClicked(), nullptr);
    EXPECT_FALSE(box->checked);

    panel.Click(8 + 248, 394 + 32);
    EXPECT_EQ(panel.GetLastClicked(), box);
    EXPECT_TRUE(box->checked);
}

TEST(TavikPanel, HiddenWidgetsAreNeitherClickedNorLastClicked)
{
    Panel panel;
    CheckBox *below = panel.AddCheckBox(0, 0, 100, 100, "below");
    CheckBox *hiddenBox = panel.AddCheckBox(0, 0, 100, 100, "hidden");
    hiddenBox->hidden = true;

    // The hidden box is later in the list and covers the same area, yet the click goes through to
    // the visible one.
    panel.Click(50, 50);
    EXPECT_TRUE(below->checked);
    EXPECT_FALSE(hiddenBox->checked);
    EXPECT_EQ(panel.GetLastClicked(), below);

    // Hiding the only widget under the point: the click hits nothing and the
    // earlier lastClicked stays.
    below->hidden = true;
    // The first click raised the flag by checking the box, so it is lowered here to show that the
    // second click leaves it alone.
    panel.needRedraw = false;
    panel.Click(50, 50);
    EXPECT_TRUE(below->checked);
    EXPECT_FALSE(panel.needRedraw);
    EXPECT_EQ(panel.GetLastClicked(), below);
}

TEST(TavikPanel, OverlappingWidgetsAreAllClickedAndTheLastOneWins)
{
    Panel panel;
    CheckBox *first = panel.AddCheckBox(0, 0, 50, 50, "first");
    CheckBox *second = panel.AddCheckBox(50, 50, 50, 50, "second");
    CheckBox *elsewhere = panel.AddCheckBox(200, 200, 10, 10, "elsewhere");

    // Edges are inclusive, so this one point belongs to both boxes. Both are toggled in list
    // order, and the later one ends up in lastClicked.
    panel.Click(50, 50);  // the shared corner of the first two
    EXPECT_TRUE(first->checked);
    EXPECT_TRUE(second->checked);
    EXPECT_FALSE(elsewhere->checked);
    EXPECT_EQ(panel.GetLastClicked(), second);

    panel.Click(10, 10);  // only the first
    // The box was checked by the first click, so this second click turns it off again, while the
    // other box keeps its state.
    EXPECT_FALSE(first->checked);
    EXPECT_TRUE(second->checked);
    EXPECT_EQ(panel.GetLastClicked(), first);
}

TEST(TavikPanel, ClickingLabelsAndPushButtonsOnlySetsLastClicked)
{
    // Runs with the flag down and up, which shows that such a click neither raises the flag nor
    // lowers one that something else has raised.
    for (bool flagBefore : {false, true}) {
        SCOPED_TRACE(flagBefore);
        Panel panel;
        Text *text = panel.AddText(0, 0, 10, 10, "text");
        PushButton *button = panel.AddPushButton(20, 0, 10, 10, "push");

        panel.needRedraw = flagBefore;
        panel.Click(5, 5);
        EXPECT_EQ(panel.GetLastClicked(), text);
        EXPECT_EQ(panel.needRedraw, flagBefore);
        EXPECT_EQ(text->text, "text");

        panel.Click(25, 5);
        EXPECT_EQ(panel.GetLastClicked(), button);
        EXPECT_EQ(panel.needRedraw, flagBefore);
    }
}

// Taking returns the widget and resets lastClicked to null, so a caller that polls this way
// handles a click once. Getting only looks, and repeated calls give the same widget. Both give
// null when nothing has been clicked.
TEST(TavikPanel, GetLastClickedKeepsItAndTakeLastClickedForgetsIt)
{
    Panel panel;
    PushButton *button = panel.AddPushButton(0, 0, 10, 10, "push");
    EXPECT_EQ(panel.TakeLastClicked(), nullptr);

    panel.Click(0, 0);
    EXPECT_EQ(panel.GetLastClicked(), button);
    EXPECT_EQ(panel.GetLastClicked(), button);
    EXPECT_EQ(panel.TakeLastClicked(), button);
    EXPECT_EQ(panel.lastClicked, nullptr);
    EXPECT_EQ(panel.GetLastClicked(), nullptr);
    EXPECT_EQ(panel.TakeLastClicked(), nullptr);
}

TEST(TavikPanel, PlainCheckBoxTogglesAndRaisesRedrawOnEveryClick)
{
    Panel panel;
    CheckBox *box = panel.AddCheckBox(0, 0, 10, 10, "toggle");
    for (bool expected : {true, false, true, false}) {
        // Lowered before each click, so that each toggle, on or off, has to raise the flag by
        // itself.
        panel.needRedraw = false;
        panel.Click(5, 5);
        EXPECT_EQ(box->checked, expected);
        EXPECT_TRUE(panel.needRedraw);
    }
}

// The converter's pair: US then JA, JA turned on before grouping.
struct TavikRadioPair : ::testing::Test {
    // The panel must be declared before the boxes: members are initialised in order of
    // declaration, and both boxes are created through it.
    Panel panel;
    CheckBox *us = panel.AddCheckBox(8, 394, 248, 32, "US Keyboard");
    CheckBox *ja = panel.AddCheckBox(320, 394, 248, 32, "JA Keyboard");

    void SetUp() override
    {
        // Checking the box raises the redraw flag, so the flag is lowered at the end of this
        // setup. The tests then see only what their own clicks cause.
        ja->SetCheck(true);
        panel.MakeRadioGroup({us, ja});
        panel.needRedraw = false;
    }
};

TEST_F(TavikRadioPair, MakeRadioGroupGivesEachBoxTheWholeList)
{
    // The list a box holds includes the box itself, so code that walks it to uncheck the others
    // has to skip the clicked one.
    const std::vector<CheckBox *> both = {us, ja};
    EXPECT_EQ(us->radioGroup, both);
    EXPECT_EQ(ja->radioGroup, both);
    // Grouping changes no box and requests no redraw.
    EXPECT_FALSE(us->checked);
    EXPECT_TRUE(ja->checked);
    EXPECT_FALSE(panel.needRedraw);
}

TEST_F(TavikRadioPair, ClickingTheCheckedBoxChangesNothing)
{
    // Unlike a plain check box, a box in a group does not turn off when clicked while checked. The
    // click still counts for lastClicked, even though nothing needs redrawing.
    panel.Click(320, 394);
    EXPECT_FALSE(us->checked);
    EXPECT_TRUE(ja->checked);
    EXPECT_FALSE(panel.needRedraw);
    EXPECT_EQ(panel.GetLastClicked(), ja);
}

TEST_F(TavikRadioPair, ClickingTheOtherBoxMovesTheCheck)
{
    panel.Click(8, 394);
    EXPECT_TRUE(us->checked);
    EXPECT_FALSE(ja->checked);
    EXPECT_TRUE(panel.needRedraw);
    EXPECT_EQ(panel.GetLastClicked(), us);

    panel.needRedraw = false;
    // The far corner is 320 + 248 = 568 and 394 + 32 = 426, which still hits because edges are
    // inclusive.
    panel.Click(568, 426);  // far corner of the JA box
    EXPECT_FALSE(us->checked);
    EXPECT_TRUE(ja->checked);
    EXPECT_TRUE(panel.needRedraw);
    EXPECT_EQ(panel.GetLastClicked(), ja);
}

TEST_F(TavikRadioPair, SetCheckIgnoresTheGroup)
{
    // SetCheck() changes just its own box, so code can leave two boxes of a group checked, or
    // none. The rule of one checked box is applied by a click, and callers of SetCheck() have to
    // keep it themselves.
    us->SetCheck(true);
    EXPECT_TRUE(us->checked);
    EXPECT_TRUE(ja->checked);
    ja->SetCheck(false);
    us->SetCheck(false);
    EXPECT_FALSE(us->checked);
    EXPECT_FALSE(ja->checked);

    // With none checked, a click checks the clicked box.
    panel.needRedraw = false;
    panel.Click(330, 400);
    EXPECT_FALSE(us->checked);
    EXPECT_TRUE(ja->checked);
    EXPECT_TRUE(panel.needRedraw);
}

TEST(TavikPanel, RadioClickUnchecksEveryOtherCheckedMember)
{
    Panel panel;
    CheckBox *a = panel.AddCheckBox(0, 0, 10, 10, "a");
    CheckBox *b = panel.AddCheckBox(20, 0, 10, 10, "b");
    CheckBox *c = panel.AddCheckBox(40, 0, 10, 10, "c");
    CheckBox *loose = panel.AddCheckBox(60, 0, 10, 10, "loose");
    std::vector<CheckBox *> group = {a, b, c};
    panel.MakeRadioGroup(group);
    group.clear();  // each box keeps its own copy
    // Two members are checked at once, a state that clicks alone would not produce. The click must
    // therefore go through the whole group and not stop at the first checked box it finds.
    a->SetCheck(true);
    c->SetCheck(true);
    loose->SetCheck(true);

    panel.Click(25, 5);
    EXPECT_FALSE(a->checked);
    EXPECT_TRUE(b->checked);
    EXPECT_FALSE(c->checked);
    EXPECT_TRUE(loose->checked);  // not in the group
    EXPECT_EQ(b->radioGroup.size(), 3u);
}

TEST(TavikPanel, RadioGroupWithANullEntrySkipsIt)
{
    Panel panel;
    CheckBox *a = panel.AddCheckBox(0, 0, 10, 10, "a");
    CheckBox *b = panel.AddCheckBox(20, 0, 10, 10, "b");
    // The null stands between the two boxes, so a click on either has to step over it to reach the
    // other.
    panel.MakeRadioGroup({a, nullptr, b});
    a->SetCheck(true);

    panel.Click(25, 5);
    EXPECT_FALSE(a->checked);
    EXPECT_TRUE(b->checked);
}

TEST(TavikPanel, RadioClickRaisesTheFlagOfEachMembersOwnPanel)
{
    Panel left, right;
    CheckBox *a = left.AddCheckBox(0, 0, 10, 10, "a");
    CheckBox *b = right.AddCheckBox(0, 0, 10, 10, "b");
    // The group spans two panels. Its lists hold plain pointers that own nothing, so both panels
    // must be alive when a member is clicked.
    left.MakeRadioGroup({a, b});
    a->SetCheck(true);
    left.needRedraw = right.needRedraw = false;

    right.Click(5, 5);
    EXPECT_FALSE(a->checked);
    EXPECT_TRUE(b->checked);
    // The click went to the right panel, but unchecking a box of the left one changes that picture
    // too. Each box raises the flag it was created with, while lastClicked changes only in the
    // panel that got the click.
    EXPECT_TRUE(left.needRedraw);
    EXPECT_TRUE(right.needRedraw);
    EXPECT_EQ(left.GetLastClicked(), nullptr);
    EXPECT_EQ(right.GetLastClicked(), b);
}

TEST(TavikPanel, SetCheckRaisesRedrawOnlyOnChange)
{
    struct Case {
        bool start, value, expectRedraw;
    };
    const Case cases[] = {
        {false, false, false},
        {true, true, false},
        {false, true, true},
        {true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.value);
        Panel panel;
        CheckBox *box = panel.AddCheckBox(0, 0, 10, 10, "box");
        // Written straight to the field, because SetCheck() would raise the flag before the step
        // under test.
        box->checked = c.start;
        box->SetCheck(c.value);
        EXPECT_EQ(box->checked, c.value);
        EXPECT_EQ(panel.needRedraw, c.expectRedraw);
    }
}

TEST(TavikPanel, SetTextAlwaysRaisesRedraw)
{
    struct Case {
        const char *start;
        const char *value;
        std::string expected;
    };
    // Setting the same text again still raises the flag, unlike SetCheck() with an unchanged
    // value. A null pointer empties the text.
    const Case cases[] = {
        {"same", "same", "same"}, {"", "", ""},         {"old", "new", "new"},
        {"old", "", ""},          {"old", nullptr, ""}, {"", "Shift+7", "Shift+7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        Panel panel;
        Text *text = panel.AddText(0, 0, 10, 10, c.start);
        text->SetText(c.value);
        EXPECT_EQ(text->text, c.expected);
        EXPECT_TRUE(panel.needRedraw);
    }
    Panel panel;
    PushButton *button = panel.AddPushButton(0, 0, 10, 10, "b");
    // The text can also be given as a std::string, with the same effect on the flag.
    button->SetText(std::string("from a string"));
    EXPECT_EQ(button->text, "from a string");
    EXPECT_TRUE(panel.needRedraw);
}

TEST(TavikPanel, WidgetOutsideAPanelChangesWithoutAFlag)
{
    // No panel has linked this box to a redraw flag, so the setters must check for one before
    // writing to it. OnClick() toggles the box back off, since it is in no group.
    Tavik::CheckBox box;
    box.SetText("loose");
    box.SetCheck(true);
    box.OnClick();
    EXPECT_EQ(box.text, "loose");
    EXPECT_FALSE(box.checked);
}

// Records the order in which the panel draws its widgets.
struct RecordingWidget : Widget {
    // Points to a list owned by the test. It must be set before the widget is drawn, because
    // Draw() uses it without a check.
    std::vector<std::string> *log = nullptr;
    void Draw() override { log->push_back(text); }
};

TEST(TavikPanel, DrawVisitsVisibleWidgetsInCreationOrder)
{
    Panel panel;
    std::vector<std::string> log;
    for (const char *name : {"first", "hidden", "second", "third"}) {
        auto widget = std::make_shared<RecordingWidget>();
        widget->text = name;
        widget->log = &log;
        // Compared as a std::string, since == between two char pointers would compare addresses
        // and not the characters.
        widget->hidden = std::string(name) == "hidden";
        panel.widgets.push_back(widget);
    }
    // These widgets are put into the list directly and raise nothing, so the flag is set by hand
    // to show that drawing lowers it.
    panel.needRedraw = true;
    panel.Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(panel.needRedraw);
}

TEST(TavikPanel, DrawClearsTheFlagWithNothingVisible)
{
    // An empty panel and one with only hidden widgets both count as drawn. If the flag stayed up,
    // a loop that redraws while it is raised would keep drawing for nothing.
    Panel empty;
    empty.needRedraw = true;
    empty.Draw();
    EXPECT_FALSE(empty.needRedraw);

    Panel allHidden;
    allHidden.AddText(0, 0, 10, 10, "a")->hidden = true;
    allHidden.AddCheckBox(0, 0, 10, 10, "b")->hidden = true;
    allHidden.AddPushButton(0, 0, 10, 10, "c")->hidden = true;
    allHidden.needRedraw = true;
    allHidden.Draw();
    EXPECT_FALSE(allHidden.needRedraw);
}

// Before the renderers exist (no GL context in this test) there is nothing to
// draw with: drawing visible widgets is skipped instead of crashing.
TEST(TavikPanel, DrawWithoutRenderersOnlyClearsTheFlag)
{
    Panel panel;
    panel.AddText(8, 8, 400, 32, "Zentaku");
    panel.AddPushButton(8, 428, 248, 32, "CLEAR(ENTER)");
    panel.AddCheckBox(320, 394, 248, 32, "JA Keyboard")->SetCheck(true);
    // The flag comes from SetCheck() on the last widget, as the creators do not raise it.
    ASSERT_TRUE(panel.needRedraw);
    panel.Draw();
    EXPECT_FALSE(panel.needRedraw);
}

}  // namespace

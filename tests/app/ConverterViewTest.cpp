// The converter view, the window's default, against the converter's layout
// table written out here: every widget's class, place in the order,
// rectangle and text at start and after typing, a click on US and ENTER;
// which widget a click at a point lands on; and the switch to the kana view
// and back with F3, which moves the widgets and leaves the converter alone.
#include "ConverterPanel.h"
#include "Fm7KeyMap.h"
#include "KuScriptedBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "ScriptedPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

enum Kind { kText, kCheckBox, kPushButton };

struct Row {
    Kind kind;
    int x, y, wid, hei;
    std::string name;
};

// The layout table, in its order: widgets 1 to 40.
std::vector<Row> LayoutTable()
{
    std::vector<Row> rows = {
        {kText, 8, 8, 400, 32, "title"},
        {kText, 8, 40, 400, 32, "credit"},
        {kText, 8, 72, 400, 32, "echo"},
        {kText, 8, 104, 400, 32, "committed"},
    };
    for (int n = 0; n < 32; ++n)
        rows.push_back({kText, 8 + 160 * (n / 8), 138 + 32 * (n % 8), 640, 32, "slot " + std::to_string(n)});
    rows.push_back({kCheckBox, 8, 394, 248, 32, "US box"});
    rows.push_back({kCheckBox, 320, 394, 248, 32, "JA box"});
    rows.push_back({kPushButton, 8, 428, 248, 32, "CLEAR"});
    rows.push_back({kPushButton, 320, 428, 248, 32, "EXIT"});
    return rows;
}

// What the 40 widgets say, and which box is on.
struct Texts {
    std::string echo, committed;
    std::vector<std::string> slots;
    bool us = false;
};

std::vector<std::string> Expected(const Texts &t)
{
    std::vector<std::string> texts = {"Zentaku", "FM-7 kana keys from romaji", t.echo, t.committed};
    for (int n = 0; n < 32; ++n)
        texts.push_back(size_t(n) < t.slots.size() ? t.slots[size_t(n)] : "");
    texts.insert(texts.end(), {"US Keyboard", "JA Keyboard", "CLEAR(ENTER)", "EXIT(ESC)"});
    return texts;
}

bool IsKind(const Tavik::Widget &w, Kind kind)
{
    switch (kind) {
    case kText: return typeid(w) == typeid(Tavik::Text);
    case kCheckBox: return typeid(w) == typeid(Tavik::CheckBox);
    case kPushButton: return typeid(w) == typeid(Tavik::PushButton);
    }
    return false;
}

class ConverterViewTest : public ::testing::Test {
protected:
    void SetUp() override { panel = OpenScriptedPanel(); }

    // The loop's input steps until everything posted is worked off.
    void WorkOff()
    {
        for (int i = 0; (KuScriptPendingMessages() > 0 || KuNextInputKind() != KUINPUT_NONE) && i < 1000; ++i) {
            KuProcessMessages();
            ProcessFrameInput(*panel);
        }
    }
    void Type(const std::string &letters)
    {
        for (char c : letters)
            KuScriptPostKey(c - 'a' + 'A', c);
        WorkOff();
    }
    void Key(int vk, int ch = 0)
    {
        KuScriptPostKey(vk, ch);
        WorkOff();
    }
    void LeftClick(int x, int y)
    {
        KuScriptPostMessage(KU_WM_LBUTTONDOWN, KU_MK_LBUTTON, KuPointLParam(x, y));
        KuScriptPostMessage(KU_WM_LBUTTONUP, 0, KuPointLParam(x, y));
        WorkOff();
    }

    // Every widget of the table where the table puts it, with its text;
    // nothing else shown but the status line in the strip below the buttons.
    void ExpectLayout(const Texts &t, const std::string &when)
    {
        SCOPED_TRACE(when);
        const std::vector<Row> rows = LayoutTable();
        const std::vector<std::string> texts = Expected(t);
        ASSERT_GE(panel->widgets.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Tavik::Widget &w = *panel->widgets[i];
            const Row &r = rows[i];
            EXPECT_TRUE(IsKind(w, r.kind)) << "widget " << i + 1 << " (" << r.name << ") is " << typeid(w).name();
            EXPECT_EQ(std::vector<int>({w.x, w.y, w.wid, w.hei}), std::vector<int>({r.x, r.y, r.wid, r.hei}))
                << "widget " << i + 1 << " (" << r.name << ")";
            EXPECT_EQ(w.text, texts[i]) << "widget " << i + 1 << " (" << r.name << ")";
            EXPECT_FALSE(w.hidden) << "widget " << i + 1 << " (" << r.name << ")";
        }
        EXPECT_EQ(panel->usKeyboardBox->checked, t.us);
        EXPECT_EQ(panel->jaKeyboardBox->checked, !t.us);
        for (size_t i = rows.size(); i < panel->widgets.size(); ++i) {
            const Tavik::Widget &w = *panel->widgets[i];
            if (&w == panel->statusLine) {
                EXPECT_GE(w.y, 461);
                EXPECT_LE(w.y + w.hei, 479);
                EXPECT_EQ(w.text, "") << "nothing sent or refused yet";
            } else {
                EXPECT_TRUE(w.hidden) << "widget " << i + 1 << " '" << w.text << "'";
            }
        }
    }

    std::unique_ptr<ConverterPanel> panel;
};

TEST_F(ConverterViewTest, WidgetsAreTheLayoutTableAtStartAndAfterInput)
{
    ExpectLayout({}, "at start");
    Type("kanji");
    ExpectLayout({"", "ka n ji ", {"T", "Y", "D", "@"}}, "after kanji");
    LeftClick(132, 410);  // the US box's centre
    ExpectLayout({"", "ka n ji ", {"T", "Y", "D", "["}, true}, "after a click on US");
    Key(KU_VK_RETURN, 13);
    ExpectLayout({"", "", {}, true}, "after ENTER");
}

// Where a click lands: the last widget in the order whose rectangle holds
// the point, edges included; outside every widget, nowhere. The strip below
// the buttons holds the status line, a text that reacts to nothing.
TEST_F(ConverterViewTest, ClicksLandOnTheLastWidgetUnderThePoint)
{
    const std::vector<Row> rows = LayoutTable();
    const auto landsOn = [&](int px, int py) -> int {  // 1-based order, 0 for none, -1 for the status line
        int hit = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].x <= px && px <= rows[i].x + rows[i].wid && rows[i].y <= py && py <= rows[i].y + rows[i].hei)
                hit = int(i) + 1;
        if (hit == 0 && py >= 461 && py <= 479 && px >= 8 && px <= 632)
            hit = -1;
        return hit;
    };
    struct Point {
        int x, y, expected;
    };
    std::vector<Point> points = {
        {100, 410, 37},  // US
        {400, 444, 40},  // EXIT
        {100, 394, 37},  // the last label row's bottom edge and the US box's top edge: the box
        {400, 394, 38},  // the same for the JA box
        {300, 394, 20},  // slots 7 and 15 end there, no box: the later label (slot 15)
        {600, 394, 36},  // slot 31, right of the JA box
        {290, 410, 0},   // between the boxes
        {600, 444, 0},   // right of EXIT
        {100, 427, 0},   // between the rows of boxes
        {500, 20, 0},    // right of the title
        {100, 137, 0},   // between the committed line and the first label row
        {8, 40, 2},      // the title's bottom edge is the credit's top edge: the credit
        {639, 300, 34},  // every label of the row reaches the right edge: the last (slot 29)
        {100, 470, -1},  // the status strip
        {0, 0, 0},      {639, 479, 0},
    };
    for (const Row &r : rows)
        for (const auto &corner :
             {std::make_pair(r.x, r.y), std::make_pair(r.x + r.wid, r.y), std::make_pair(r.x, r.y + r.hei),
              std::make_pair(r.x + r.wid, r.y + r.hei), std::make_pair(r.x + r.wid / 2, r.y + r.hei / 2)})
            if (corner.first < 640 && corner.second < 480)
                points.push_back({corner.first, corner.second, landsOn(corner.first, corner.second)});
    for (int x = 0; x < 640; x += 40)
        points.push_back({x, 394, landsOn(x, 394)});
    for (const Point &p : points) {
        panel->TakeLastClicked();
        panel->Click(p.x, p.y);
        const Tavik::Widget *clicked = panel->GetLastClicked();
        const Tavik::Widget *expected = p.expected > 0   ? panel->widgets[size_t(p.expected - 1)].get()
                                        : p.expected < 0 ? panel->statusLine
                                                         : nullptr;
        EXPECT_EQ(clicked, expected) << "click at (" << p.x << ", " << p.y << "), expected widget " << p.expected;
    }
}

// F3 moves the widgets to the kana view and back; the converter's state
// goes on in either view, and the slots hold the keystroke texts as the
// converter wrote them while the kana view's labels add each key's kana.
TEST_F(ConverterViewTest, F3SwitchesTheViewAndKeepsTheConverterState)
{
    Type("kanji");
    Key(KU_VK_F1 + 2);  // F3
    EXPECT_EQ(panel->view, ConverterView::Kana);
    EXPECT_FALSE(panel->sendButton->hidden);
    EXPECT_FALSE(panel->kanaLabel->hidden);
    EXPECT_EQ(panel->keystrokeLabels[0]->text, "T \xb6");  // T types カ
    EXPECT_EQ(panel->keystrokeTexts[0], "T");
    Type("ka");
    Key(KU_VK_BACK, 8);
    EXPECT_EQ(panel->echoLabel->text, "k");
    Key(KU_VK_F1 + 2);  // F3
    EXPECT_EQ(panel->view, ConverterView::Converter);
    ExpectLayout({"k", "ka n ji ", {"T", "Y", "D", "@"}}, "back in the converter view");
}

// What is said on the status line reaches both views: the converter view's
// strip holds one line of the 8 x 12 font (77 characters after the 8-pixel
// inset of a 624-pixel line), cut with "..."; the kana view wraps the whole
// text at a blank. Switching fits the same text again.
TEST_F(ConverterViewTest, TheStatusLineFitsWhatIsSaidToEachView)
{
    const std::string shortText = "typing 4 keys in 3 s: click into the emulator";
    const std::string longText =
        "clipboard text of 100 MB is over 1 MB: nothing pasted, and a good deal more words after it";
    SetStatusLine(*panel, shortText);
    EXPECT_EQ(panel->statusLine->text, shortText);
    SetStatusLine(*panel, longText);
    EXPECT_EQ(panel->statusLine->text, longText.substr(0, 74) + "...");
    Key(KU_VK_F1 + 2);  // F3
    EXPECT_EQ(panel->statusLine->text,
              "clipboard text of 100 MB is over 1 MB:\nnothing pasted, and a good deal more\nwords after it");
    Key(KU_VK_F1 + 2);
    EXPECT_EQ(panel->statusLine->text, longText.substr(0, 74) + "...");
    SetStatusLine(*panel, "");
    EXPECT_EQ(panel->statusLine->text, "");
}

}  // namespace

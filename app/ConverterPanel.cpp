#include "ConverterPanel.h"

#include "KuKeyCode.h"
#include "KuSimpleWindow.h"

const char *const kConverterTitle = "Zentaku";
const char *const kConverterCredit = "FM-7 kana keys from romaji";

namespace {

constexpr int kColumnWidth = 160;
constexpr int kRowHeight = 32;
constexpr int kRowsPerColumn = 8;

DisplaySlot BindTo(Tavik::Text *label)
{
    return [label](const std::string &text) { label->SetText(text); };
}

}  // namespace

void BuildConverterPanel(ConverterPanel &panel)
{
    panel.titleText = panel.AddText(8, 8, 400, 32, kConverterTitle);
    panel.AddText(8, 40, 400, 32, kConverterCredit);
    panel.echoLabel = panel.AddText(8, 72, 400, 32, "");
    panel.committedLabel = panel.AddText(8, 104, 400, 32, "");
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n) {
        int x = 8 + kColumnWidth * (n / kRowsPerColumn);
        int y = 138 + kRowHeight * (n % kRowsPerColumn);
        panel.keystrokeLabels[n] = panel.AddText(x, y, 640, 32, "");
    }

    RomajiDisplaySlots &slots = panel.converter.slots;
    slots.echoText = BindTo(panel.echoLabel);
    slots.committedLine = BindTo(panel.committedLabel);
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n)
        slots.keystrokeTexts[n] = BindTo(panel.keystrokeLabels[n]);

    panel.usKeyboardBox = panel.AddCheckBox(8, 394, 248, 32, "US Keyboard");
    panel.jaKeyboardBox = panel.AddCheckBox(320, 394, 248, 32, "JA Keyboard");
    panel.jaKeyboardBox->SetCheck(true);

    panel.keyboardGroup.push_back(panel.usKeyboardBox);
    panel.keyboardGroup.push_back(panel.jaKeyboardBox);
    panel.MakeRadioGroup(panel.keyboardGroup);

    panel.clearButton = panel.AddPushButton(8, 428, 248, 32, "CLEAR(ENTER)");
    panel.exitButton = panel.AddPushButton(320, 428, 248, 32, "EXIT(ESC)");

    panel.needRedraw = true;
}

namespace {

void HandleKey(ConverterPanel &panel, int key)
{
    switch (key) {
    case KUKEY_ESC: panel.exitRequested = true; break;
    case KUKEY_ENTER: panel.converter.Clear(); break;
    case KUKEY_BS: panel.converter.Backspace(); break;
    default: break;
    }
}

// A left-button release is a click; the widget it lands on acts at once, so
// that what follows it in the arrival order sees its effect.
void HandleMouseEvent(ConverterPanel &panel)
{
    int lButton, mButton, rButton, x, y;
    if (KuNextMouseEvent(lButton, mButton, rButton, x, y) == KUMOUSE_LUP)
        panel.Click(x, y);

    const Tavik::Widget *clicked = panel.GetLastClicked();
    if (clicked == panel.exitButton)
        panel.exitRequested = true;
    else if (clicked == panel.jaKeyboardBox)
        panel.converter.SelectKeyboard(KeyboardLayout::JA);
    else if (clicked == panel.usKeyboardBox)
        panel.converter.SelectKeyboard(KeyboardLayout::US);
    else if (clicked == panel.clearButton)
        panel.converter.Clear();
    panel.TakeLastClicked();
}

}  // namespace

void ProcessFrameInput(ConverterPanel &panel)
{
    // Entries are taken in the order they arrived across the three queues,
    // at most one of each kind: the walk stops at the first entry of a kind
    // already taken, which waits for the next iteration. Taking the queues
    // one after the other instead would let a backlog of key codes without
    // characters (Shift, Caps Lock) fall behind the characters typed after
    // them, so a BackSpace would take back a later letter.
    bool taken[4] = {};
    for (int kind = KuNextInputKind(); kind != KUINPUT_NONE && !taken[kind]; kind = KuNextInputKind()) {
        taken[kind] = true;
        switch (kind) {
        case KUINPUT_KEY: HandleKey(panel, KuNextKey()); break;
        case KUINPUT_MOUSE: HandleMouseEvent(panel); break;
        case KUINPUT_CHAR: panel.converter.TypeCharacter(KuNextChar()); break;
        }
    }
}

// The converter's one screen: a widget panel holding the romaji converter,
// whose display slots are bound to the panel's text widgets.
#pragma once

#include "RomajiConverter.h"
#include "Tavik.h"

#include <array>
#include <vector>

struct ConverterPanel : public Tavik::Panel {
    RomajiConverter converter;
    Tavik::Text *titleText = nullptr;
    Tavik::Text *echoLabel = nullptr;       // the pending input
    Tavik::Text *committedLabel = nullptr;  // the committed chunks
    std::array<Tavik::Text *, KEYSTROKE_SLOT_COUNT> keystrokeLabels{};
    Tavik::CheckBox *usKeyboardBox = nullptr;
    Tavik::CheckBox *jaKeyboardBox = nullptr;
    std::vector<Tavik::CheckBox *> keyboardGroup;  // US box first, JA box second
    Tavik::PushButton *clearButton = nullptr;
    Tavik::PushButton *exitButton = nullptr;
    bool exitRequested = false;
};

// The fixed texts of the panel.
extern const char *const kConverterTitle;
extern const char *const kConverterCredit;

// Creates and places all 40 widgets, binds the converter's display slots to
// the text widgets, turns the JA box on, groups the two boxes and raises
// needRedraw.
void BuildConverterPanel(ConverterPanel &panel);

// One iteration's input: at most one key code, one mouse event and one
// character, taken and handled in the order they arrived, each click with
// the reaction of the widget it lands on.
void ProcessFrameInput(ConverterPanel &panel);

// The converter's one screen: a widget panel holding the romaji converter,
// whose display slots are bound to the panel's text widgets.
#pragma once

#include "KanaInput.h"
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
    // Additions beside the converter's own widgets.
    Tavik::Text *kanaLabel = nullptr;  // the committed text in katakana, as the FM-7 shows it
    Tavik::PushButton *sendButton = nullptr;
    Tavik::Text *sendStatusLabel = nullptr;
    // SEND: F2 or a click on the button asks to start a send, or to cancel
    // the one under way; while one is (sendActive), ESC cancels it instead
    // of ending the program. WindowSend takes the requests.
    bool sendRequested = false;
    bool sendCancelRequested = false;
    bool sendActive = false;
    // Where each committed chunk's kana ends in the kana line's text, which
    // is kept in step with the chunks.
    std::vector<size_t> committedKanaEnds;
    KanaInput kanaInput;  // typed and pasted characters on their way to the converter
    // The kana of the keystrokes shown, worked out once per refresh, when
    // keystroke slot 0 (always written first) is written.
    std::vector<std::string> keystrokeKana;
    // Each slot's label with its kana; once the last slot is written the
    // labels are placed, as many grid cells each as its text needs.
    std::array<std::string, KEYSTROKE_SLOT_COUNT> keystrokeTexts;
};

// The fixed texts of the panel.
extern const char *const kConverterTitle;
extern const char *const kConverterCredit;

// Creates and places the widgets, binds the converter's display slots to
// the text widgets (each keystroke label also shows the kana of its FM-7
// key, and the kana line follows the committed line: the kana of every
// committed chunk in the bitmap fonts' JIS X 0201 katakana, a voiced kana in
// two cells, kept in step with the chunks), turns the JA box on, groups the
// two boxes and raises needRedraw.
void BuildConverterPanel(ConverterPanel &panel);

// One iteration's input: at most one key code, one mouse event, one
// character and one paste, taken and handled in the order they arrived, each
// click with the reaction of the widget it lands on. Ctrl+V and Shift+Insert
// paste the clipboard, the middle button the primary selection; a paste is
// typed whole, each character as if typed.
void ProcessFrameInput(ConverterPanel &panel);

// The kana that the first `count` keystrokes (counted as the converter's
// keystroke slots count them) type on the FM-7, in JIS X 0201; "" for a
// keystroke whose key types no kana. Fewer when there are fewer keystrokes.
std::vector<std::string> KeystrokeKanaTexts(const RomajiConverter &converter, int count);

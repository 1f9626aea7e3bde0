// The converter's one screen: a widget panel holding the romaji converter,
// whose display slots are bound to the panel's text widgets.
#pragma once

#include "CodePageCharacters.h"
#include "KanaInput.h"
#include "RomajiConverter.h"
#include "Tavik.h"
#include "WindowReading.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The two ways the panel lays out the same widgets and converter state.
// Converter: the converter's own panel (title, credit line, pending input,
// committed chunks, 32 keystroke labels holding exactly the slot texts, the
// two boxes and CLEAR and EXIT) with one status line in the strip below the
// buttons. Kana: the same with the kana of every keystroke and of the
// committed text, a SEND button and a two-line status.
enum class ConverterView { Converter, Kana };

// A text label drawn in a font of its own height (the font renderer's
// current font is put back after it), so that the status line can use a
// smaller font than the panel around it.
class StatusLine : public Tavik::Text {
public:
    int fontHei = 20;  // the requested height, as QvGLSLBitmapFontRendererSetFontSize takes it
    void Draw() override;
    // In the cells of its font, known once it has drawn in that font.
    bool AreaDrawn(Tavik::DrawnArea &area) const override;

private:
    // The font height asked for at the last Draw that drew, and the cell
    // size it gave (-1 before any).
    int cellsOfFontHei_ = -1;
    int cellWid_ = 0, cellHei_ = 0;
};

struct ConverterPanel : public Tavik::Panel {
    RomajiConverter converter;
    Tavik::Text *titleText = nullptr;
    Tavik::Text *creditText = nullptr;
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
    Tavik::Text *kanaLabel = nullptr;         // the committed text in katakana, as the FM-7 shows it
    Tavik::PushButton *sendButton = nullptr;  // shown in the kana view only
    StatusLine *statusLine = nullptr;         // SEND's countdown, progress and outcome; refusals
    std::string statusText;                   // what the status line says, before it is fitted to the view
    Tavik::Text *moreNote = nullptr;          // kana view: how many keystrokes the grid leaves out ("+5 more")
    ConverterView view = ConverterView::Converter;
    // SEND: F2 or a click on the button asks to start a send, or to cancel
    // the one under way; while one is (sendActive), ESC cancels it instead
    // of ending the program. WindowSend takes the requests.
    bool sendRequested = false;
    bool sendCancelRequested = false;
    bool sendActive = false;
    // Where each committed chunk's kana ends in the kana line's text, which
    // is kept in step with the chunks.
    std::vector<size_t> committedKanaEnds;
    CodePageCharacters typedCharacters;  // the character queue's codes as characters
    KanaInput kanaInput;                 // typed and pasted characters on their way to the converter
    WindowReading reading;               // kanji on their way to kanaInput, read into kana
    // A paste being typed, a slice per iteration, and how much of it is.
    std::vector<int32_t> pasteCodes;
    size_t pasteTyped = 0;
    // The text of every keystroke slot, exactly as the converter wrote it.
    // The converter view shows them as they are; the kana view, once the
    // last slot is written, shows each with its key's kana, as many grid
    // cells each as its text needs.
    std::array<std::string, KEYSTROKE_SLOT_COUNT> keystrokeTexts;
};

// The fixed texts of the panel.
extern const char *const kConverterTitle;
extern const char *const kConverterCredit;

// Creates the widgets in the converter view's order (title, credit, pending
// and committed lines, keystroke labels 0 to 31, US and JA box, CLEAR and
// EXIT; then the kana line, SEND, the status line and the kana view's "+N more" note), places them for the
// converter view, binds the converter's display slots to the text widgets
// (the kana line follows the committed line: the kana of every committed
// chunk in the bitmap fonts' JIS X 0201 katakana, a voiced kana in two
// cells, kept in step with the chunks), turns the JA box on, groups the two
// boxes and raises needRedraw.
void BuildConverterPanel(ConverterPanel &panel);

// Lays the panel out for `view`: the widgets move, show or hide, the
// keystroke labels and the status line are fitted to it; the converter's
// state is not touched. Raises needRedraw.
void SetConverterView(ConverterPanel &panel, ConverterView view);

// The one way to say something on the status line, in either view: the
// converter view shows it on one line of the small font (cut with "..."
// when it is longer), the kana view on up to two lines of the panel's font.
// "" empties it. Only a change of text redraws.
void SetStatusLine(ConverterPanel &panel, const std::string &text);

// `text` with line feeds in place of the spaces where it would run past
// `columns` cells.
std::string WrapStatus(const std::string &text, size_t columns);

// One iteration's input: at most one key code, one mouse event, one
// character and one paste, taken and handled in the order they arrived, each
// click with the reaction of the widget it lands on. Ctrl+V and Shift+Insert
// paste the clipboard, the middle button the primary selection; a paste is
// typed each character as if typed, a slice of it per iteration, and what
// came after it is taken once it is typed whole. A paste refused for its
// size types nothing and says so on the status line. F3 switches the view.
void ProcessFrameInput(ConverterPanel &panel);

// True while a paste is being typed: the main loop has work without input.
bool PasteBeingTyped(const ConverterPanel &panel);

// The status line of a paste refused for its size (`bytes` of text).
std::string RefusedPasteStatus(std::uint64_t bytes);

// The kana that the first `count` keystrokes (counted as the converter's
// keystroke slots count them) type on the FM-7, in JIS X 0201; "" for a
// keystroke whose key types no kana. Fewer when there are fewer keystrokes.
std::vector<std::string> KeystrokeKanaTexts(const RomajiConverter &converter, int count);

#include "ConverterPanel.h"

#include "Fm7KeyMapData.h"
#include "Keystrokes.h"
#include "KuKeyCode.h"
#include "KuSimpleWindow.h"
#include "QvGLSLJisX0201.h"

const char *const kConverterTitle = "Zentaku";
const char *const kConverterCredit = "FM-7 kana keys from romaji";

namespace {

// The layout, in window pixels. Every line holds a 16 x 20 font's text with
// room above and below. The keystroke labels flow through a grid of cells
// that hold up to 12 characters, so "Shift+7 ｬ" keeps a clear gap before the
// next label; a longer one (a key the US keyboard lacks, with its kana)
// takes as many cells side by side as it needs. No two widgets share a
// pixel, edges included, so a click lands on one.
constexpr int kLineX = 8;
constexpr int kLineWid = 624;
constexpr int kLineHei = 25;  // one pixel apart from the next line
constexpr int kTitleY = 4;
constexpr int kCreditX = 136;  // beside the title
constexpr int kEchoY = 32;
constexpr int kCommittedY = 58;
constexpr int kKanaY = 84;
constexpr int kSlotTop = 110;
constexpr int kColumnWidth = 208;
constexpr int kColumns = 3;
constexpr int kRowHeight = 21;  // the font's height and one pixel
constexpr int kRows = 11;
constexpr int kCells = kColumns * kRows;
constexpr int kGlyphWid = 16;  // the 16 x 20 font's cell
constexpr int kTextInset = 8;  // where a text widget starts its text
constexpr int kBoxY = 342;
constexpr int kButtonY = 378;
constexpr int kBoxHei = 30;
constexpr int kStatusY = 414;

DisplaySlot BindTo(Tavik::Text *label)
{
    return [label](const std::string &text) { label->SetText(text); };
}

// The kana an FM-7 key types, with or without shift (UTF-8), or "".
std::string KanaOfStep(const KeyStep &step)
{
    for (int i = 0; i < fm7KanaKeyCount; ++i) {
        const Fm7KanaKey &key = fm7KanaKeys[i];
        if (key.fm7Key != step.fm7Key)
            continue;
        const char *kana = step.shift ? key.shiftedKana : key.kana;
        return kana ? kana : "";
    }
    return "";
}

// How many grid cells side by side `text` needs to fit.
int SpanOf(const std::string &text)
{
    int span = 1;
    while (span < kColumns && kTextInset + int(text.size()) * kGlyphWid > span * kColumnWidth - 4)
        ++span;
    return span;
}

void PlaceInCells(Tavik::Text *label, int cell, int span)
{
    label->x = kLineX + kColumnWidth * (cell % kColumns);
    label->y = kSlotTop + kRowHeight * (cell / kColumns);
    label->wid = kColumnWidth * span - 4;
    label->hei = kRowHeight - 1;
}

// The keystroke labels in reading order, row by row through the grid, each
// in as many cells as it needs; a label that does not fit the rest of its
// row starts the next one. When the grid cannot hold them all, the labels
// after the last that fits stay hidden and the cell after it says how many
// there are ("+5 more"): no label is drawn cut off or over another.
void PlaceKeystrokeLabels(ConverterPanel &panel)
{
    int count = 0;  // the labels with text; the slots after them are blank
    while (count < KEYSTROKE_SLOT_COUNT && !panel.keystrokeTexts[size_t(count)].empty())
        ++count;
    std::array<int, KEYSTROKE_SLOT_COUNT> start{}, span{};
    int shown = 0, end = 0;  // labels placed, and the cell after the last
    const auto flow = [&](int limit) {
        shown = 0;
        end = 0;
        for (int cell = 0; shown < count; ++shown) {
            span[size_t(shown)] = SpanOf(panel.keystrokeTexts[size_t(shown)]);
            if (cell % kColumns + span[size_t(shown)] > kColumns)
                cell += kColumns - cell % kColumns;
            if (cell + span[size_t(shown)] > limit)
                break;
            start[size_t(shown)] = cell;
            cell += span[size_t(shown)];
            end = cell;
        }
    };
    flow(kCells);
    const bool cut = shown < count;
    if (cut)
        flow(kCells - 1);  // one cell kept for the note
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n) {
        Tavik::Text *label = panel.keystrokeLabels[size_t(n)];
        if (n < shown) {
            PlaceInCells(label, start[size_t(n)], span[size_t(n)]);
            label->SetText(panel.keystrokeTexts[size_t(n)]);
            label->hidden = false;
        } else if (cut && n == shown) {
            PlaceInCells(label, end, 1);
            label->SetText("+" + std::to_string(count - shown) + " more");
            label->hidden = false;
        } else {
            PlaceInCells(label, n, 1);
            label->SetText("");
            label->hidden = true;
        }
    }
    panel.needRedraw = true;
}

// Brings the kana line in step with the converter's chunks, editing the
// label's text in place rather than copying a whole line in. Chunks are only
// ever taken off or put on at the end (a commit, BS reopening one, ENTER
// taking them all), and the JIS X 0201 text of a line is its chunks' texts
// one after the other, so only the chunks that changed are looked at: a
// keystroke costs the same however many chunks there are. Between two
// writes of the committed line BS reopens at most one chunk, so of those
// still counted only the last can have been replaced.
void FollowCommittedChunks(ConverterPanel &panel)
{
    std::string &kana = panel.kanaLabel->text;
    const std::vector<RomajiEntry> &entries = panel.converter.chunkEntries();
    std::vector<size_t> &ends = panel.committedKanaEnds;
    if (ends.size() > entries.size())
        ends.resize(entries.size());
    if (!ends.empty()) {
        const size_t begin = ends.size() > 1 ? ends[ends.size() - 2] : 0;
        if (kana.compare(begin, ends.back() - begin, QvGLSLJisX0201FromUtf8(entries[ends.size() - 1].kana)) != 0)
            ends.pop_back();
    }
    kana.resize(ends.empty() ? 0 : ends.back());
    for (size_t chunk = ends.size(); chunk < entries.size(); ++chunk) {
        kana += QvGLSLJisX0201FromUtf8(entries[chunk].kana);
        ends.push_back(kana.size());
    }
    panel.needRedraw = true;
}

}  // namespace

std::vector<std::string> KeystrokeKanaTexts(const RomajiConverter &converter, int count)
{
    std::vector<std::string> kana;
    for (const RomajiEntry &entry : converter.chunkEntries()) {
        for (const KeyStep &step : entry.steps) {
            if (int(kana.size()) == count)
                return kana;
            if (KeystrokeText(converter.keyMap, step).empty())
                continue;  // no keystroke, as the slots count them
            kana.push_back(QvGLSLJisX0201FromUtf8(KanaOfStep(step)));
        }
    }
    return kana;
}

void BuildConverterPanel(ConverterPanel &panel)
{
    panel.titleText = panel.AddText(kLineX, kTitleY, kCreditX - kLineX - 4, kLineHei, kConverterTitle);
    panel.AddText(kCreditX, kTitleY, kLineWid + kLineX - kCreditX, kLineHei, kConverterCredit);
    panel.echoLabel = panel.AddText(kLineX, kEchoY, kLineWid, kLineHei, "");
    panel.committedLabel = panel.AddText(kLineX, kCommittedY, kLineWid, kLineHei, "");
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n) {
        panel.keystrokeLabels[n] = panel.AddText(0, 0, 0, 0, "");
        PlaceInCells(panel.keystrokeLabels[n], n, 1);
        panel.keystrokeLabels[n]->hidden = true;
    }

    RomajiDisplaySlots &slots = panel.converter.slots;
    slots.echoText = BindTo(panel.echoLabel);
    ConverterPanel *p = &panel;
    slots.committedLine = [p](const std::string &text) {
        p->committedLabel->SetText(text);
        FollowCommittedChunks(*p);
    };
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n) {
        slots.keystrokeTexts[n] = [p, n](const std::string &text) {
            if (n == 0)
                p->keystrokeKana = KeystrokeKanaTexts(p->converter, KEYSTROKE_SLOT_COUNT);
            const bool hasKana = !text.empty() && size_t(n) < p->keystrokeKana.size() && !p->keystrokeKana[n].empty();
            p->keystrokeTexts[size_t(n)] = hasKana ? text + " " + p->keystrokeKana[n] : text;
            if (n == KEYSTROKE_SLOT_COUNT - 1)  // the last slot: all labels known
                PlaceKeystrokeLabels(*p);
        };
    }

    panel.usKeyboardBox = panel.AddCheckBox(8, kBoxY, 304, kBoxHei, "US Keyboard");
    panel.jaKeyboardBox = panel.AddCheckBox(328, kBoxY, 304, kBoxHei, "JA Keyboard");
    panel.jaKeyboardBox->SetCheck(true);

    panel.keyboardGroup.push_back(panel.usKeyboardBox);
    panel.keyboardGroup.push_back(panel.jaKeyboardBox);
    panel.MakeRadioGroup(panel.keyboardGroup);

    panel.clearButton = panel.AddPushButton(8, kButtonY, 200, kBoxHei, "CLEAR(ENTER)");
    panel.exitButton = panel.AddPushButton(432, kButtonY, 200, kBoxHei, "EXIT(ESC)");

    panel.kanaLabel = panel.AddText(kLineX, kKanaY, kLineWid, kLineHei, "");
    panel.sendButton = panel.AddPushButton(220, kButtonY, 200, kBoxHei, "SEND(F2)");
    panel.sendStatusLabel = panel.AddText(kLineX, kStatusY, kLineWid, kLineHei, "");

    panel.needRedraw = true;
}

namespace {

void HandleKey(ConverterPanel &panel, int key)
{
    const int modifiers = KuLastKeyModifiers();
    switch (key) {
    case KUKEY_ESC:
        if (panel.sendActive)
            panel.sendCancelRequested = true;
        else
            panel.exitRequested = true;
        break;
    case KUKEY_F2: panel.sendRequested = true; break;
    case KUKEY_ENTER:
        panel.kanaInput.Forget();
        panel.converter.Clear();
        break;
    case KUKEY_BS:
        panel.kanaInput.Forget();
        panel.converter.Backspace();
        break;
    case KUKEY_V:
        if ((modifiers & (KUMOD_CTRL | KUMOD_ALT)) == KUMOD_CTRL)
            KuRequestClipboardText(KUCLIPBOARD_CLIPBOARD);
        break;
    case KUKEY_INS:
        if (modifiers == KUMOD_SHIFT)
            KuRequestClipboardText(KUCLIPBOARD_CLIPBOARD);
        break;
    default: break;
    }
}

// A left-button release is a click; the widget it lands on acts at once, so
// that what follows it in the arrival order sees its effect. The middle
// button pastes the primary selection, as X11 programs do.
void HandleMouseEvent(ConverterPanel &panel)
{
    int lButton, mButton, rButton, x, y;
    const int type = KuNextMouseEvent(lButton, mButton, rButton, x, y);
    if (type == KUMOUSE_LUP)
        panel.Click(x, y);
    else if (type == KUMOUSE_MDOWN)
        KuRequestClipboardText(KUCLIPBOARD_PRIMARY);

    const Tavik::Widget *clicked = panel.GetLastClicked();
    if (clicked == panel.exitButton) {
        panel.exitRequested = true;
    } else if (clicked == panel.jaKeyboardBox) {
        panel.kanaInput.Forget();
        panel.converter.SelectKeyboard(KeyboardLayout::JA);
    } else if (clicked == panel.usKeyboardBox) {
        panel.kanaInput.Forget();
        panel.converter.SelectKeyboard(KeyboardLayout::US);
    } else if (clicked == panel.sendButton) {
        panel.sendRequested = true;
    } else if (clicked == panel.clearButton) {
        panel.kanaInput.Forget();
        panel.converter.Clear();
    }
    panel.TakeLastClicked();
}

}  // namespace

void ProcessFrameInput(ConverterPanel &panel)
{
    // Entries are taken in the order they arrived across the queues, at
    // most one of each kind: the walk stops at the first entry of a kind
    // already taken, which waits for the next iteration. Taking the queues
    // one after the other instead would let a backlog of key codes without
    // characters (Shift, Caps Lock) fall behind the characters typed after
    // them, so a BackSpace would take back a later letter.
    bool taken[5] = {};
    for (int kind = KuNextInputKind(); kind != KUINPUT_NONE && !taken[kind]; kind = KuNextInputKind()) {
        taken[kind] = true;
        switch (kind) {
        case KUINPUT_KEY: HandleKey(panel, KuNextKey()); break;
        case KUINPUT_MOUSE: HandleMouseEvent(panel); break;
        case KUINPUT_CHAR: panel.kanaInput.Type(panel.converter, KuNextChar()); break;
        case KUINPUT_CLIPBOARD: panel.kanaInput.TypeText(panel.converter, CodesOfText(KuNextClipboardText())); break;
        }
    }
}

#include "ConverterPanel.h"

#include "Fm7Kana.h"
#include "Keystrokes.h"
#include "KuKeyCode.h"
#include "KuSimpleWindow.h"
#include "QvGLSLBitmapFontRenderer.h"
#include "QvGLSLJisX0201.h"

#include <algorithm>
#include <memory>

const char *const kConverterTitle = "Zentaku";
const char *const kConverterCredit = "FM-7 kana keys from romaji";

namespace {

// The converter view: the converter's panel with one status line added in
// the strip between the push buttons' bottom edge (y 460) and the window's
// bottom edge, in the 8 x 12 font so that it fits those 19 rows.
constexpr int kPanelX = 8;
constexpr int kPanelLineWid = 400;
constexpr int kPanelRowHei = 32;
constexpr int kPanelTitleY = 8, kPanelCreditY = 40, kPanelEchoY = 72, kPanelCommittedY = 104;
constexpr int kPanelSlotTop = 138, kPanelSlotColumnWid = 160, kPanelSlotsPerColumn = 8, kPanelSlotWid = 640;
constexpr int kPanelBoxY = 394, kPanelButtonY = 428, kPanelRightX = 320, kPanelBoxWid = 248;
constexpr int kWindowWid = 640;
constexpr int kStripY = 461, kStripHei = 18, kStripFontHei = 12, kStripFontWid = 8;

// The kana view. Every line holds a 16 x 20 font's text with room above and
// below. The keystroke labels flow through a grid of cells that hold up to
// 12 characters, so "Shift+7 ｬ" keeps a clear gap before the next label; a
// longer one (a key the US keyboard lacks, with its kana) takes as many
// cells side by side as it needs. No two widgets share a pixel, edges
// included, so a click lands on one.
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
constexpr int kPanelFontHei = 20;

void Place(Tavik::Widget *widget, int x, int y, int wid, int hei)
{
    widget->x = x;
    widget->y = y;
    widget->wid = wid;
    widget->hei = hei;
    widget->hidden = false;
}

DisplaySlot BindTo(Tavik::Text *label)
{
    return [label](const std::string &text) { label->SetText(text); };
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
    // Each label with the kana of its key, when the key types one.
    const std::vector<std::string> kana = KeystrokeKanaTexts(panel.converter, count);
    std::array<std::string, KEYSTROKE_SLOT_COUNT> texts;
    for (int n = 0; n < count; ++n) {
        const std::string &slot = panel.keystrokeTexts[size_t(n)];
        const bool hasKana = size_t(n) < kana.size() && !kana[size_t(n)].empty();
        texts[size_t(n)] = hasKana ? slot + " " + kana[size_t(n)] : slot;
    }
    std::array<int, KEYSTROKE_SLOT_COUNT> start{}, span{};
    int shown = 0, end = 0;  // labels placed, and the cell after the last
    const auto flow = [&](int limit) {
        shown = 0;
        end = 0;
        for (int cell = 0; shown < count; ++shown) {
            span[size_t(shown)] = SpanOf(texts[size_t(shown)]);
            if (cell % kColumns + span[size_t(shown)] > kColumns)
                cell += kColumns - cell % kColumns;
            if (cell + span[size_t(shown)] > limit)
                break;
            start[size_t(shown)] = cell;
            cell += span[size_t(shown)];
            end = cell;
        }
    };
    // The slots hold the first keystrokes only: when they are all written,
    // more may follow them.
    const int total =
        count == KEYSTROKE_SLOT_COUNT ? KeystrokeCount(panel.converter.keyMap, panel.converter.chunkEntries()) : count;
    flow(kCells);
    const bool cut = shown < total;
    if (cut)
        flow(kCells - 1);  // one cell kept for the note
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n) {
        Tavik::Text *label = panel.keystrokeLabels[size_t(n)];
        if (n < shown) {
            PlaceInCells(label, start[size_t(n)], span[size_t(n)]);
            label->SetText(texts[size_t(n)]);
            label->hidden = false;
        } else {
            PlaceInCells(label, n, 1);
            label->SetText("");
            label->hidden = true;
        }
    }
    PlaceInCells(panel.moreNote, end, 1);
    panel.moreNote->SetText(cut ? "+" + std::to_string(total - shown) + " more" : "");
    panel.moreNote->hidden = !cut;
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
            if (!IsKeystroke(converter.keyMap, step))
                continue;  // no keystroke, as the slots count them
            kana.push_back(QvGLSLJisX0201FromUtf8(Fm7KanaOfStep(step)));
        }
    }
    return kana;
}

std::string WrapStatus(const std::string &text, size_t columns)
{
    std::string wrapped = text;
    size_t lineStart = 0;
    while (wrapped.size() - lineStart > columns) {
        const size_t space = wrapped.rfind(' ', lineStart + columns);
        if (space == std::string::npos || space <= lineStart)
            break;  // one word longer than the line: left to the window's edge
        wrapped[space] = '\n';
        lineStart = space + 1;
    }
    return wrapped;
}

namespace {

// The status text as the view shows it: one line of the small font in the
// converter view, up to two lines of the panel's font in the kana view.
std::string FitStatus(const ConverterPanel &panel, const std::string &text)
{
    const Tavik::Widget *line = panel.statusLine;
    if (panel.view == ConverterView::Kana)  // cells of the line, less the margin
        return WrapStatus(text, size_t(std::max(1, line->wid / kGlyphWid - 1)));
    const size_t columns = size_t(std::max(4, (line->wid - kTextInset) / kStripFontWid));
    std::string one = text;
    for (char &c : one)
        if (c == '\n')
            c = ' ';
    return one.size() <= columns ? one : one.substr(0, columns - 3) + "...";
}

void LayOutConverterView(ConverterPanel &panel)
{
    Place(panel.titleText, kPanelX, kPanelTitleY, kPanelLineWid, kPanelRowHei);
    Place(panel.creditText, kPanelX, kPanelCreditY, kPanelLineWid, kPanelRowHei);
    Place(panel.echoLabel, kPanelX, kPanelEchoY, kPanelLineWid, kPanelRowHei);
    Place(panel.committedLabel, kPanelX, kPanelCommittedY, kPanelLineWid, kPanelRowHei);
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n) {
        Tavik::Text *label = panel.keystrokeLabels[size_t(n)];
        Place(label, kPanelX + kPanelSlotColumnWid * (n / kPanelSlotsPerColumn),
              kPanelSlotTop + kPanelRowHei * (n % kPanelSlotsPerColumn), kPanelSlotWid, kPanelRowHei);
        label->SetText(panel.keystrokeTexts[size_t(n)]);
    }
    Place(panel.usKeyboardBox, kPanelX, kPanelBoxY, kPanelBoxWid, kPanelRowHei);
    Place(panel.jaKeyboardBox, kPanelRightX, kPanelBoxY, kPanelBoxWid, kPanelRowHei);
    Place(panel.clearButton, kPanelX, kPanelButtonY, kPanelBoxWid, kPanelRowHei);
    Place(panel.exitButton, kPanelRightX, kPanelButtonY, kPanelBoxWid, kPanelRowHei);
    panel.kanaLabel->hidden = true;
    panel.sendButton->hidden = true;
    panel.moreNote->hidden = true;
    Place(panel.statusLine, kPanelX, kStripY, kWindowWid - 2 * kPanelX, kStripHei);
    panel.statusLine->fontHei = kStripFontHei;
}

void LayOutKanaView(ConverterPanel &panel)
{
    Place(panel.titleText, kLineX, kTitleY, kCreditX - kLineX - 4, kLineHei);
    Place(panel.creditText, kCreditX, kTitleY, kLineWid + kLineX - kCreditX, kLineHei);
    Place(panel.echoLabel, kLineX, kEchoY, kLineWid, kLineHei);
    Place(panel.committedLabel, kLineX, kCommittedY, kLineWid, kLineHei);
    Place(panel.kanaLabel, kLineX, kKanaY, kLineWid, kLineHei);
    PlaceKeystrokeLabels(panel);
    Place(panel.usKeyboardBox, 8, kBoxY, 304, kBoxHei);
    Place(panel.jaKeyboardBox, 328, kBoxY, 304, kBoxHei);
    Place(panel.clearButton, 8, kButtonY, 200, kBoxHei);
    Place(panel.sendButton, 220, kButtonY, 200, kBoxHei);
    Place(panel.exitButton, 432, kButtonY, 200, kBoxHei);
    Place(panel.statusLine, kLineX, kStatusY, kLineWid, kLineHei);
    panel.statusLine->fontHei = kPanelFontHei;
}

}  // namespace

void StatusLine::Draw()
{
    if (text.empty())
        return;  // nothing to draw, and the font is left alone
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    QvGLSLBitmapFontRendererActivate(font);
    const int panelFontWid = QvGLSLBitmapFontRendererFontWidth(font);
    const int panelFontHei = QvGLSLBitmapFontRendererFontHeight(font);
    QvGLSLBitmapFontRendererSetFontSize(font, panelFontWid, fontHei);
    cellsOfFontHei_ = fontHei;
    cellWid_ = QvGLSLBitmapFontRendererFontWidth(font);
    cellHei_ = QvGLSLBitmapFontRendererFontHeight(font);
    QvGLSLBitmapFontRendererDeactivate(font);
    Text::Draw();
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererSetFontSize(font, panelFontWid, panelFontHei);
    QvGLSLBitmapFontRendererDeactivate(font);
}

bool StatusLine::AreaDrawn(Tavik::DrawnArea &area) const
{
    if (text.empty()) {
        area = Tavik::DrawnArea{};
        return true;
    }
    if (cellsOfFontHei_ != fontHei || !QvGLSLDefaultBitmapFontRenderer())
        return false;  // not drawn in this font yet: its cells are not known
    return Tavik::TextAreaDrawn(Tavik::LabelTextX(x), Tavik::TextBaselineY(y, hei, cellHei_), text, cellWid_, cellHei_,
                                area);
}

void BuildConverterPanel(ConverterPanel &panel)
{
    // Created in the converter view's order, which is also the order they
    // are drawn and clicked in; LayOutConverterView places them.
    panel.titleText = panel.AddText(0, 0, 0, 0, kConverterTitle);
    panel.creditText = panel.AddText(0, 0, 0, 0, kConverterCredit);
    panel.echoLabel = panel.AddText(0, 0, 0, 0, "");
    panel.committedLabel = panel.AddText(0, 0, 0, 0, "");
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n)
        panel.keystrokeLabels[size_t(n)] = panel.AddText(0, 0, 0, 0, "");
    panel.usKeyboardBox = panel.AddCheckBox(0, 0, 0, 0, "US Keyboard");
    panel.jaKeyboardBox = panel.AddCheckBox(0, 0, 0, 0, "JA Keyboard");
    panel.jaKeyboardBox->SetCheck(true);
    panel.keyboardGroup.push_back(panel.usKeyboardBox);
    panel.keyboardGroup.push_back(panel.jaKeyboardBox);
    panel.MakeRadioGroup(panel.keyboardGroup);
    panel.clearButton = panel.AddPushButton(0, 0, 0, 0, "CLEAR(ENTER)");
    panel.exitButton = panel.AddPushButton(0, 0, 0, 0, "EXIT(ESC)");

    panel.kanaLabel = panel.AddText(0, 0, 0, 0, "");
    panel.sendButton = panel.AddPushButton(0, 0, 0, 0, "SEND(F2)");
    auto statusLine = std::make_shared<StatusLine>();
    statusLine->panelNeedRedraw = &panel.needRedraw;
    panel.widgets.push_back(statusLine);
    panel.statusLine = statusLine.get();
    panel.moreNote = panel.AddText(0, 0, 0, 0, "");

    RomajiDisplaySlots &slots = panel.converter.slots;
    slots.echoText = BindTo(panel.echoLabel);
    ConverterPanel *p = &panel;
    slots.committedLine = [p](const std::string &text) {
        p->committedLabel->SetText(text);
        FollowCommittedChunks(*p);
    };
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n) {
        slots.keystrokeTexts[size_t(n)] = [p, n](const std::string &text) {
            p->keystrokeTexts[size_t(n)] = text;
            if (p->view == ConverterView::Converter)
                p->keystrokeLabels[size_t(n)]->SetText(text);
            else if (n == KEYSTROKE_SLOT_COUNT - 1)  // the last slot: all labels known
                PlaceKeystrokeLabels(*p);
        };
    }

    panel.view = ConverterView::Converter;
    LayOutConverterView(panel);
    panel.needRedraw = true;
}

void SetConverterView(ConverterPanel &panel, ConverterView view)
{
    panel.view = view;
    if (view == ConverterView::Kana)
        LayOutKanaView(panel);
    else
        LayOutConverterView(panel);
    panel.statusLine->SetText(FitStatus(panel, panel.statusText));
    panel.needRedraw = true;
}

void SetStatusLine(ConverterPanel &panel, const std::string &text)
{
    if (!panel.statusLine || text == panel.statusText)
        return;
    panel.statusText = text;
    panel.statusLine->SetText(FitStatus(panel, text));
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
    case KUKEY_F3:
        SetConverterView(panel, panel.view == ConverterView::Kana ? ConverterView::Converter : ConverterView::Kana);
        break;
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

namespace {

// Characters of a paste typed per iteration: a few milliseconds' work, so
// that the window draws and reads its messages while a long one is typed.
constexpr size_t kPasteSliceCharacters = 8192;

// A size in the units the status line gives it: MB of 2^20 bytes, rounded
// up, with one decimal below 10 unless it is a whole number.
std::string Megabytes(std::uint64_t bytes)
{
    if (bytes % (std::uint64_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    const std::uint64_t tenths = (bytes * 10 + (std::uint64_t(1) << 20) - 1) >> 20;
    if (tenths >= 100)
        return std::to_string((tenths + 9) / 10) + " MB";
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

void TakePaste(ConverterPanel &panel)
{
    std::uint64_t refusedBytes = 0;
    const std::string text = KuNextClipboardText(refusedBytes);
    if (refusedBytes > 0) {
        SetStatusLine(panel, RefusedPasteStatus(refusedBytes));
        return;
    }
    // Characters held for reading come first; the paste's kanji are read whole.
    EndWindowReading(panel);
    std::string status;
    panel.pasteCodes = CodesOfText(ReadForWindow(text, status));
    panel.pasteTyped = 0;
    if (!status.empty())
        SetStatusLine(panel, status);
}

void TypePasteSlice(ConverterPanel &panel)
{
    const size_t end = std::min(panel.pasteCodes.size(), panel.pasteTyped + kPasteSliceCharacters);
    panel.kanaInput.TypeText(panel.converter,
                             std::vector<int32_t>(panel.pasteCodes.begin() + std::ptrdiff_t(panel.pasteTyped),
                                                  panel.pasteCodes.begin() + std::ptrdiff_t(end)));
    panel.pasteTyped = end;
    if (end == panel.pasteCodes.size()) {
        panel.pasteCodes = std::vector<int32_t>();
        panel.pasteTyped = 0;
    }
}

}  // namespace

std::string RefusedPasteStatus(std::uint64_t bytes)
{
    return "clipboard text of " + Megabytes(bytes) + " is over " + Megabytes(KU_CLIPBOARD_TEXT_LIMIT) +
           ": nothing pasted";
}

bool PasteBeingTyped(const ConverterPanel &panel)
{
    return !panel.pasteCodes.empty();
}

void ProcessFrameInput(ConverterPanel &panel)
{
    // A paste is typed a slice per iteration, in its place: what came after
    // it waits until it is typed whole.
    if (PasteBeingTyped(panel)) {
        TypePasteSlice(panel);
        return;
    }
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
        case KUINPUT_KEY:
            EndWindowReading(panel);
            HandleKey(panel, KuNextKey());
            break;
        case KUINPUT_MOUSE:
            EndWindowReading(panel);
            HandleMouseEvent(panel);
            break;
        case KUINPUT_CHAR:
            // The same kana input as an input method's text, whichever way
            // the character came.
            if (const int32_t code = panel.typedCharacters.Take(KuNextChar()))
                TypeWindowCharacter(panel, code);
            break;
        case KUINPUT_CLIPBOARD:
            TakePaste(panel);
            if (PasteBeingTyped(panel)) {
                TypePasteSlice(panel);
                return;  // the rest of the paste comes before anything after it
            }
            break;
        }
    }
    // Characters that arrived together (an input method's result) are read
    // together once no more of them wait.
    if (KuNextInputKind() != KUINPUT_CHAR)
        EndWindowReading(panel);
}

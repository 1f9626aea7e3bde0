// The converter panel's input step on the scripted platform: what the user
// typed and clicked is handled in the order it happened, however far the
// program falls behind. A session posted all at once (the program stalled
// while the user went on) must end on the same picture as the same session
// worked off event by event, and that picture is the one the user's
// keystrokes spell.
#include "ConverterPanel.h"
#include "Fm7KanaOracle.h"
#include "Fm7KeyMap.h"
#include "KuScriptedBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "Utf8.h"
#include "ScriptedPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Centres of the boxes and buttons, from the panel's layout.
constexpr int kUsBoxX = 160, kJaBoxX = 480, kBoxY = 357;
constexpr int kClearX = 108, kButtonY = 393;

// One thing the user does, as the platform's messages for it: a character
// key (capitals with their own Shift press, as a keyboard gives them), BS,
// ENTER, ESC, or a left click at a point of the client area.
struct UserEvent {
    enum Kind { kType, kBackspace, kEnter, kEscape, kClick } kind;
    char ch = 0;
    int x = 0, y = 0;
};

std::vector<UserEvent> Typing(const std::string &text)
{
    std::vector<UserEvent> events;
    for (char c : text)
        events.push_back({UserEvent::kType, c});
    return events;
}

UserEvent Click(int x, int y)
{
    return {UserEvent::kClick, 0, x, y};
}

std::vector<UserEvent> operator+(std::vector<UserEvent> a, const std::vector<UserEvent> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<UserEvent> operator+(std::vector<UserEvent> a, const UserEvent &b)
{
    a.push_back(b);
    return a;
}

const UserEvent kBs{UserEvent::kBackspace};
const UserEvent kEnter{UserEvent::kEnter};

// The messages of one user event, posted to the scripted platform.
void Post(const UserEvent &e)
{
    switch (e.kind) {
    case UserEvent::kType:
        if (e.ch >= 'A' && e.ch <= 'Z') {
            KuScriptPostKey(KU_VK_SHIFT, 0);
            KuScriptPostKey(e.ch, e.ch);
        } else if (e.ch >= 'a' && e.ch <= 'z') {
            KuScriptPostKey(e.ch - 'a' + 'A', e.ch);
        } else {
            KuScriptPostKey(KU_VK_OEM_MINUS, e.ch);
        }
        break;
    case UserEvent::kBackspace: KuScriptPostKey(KU_VK_BACK, 8); break;
    case UserEvent::kEnter: KuScriptPostKey(KU_VK_RETURN, 13); break;
    case UserEvent::kEscape: KuScriptPostKey(KU_VK_ESCAPE, 27); break;
    case UserEvent::kClick: {
        const KuLParam at = KuPointLParam(e.x, e.y);
        KuScriptPostMessage(KU_WM_LBUTTONDOWN, KU_MK_LBUTTON, at);
        KuScriptPostMessage(KU_WM_LBUTTONUP, 0, at);
        break;
    }
    }
}

// What the user reads off the panel.
struct Picture {
    std::string echo, committed, kana;
    std::vector<std::string> keystrokes;  // slots 0 up to the last one with text
    bool us = false, ja = false;
    bool exitRequested = false;
    bool operator==(const Picture &o) const
    {
        return echo == o.echo && committed == o.committed && kana == o.kana && keystrokes == o.keystrokes &&
               us == o.us && ja == o.ja && exitRequested == o.exitRequested;
    }
};

std::ostream &operator<<(std::ostream &os, const Picture &p)
{
    os << "echo '" << p.echo << "', line '" << p.committed << "', kana '" << p.kana << "', keys";
    for (const std::string &k : p.keystrokes)
        os << " '" << k << "'";
    return os << (p.us ? ", US" : "") << (p.ja ? ", JA" : "") << (p.exitRequested ? ", exit" : "");
}

Picture Read(const ConverterPanel &panel)
{
    Picture p;
    p.echo = panel.echoLabel->text;
    p.committed = panel.committedLabel->text;
    p.kana = panel.kanaLabel->text;
    for (const Tavik::Text *label : panel.keystrokeLabels)
        p.keystrokes.push_back(label->text);
    while (!p.keystrokes.empty() && p.keystrokes.back().empty())
        p.keystrokes.pop_back();
    p.us = panel.usKeyboardBox->checked;
    p.ja = panel.jaKeyboardBox->checked;
    p.exitRequested = panel.exitRequested;
    return p;
}

Picture Shows(const std::string &echo, const std::string &committed, std::vector<std::string> keys, bool us = false)
{
    // Each label with the kana of its FM-7 key, and the kana line those
    // kana spell, both from the FM-7's kana layout.
    Picture p;
    p.echo = echo;
    p.committed = committed;
    for (const std::string &key : keys) {
        p.keystrokes.push_back(fm7oracle::LabelWithKana(key, us));
        p.kana += fm7oracle::JisX0201Of(fm7oracle::KanaOfKeystroke(key, us));
    }
    p.us = us;
    p.ja = !us;
    return p;
}

class PanelInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = OpenScriptedPanel();
        // These sessions are read off the kana view's layout.
        SetConverterView(*panel, ConverterView::Kana);
    }

    bool Pending() const
    {
        return KuScriptPendingMessages() > 0 || KuNextInputKind() != KUINPUT_NONE ||
               !KuState().clipboardRequests.empty();
    }

    // The loop's input steps, until everything posted has been worked off.
    void WorkOff()
    {
        for (int i = 0; Pending() && i < 10000; ++i) {
            KuProcessMessages();
            ProcessFrameInput(*panel);
        }
        ASSERT_FALSE(Pending());
    }

    std::unique_ptr<ConverterPanel> panel;
};

struct Session {
    const char *name;
    std::vector<UserEvent> events;
    Picture expected;  // what the keystrokes spell (FM-7 JIS kana layout)
};

// KE is the FM-7's ':' key, KA 'T', HE '^' ('=' on a US keyboard), KYA
// 'G' + 'Shift+7', KANJI 'T' 'Y' 'D' '@' ('[' on a US keyboard).
std::vector<Session> Sessions()
{
    return {
        {"BackSpace between capitals", Typing("KA") + kBs + Typing("E"), Shows("", "KE ", {":"})},
        {"capitals, BackSpace, ENTER, boxes and CLEAR among the typing",
         Typing("KA") + kBs + Typing("E") + Click(kUsBoxX, kBoxY) + kEnter + Typing("KANJI") + kBs + Typing("I") +
             Typing("he") + Click(kClearX, kButtonY) + Typing("he") + Click(kJaBoxX, kBoxY) + Typing("kya"),
         Shows("", "he kya ", {"^", "G", "Shift+7"})},
        {"the US box clicked after the typing relabels it",
         Typing("kanji") + Click(kUsBoxX, kBoxY) + Typing("Ka") + kBs + Typing("A") + kBs + kBs + Typing("he"),
         Shows("", "ka n ji he ", {"T", "Y", "D", "[", "="}, true)},
        {"ENTER, then CLEAR, between capitals",
         Typing("KAN") + kEnter + Typing("JI") + Click(kClearX, kButtonY) + Typing("HE"), Shows("", "HE ", {"^"})},
    };
}

TEST_F(PanelInputTest, BurstEndsOnThePictureOfTheSessionTypedSlowly)
{
    for (const Session &s : Sessions()) {
        SCOPED_TRACE(s.name);
        SetUp();
        for (const UserEvent &e : s.events) {
            Post(e);
            WorkOff();
        }
        const Picture slowly = Read(*panel);
        EXPECT_EQ(slowly, s.expected) << "typed slowly";

        SetUp();
        for (const UserEvent &e : s.events)
            Post(e);
        WorkOff();
        EXPECT_EQ(Read(*panel), slowly) << "posted at once";
    }
}

// The kana line follows the chunks as they commit, reopen under BS (also a
// chunk that committed with another on one keystroke: "kk" and "ka" of "kka",
// "n," and "," of "n,"), go with ENTER and stay through keyboard switches.
// Each expectation is the kana the session spells, written by hand.
TEST_F(PanelInputTest, TheKanaLineFollowsCommitsBackSpacesEnterAndSwitches)
{
    const UserEvent us = Click(kUsBoxX, kBoxY), ja = Click(kJaBoxX, kBoxY);
    const struct {
        std::vector<UserEvent> events;
        const char *kana;
    } cases[] = {
        {Typing("kka"), "っか"},
        {Typing("kka") + kBs, "っ"},
        {Typing("kka") + kBs + kBs + kBs + Typing("i"), "き"},
        {Typing("nka") + kBs + kBs + kBs + Typing("i"), "に"},
        {Typing("n,"), "ん、"},
        {Typing("n,") + kBs, "ん"},
        {Typing("n,") + kBs + kBs + Typing("a"), "な"},
        {Typing("gapa") + kBs + kBs + Typing("bu"), "がぶ"},
        {Typing("gyouza") + us + Typing("pa") + kEnter + Typing("da") + ja + Typing("kki"), "だっき"},
        {Typing("kanji") + us + kBs + kBs + ja + Typing("ji"), "かんじ"},
        {Typing("kanji") + us + kBs + kEnter + ja + Typing("he"), "へ"},
        {Typing("kya") + kEnter + kBs + Typing("po") + us + kBs + kBs + Typing("n,n"), "ん、"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kana);
        SetUp();
        for (const UserEvent &e : c.events) {
            Post(e);
            WorkOff();
        }
        EXPECT_EQ(panel->kanaLabel->text, fm7oracle::JisX0201Of(c.kana));
    }
}

// One iteration takes the entries in arrival order and stops at the first of
// a kind it has taken already; the rest wait, in order, for the next one.
TEST_F(PanelInputTest, AnIterationStopsAtTheFirstKindTakenAlready)
{
    struct Case {
        const char *name;
        std::vector<UserEvent> events;
        int keysLeft, mouseLeft, charsLeft;  // after one iteration
    };
    const Case cases[] = {
        {"a letter and the next", Typing("ka"), 1, 0, 1},
        {"a capital: Shift, then its key", Typing("K"), 1, 0, 1},
        {"a click: press, then release", {Click(kUsBoxX, kBoxY)}, 0, 1, 0},
        {"a letter, then a click", Typing("k") + Click(kUsBoxX, kBoxY), 0, 1, 0},
        {"a click, then a letter", std::vector<UserEvent>{Click(kUsBoxX, kBoxY)} + Typing("k"), 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const UserEvent &e : c.events)
            Post(e);
        KuProcessMessages();
        ProcessFrameInput(*panel);
        const KuFrameworkState &s = KuState();
        EXPECT_EQ(s.keyCount, c.keysLeft);
        EXPECT_EQ(s.mouseCount, c.mouseLeft);
        EXPECT_EQ(s.charCount, c.charsLeft);
    }
}

// ESC ends the session wherever it comes: what was typed before it shows,
// and the loop ends at its next test.
TEST_F(PanelInputTest, EscapeInABurstActsInItsPlace)
{
    for (const Session &s : Sessions()) {
        SCOPED_TRACE(s.name);
        SetUp();
        for (const UserEvent &e : s.events)
            Post(e);
        Post({UserEvent::kEscape});
        for (int i = 0; !panel->exitRequested && Pending() && i < 10000; ++i) {
            KuProcessMessages();
            ProcessFrameInput(*panel);
        }
        Picture expected = s.expected;
        expected.exitRequested = true;
        EXPECT_EQ(Read(*panel), expected);
    }
}

// Characters as an input method or a kana layout delivers them: one
// WM_CHAR per UTF-16 unit.
void PostCharacters(const std::string &utf8)
{
    std::vector<int32_t> codes;
    ASSERT_TRUE(DecodeUtf8(utf8, codes));
    for (int32_t code : codes)
        KuScriptPostMessage(KU_WM_CHAR, KuWParam(code), 1);
}

// Kana reach the converter as the romaji that types them: the user sees
// what typing the romaji shows, and the kana line shows the kana.
TEST_F(PanelInputTest, KanaCharactersShowAsTheirRomaji)
{
    const Picture expected =
        Shows("", "nya nn gyo u za , ", {"I", "Shift+7", "Y", "G", "@", "Shift+9", "4", "X", "@", "Shift+,"});
    ASSERT_EQ(expected.kana, fm7oracle::JisX0201Of("ニャンギョウザ、"));
    for (const char *text : {"にゃんぎょうざ、", "ニャンギョウザ、", "ﾆｬﾝｷﾞｮｳｻﾞ､"}) {
        SCOPED_TRACE(text);
        SetUp();
        PostCharacters(text);
        WorkOff();
        EXPECT_EQ(Read(*panel), expected);
    }
    // An input method's committed result, in one message.
    SetUp();
    std::vector<int32_t> codes;
    ASSERT_TRUE(DecodeUtf8("にゃんぎょうざ、", codes));
    const std::vector<std::uint16_t> units(codes.begin(), codes.end());
    KuScriptSetImeResult(units, long(units.size() * 2));
    KuScriptPostMessage(KU_WM_IME_COMPOSITION, 0, KU_GCS_RESULTSTR);
    WorkOff();
    EXPECT_EQ(Read(*panel), expected) << "input-method result";
    // BS takes back the romaji of the last kana, a character at a time.
    Post(kBs);
    WorkOff();
    EXPECT_EQ(Read(*panel), Shows("", "nya nn gyo u za ", {"I", "Shift+7", "Y", "G", "@", "Shift+9", "4", "X", "@"}));
}

// The three ways to paste, as the platform's messages.
enum class Paste { kCtrlV, kShiftInsert, kMiddleButton };

void PostPaste(Paste how)
{
    switch (how) {
    case Paste::kCtrlV:
        KuScriptSetKeyDown(KU_VK_CONTROL, true);
        KuScriptPostKey('V', 22);
        break;
    case Paste::kShiftInsert:
        KuScriptSetKeyDown(KU_VK_SHIFT, true);
        KuScriptPostKey(KU_VK_INSERT, 0);
        break;
    case Paste::kMiddleButton:
        KuScriptPostMessage(KU_WM_MBUTTONDOWN, KU_MK_MBUTTON, KuPointLParam(300, 200));
        KuScriptPostMessage(KU_WM_MBUTTONUP, 0, KuPointLParam(300, 200));
        break;
    }
}

// A paste types the clipboard's text in its place among what the user typed
// around it, as typing its characters would, blanks and line breaks left
// out; the middle button takes the primary selection.
TEST_F(PanelInputTest, PasteTypesTheTextInItsPlaceAsTypingItWould)
{
    const std::string text = "kan ジ\nshin\r\nぶん、ｷﾞｮｳｻﾞ\tto";
    const struct {
        const char *what;
        Paste how;
    } cases[] = {
        {"Ctrl+V", Paste::kCtrlV}, {"Shift+Insert", Paste::kShiftInsert}, {"middle button", Paste::kMiddleButton}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const UserEvent &e : Typing("ka"))
            Post(e);
        PostCharacters(text);
        for (const UserEvent &e : Typing("ki"))
            Post(e);
        WorkOff();
        const Picture typed = Read(*panel);
        ASSERT_EQ(typed.committed, "ka ka nn zi shi nn bu nn , gyo u za to ki ");

        SetUp();
        const bool primary = c.how == Paste::kMiddleButton;
        KuScriptSetClipboardText(primary ? KUCLIPBOARD_PRIMARY : KUCLIPBOARD_CLIPBOARD, text);
        KuScriptSetClipboardText(primary ? KUCLIPBOARD_CLIPBOARD : KUCLIPBOARD_PRIMARY, "nu");
        for (const UserEvent &e : Typing("ka"))
            Post(e);
        PostPaste(c.how);
        for (const UserEvent &e : Typing("ki"))
            Post(e);
        WorkOff();
        EXPECT_EQ(Read(*panel), typed);
        EXPECT_EQ(KuScriptRecorded().clipboardRequests,
                  std::vector<int>{primary ? KUCLIPBOARD_PRIMARY : KUCLIPBOARD_CLIPBOARD});
    }
}

// A kana arriving as a character ends the romaji typed before it instead of
// continuing it: a lone n commits as ん (the table's "nn"), any other pending
// romaji is dropped, and the kana types itself only. Typed romaji after a
// lone n still joins it. The same whether the characters come one by one or
// in a paste.
TEST_F(PanelInputTest, AKanaEndsThePendingRomajiBeforeIt)
{
    const struct {
        const char *typed;  // typed on the keyboard first
        const char *text;   // then arriving as characters
        Picture expected;
    } cases[] = {
        {"n", "ア", Shows("", "nn a ", {"Y", "3"})},
        {"N", "ア", Shows("", "NN a ", {"Y", "3"})},
        {"k", "ア", Shows("", "a ", {"3"})},
        {"ky", "ア", Shows("", "a ", {"3"})},
        {"n", "、", Shows("", "nn , ", {"Y", "Shift+,"})},
        {"n", "キャ", Shows("", "nn kya ", {"Y", "G", "Shift+7"})},
        {"", "honかな", Shows("", "ho nn ka na ", {"-", "Y", "T", "U"})},
        {"t", "かな", Shows("", "ka na ", {"T", "U"})},
        {"n", "a", Shows("", "na ", {"U"})},
        {"", "kaんa", Shows("", "ka nn a ", {"T", "Y", "3"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " then " + c.text);
        SetUp();
        for (const UserEvent &e : Typing(c.typed))
            Post(e);
        PostCharacters(c.text);
        WorkOff();
        EXPECT_EQ(Read(*panel), c.expected) << "as characters";

        SetUp();
        KuScriptSetClipboardText(KUCLIPBOARD_CLIPBOARD, c.text);
        for (const UserEvent &e : Typing(c.typed))
            Post(e);
        PostPaste(Paste::kCtrlV);
        WorkOff();
        EXPECT_EQ(Read(*panel), c.expected) << "pasted";
    }
}

// Far more than the queues hold is typed whole, and what follows the paste
// still comes after it.
TEST_F(PanelInputTest, APasteLongerThanTheQueuesIsTypedWhole)
{
    std::string text, line;
    for (int i = 0; i < 2000; ++i) {
        text += i % 2 ? "ka" : "か";
        line += "ka ";
    }
    KuScriptSetClipboardText(KUCLIPBOARD_CLIPBOARD, text);
    PostPaste(Paste::kCtrlV);
    for (const UserEvent &e : Typing("ki"))
        Post(e);
    WorkOff();
    EXPECT_EQ(panel->committedLabel->text, line + "ki ");
    EXPECT_EQ(panel->converter.committedChunks().size(), 2001u);
}

// Alt+Ctrl+V, V alone and Insert alone paste nothing.
TEST_F(PanelInputTest, OnlyThePasteKeysPaste)
{
    KuScriptSetClipboardText(KUCLIPBOARD_CLIPBOARD, "ka");
    KuScriptPostKey(KU_VK_INSERT, 0);
    KuScriptPostKey('V', 'v');
    KuScriptSetKeyDown(KU_VK_CONTROL, true);
    KuScriptSetKeyDown(KU_VK_MENU, true);
    KuScriptPostKey('V', 0, 1 | KU_KF_ALTDOWN_BIT);
    WorkOff();
    EXPECT_TRUE(KuScriptRecorded().clipboardRequests.empty());
    EXPECT_EQ(panel->echoLabel->text, "v");
}

// The layout at 640 x 480 with the 16 x 20 font: no two shown widgets share
// a pixel (a click lands on one widget only), and every keystroke label with
// its kana fits its widget, for every keystroke of the table on both
// keyboards, the labels of the keys a US keyboard lacks included, and for a
// line of those that the window cannot hold whole.
TEST_F(PanelInputTest, WidgetsDoNotOverlapAndTheLabelsFitTheirCells)
{
    constexpr int kFontWid = 16, kTextInset = 8;
    const auto check = [this](const std::string &what) {
        const auto &widgets = panel->widgets;
        for (size_t i = 0; i < widgets.size(); ++i) {
            const Tavik::Widget &a = *widgets[i];
            if (a.hidden)
                continue;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.wid < 640 && a.y + a.hei < 480) << what << ": widget " << i;
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const Tavik::Widget &b = *widgets[j];
                const bool apart =
                    b.hidden || a.x + a.wid < b.x || b.x + b.wid < a.x || a.y + a.hei < b.y || b.y + b.hei < a.y;
                EXPECT_TRUE(apart) << what << ": widgets " << i << " and " << j << " overlap";
            }
        }
        for (const Tavik::Text *label : panel->keystrokeLabels) {
            EXPECT_EQ(label->hidden, label->text.empty()) << what << ": '" << label->text << "'";
            EXPECT_LE(kTextInset + int(label->text.size()) * kFontWid, label->wid)
                << what << ": '" << label->text << "'";
        }
    };
    check("no input");
    for (bool us : {false, true}) {
        SetUp();
        if (us)
            panel->converter.SelectKeyboard(KeyboardLayout::US);
        for (size_t e = 0; e < ROMAJI_TABLE_SIZE; ++e) {
            panel->converter.Clear();
            for (const char *c = romajiTable[e].romaji; *c; ++c)
                panel->converter.TypeCharacter(*c);
            check(std::string(romajiTable[e].romaji) + (us ? " (US)" : " (JA)"));
        }
    }

    // 32 keystrokes of the key a US keyboard lacks, after two that it has:
    // the labels that fit are shown whole in reading order, and the last
    // cell counts the rest.
    SetUp();
    panel->converter.SelectKeyboard(KeyboardLayout::US);
    std::string typed = "ka";
    for (int i = 0; i < 31; ++i)
        typed += "mu";
    for (char c : typed)
        panel->converter.TypeCharacter(c);
    check("ka and 31 mu (US)");
    const std::string mu = fm7oracle::LabelWithKana("Not Exist!(])", true);
    std::vector<std::string> shown;
    for (const Tavik::Text *label : panel->keystrokeLabels)
        if (!label->hidden)
            shown.push_back(label->text);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), fm7oracle::LabelWithKana("T", true));
    shown.erase(shown.begin());
    EXPECT_EQ(shown, std::vector<std::string>(shown.size(), mu));
    EXPECT_FALSE(panel->moreNote->hidden);
    EXPECT_EQ(panel->moreNote->text, "+" + std::to_string(31 - shown.size()) + " more");
    EXPECT_FALSE(shown.empty());

    // More keystrokes than the 32 slots hold, each in one cell: the 32 are
    // shown and the 33rd cell counts the rest.
    for (const int times : {33, 40}) {
        SetUp();
        for (int i = 0; i < times; ++i)
            for (char c : std::string("ka"))
                panel->converter.TypeCharacter(c);
        check(std::to_string(times) + " ka");
        int visible = 0;
        for (const Tavik::Text *label : panel->keystrokeLabels)
            visible += label->hidden ? 0 : 1;
        EXPECT_EQ(visible, 32) << times << " ka";
        EXPECT_FALSE(panel->moreNote->hidden) << times << " ka";
        EXPECT_EQ(panel->moreNote->text, "+" + std::to_string(times - 32) + " more");
    }
}

// What the status line says.
std::string StatusOf(const ConverterPanel &panel)
{
    return panel.statusText;
}

// Kanji are read into kana (MeCab with IPADIC): an input method's result,
// whose characters arrive together, is read as one text, and so is a paste.
// The readings are a dictionary's, the keys the FM-7 kana layout's.
TEST_F(PanelInputTest, KanjiOfAnInputMethodResultOrAPasteAreRead)
{
    const std::vector<std::string> keys = {"S", "4", "G", "Shift+9", "4", "5", "G"};
    Picture expected = Shows("", "to u kyo u e ki ", keys);
    ASSERT_EQ(expected.kana, fm7oracle::JisX0201Of("トウキョウエキ"));
    const std::string status =
        "Kanji read as: " + fm7oracle::JisX0201Of("トウキョウ") + " " + fm7oracle::JisX0201Of("エキ");

    std::vector<int32_t> codes;
    ASSERT_TRUE(DecodeUtf8("東京駅", codes));
    const std::vector<std::uint16_t> units(codes.begin(), codes.end());
    KuScriptSetImeResult(units, long(units.size() * 2));
    KuScriptPostMessage(KU_WM_IME_COMPOSITION, 0, KU_GCS_RESULTSTR);
    WorkOff();
    EXPECT_EQ(Read(*panel), expected) << "input-method result";
    EXPECT_EQ(StatusOf(*panel), status);

    // A BackSpace right behind the result reopens its last kana, as after typing it.
    SetUp();
    KuScriptSetImeResult(units, long(units.size() * 2));
    KuScriptPostMessage(KU_WM_IME_COMPOSITION, 0, KU_GCS_RESULTSTR);
    Post(kBs);
    WorkOff();
    EXPECT_EQ(Read(*panel), Shows("k", "to u kyo u e ", {"S", "4", "G", "Shift+9", "4", "5"}));

    SetUp();
    KuScriptSetClipboardText(KUCLIPBOARD_CLIPBOARD, "「東京駅」");
    for (const UserEvent &e : Typing("ka"))
        Post(e);
    PostPaste(Paste::kCtrlV);
    WorkOff();
    std::vector<std::string> pastedKeys = {"T", "Shift+["};
    pastedKeys.insert(pastedKeys.end(), keys.begin(), keys.end());
    pastedKeys.push_back("Shift+]");
    EXPECT_EQ(Read(*panel), Shows("", "ka [ to u kyo u e ki ] ", pastedKeys)) << "pasted";
    EXPECT_EQ(StatusOf(*panel), status);
}

// A long paste is read a piece at a time, each ended at a punctuation mark,
// with the same kana as its sentences read one by one.
TEST_F(PanelInputTest, ALongPasteIsReadWhole)
{
    std::string text, kana;
    for (int i = 0; i < 3000; ++i)
        text += "東京駅で待っています。", kana += "トウキョウエキデマッテイマス。";
    KuScriptSetClipboardText(KUCLIPBOARD_CLIPBOARD, text);
    PostPaste(Paste::kCtrlV);
    WorkOff();
    EXPECT_EQ(panel->kanaLabel->text, fm7oracle::JisX0201Of(kana));
}

// Without MeCab (the library hidden) the kanji are dropped as before and the
// status line says what to install.
TEST_F(PanelInputTest, WithoutMecabKanjiAreDroppedAndTheStatusSaysWhatToInstall)
{
    // In a process of its own: the reader is loaded once per process.
    EXPECT_EXIT(
        {
            setenv("ZENTAKU_MECAB_LIBRARY", "/nonexistent/libmecab.so.2", 1);
            KuScriptSetClipboardText(KUCLIPBOARD_CLIPBOARD, "東京de");
            PostPaste(Paste::kCtrlV);
            PostCharacters("駅");
            WorkOff();
            const bool ok =
                Read(*panel) == Shows("", "de ", {"W", "@"}) &&
                StatusOf(*panel) == "Kanji dropped: to read them, apt-get install libmecab2 mecab-ipadic-utf8";
            if (!ok)
                fprintf(stderr, "shows %s, status '%s'\n", ::testing::PrintToString(Read(*panel)).c_str(),
                        StatusOf(*panel).c_str());
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

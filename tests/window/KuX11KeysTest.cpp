// X11 keys as virtual keys and key codes, for the keys of a US and of a
// Japanese (jp106) keyboard as the X keyboard layouts describe them.
// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include "KuEmulatedWin32.h"
#include "KuKeyCode.h"
#include "KuMessages.h"
#include "KuX11Chars.h"
#include "KuX11Keys.h"

#include <X11/keysym.h>

namespace {

// The virtual key and the key code are expected separately because a key can have the first
// without the second: LSGT below gives KU_VK_OEM_102 but KUKEY_NULL.
struct KeyCase {
    const char *key;       // the key's place and its two characters
    unsigned long level0;  // unshifted keysym
    // The unshifted keysym alone does not settle the key. A semicolon is KU_VK_OEM_1 with a colon
    // above it but KU_VK_OEM_PLUS with a plus, and a backslash is KU_VK_OEM_5 with a bar but
    // KU_VK_OEM_102 with an underscore.
    unsigned long level1;  // shifted keysym
    int virtualKey;
    int keyCode;
};

void Check(const KeyCase &c)
{
    // The unshifted keysym is passed twice: first as the one the press produced, so this is a
    // press without Shift, then as the key's lower level.
    const KuX11Key key = KuX11KeyOfKeysyms(c.level0, c.level0, c.level1);
    EXPECT_EQ(key.virtualKey, c.virtualKey) << c.key;
    // The key code is looked up from the virtual key just found, not from the expected one, so the
    // two conversions are tested as a chain. A wrong virtual key can therefore fail both lines.
    EXPECT_EQ(KuVirtualKeyToKey(key.virtualKey), c.keyCode) << c.key;
}

// On this layout the key codes carry the names of the characters on the keys, which makes it the
// reference for the Japanese test: there the same codes turn up under other characters.
TEST(X11KeysTest, UsLayoutKeys)
{
    const KeyCase cases[] = {
        {"AE01 1 !", XK_1, XK_exclam, 0x31, KUKEY_1},
        {"AD01 q Q", XK_q, XK_Q, 0x51, KUKEY_Q},
        {"TLDE ` ~", XK_grave, XK_asciitilde, KU_VK_OEM_3, KUKEY_TILDA},
        {"AE11 - _", XK_minus, XK_underscore, KU_VK_OEM_MINUS, KUKEY_MINUS},
        {"AE12 = +", XK_equal, XK_plus, KU_VK_OEM_PLUS, KUKEY_PLUS},
        {"AD11 [ {", XK_bracketleft, XK_braceleft, KU_VK_OEM_4, KUKEY_LBRACKET},
        {"AD12 ] }", XK_bracketright, XK_braceright, KU_VK_OEM_6, KUKEY_RBRACKET},
        {"BKSL \\ |", XK_backslash, XK_bar, KU_VK_OEM_5, KUKEY_BACKSLASH},
        {"AC10 ; :", XK_semicolon, XK_colon, KU_VK_OEM_1, KUKEY_SEMICOLON},
        {"AC11 ' \"", XK_apostrophe, XK_quotedbl, KU_VK_OEM_7, KUKEY_SINGLEQUOTE},
        {"AB08 , <", XK_comma, XK_less, KU_VK_OEM_COMMA, KUKEY_COMMA},
        {"AB09 . >", XK_period, XK_greater, KU_VK_OEM_PERIOD, KUKEY_DOT},
        {"AB10 / ?", XK_slash, XK_question, KU_VK_OEM_2, KUKEY_SLASH},
        {"LSGT < > (105-key)", XK_less, XK_greater, KU_VK_OEM_102, KUKEY_NULL},
    };
    for (const KeyCase &c : cases)
        Check(c);
}

// The key code follows the virtual key and not the character printed on the key. The ^ key gives
// KU_VK_OEM_7 and so KUKEY_SINGLEQUOTE, and the @ key gives KU_VK_OEM_3 and so KUKEY_TILDA. The
// yen key is listed twice because its unshifted keysym may be a backslash or a yen sign, and both
// must end at the same key.
TEST(X11KeysTest, JapaneseLayoutKeys)
{
    // As on a Japanese Windows keyboard, the OEM keys go by their characters.
    const KeyCase cases[] = {
        {"AE02 2 \"", XK_2, XK_quotedbl, 0x32, KUKEY_2},
        {"AE11 - =", XK_minus, XK_equal, KU_VK_OEM_MINUS, KUKEY_MINUS},
        {"AE12 ^ ~", XK_asciicircum, XK_asciitilde, KU_VK_OEM_7, KUKEY_SINGLEQUOTE},
        {"AE13 yen key \\ |", XK_backslash, XK_bar, KU_VK_OEM_5, KUKEY_BACKSLASH},
        {"AE13 yen key as yen", XK_yen, XK_bar, KU_VK_OEM_5, KUKEY_BACKSLASH},
        {"AD11 @ `", XK_at, XK_grave, KU_VK_OEM_3, KUKEY_TILDA},
        {"AD12 [ {", XK_bracketleft, XK_braceleft, KU_VK_OEM_4, KUKEY_LBRACKET},
        {"AC10 ; +", XK_semicolon, XK_plus, KU_VK_OEM_PLUS, KUKEY_PLUS},
        {"AC11 : *", XK_colon, XK_asterisk, KU_VK_OEM_1, KUKEY_SEMICOLON},
        {"AC12 ] }", XK_bracketright, XK_braceright, KU_VK_OEM_6, KUKEY_RBRACKET},
        {"AB10 / ?", XK_slash, XK_question, KU_VK_OEM_2, KUKEY_SLASH},
        // The key left of right Shift has a virtual key but no key code.
        {"AB11 \\ _", XK_backslash, XK_underscore, KU_VK_OEM_102, KUKEY_NULL},
        {"HENK", XK_Henkan_Mode, XK_Henkan_Mode, KU_VK_CONVERT, KUKEY_HENKAN},
        {"MUHE", XK_Muhenkan, XK_Muhenkan, KU_VK_NONCONVERT, KUKEY_MUHENKAN},
        {"HKTG", XK_Hiragana_Katakana, XK_Hiragana_Katakana, KU_VK_KANA, KUKEY_KANA},
        {"HZTG zenkaku/hankaku", XK_Zenkaku_Hankaku, XK_Zenkaku_Hankaku, 0, KUKEY_NULL},
        {"CAPS eisu", XK_Eisu_toggle, XK_Caps_Lock, KU_VK_CAPITAL, KUKEY_CAPSLOCK},
    };
    for (const KeyCase &c : cases)
        Check(c);
}

// NumLock does not change what a keypad key has on its two levels, only which of them a press
// yields. The rows for one key therefore share level0 and level1 and differ in the keysym: with
// XK_KP_End and XK_KP_1 on the levels, the first gives KUKEY_END and the second KUKEY_TEN1.
TEST(X11KeysTest, KeypadByTheKeysymNumLockChose)
{
    struct Case {
        unsigned long keysym, level0, level1;
        int keyCode;
    };
    // The keypad's 5 has no key code while NumLock is off, as XK_KP_Begin shows. Keypad Enter
    // shares KUKEY_ENTER, whereas plus and slash have keypad codes of their own.
    const Case cases[] = {
        {XK_KP_End, XK_KP_End, XK_KP_1, KUKEY_END},  // NumLock off
        {XK_KP_1, XK_KP_End, XK_KP_1, KUKEY_TEN1},   // NumLock on
        {XK_KP_Delete, XK_KP_Delete, XK_KP_Decimal, KUKEY_DEL},
        {XK_KP_Decimal, XK_KP_Delete, XK_KP_Decimal, KUKEY_TENDOT},
        {XK_KP_Enter, XK_KP_Enter, XK_KP_Enter, KUKEY_ENTER},
        {XK_KP_Add, XK_KP_Add, XK_KP_Add, KUKEY_TENPLUS},
        {XK_KP_Divide, XK_KP_Divide, XK_KP_Divide, KUKEY_TENSLASH},
        {XK_KP_Begin, XK_KP_Begin, XK_KP_5, KUKEY_NULL},
        {XK_KP_5, XK_KP_Begin, XK_KP_5, KUKEY_TEN5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KuVirtualKeyToKey(KuX11KeyOfKeysyms(c.keysym, c.level0, c.level1).virtualKey), c.keyCode) << c.keysym;
}

// A modifier yields two virtual keys: one that both sides share and one that tells left from
// right. Mixing them up would make either the shared or the sided key code unreachable.
TEST(X11KeysTest, ModifiersCarryTheirSide)
{
    struct Case {
        unsigned long keysym;
        int virtualKey, sideKey;
    };
    // XK_ISO_Level3_Shift is the AltGr key of many layouts, and it must look exactly like the
    // right Alt key.
    const Case cases[] = {
        {XK_Shift_L, KU_VK_SHIFT, KU_VK_LSHIFT},
        {XK_Shift_R, KU_VK_SHIFT, KU_VK_RSHIFT},
        {XK_Control_L, KU_VK_CONTROL, KU_VK_LCONTROL},
        {XK_Control_R, KU_VK_CONTROL, KU_VK_RCONTROL},
        {XK_Alt_L, KU_VK_MENU, KU_VK_LMENU},
        {XK_Alt_R, KU_VK_MENU, KU_VK_RMENU},
        {XK_ISO_Level3_Shift, KU_VK_MENU, KU_VK_RMENU},
    };
    for (const Case &c : cases) {
        const KuX11Key key = KuX11KeyOfKeysyms(c.keysym, c.keysym, c.keysym);
        EXPECT_EQ(key.virtualKey, c.virtualKey) << c.keysym;
        EXPECT_EQ(key.sideKey, c.sideKey) << c.keysym;
    }
}

// This works backwards from the key-code table: it marks the codes that the keysyms can reach,
// then asks that no code with a virtual key is left unmarked. A key code added with a virtual key
// needs its keysym in this list or in one of the ranges below.
TEST(X11KeysTest, EveryKeyCodeWithAVirtualKeyHasAnX11Key)
{
    // The keysyms that carry each virtual key of the key-code table on US or JA keyboards.
    const unsigned long keysyms[] = {
        XK_space,
        XK_Escape,
        XK_Caps_Lock,
        XK_Scroll_Lock,
        XK_Pause,
        XK_BackSpace,
        XK_Tab,
        XK_Return,
        XK_Shift_L,
        XK_Control_L,
        XK_Alt_L,
        XK_Insert,
        XK_Delete,
        XK_Home,
        XK_End,
        XK_Prior,
        XK_Next,
        XK_Up,
        XK_Down,
        XK_Left,
        XK_Right,
        XK_Num_Lock,
        XK_grave,
        XK_minus,
        XK_equal,
        XK_bracketleft,
        XK_bracketright,
        XK_backslash,
        XK_semicolon,
        XK_apostrophe,
        XK_comma,
        XK_period,
        XK_slash,
        XK_KP_Decimal,
        XK_KP_Divide,
        XK_KP_Multiply,
        XK_KP_Subtract,
        XK_KP_Add,
        XK_Henkan_Mode,
        XK_Muhenkan,
        XK_Hiragana_Katakana,
        XK_Control_R,
        XK_Shift_R,
        XK_Alt_R,
    };
    // The results of KuVirtualKeyToKey index this array without a range check, so they must stay
    // from 0 to KUKEY_NUM_KEYCODES - 1.
    bool produced[KUKEY_NUM_KEYCODES] = {};
    for (unsigned long k : keysyms) {
        // The equals sign gets its US partner, plus, because that pair is the one known from the
        // US test to be KU_VK_OEM_PLUS. The other keysyms simply stand on both levels.
        const KuX11Key key = KuX11KeyOfKeysyms(k, k, k == XK_equal ? XK_plus : k);
        produced[KuVirtualKeyToKey(key.virtualKey)] = true;
        // The left and right modifier codes come from the side key, so marking the virtual key
        // alone would miss them.
        produced[KuVirtualKeyToKey(key.sideKey)] = true;
    }
    // The keysyms of digits, of small letters, of F1 to F12 and of the keypad digits each form an
    // unbroken run, which lets these loops count through them.
    for (unsigned long k = XK_0; k <= XK_9; ++k)
        produced[KuVirtualKeyToKey(KuX11KeyOfKeysyms(k, k, k).virtualKey)] = true;
    for (unsigned long k = XK_a; k <= XK_z; ++k)
        produced[KuVirtualKeyToKey(KuX11KeyOfKeysyms(k, k, k).virtualKey)] = true;
    for (unsigned long k = XK_F1; k <= XK_F12; ++k)
        produced[KuVirtualKeyToKey(KuX11KeyOfKeysyms(k, k, k).virtualKey)] = true;
    // The lower level is XK_KP_Insert for all ten digits, though it really belongs to 0. The digit
    // itself is passed as the pressed keysym, and that is what selects the keypad code.
    for (unsigned long k = XK_KP_0; k <= XK_KP_9; ++k)
        produced[KuVirtualKeyToKey(KuX11KeyOfKeysyms(k, XK_KP_Insert, k).virtualKey)] = true;
    // Counting starts at 1, so a mark left in slot 0 has no effect. Codes without a virtual key
    // are passed over, since no X11 key could lead to them.
    for (int code = 1; code < KUKEY_NUM_KEYCODES; ++code) {
        if (KuKeyToVirtualKey(code) != 0) {
            EXPECT_TRUE(produced[code]) << KuKeyName(code);
        }
    }
}

// The place matters where the characters do not name a key. Latin letters keep their own key
// wherever they stand, so a French a on AD01 is 'A', while the Cyrillic short i on the same place
// becomes 'Q'.
TEST(X11KeysTest, KeysOutsideTheTablesGoByTheirPlace)
{
    // The virtual keys of the German (QWERTZ), French (AZERTY), US
    // International and Russian Windows keyboards at each key's place.
    struct Case {
        const char *key;
        unsigned long level0, level1;
        // Without a place, or with one outside the main block such as I120, the sharp s has
        // nothing to go by and must give 0 instead of some other key.
        const char *place;
        // One place means different keys in different families: AD11 is KU_VK_OEM_1 for Qwertz,
        // KU_VK_OEM_6 for Azerty and KU_VK_OEM_4 for Qwerty. The family tells the arrangement and
        // not the language, so the Russian rows use Qwerty.
        KuX11LayoutFamily family;
        int virtualKey;
    };
    const KuX11LayoutFamily de = KuX11LayoutFamily::Qwertz;
    const KuX11LayoutFamily fr = KuX11LayoutFamily::Azerty;
    const KuX11LayoutFamily us = KuX11LayoutFamily::Qwerty;
    const Case cases[] = {
        {"de u-umlaut", XK_udiaeresis, XK_Udiaeresis, "AD11", de, KU_VK_OEM_1},
        {"de o-umlaut", XK_odiaeresis, XK_Odiaeresis, "AC10", de, KU_VK_OEM_3},
        {"de a-umlaut", XK_adiaeresis, XK_Adiaeresis, "AC11", de, KU_VK_OEM_7},
        {"de sharp s", XK_ssharp, XK_question, "AE11", de, KU_VK_OEM_4},
        {"de dead acute", XK_dead_acute, XK_dead_grave, "AE12", de, KU_VK_OEM_6},
        {"de number sign", XK_numbersign, XK_apostrophe, "BKSL", de, KU_VK_OEM_2},
        {"de dead circumflex", XK_dead_circumflex, XK_degree, "TLDE", de, KU_VK_OEM_5},
        {"de plus", XK_plus, XK_asterisk, "AD12", de, KU_VK_OEM_PLUS},
        {"de minus", XK_minus, XK_underscore, "AB10", de, KU_VK_OEM_MINUS},
        {"de z", XK_z, XK_Z, "AD06", de, 'Z'},
        {"de y", XK_y, XK_Y, "AB01", de, 'Y'},
        {"fr ampersand/1", XK_ampersand, XK_1, "AE01", fr, '1'},
        {"fr e-acute/2", XK_eacute, XK_2, "AE02", fr, '2'},
        {"fr parenright", XK_parenright, XK_degree, "AE11", fr, KU_VK_OEM_4},
        {"fr dead circumflex", XK_dead_circumflex, XK_dead_diaeresis, "AD11", fr, KU_VK_OEM_6},
        {"fr dollar", XK_dollar, XK_sterling, "AD12", fr, KU_VK_OEM_1},
        {"fr u-grave", XK_ugrave, XK_percent, "AC11", fr, KU_VK_OEM_3},
        {"fr asterisk", XK_asterisk, XK_mu, "BKSL", fr, KU_VK_OEM_5},
        {"fr comma", XK_comma, XK_question, "AB07", fr, KU_VK_OEM_COMMA},
        {"fr semicolon", XK_semicolon, XK_period, "AB08", fr, KU_VK_OEM_PERIOD},
        {"fr colon", XK_colon, XK_slash, "AB09", fr, KU_VK_OEM_2},
        {"fr exclam", XK_exclam, XK_section, "AB10", fr, KU_VK_OEM_8},
        {"fr a", XK_a, XK_A, "AD01", fr, 'A'},
        {"fr m", XK_m, XK_M, "AC10", fr, 'M'},
        {"us intl dead acute", XK_dead_acute, XK_dead_diaeresis, "AC11", us, KU_VK_OEM_7},
        {"us intl dead grave", XK_dead_grave, XK_dead_tilde, "TLDE", us, KU_VK_OEM_3},
        {"ru short i", XK_Cyrillic_shorti, XK_Cyrillic_SHORTI, "AD01", us, 'Q'},
        {"ru zhe", XK_Cyrillic_zhe, XK_Cyrillic_ZHE, "AC10", us, KU_VK_OEM_1},
        {"ru ha", XK_Cyrillic_ha, XK_Cyrillic_HA, "AD11", us, KU_VK_OEM_4},
        {"no place known", XK_ssharp, XK_question, nullptr, de, 0},
        {"not a main-block place", XK_ssharp, XK_question, "I120", us, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KuX11KeyOfKeysyms(c.level0, c.level0, c.level1, c.place, c.family).virtualKey, c.virtualKey) << c.key;
}

TEST(X11KeysTest, CtrlTypesWin32sControlCharacters)
{
    // A US Windows keyboard with Ctrl held (and Shift where given).
    struct Case {
        const char *key;
        int virtualKey;
        bool shift;
        // Ctrl+Shift+2 types character 0, so 0 cannot stand for no character and -1 has to.
        int character;  // -1: none
    };
    // Many of these values are the low five bits of the ASCII character on the key: A is 0x41 and
    // gives 1, [ is 0x5B and gives 27, and Shift+6 is ^, 0x5E, and gives 30. Shift can decide
    // whether there is a character at all: 2 needs it, [ must not have it, and Z gives 26 even
    // with it.
    const Case cases[] = {
        {"Ctrl+A", 'A', false, 1},
        {"Ctrl+Shift+Z", 'Z', true, 26},
        {"Ctrl+[", KU_VK_OEM_4, false, 27},
        {"Ctrl+\\", KU_VK_OEM_5, false, 28},
        {"Ctrl+]", KU_VK_OEM_6, false, 29},
        {"Ctrl+BackSpace", KU_VK_BACK, false, 127},
        {"Ctrl+Return", KU_VK_RETURN, false, 10},
        {"Ctrl+Space", KU_VK_SPACE, false, 32},
        {"Ctrl+ESC", KU_VK_ESCAPE, false, 27},
        {"Ctrl+Shift+2", '2', true, 0},
        {"Ctrl+Shift+6", '6', true, 30},
        {"Ctrl+Shift+minus", KU_VK_OEM_MINUS, true, 31},
        {"Ctrl+2", '2', false, -1},
        {"Ctrl+8", '8', false, -1},
        {"Ctrl+3", '3', false, -1},
        {"Ctrl+minus", KU_VK_OEM_MINUS, false, -1},
        {"Ctrl+Tab", KU_VK_TAB, false, -1},
        {"Ctrl+semicolon", KU_VK_OEM_1, false, -1},
        {"Ctrl+F1", KU_VK_F1, false, -1},
        {"Ctrl+Shift+[", KU_VK_OEM_4, true, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KuEmuControlCharacter(c.virtualKey, c.shift), c.character) << c.key;
}

TEST(X11KeysTest, UsPlaceOfEachMainBlockVirtualKey)
{
    // Where a US keyboard carries each virtual key, in XKB's names for the
    // places: the rows counted from the space bar (AB just above it), the
    // keys counted from the left.
    struct Case {
        int virtualKey;
        const char *place;  // null: outside the main block
    };
    // The letter rows are sampled at their first and last keys, AD01 to AD10 for instance, to
    // catch a row that is shifted or cut short. '0' comes after '9' on the keyboard although its
    // code is below that of '1', so it needs AE10. The values 0 and -1 are no keys and must also
    // give null.
    const Case cases[] = {
        {'Q', "AD01"},
        {'P', "AD10"},
        {'A', "AC01"},
        {'L', "AC09"},
        {'Z', "AB01"},
        {'M', "AB07"},
        {'1', "AE01"},
        {'9', "AE09"},
        {'0', "AE10"},
        {KU_VK_OEM_3, "TLDE"},
        {KU_VK_OEM_MINUS, "AE11"},
        {KU_VK_OEM_PLUS, "AE12"},
        {KU_VK_OEM_4, "AD11"},
        {KU_VK_OEM_6, "AD12"},
        {KU_VK_OEM_5, "BKSL"},
        {KU_VK_OEM_1, "AC10"},
        {KU_VK_OEM_7, "AC11"},
        {KU_VK_OEM_COMMA, "AB08"},
        {KU_VK_OEM_PERIOD, "AB09"},
        {KU_VK_OEM_2, "AB10"},
        {KU_VK_OEM_102, "LSGT"},
        {KU_VK_F1, nullptr},
        {KU_VK_SPACE, nullptr},
        {KU_VK_LSHIFT, nullptr},
        {KU_VK_RETURN, nullptr},
        {0, nullptr},
        {-1, nullptr},
    };
    for (const Case &c : cases) {
        const char *place = KuX11UsPlaceOfVirtualKey(c.virtualKey);
        // This compares the text and not the pointers, and a null matches only another null.
        EXPECT_STREQ(place, c.place) << c.virtualKey;
    }
}

// Input-method text comes as UTF-8 and goes on as UTF-16 code units. What
// is not UTF-8 by the Unicode standard (stray continuation bytes, overlong
// forms, surrogates, values above U+10FFFF, a sequence broken off) is left
// out; the characters around it stay.
TEST(X11KeysTest, InputMethodTextIsStrictUtf8)
{
    const struct {
        // Some literals are split in two because a hexadecimal escape takes in all hex digits that
        // follow. Unsplit, the b after \xAF would become part of the escape.
        const char *bytes;
        // For U+1D11E, taking off 0x10000 leaves 0xD11E. Its upper ten bits, 0x34, added to 0xD800
        // give 0xD834, and its lower ten, 0x11E, added to 0xDC00 give 0xDD1E.
        std::vector<std::uint16_t> units;
    } cases[] = {
        {"a\xC3\xA9", {0x61, 0xE9}},             // a, e-acute
        {"\xE3\x81\x82", {0x3042}},              // hiragana a
        {"\xF0\x9D\x84\x9E", {0xD834, 0xDD1E}},  // U+1D11E as a surrogate pair
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},  // U+10FFFF, the last code point
        {"\xC0\xAF"
         "b",
         {0x62}},  // overlong '/'
        {"\xE0\x80\xAF"
         "b",
         {0x62}},  // overlong '/' in three bytes
        {"\xF4\x90\x80\x80"
         "b",
         {0x62}},  // U+110000
        {"\xED\xA0\x80"
         "b",
         {0x62}},  // a surrogate, U+D800
        {"a\x80"
         "b",
         {0x61, 0x62}},  // a stray continuation byte
        {"\xC3"
         "A",
         {0x41}},               // broken off by the next character
        {"a\xE3\x81", {0x61}},  // cut off at the end
    };
    // Whole vectors are compared, so a replacement character put in for bad bytes would fail too.
    // After a broken sequence, decoding must resume at the byte that broke it, or the A after \xC3
    // would be lost.
    for (const auto &c : cases)
        EXPECT_EQ(KuX11Utf16FromUtf8(c.bytes), c.units) << ::testing::PrintToString(std::string(c.bytes));
}

}  // namespace

// X11 keys as virtual keys and key codes, for the keys of a US and of a
// Japanese (jp106) keyboard as the X keyboard layouts describe them.
// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include "KuKeyCode.h"
#include "KuMessages.h"
#include "KuX11Keys.h"

#include <X11/keysym.h>

namespace {

struct KeyCase {
    const char *key;        // the key's place and its two characters
    unsigned long level0;   // unshifted keysym
    unsigned long level1;   // shifted keysym
    int virtualKey;
    int keyCode;
};

void Check(const KeyCase &c)
{
    const KuX11Key key = KuX11KeyOfKeysyms(c.level0, c.level0, c.level1);
    EXPECT_EQ(key.virtualKey, c.virtualKey) << c.key;
    EXPECT_EQ(KuVirtualKeyToKey(key.virtualKey), c.keyCode) << c.key;
}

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

TEST(X11KeysTest, KeypadByTheKeysymNumLockChose)
{
    struct Case {
        unsigned long keysym, level0, level1;
        int keyCode;
    };
    const Case cases[] = {
        {XK_KP_End, XK_KP_End, XK_KP_1, KUKEY_END},     // NumLock off
        {XK_KP_1, XK_KP_End, XK_KP_1, KUKEY_TEN1},      // NumLock on
        {XK_KP_Delete, XK_KP_Delete, XK_KP_Decimal, KUKEY_DEL},
        {XK_KP_Decimal, XK_KP_Delete, XK_KP_Decimal, KUKEY_TENDOT},
        {XK_KP_Enter, XK_KP_Enter, XK_KP_Enter, KUKEY_ENTER},
        {XK_KP_Add, XK_KP_Add, XK_KP_Add, KUKEY_TENPLUS},
        {XK_KP_Divide, XK_KP_Divide, XK_KP_Divide, KUKEY_TENSLASH},
        {XK_KP_Begin, XK_KP_Begin, XK_KP_5, KUKEY_NULL},
        {XK_KP_5, XK_KP_Begin, XK_KP_5, KUKEY_TEN5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KuVirtualKeyToKey(KuX11KeyOfKeysyms(c.keysym, c.level0, c.level1).virtualKey), c.keyCode)
            << c.keysym;
}

TEST(X11KeysTest, ModifiersCarryTheirSide)
{
    struct Case {
        unsigned long keysym;
        int virtualKey, sideKey;
    };
    const Case cases[] = {
        {XK_Shift_L, KU_VK_SHIFT, KU_VK_LSHIFT},     {XK_Shift_R, KU_VK_SHIFT, KU_VK_RSHIFT},
        {XK_Control_L, KU_VK_CONTROL, KU_VK_LCONTROL}, {XK_Control_R, KU_VK_CONTROL, KU_VK_RCONTROL},
        {XK_Alt_L, KU_VK_MENU, KU_VK_LMENU},         {XK_Alt_R, KU_VK_MENU, KU_VK_RMENU},
        {XK_ISO_Level3_Shift, KU_VK_MENU, KU_VK_RMENU},
    };
    for (const Case &c : cases) {
        const KuX11Key key = KuX11KeyOfKeysyms(c.keysym, c.keysym, c.keysym);
        EXPECT_EQ(key.virtualKey, c.virtualKey) << c.keysym;
        EXPECT_EQ(key.sideKey, c.sideKey) << c.keysym;
    }
}

TEST(X11KeysTest, EveryKeyCodeWithAVirtualKeyHasAnX11Key)
{
    // The keysyms that carry each virtual key of the key-code table on US or JA keyboards.
    const unsigned long keysyms[] = {
        XK_space, XK_Escape, XK_Caps_Lock, XK_Scroll_Lock, XK_Pause, XK_BackSpace, XK_Tab, XK_Return,
        XK_Shift_L, XK_Control_L, XK_Alt_L, XK_Insert, XK_Delete, XK_Home, XK_End, XK_Prior, XK_Next, XK_Up,
        XK_Down, XK_Left, XK_Right, XK_Num_Lock, XK_grave, XK_minus, XK_equal, XK_bracketleft,
        XK_bracketright, XK_backslash, XK_semicolon, XK_apostrophe, XK_comma, XK_period, XK_slash,
        XK_KP_Decimal, XK_KP_Divide, XK_KP_Multiply, XK_KP_Subtract, XK_KP_Add, XK_Henkan_Mode, XK_Muhenkan,
        XK_Hiragana_Katakana, XK_Control_R, XK_Shift_R, XK_Alt_R,
    };
    bool produced[KUKEY_NUM_KEYCODES] = {};
    for (unsigned long k : keysyms) {
        const KuX11Key key = KuX11KeyOfKeysyms(k, k, k == XK_equal ? XK_plus : k);
        produced[KuVirtualKeyToKey(key.virtualKey)] = true;
        produced[KuVirtualKeyToKey(key.sideKey)] = true;
    }
    for (unsigned long k = XK_0; k <= XK_9; ++k)
        produced[KuVirtualKeyToKey(KuX11KeyOfKeysyms(k, k, k).virtualKey)] = true;
    for (unsigned long k = XK_a; k <= XK_z; ++k)
        produced[KuVirtualKeyToKey(KuX11KeyOfKeysyms(k, k, k).virtualKey)] = true;
    for (unsigned long k = XK_F1; k <= XK_F12; ++k)
        produced[KuVirtualKeyToKey(KuX11KeyOfKeysyms(k, k, k).virtualKey)] = true;
    for (unsigned long k = XK_KP_0; k <= XK_KP_9; ++k)
        produced[KuVirtualKeyToKey(KuX11KeyOfKeysyms(k, XK_KP_Insert, k).virtualKey)] = true;
    for (int code = 1; code < KUKEY_NUM_KEYCODES; ++code) {
        if (KuKeyToVirtualKey(code) != 0) {
            EXPECT_TRUE(produced[code]) << KuKeyName(code);
        }
    }
}

}  // namespace

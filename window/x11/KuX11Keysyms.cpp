#include "KuX11Keysyms.h"

#include "KuMessages.h"

#include <X11/extensions/XKB.h>
#include <X11/keysym.h>

#include <cstring>

namespace {

struct KeysymRow {
    unsigned long keysym;
    int virtualKey;
    int sideKey;
    bool extended;
};

// Keys that do not go by their character.
const KeysymRow kFixedKeys[] = {
    {XK_BackSpace, KU_VK_BACK, 0, false},
    {XK_Tab, KU_VK_TAB, 0, false},
    {XK_ISO_Left_Tab, KU_VK_TAB, 0, false},
    {XK_Return, KU_VK_RETURN, 0, false},
    {XK_KP_Enter, KU_VK_RETURN, 0, true},  // keypad Enter arrives as VK_RETURN
    {XK_Escape, KU_VK_ESCAPE, 0, false},
    {XK_space, KU_VK_SPACE, 0, false},
    {XK_Shift_L, KU_VK_SHIFT, KU_VK_LSHIFT, false},
    {XK_Shift_R, KU_VK_SHIFT, KU_VK_RSHIFT, false},
    {XK_Control_L, KU_VK_CONTROL, KU_VK_LCONTROL, false},
    {XK_Control_R, KU_VK_CONTROL, KU_VK_RCONTROL, true},
    {XK_Alt_L, KU_VK_MENU, KU_VK_LMENU, false},
    {XK_Meta_L, KU_VK_MENU, KU_VK_LMENU, false},
    {XK_Alt_R, KU_VK_MENU, KU_VK_RMENU, true},
    {XK_Meta_R, KU_VK_MENU, KU_VK_RMENU, true},
    {XK_ISO_Level3_Shift, KU_VK_MENU, KU_VK_RMENU, true},
    {XK_Pause, KU_VK_PAUSE, 0, false},
    {XK_Break, KU_VK_PAUSE, 0, false},
    {XK_Caps_Lock, KU_VK_CAPITAL, 0, false},
    {XK_Eisu_toggle, KU_VK_CAPITAL, 0, false},  // JA: Caps Lock shares the Eisu key
    {XK_Scroll_Lock, KU_VK_SCROLL, 0, false},
    {XK_Num_Lock, KU_VK_NUMLOCK, 0, true},
    {XK_Print, 0x2C, 0, true},
    {XK_Insert, KU_VK_INSERT, 0, true},
    {XK_Delete, KU_VK_DELETE, 0, true},
    {XK_Home, KU_VK_HOME, 0, true},
    {XK_End, KU_VK_END, 0, true},
    {XK_Prior, KU_VK_PRIOR, 0, true},
    {XK_Next, KU_VK_NEXT, 0, true},
    {XK_Left, KU_VK_LEFT, 0, true},
    {XK_Up, KU_VK_UP, 0, true},
    {XK_Right, KU_VK_RIGHT, 0, true},
    {XK_Down, KU_VK_DOWN, 0, true},
    {XK_Menu, 0x5D, 0, true},
    {XK_Super_L, 0x5B, 0, true},
    {XK_Super_R, 0x5C, 0, true},
    // Japanese keyboard.
    {XK_Henkan_Mode, KU_VK_CONVERT, 0, false},
    {XK_Henkan, KU_VK_CONVERT, 0, false},
    {XK_Muhenkan, KU_VK_NONCONVERT, 0, false},
    {XK_Hiragana_Katakana, KU_VK_KANA, 0, false},
    {XK_Katakana, KU_VK_KANA, 0, false},
    {XK_Hiragana, KU_VK_KANA, 0, false},
    {XK_Kana_Lock, KU_VK_KANA, 0, false},
    // Keypad, NumLock on.
    {XK_KP_0, 0x60, 0, false},
    {XK_KP_1, 0x61, 0, false},
    {XK_KP_2, 0x62, 0, false},
    {XK_KP_3, 0x63, 0, false},
    {XK_KP_4, 0x64, 0, false},
    {XK_KP_5, 0x65, 0, false},
    {XK_KP_6, 0x66, 0, false},
    {XK_KP_7, 0x67, 0, false},
    {XK_KP_8, 0x68, 0, false},
    {XK_KP_9, 0x69, 0, false},
    {XK_KP_Decimal, KU_VK_DECIMAL, 0, false},
    {XK_KP_Separator, KU_VK_DECIMAL, 0, false},
    // Keypad operators, whatever the NumLock state.
    {XK_KP_Divide, KU_VK_DIVIDE, 0, true},
    {XK_KP_Multiply, KU_VK_MULTIPLY, 0, false},
    {XK_KP_Subtract, KU_VK_SUBTRACT, 0, false},
    {XK_KP_Add, KU_VK_ADD, 0, false},
    // Keypad, NumLock off: the navigation keys (not extended, as on Win32).
    {XK_KP_Insert, KU_VK_INSERT, 0, false},
    {XK_KP_Delete, KU_VK_DELETE, 0, false},
    {XK_KP_Home, KU_VK_HOME, 0, false},
    {XK_KP_End, KU_VK_END, 0, false},
    {XK_KP_Prior, KU_VK_PRIOR, 0, false},
    {XK_KP_Next, KU_VK_NEXT, 0, false},
    {XK_KP_Left, KU_VK_LEFT, 0, false},
    {XK_KP_Up, KU_VK_UP, 0, false},
    {XK_KP_Right, KU_VK_RIGHT, 0, false},
    {XK_KP_Down, KU_VK_DOWN, 0, false},
    {XK_KP_Begin, 0x0C, 0, false},
};

bool Fixed(unsigned long keysym, KuX11Key &key)
{
    if (keysym >= XK_F1 && keysym <= XK_F12) {
        key.virtualKey = KU_VK_F1 + int(keysym - XK_F1);
        return true;
    }
    for (const KeysymRow &row : kFixedKeys) {
        if (row.keysym == keysym) {
            key.virtualKey = row.virtualKey;
            key.sideKey = row.sideKey;
            key.extended = row.extended;
            return true;
        }
    }
    return false;
}

// A letter key by its unshifted character, 0 for other keys.
int ByLetter(unsigned long level0)
{
    if (level0 >= XK_a && level0 <= XK_z)
        return 0x41 + int(level0 - XK_a);
    if (level0 >= XK_A && level0 <= XK_Z)
        return 0x41 + int(level0 - XK_A);
    return 0;
}

// Digit and OEM keys by the characters on the key: the unshifted one
// (level 0) and the shifted one (level 1), as on US and Japanese keyboards.
// '+', ',', '-' and '.' name their key on every layout; the rest go by the
// unshifted character.
int ByCharacter(unsigned long level0, unsigned long level1)
{
    if (level0 >= XK_0 && level0 <= XK_9)
        return 0x30 + int(level0 - XK_0);
    if (level0 == XK_plus || level1 == XK_plus)
        return KU_VK_OEM_PLUS;
    if (level0 == XK_comma)
        return KU_VK_OEM_COMMA;
    if (level0 == XK_minus)
        return KU_VK_OEM_MINUS;
    if (level0 == XK_period)
        return KU_VK_OEM_PERIOD;
    switch (level0) {
    case XK_semicolon: return KU_VK_OEM_1;
    case XK_colon: return KU_VK_OEM_1;  // JA: the colon/asterisk key
    case XK_slash: return KU_VK_OEM_2;
    case XK_grave: return KU_VK_OEM_3;
    case XK_at: return KU_VK_OEM_3;  // JA: the at/grave key
    case XK_bracketleft: return KU_VK_OEM_4;
    case XK_backslash:
        // JA: backslash/underscore is the key left of right Shift; the yen key
        // (backslash/bar) is VK_OEM_5 as on US.
        return level1 == XK_underscore ? KU_VK_OEM_102 : KU_VK_OEM_5;
    case XK_yen: return KU_VK_OEM_5;
    case XK_bracketright: return KU_VK_OEM_6;
    case XK_apostrophe: return KU_VK_OEM_7;
    case XK_asciicircum: return KU_VK_OEM_7;  // JA: the caret/tilde key
    case XK_less: return KU_VK_OEM_102;       // the extra key of 105-key boards
    default: return 0;
    }
}

struct PlaceRow {
    const char *place;  // the XKB key name
    int qwerty, qwertz, azerty;
};

// The main block as the US, German and French Windows keyboards name it.
const PlaceRow kPlaces[] = {
    {"TLDE", KU_VK_OEM_3, KU_VK_OEM_5, KU_VK_OEM_7},
    {"AE01", '1', '1', '1'},
    {"AE02", '2', '2', '2'},
    {"AE03", '3', '3', '3'},
    {"AE04", '4', '4', '4'},
    {"AE05", '5', '5', '5'},
    {"AE06", '6', '6', '6'},
    {"AE07", '7', '7', '7'},
    {"AE08", '8', '8', '8'},
    {"AE09", '9', '9', '9'},
    {"AE10", '0', '0', '0'},
    {"AE11", KU_VK_OEM_MINUS, KU_VK_OEM_4, KU_VK_OEM_4},
    {"AE12", KU_VK_OEM_PLUS, KU_VK_OEM_6, KU_VK_OEM_PLUS},
    {"AE13", KU_VK_OEM_5, KU_VK_OEM_5, KU_VK_OEM_5},  // the yen key of Japanese keyboards
    {"AD01", 'Q', 'Q', 'A'},
    {"AD02", 'W', 'W', 'Z'},
    {"AD03", 'E', 'E', 'E'},
    {"AD04", 'R', 'R', 'R'},
    {"AD05", 'T', 'T', 'T'},
    {"AD06", 'Y', 'Z', 'Y'},
    {"AD07", 'U', 'U', 'U'},
    {"AD08", 'I', 'I', 'I'},
    {"AD09", 'O', 'O', 'O'},
    {"AD10", 'P', 'P', 'P'},
    {"AD11", KU_VK_OEM_4, KU_VK_OEM_1, KU_VK_OEM_6},
    {"AD12", KU_VK_OEM_6, KU_VK_OEM_PLUS, KU_VK_OEM_1},
    {"AC01", 'A', 'A', 'Q'},
    {"AC02", 'S', 'S', 'S'},
    {"AC03", 'D', 'D', 'D'},
    {"AC04", 'F', 'F', 'F'},
    {"AC05", 'G', 'G', 'G'},
    {"AC06", 'H', 'H', 'H'},
    {"AC07", 'J', 'J', 'J'},
    {"AC08", 'K', 'K', 'K'},
    {"AC09", 'L', 'L', 'L'},
    {"AC10", KU_VK_OEM_1, KU_VK_OEM_3, 'M'},
    {"AC11", KU_VK_OEM_7, KU_VK_OEM_7, KU_VK_OEM_3},
    {"BKSL", KU_VK_OEM_5, KU_VK_OEM_2, KU_VK_OEM_5},
    {"LSGT", KU_VK_OEM_102, KU_VK_OEM_102, KU_VK_OEM_102},
    {"AB01", 'Z', 'Y', 'W'},
    {"AB02", 'X', 'X', 'X'},
    {"AB03", 'C', 'C', 'C'},
    {"AB04", 'V', 'V', 'V'},
    {"AB05", 'B', 'B', 'B'},
    {"AB06", 'N', 'N', 'N'},
    {"AB07", 'M', 'M', KU_VK_OEM_COMMA},
    {"AB08", KU_VK_OEM_COMMA, KU_VK_OEM_COMMA, KU_VK_OEM_PERIOD},
    {"AB09", KU_VK_OEM_PERIOD, KU_VK_OEM_PERIOD, KU_VK_OEM_2},
    {"AB10", KU_VK_OEM_2, KU_VK_OEM_MINUS, KU_VK_OEM_8},
    {"AB11", KU_VK_OEM_102, KU_VK_OEM_102, KU_VK_OEM_102},  // backslash/underscore of Japanese keyboards
};

}  // namespace

int KuX11PlaceVirtualKey(const char *place, KuX11LayoutFamily family)
{
    if (!place)
        return 0;
    for (const PlaceRow &row : kPlaces) {
        if (std::strncmp(row.place, place, XkbKeyNameLength) == 0) {
            switch (family) {
            case KuX11LayoutFamily::Qwerty: return row.qwerty;
            case KuX11LayoutFamily::Qwertz: return row.qwertz;
            case KuX11LayoutFamily::Azerty: return row.azerty;
            }
        }
    }
    return 0;
}

const char *KuX11UsPlaceOfVirtualKey(int virtualKey)
{
    if (virtualKey <= 0)
        return nullptr;
    for (const PlaceRow &row : kPlaces) {
        if (std::strcmp(row.place, "AE13") == 0 || std::strcmp(row.place, "AB11") == 0)
            continue;
        if (row.qwerty == virtualKey)
            return row.place;
    }
    return nullptr;
}

KuX11Key KuX11KeyOfKeysyms(unsigned long keysym, unsigned long level0, unsigned long level1, const char *place,
                           KuX11LayoutFamily family)
{
    KuX11Key key;
    key.keysym = keysym;
    if (Fixed(keysym, key))
        return key;
    key.virtualKey = ByLetter(level0);
    if (key.virtualKey != 0)
        return key;
    // QWERTY layouts: the OEM keys by their characters first; the others by place first.
    const int byCharacter = ByCharacter(level0, level1);
    const int byPlace = KuX11PlaceVirtualKey(place, family);
    if (family == KuX11LayoutFamily::Qwerty)
        key.virtualKey = byCharacter ? byCharacter : byPlace;
    else
        key.virtualKey = byPlace ? byPlace : byCharacter;
    return key;
}

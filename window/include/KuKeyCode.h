// Key codes of the window framework: one code per PC key, with a fixed name,
// and the two-way translation to and from Windows virtual-key codes.
#pragma once

#include <memory>

enum KuKeyCode {
    KUKEY_NULL = 0,
    KUKEY_SPACE = 1,
    KUKEY_0 = 2,
    KUKEY_1 = 3,
    KUKEY_2 = 4,
    KUKEY_3 = 5,
    KUKEY_4 = 6,
    KUKEY_5 = 7,
    KUKEY_6 = 8,
    KUKEY_7 = 9,
    KUKEY_8 = 10,
    KUKEY_9 = 11,
    KUKEY_A = 12,
    KUKEY_B = 13,
    KUKEY_C = 14,
    KUKEY_D = 15,
    KUKEY_E = 16,
    KUKEY_F = 17,
    KUKEY_G = 18,
    KUKEY_H = 19,
    KUKEY_I = 20,
    KUKEY_J = 21,
    KUKEY_K = 22,
    KUKEY_L = 23,
    KUKEY_M = 24,
    KUKEY_N = 25,
    KUKEY_O = 26,
    KUKEY_P = 27,
    KUKEY_Q = 28,
    KUKEY_R = 29,
    KUKEY_S = 30,
    KUKEY_T = 31,
    KUKEY_U = 32,
    KUKEY_V = 33,
    KUKEY_W = 34,
    KUKEY_X = 35,
    KUKEY_Y = 36,
    KUKEY_Z = 37,
    KUKEY_ESC = 38,
    KUKEY_F1 = 39,
    KUKEY_F2 = 40,
    KUKEY_F3 = 41,
    KUKEY_F4 = 42,
    KUKEY_F5 = 43,
    KUKEY_F6 = 44,
    KUKEY_F7 = 45,
    KUKEY_F8 = 46,
    KUKEY_F9 = 47,
    KUKEY_F10 = 48,
    KUKEY_F11 = 49,
    KUKEY_F12 = 50,
    KUKEY_PRINTSCRN = 51,
    KUKEY_CAPSLOCK = 52,
    KUKEY_SCROLLLOCK = 53,
    KUKEY_PAUSEBREAK = 54,
    KUKEY_BS = 55,
    KUKEY_TAB = 56,
    KUKEY_ENTER = 57,
    KUKEY_SHIFT = 58,
    KUKEY_CTRL = 59,
    KUKEY_ALT = 60,
    KUKEY_INS = 61,
    KUKEY_DEL = 62,
    KUKEY_HOME = 63,
    KUKEY_END = 64,
    KUKEY_PAGEUP = 65,
    KUKEY_PAGEDOWN = 66,
    KUKEY_UP = 67,
    KUKEY_DOWN = 68,
    KUKEY_LEFT = 69,
    KUKEY_RIGHT = 70,
    KUKEY_NUMLOCK = 71,
    KUKEY_TILDA = 72,
    KUKEY_MINUS = 73,
    KUKEY_PLUS = 74,
    KUKEY_LBRACKET = 75,
    KUKEY_RBRACKET = 76,
    KUKEY_BACKSLASH = 77,
    KUKEY_SEMICOLON = 78,
    KUKEY_SINGLEQUOTE = 79,
    KUKEY_COMMA = 80,
    KUKEY_DOT = 81,
    KUKEY_SLASH = 82,
    KUKEY_TEN0 = 83,
    KUKEY_TEN1 = 84,
    KUKEY_TEN2 = 85,
    KUKEY_TEN3 = 86,
    KUKEY_TEN4 = 87,
    KUKEY_TEN5 = 88,
    KUKEY_TEN6 = 89,
    KUKEY_TEN7 = 90,
    KUKEY_TEN8 = 91,
    KUKEY_TEN9 = 92,
    KUKEY_TENDOT = 93,
    KUKEY_TENSLASH = 94,
    KUKEY_TENSTAR = 95,
    KUKEY_TENMINUS = 96,
    KUKEY_TENPLUS = 97,
    KUKEY_TENENTER = 98,
    KUKEY_WHEELUP = 99,
    KUKEY_WHEELDOWN = 100,
    KUKEY_CONTEXT = 101,
    KUKEY_HENKAN = 102,
    KUKEY_MUHENKAN = 103,
    KUKEY_KANA = 104,
    KUKEY_LEFT_CTRL = 105,
    KUKEY_RIGHT_CTRL = 106,
    KUKEY_LEFT_SHIFT = 107,
    KUKEY_RIGHT_SHIFT = 108,
    KUKEY_LEFT_ALT = 109,
    KUKEY_RIGHT_ALT = 110,
    KUKEY_NUM_KEYCODES = 111
};

// Names of the key codes, indexed by code ("NULL", "SPACE", "0", ... "RIGHT_ALT").
extern const char *const KuKeyNames[KUKEY_NUM_KEYCODES];

// The name of a key code, or null for a code outside 0..110.
const char *KuKeyName(int keyCode);

// The process-wide translation tables. Both arrays live on the heap and are
// owned by the instance; they are built during static initialisation and
// released at process exit (key-to-virtual-key first). Empty (null) once
// released.
struct KuKeyTranslation {
    std::unique_ptr<int[]> virtualKeyToKey;  // 256 entries, indexed by virtual-key code
    std::unique_ptr<int[]> keyToVirtualKey;  // KUKEY_NUM_KEYCODES entries, indexed by key code
};

// The instance, built on first use. Building registers its release with
// atexit(), so anything registered with atexit() after this call runs before
// the tables are released.
const KuKeyTranslation &KuKeyTranslationTables();

// Key code for a virtual-key code; KUKEY_NULL outside 0..255 or for an
// unknown virtual key.
int KuVirtualKeyToKey(int virtualKey);

// Virtual-key code for a key code; 0 outside 0..110 (negative codes included)
// and for the codes that no virtual key carries.
int KuKeyToVirtualKey(int keyCode);

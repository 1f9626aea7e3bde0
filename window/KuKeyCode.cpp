#include "KuKeyCode.h"

#include <cstdlib>

// One key a line, in key-code order.
// clang-format off
const char *const KuKeyNames[KUKEY_NUM_KEYCODES] = {
    "NULL",
    "SPACE",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "ESC",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "PRINTSCRN",
    "CAPSLOCK",
    "SCROLLLOCK",
    "PAUSEBREAK",
    "BS",
    "TAB",
    "ENTER",
    "SHIFT",
    "CTRL",
    "ALT",
    "INS",
    "DEL",
    "HOME",
    "END",
    "PAGEUP",
    "PAGEDOWN",
    "UP",
    "DOWN",
    "LEFT",
    "RIGHT",
    "NUMLOCK",
    "TILDA",
    "MINUS",
    "PLUS",
    "LBRACKET",
    "RBRACKET",
    "BACKSLASH",
    "SEMICOLON",
    "SINGLEQUOTE",
    "COMMA",
    "DOT",
    "SLASH",
    "TEN0",
    "TEN1",
    "TEN2",
    "TEN3",
    "TEN4",
    "TEN5",
    "TEN6",
    "TEN7",
    "TEN8",
    "TEN9",
    "TENDOT",
    "TENSLASH",
    "TENSTAR",
    "TENMINUS",
    "TENPLUS",
    "TENENTER",
    "WHEELUP",
    "WHEELDOWN",
    "CONTEXT",
    "HENKAN",
    "MUHENKAN",
    "KANA",
    "LEFT_CTRL",
    "RIGHT_CTRL",
    "LEFT_SHIFT",
    "RIGHT_SHIFT",
    "LEFT_ALT",
    "RIGHT_ALT",};
// clang-format on

const char *KuKeyName(int keyCode)
{
    if (static_cast<unsigned>(keyCode) >= static_cast<unsigned>(KUKEY_NUM_KEYCODES))
        return nullptr;
    return KuKeyNames[keyCode];
}

namespace {

constexpr int kVirtualKeyCount = 256;

// The one instance. A function-local static, first reached while the tables
// are built and before their release is registered: its destructor is thus
// registered earlier and runs after the release. (A namespace-scope object
// could have its destructor registered after the release, when another
// file's static initialisation builds the tables first, and would free the
// arrays before the release step frees them again.)
KuKeyTranslation &Translation()
{
    static KuKeyTranslation translation;
    return translation;
}

// Rows of the key table that a virtual key carries; the six codes without one
// (NULL, PRINTSCRN, TENENTER, WHEELUP, WHEELDOWN, CONTEXT) are absent.
struct KeyRow {
    int keyCode;
    int virtualKey;
};

// clang-format off
const KeyRow kKeyRows[] = {
    {KUKEY_SPACE, 0x20},
    {KUKEY_0, 0x30},
    {KUKEY_1, 0x31},
    {KUKEY_2, 0x32},
    {KUKEY_3, 0x33},
    {KUKEY_4, 0x34},
    {KUKEY_5, 0x35},
    {KUKEY_6, 0x36},
    {KUKEY_7, 0x37},
    {KUKEY_8, 0x38},
    {KUKEY_9, 0x39},
    {KUKEY_A, 0x41},
    {KUKEY_B, 0x42},
    {KUKEY_C, 0x43},
    {KUKEY_D, 0x44},
    {KUKEY_E, 0x45},
    {KUKEY_F, 0x46},
    {KUKEY_G, 0x47},
    {KUKEY_H, 0x48},
    {KUKEY_I, 0x49},
    {KUKEY_J, 0x4A},
    {KUKEY_K, 0x4B},
    {KUKEY_L, 0x4C},
    {KUKEY_M, 0x4D},
    {KUKEY_N, 0x4E},
    {KUKEY_O, 0x4F},
    {KUKEY_P, 0x50},
    {KUKEY_Q, 0x51},
    {KUKEY_R, 0x52},
    {KUKEY_S, 0x53},
    {KUKEY_T, 0x54},
    {KUKEY_U, 0x55},
    {KUKEY_V, 0x56},
    {KUKEY_W, 0x57},
    {KUKEY_X, 0x58},
    {KUKEY_Y, 0x59},
    {KUKEY_Z, 0x5A},
    {KUKEY_ESC, 0x1B},
    {KUKEY_F1, 0x70},
    {KUKEY_F2, 0x71},
    {KUKEY_F3, 0x72},
    {KUKEY_F4, 0x73},
    {KUKEY_F5, 0x74},
    {KUKEY_F6, 0x75},
    {KUKEY_F7, 0x76},
    {KUKEY_F8, 0x77},
    {KUKEY_F9, 0x78},
    {KUKEY_F10, 0x79},
    {KUKEY_F11, 0x7A},
    {KUKEY_F12, 0x7B},
    {KUKEY_CAPSLOCK, 0x14},
    {KUKEY_SCROLLLOCK, 0x91},
    {KUKEY_PAUSEBREAK, 0x13},
    {KUKEY_BS, 0x08},
    {KUKEY_TAB, 0x09},
    {KUKEY_ENTER, 0x0D},
    {KUKEY_SHIFT, 0x10},
    {KUKEY_CTRL, 0x11},
    {KUKEY_ALT, 0x12},
    {KUKEY_INS, 0x2D},
    {KUKEY_DEL, 0x2E},
    {KUKEY_HOME, 0x24},
    {KUKEY_END, 0x23},
    {KUKEY_PAGEUP, 0x21},
    {KUKEY_PAGEDOWN, 0x22},
    {KUKEY_UP, 0x26},
    {KUKEY_DOWN, 0x28},
    {KUKEY_LEFT, 0x25},
    {KUKEY_RIGHT, 0x27},
    {KUKEY_NUMLOCK, 0x90},
    {KUKEY_TILDA, 0xC0},
    {KUKEY_MINUS, 0xBD},
    {KUKEY_PLUS, 0xBB},
    {KUKEY_LBRACKET, 0xDB},
    {KUKEY_RBRACKET, 0xDD},
    {KUKEY_BACKSLASH, 0xDC},
    {KUKEY_SEMICOLON, 0xBA},
    {KUKEY_SINGLEQUOTE, 0xDE},
    {KUKEY_COMMA, 0xBC},
    {KUKEY_DOT, 0xBE},
    {KUKEY_SLASH, 0xBF},
    {KUKEY_TEN0, 0x60},
    {KUKEY_TEN1, 0x61},
    {KUKEY_TEN2, 0x62},
    {KUKEY_TEN3, 0x63},
    {KUKEY_TEN4, 0x64},
    {KUKEY_TEN5, 0x65},
    {KUKEY_TEN6, 0x66},
    {KUKEY_TEN7, 0x67},
    {KUKEY_TEN8, 0x68},
    {KUKEY_TEN9, 0x69},
    {KUKEY_TENDOT, 0x6E},
    {KUKEY_TENSLASH, 0x6F},
    {KUKEY_TENSTAR, 0x6A},
    {KUKEY_TENMINUS, 0x6D},
    {KUKEY_TENPLUS, 0x6B},
    {KUKEY_HENKAN, 0x1C},
    {KUKEY_MUHENKAN, 0x1D},
    {KUKEY_KANA, 0x15},
    {KUKEY_LEFT_CTRL, 0xA2},
    {KUKEY_RIGHT_CTRL, 0xA3},
    {KUKEY_LEFT_SHIFT, 0xA0},
    {KUKEY_RIGHT_SHIFT, 0xA1},
    {KUKEY_LEFT_ALT, 0xA4},
    {KUKEY_RIGHT_ALT, 0xA5},};
// clang-format on

// Registered with atexit() when the tables are built, so that anything
// registered later (the framework's exit pause) still finds them.
void ReleaseTables()
{
    Translation().keyToVirtualKey.reset();
    Translation().virtualKeyToKey.reset();
}

void BuildTables()
{
    KuKeyTranslation &translation = Translation();
    translation.virtualKeyToKey = std::make_unique<int[]>(kVirtualKeyCount);    // all KUKEY_NULL
    translation.keyToVirtualKey = std::make_unique<int[]>(KUKEY_NUM_KEYCODES);  // all 0
    for (const KeyRow &row : kKeyRows) {
        translation.virtualKeyToKey[row.virtualKey] = row.keyCode;
        translation.keyToVirtualKey[row.keyCode] = row.virtualKey;
    }
    std::atexit(ReleaseTables);
}

// Built before main() so that translation works before any window exists.
[[maybe_unused]] const KuKeyTranslation &staticInitTables = KuKeyTranslationTables();

}  // namespace

const KuKeyTranslation &KuKeyTranslationTables()
{
    static const bool built = (BuildTables(), true);
    (void)built;
    return Translation();
}

int KuVirtualKeyToKey(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount)
        return KUKEY_NULL;
    const int *table = KuKeyTranslationTables().virtualKeyToKey.get();
    return table ? table[virtualKey] : KUKEY_NULL;
}

int KuKeyToVirtualKey(int keyCode)
{
    if (static_cast<unsigned>(keyCode) >= static_cast<unsigned>(KUKEY_NUM_KEYCODES))
        return 0;
    const int *table = KuKeyTranslationTables().keyToVirtualKey.get();
    return table ? table[keyCode] : 0;
}

// The Windows key sender: SendInput with the scan code of the key at the
// wanted place of the keyboard (set 1, as a US keyboard numbers its keys),
// whatever characters the current layout gives that key: emulators map PC
// keys to FM-7 keys by their place and read the scan code. The virtual key
// that the current layout gives the scan code goes with it, for programs
// that read that.
#include "KeySender.h"

#include <windows.h>

#include <cstdint>

namespace {

// Scan codes of the JA keyboard's own keys: the yen key (left of
// BackSpace), the "\ ろ" key (right of "/"), and the key right of ":",
// which is the backslash key of a US keyboard.
constexpr UINT YEN_KEY_SCAN_CODE = 0x7D;
constexpr UINT RO_KEY_SCAN_CODE = 0x73;
constexpr UINT BACKSLASH_KEY_SCAN_CODE = 0x2B;

struct PlaceRow {
    int virtualKey;  // on a US keyboard
    UINT scanCode;
};

// The main block of a US keyboard: the keys whose characters, and so whose
// virtual keys, differ between layouts.
const PlaceRow PLACES[] = {
    {VK_OEM_3, 0x29},
    {'1', 0x02},
    {'2', 0x03},
    {'3', 0x04},
    {'4', 0x05},
    {'5', 0x06},
    {'6', 0x07},
    {'7', 0x08},
    {'8', 0x09},
    {'9', 0x0A},
    {'0', 0x0B},
    {VK_OEM_MINUS, 0x0C},
    {VK_OEM_PLUS, 0x0D},
    {'Q', 0x10},
    {'W', 0x11},
    {'E', 0x12},
    {'R', 0x13},
    {'T', 0x14},
    {'Y', 0x15},
    {'U', 0x16},
    {'I', 0x17},
    {'O', 0x18},
    {'P', 0x19},
    {VK_OEM_4, 0x1A},
    {VK_OEM_6, 0x1B},
    {'A', 0x1E},
    {'S', 0x1F},
    {'D', 0x20},
    {'F', 0x21},
    {'G', 0x22},
    {'H', 0x23},
    {'J', 0x24},
    {'K', 0x25},
    {'L', 0x26},
    {VK_OEM_1, 0x27},
    {VK_OEM_7, 0x28},
    {VK_OEM_5, BACKSLASH_KEY_SCAN_CODE},
    {VK_OEM_102, 0x56},
    {'Z', 0x2C},
    {'X', 0x2D},
    {'C', 0x2E},
    {'V', 0x2F},
    {'B', 0x30},
    {'N', 0x31},
    {'M', 0x32},
    {VK_OEM_COMMA, 0x33},
    {VK_OEM_PERIOD, 0x34},
    {VK_OEM_2, 0x35},
    {VK_LSHIFT, 0x2A},
};

bool Extended(int vk)
{
    switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_RCONTROL:
    case VK_RMENU: return true;
    default: return false;
    }
}

// A key of the current layout: its scan code, and the virtual key the
// layout gives it.
struct LayoutKey {
    UINT scanCode = 0;
    int virtualKey = 0;
    bool extended = false;
};

LayoutKey ByScanCode(UINT scanCode)
{
    LayoutKey key;
    key.scanCode = scanCode;
    key.virtualKey = int(MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK));
    return key;
}

// The JA key where the layout has one (a virtual key for its scan code),
// else the backslash key.
LayoutKey JaKeyOr(UINT scanCode)
{
    const LayoutKey key = ByScanCode(scanCode);
    return key.virtualKey != 0 ? key : ByScanCode(BACKSLASH_KEY_SCAN_CODE);
}

LayoutKey KeyOf(int virtualKey, JaKey jaKey)
{
    switch (jaKey) {
    case JaKey::Yen: return JaKeyOr(YEN_KEY_SCAN_CODE);
    case JaKey::Ro: return JaKeyOr(RO_KEY_SCAN_CODE);
    case JaKey::BracketRight: return ByScanCode(BACKSLASH_KEY_SCAN_CODE);
    case JaKey::Other: break;
    }
    for (const PlaceRow &row : PLACES) {
        if (row.virtualKey == virtualKey)
            return ByScanCode(row.scanCode);
    }
    // Keys outside the main block are the same on every layout.
    LayoutKey key;
    key.virtualKey = virtualKey;
    key.scanCode = virtualKey > 0 ? MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC) : 0;
    key.extended = Extended(virtualKey);
    return key;
}

bool Send(const LayoutKey &key, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = WORD(key.virtualKey);
    input.ki.wScan = WORD(key.scanCode);
    input.ki.dwFlags = KEYEVENTF_SCANCODE | (down ? 0 : KEYEVENTF_KEYUP) | (key.extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return SendInput(1, &input, sizeof input) == 1;
}

class Win32KeySender : public KeySender {
public:
    bool Find(const PcKeyPress &press) override { return KeyOf(press.virtualKey, press.jaKey).scanCode != 0; }

    bool Key(const PcKeyPress &press, bool down) override { return Send(KeyOf(press.virtualKey, press.jaKey), down); }

    bool Shift(bool down) override { return Send(KeyOf(VK_LSHIFT, JaKey::Other), down); }

    void Flush() override {}

    unsigned HeldModifiers() override
    {
        static const struct {
            int vk;
            unsigned bit;
        } modifiers[] = {
            {VK_LSHIFT, HELD_SHIFT}, {VK_RSHIFT, HELD_SHIFT}, {VK_LCONTROL, HELD_CTRL}, {VK_RCONTROL, HELD_CTRL},
            {VK_LMENU, HELD_ALT},    {VK_RMENU, HELD_ALT},    {VK_LWIN, HELD_SUPER},    {VK_RWIN, HELD_SUPER},
        };
        unsigned held = 0;
        for (const auto &m : modifiers) {
            if (GetAsyncKeyState(m.vk) & 0x8000)
                held |= m.bit;
        }
        return held;
    }

    bool CapsLockOn() override { return (GetKeyState(VK_CAPITAL) & 1) != 0; }

    std::uint64_t FocusedWindow() override
    {
        HWND window = GetForegroundWindow();
        if (window == nullptr || window == GetDesktopWindow() || window == GetShellWindow())
            return 0;
        return TopLevelOf(std::uint64_t(reinterpret_cast<std::uintptr_t>(window)));
    }

    std::uint64_t TopLevelOf(std::uint64_t nativeWindow) override
    {
        HWND window = reinterpret_cast<HWND>(std::uintptr_t(nativeWindow));
        HWND top = GetAncestor(window, GA_ROOT);
        return std::uint64_t(reinterpret_cast<std::uintptr_t>(top ? top : window));
    }

    bool Lost() override { return false; }
};

}  // namespace

std::unique_ptr<KeySender> OpenKeySender(std::string &)
{
    return std::unique_ptr<KeySender>(new Win32KeySender);
}

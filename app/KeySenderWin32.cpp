// The Windows key sender: SendInput with the virtual key and the scan code
// that the current keyboard layout gives it, so that programs reading either
// (an emulator that maps keys by position reads the scan code) see the key.
#include "KeySender.h"

#include <windows.h>

namespace {

// Scan code of the JA keyboard's "\ ろ" key (right of "/").
constexpr UINT RO_KEY_SCAN_CODE = 0x73;

bool Extended(int vk)
{
    switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK:
    case VK_RCONTROL: case VK_RMENU:
        return true;
    default:
        return false;
    }
}

class Win32KeySender : public KeySender {
public:
    bool Find(const PcKeyPress &press) override { return ScanCode(VirtualKeyOf(press)) != 0; }

    bool Key(const PcKeyPress &press, bool down) override { return Send(VirtualKeyOf(press), down); }

    bool Shift(bool down) override { return Send(VK_LSHIFT, down); }

    void Flush() override {}

private:
    static UINT ScanCode(int vk) { return vk > 0 ? MapVirtualKeyW(UINT(vk), MAPVK_VK_TO_VSC) : 0; }

    // The ろ key is VK_OEM_102 on a Japanese layout; elsewhere that virtual
    // key is another key (the ISO key left of Z), so the key map's own key
    // is pressed instead.
    static int VirtualKeyOf(const PcKeyPress &press)
    {
        if (press.roKey && ScanCode(VK_OEM_102) == RO_KEY_SCAN_CODE) return VK_OEM_102;
        return press.virtualKey;
    }

    static bool Send(int vk, bool down)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = WORD(vk);
        input.ki.wScan = WORD(ScanCode(vk));
        input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (Extended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
        return SendInput(1, &input, sizeof input) == 1;
    }
};

}  // namespace

std::unique_ptr<KeySender> OpenKeySender(std::string &)
{
    return std::unique_ptr<KeySender>(new Win32KeySender);
}

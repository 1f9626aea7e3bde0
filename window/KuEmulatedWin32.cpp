// Win32 behaviour for the platforms that have none: see KuEmulatedWin32.h.
#include "KuEmulatedWin32.h"

#include "KuSimpleWindowInternal.h"

// F10 is a system key whatever the modifiers. Ctrl+Alt is left out because AltGr arrives as that
// pair on many layouts and must still type ordinary characters.
bool KuEmuIsSystemKey(int virtualKey, bool altDown, bool ctrlDown)
{
    return virtualKey == KU_VK_F10 || (altDown && !ctrlDown);
}

unsigned KuEmuKeyMessage(bool press, bool system)
{
    if (press)
        return system ? KU_WM_SYSKEYDOWN : KU_WM_KEYDOWN;
    return system ? KU_WM_SYSKEYUP : KU_WM_KEYUP;
}

KuLParam KuEmuKeyLParam(const KuEmuKeyEvent &key)
{
    // The repeat count is fixed at 1. The scan code is cut to eight bits so that it cannot spill
    // into the flag bits above it.
    KuLParam lParam = 1 | (KuLParam(key.scanCode & 0xFF) << KU_KF_SCANCODE_SHIFT);
    if (key.extended)
        lParam |= KU_KF_EXTENDED_BIT;
    if (key.altDown)
        lParam |= KU_KF_ALTDOWN_BIT;
    // A release always reports the key as previously down; a press does so only when the key was
    // already held.
    if (!key.press || key.wasDown)
        lParam |= KU_KF_REPEAT_BIT;
    if (!key.press)
        lParam |= KU_KF_UP_BIT;
    return lParam;
}

// Messages other than key presses and releases leave the table untouched. A sideKey of 0 means the
// key has no left or right variant.
void KuEmuFollowKeyState(bool (&keyDown)[256], const KuMessage &message, int sideKey)
{
    const unsigned m = message.message;
    const int vk = int(message.wParam & 0xFF);
    bool down;
    if (m == KU_WM_KEYDOWN || m == KU_WM_SYSKEYDOWN)
        down = true;
    else if (m == KU_WM_KEYUP || m == KU_WM_SYSKEYUP)
        down = false;
    else
        return;
    keyDown[vk] = down;
    if (sideKey) {
        keyDown[sideKey & 0xFF] = down;
        // The two sides differ in the lowest bit: 0xA0 ^ 1 = 0xA1. If left Shift is released while
        // right Shift is held, the shared entry, just cleared above, is set again.
        const int other = (sideKey ^ 1) & 0xFF;  // VK_LSHIFT <-> VK_RSHIFT, ...
        if (!down && keyDown[other])
            keyDown[vk] = true;
    }
}

// Gives one message per code, in the order of the codes; a release or an empty list gives none.
std::vector<KuMessage> KuEmuCharacterMessages(const KuMessage &key, const std::vector<KuWParam> &codes)
{
    std::vector<KuMessage> messages;
    if (key.message != KU_WM_KEYDOWN && key.message != KU_WM_SYSKEYDOWN)
        return messages;
    for (KuWParam code : codes) {
        KuMessage m;
        m.window = key.window;
        m.message = key.message == KU_WM_SYSKEYDOWN ? KU_WM_SYSCHAR : KU_WM_CHAR;
        m.wParam = code;
        // The key's flags are carried over, since the WM_SYSCHAR default below tests the Alt bit.
        m.lParam = key.lParam;
        messages.push_back(m);
    }
    return messages;
}

KuLResult KuEmulatedDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam)
{
    switch (message) {
    case KU_WM_CLOSE: KuEmuDestroyWindow(window); return 0;
    case KU_WM_SYSKEYDOWN:
        if (int(wParam) == KU_VK_F4 && (lParam & KU_KF_ALTDOWN_BIT))
            KuWindowProc(window, KU_WM_SYSCOMMAND, KU_SC_CLOSE, 0);
        return 0;
    case KU_WM_SYSCHAR:
        // Alt + character: the keyboard menu is asked for with the character.
        if (lParam & KU_KF_ALTDOWN_BIT)
            KuWindowProc(window, KU_WM_SYSCOMMAND, KU_SC_KEYMENU, KuLParam(wParam));
        return 0;
    case KU_WM_SYSCOMMAND:
        if ((wParam & ~KuWParam(0xF)) == KU_SC_CLOSE)
            KuWindowProc(window, KU_WM_CLOSE, 0, 0);
        return 0;  // no menu bar, so the keyboard menu has nothing to open
    case KU_WM_PAINT: KuEmuValidateWindow(window); return 0;
    case KU_WM_IME_COMPOSITION:
        if (lParam & KU_GCS_RESULTSTR) {
            // Each 16-bit unit is sent as its own message, so a surrogate pair arrives as two.
            for (std::uint16_t unit : KuEmuImeResult(window))
                KuWindowProc(window, KU_WM_IME_CHAR, unit, 1);
        }
        return 0;
    // Nonzero reports the background as erased, though nothing is drawn.
    case KU_WM_ERASEBKGND: return 1;
    default: return 0;
    }
}

int KuEmuControlCharacter(int virtualKey, bool shift)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    if (shift) {
        switch (virtualKey) {
        case '2': return 0x00;
        case '6': return 0x1E;
        case KU_VK_OEM_MINUS: return 0x1F;
        default: return -1;
        }
    }
    // Reached only without Shift, because every path of the shifted switch returns:
    // Ctrl+Shift+Space gives -1, Ctrl+Space 0x20.
    switch (virtualKey) {
    case KU_VK_OEM_4: return 0x1B;
    case KU_VK_OEM_5: return 0x1C;
    case KU_VK_OEM_102: return 0x1C;
    case KU_VK_OEM_6: return 0x1D;
    case KU_VK_BACK: return 0x7F;
    case KU_VK_ESCAPE: return 0x1B;
    case KU_VK_RETURN: return 0x0A;
    case KU_VK_SPACE: return 0x20;
    case 0x03: return 0x03;  // VK_CANCEL, Ctrl+Break
    default: return -1;
    }
}

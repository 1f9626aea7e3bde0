// Win32 behaviour that the platforms without Win32 (X11, scripted) emulate,
// written once here and called by both back ends: which key is a system key,
// the key messages and their lParam, the key state that follows the message
// taken, the character messages that a key-down message makes and their place
// in the queue, the control characters of Ctrl + key, and the default window
// procedure.
#pragma once

#include "KuMessages.h"

#include <cstdint>
#include <deque>
#include <vector>

// --- Keys -------------------------------------------------------------------

// Windows' virtual key for a key that has none of its own.
constexpr int KU_EMU_NO_VIRTUAL_KEY = 0xFF;

// A key is a system key (WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR) when it is
// F10, or when Alt is down and Ctrl is not.
bool KuEmuIsSystemKey(int virtualKey, bool altDown, bool ctrlDown);

// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP.
unsigned KuEmuKeyMessage(bool press, bool system);

// What a key message's lParam tells: a repeat count of 1, the scan code (bits
// 16-23), the extended-key bit 24, Alt down (29), the key already down before
// (30; always set for a release) and the release (31).
struct KuEmuKeyEvent {
    bool press = true;
    unsigned scanCode = 0;
    bool extended = false;
    bool altDown = false;
    bool wasDown = false;
};
KuLParam KuEmuKeyLParam(const KuEmuKeyEvent &key);

// The key state as GetKeyState reports it follows the key message being
// taken: a key-down message marks its virtual key (and the left or right
// variant sideKey, when not 0) down, a key-up message marks them up, except
// that the generic key stays down while the other side's key is still held.
void KuEmuFollowKeyState(bool (&keyDown)[256], const KuMessage &message, int sideKey);

// The character Win32's translation (US keyboard) types for a key pressed
// with Ctrl and without Alt: Ctrl+letter 1..26, Ctrl+[ 27, Ctrl+\ 28, Ctrl+]
// 29, Ctrl+BackSpace 127, Ctrl+Return 10, Ctrl+Space 32, Ctrl+ESC 27, and
// with Shift as well Ctrl+@ 0, Ctrl+^ 30, Ctrl+_ 31; -1 for every other key,
// which types nothing.
int KuEmuControlCharacter(int virtualKey, bool shift);

// --- Translation --------------------------------------------------------------

// The character messages that translating a key message makes: one WM_CHAR
// per character code for WM_KEYDOWN, one WM_SYSCHAR per code for
// WM_SYSKEYDOWN, each with the key's lParam; none for any other message.
std::vector<KuMessage> KuEmuCharacterMessages(const KuMessage &key, const std::vector<KuWParam> &codes);

// The character messages go in front of the rest of the queue: they are
// taken next, in their own order, right after their key. Entry is the back
// end's queue record, with a KuMessage member `message`.
template <typename Entry>
void KuEmuPostInFront(std::deque<Entry> &queue, const std::vector<KuMessage> &messages)
{
    for (auto m = messages.rbegin(); m != messages.rend(); ++m) {
        Entry entry;
        entry.message = *m;
        queue.push_front(entry);
    }
}

// --- Default window procedure ---------------------------------------------------

// The platform's default window procedure: close destroys the window, Alt+F4
// closes it, Alt+character asks for the keyboard menu, painting validates,
// and an input-method result comes back as WM_IME_CHAR messages.
KuLResult KuEmulatedDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam);

// Supplied by the emulating back end.
void KuEmuDestroyWindow(KuWindowHandle window);  // sends WM_DESTROY
void KuEmuValidateWindow(KuWindowHandle window);
// The result string of the composition being handled.
std::vector<std::uint16_t> KuEmuImeResult(KuWindowHandle window);

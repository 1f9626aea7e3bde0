// The platform's default window procedure, emulated for back ends whose
// platform has none (X11, scripted): close destroys the window, Alt+F4 closes
// it, Alt+character asks for the keyboard menu, painting validates, and an
// input-method result comes back as WM_IME_CHAR messages.
#pragma once

#include "KuMessages.h"

#include <cstdint>
#include <vector>

KuLResult KuEmulatedDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam);

// Supplied by the emulating back end.
void KuEmuDestroyWindow(KuWindowHandle window);  // sends WM_DESTROY
void KuEmuValidateWindow(KuWindowHandle window);
// The result string of the composition being handled.
std::vector<std::uint16_t> KuEmuImeResult(KuWindowHandle window);

// The character Win32's translation (US keyboard) types for a key pressed
// with Ctrl and without Alt: Ctrl+letter 1..26, Ctrl+[ 27, Ctrl+\ 28, Ctrl+]
// 29, Ctrl+BackSpace 127, Ctrl+Return 10, Ctrl+Space 32, Ctrl+ESC 27, and
// with Shift as well Ctrl+@ 0, Ctrl+^ 30, Ctrl+_ 31; -1 for every other key,
// which types nothing.
int KuEmuControlCharacter(int virtualKey, bool shift);

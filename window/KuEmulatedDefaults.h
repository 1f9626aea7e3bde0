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

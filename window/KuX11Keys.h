// Key events of X11 as the framework's virtual keys.
#pragma once

#include <X11/Xlib.h>

#include "KuX11Keysyms.h"

// The virtual key of a key event on the current layout (US or JA keyboards:
// the OEM keys go by the characters on the key, as on Win32).
KuX11Key KuX11TranslateKey(Display *display, const XKeyEvent &event);

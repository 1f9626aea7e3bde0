// Key events of X11 as the framework's virtual keys.
#pragma once

#include <X11/Xlib.h>

#include "KuX11Keysyms.h"

// The virtual key of a key event on the current layout: a look-up in the
// table of every key code's virtual key in every group, built at the first
// key and again after each change of the keyboard mapping.
KuX11Key KuX11TranslateKey(Display *display, const XKeyEvent &event);

// Drops what is known of the keyboard (places, layout families, the table)
// after its mapping changed.
void KuX11ForgetKeyboard();

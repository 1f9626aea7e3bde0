// X11 keysyms as the framework's virtual keys. Pure table lookups that call
// no Xlib function, so a program that loads libX11 only when it needs it
// (zentaku-keys --send) can use the same translation as the X11 back end.
#pragma once

struct KuX11Key {
    int virtualKey = 0;  // generic virtual key (VK_SHIFT for either Shift), 0 when unknown
    int sideKey = 0;     // left/right variant of a modifier (VK_LSHIFT ...), else 0
    bool extended = false;  // right Ctrl/Alt, keypad Enter, the arrow block: lParam bit 24
    unsigned long keysym = 0;  // the keysym the key stands for (NumLock applied)
};

// The virtual key of a key that stands for keysym (NumLock already applied)
// and carries level0 unshifted and level1 shifted.
KuX11Key KuX11KeyOfKeysyms(unsigned long keysym, unsigned long level0, unsigned long level1);

// X11 keysyms and XKB key places as the framework's virtual keys. Pure table
// lookups that call no Xlib function, so a program that loads libX11 only
// when it needs it (zentaku-keys --send) can use the same translation as the
// X11 back end.
#pragma once

struct KuX11Key {
    int virtualKey = 0;        // generic virtual key (VK_SHIFT for either Shift), 0 when unknown
    int sideKey = 0;           // left/right variant of a modifier (VK_LSHIFT ...), else 0
    bool extended = false;     // right Ctrl/Alt, keypad Enter, the arrow block: lParam bit 24
    unsigned long keysym = 0;  // the keysym the key stands for (NumLock applied)
};

// Windows gives the keys of the main block the virtual keys of their places,
// in one arrangement per kind of layout: the US one (also the base of the
// Japanese and of the non-Latin layouts), the German QWERTZ one and the
// French AZERTY one.
enum class KuX11LayoutFamily { Qwerty, Qwertz, Azerty };

// The virtual key Windows gives the main-block key at an XKB place ("AC10",
// "TLDE", ...) on a layout of that family; 0 for other places.
int KuX11PlaceVirtualKey(const char *place, KuX11LayoutFamily family);

// The XKB place of the main-block key that carries the virtual key on a US
// keyboard ("AD11" for VK_OEM_4, "AE01" for '1', ...); null for virtual keys
// outside the main block. The yen key (AE13) and the backslash/underscore
// key (AB11) of Japanese keyboards are no US keys and are never the answer.
const char *KuX11UsPlaceOfVirtualKey(int virtualKey);

// The virtual key of a key that stands for keysym (NumLock already applied)
// and carries level0 unshifted and level1 shifted, at an XKB place (null
// when unknown) on a layout of the family. Letters go by their character;
// on QWERTY layouts the OEM keys go by theirs as far as the US and Japanese
// keyboards tell, and by their place otherwise; on QWERTZ and AZERTY layouts
// all the rest go by place.
KuX11Key KuX11KeyOfKeysyms(unsigned long keysym, unsigned long level0, unsigned long level1,
                           const char *place = nullptr, KuX11LayoutFamily family = KuX11LayoutFamily::Qwerty);

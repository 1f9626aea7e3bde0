/*
 * Turns an X key event into the framework's key in two steps: the key's unshifted and shifted
 * keysyms are read for the event's layout group, then passed with the key's XKB name and the
 * group's layout family to KuX11KeyOfKeysyms. Names, NumLock bits and families come from one
 * cache, filled on the first translation and kept until KuX11ForgetKeyboard or another display
 * makes it stale.
 */
#include "KuX11Keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstring>

namespace {

// What is known of the keyboard: the XKB name of every key code, the
// modifier bits NumLock sets and the family of each group's layout, read
// once per keyboard mapping.
struct Keyboard {
    Display *display = nullptr;
    bool loaded = false;
    // XKB names have four characters and no terminator; the fifth byte stays zero so that strcmp
    // works. An empty entry means the key has no name.
    char places[256][5] = {};
    unsigned numLockMask = 0;
    bool familyKnown[4] = {};
    KuX11LayoutFamily family[4] = {};
};

Keyboard keyboard;

void LoadPlaces(Display *display)
{
    if (keyboard.loaded && keyboard.display == display)
        return;
    keyboard = Keyboard();
    keyboard.display = display;
    // Set before the queries, so a failed one is not repeated for every key; names and NumLock
    // bits then stay empty until the next reload.
    keyboard.loaded = true;
    XkbDescPtr description = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!description)
        return;
    if (XkbGetNames(display, XkbKeyNamesMask, description) == Success && description->names &&
        description->names->keys) {
        for (int code = description->min_key_code; code <= description->max_key_code && code < 256; ++code)
            std::memcpy(keyboard.places[code], description->names->keys[code].name, XkbKeyNameLength);
    }
    XkbFreeKeyboard(description, 0, True);

    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap *map = numLock ? XGetModifierMapping(display) : nullptr;
    // The map has eight rows of max_keypermod key codes, one per modifier: NumLock found in row 4
    // gives mask 0x10.
    for (int m = 0; m < 8 && map; ++m) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[m * map->max_keypermod + k] == numLock)
                keyboard.numLockMask |= 1u << m;
        }
    }
    if (map)
        XFreeModifiermap(map);
}

int KeycodeAt(const char *place)
{
    for (int code = 8; code < 256; ++code) {
        if (std::strcmp(keyboard.places[code], place) == 0)
            return code;
    }
    // No real key has code 0, as X key codes start at 8.
    return 0;
}

// QWERTZ when the key right of T types z, AZERTY when the first letter key types a.
KuX11LayoutFamily FamilyOf(Display *display, int group)
{
    if (!keyboard.familyKnown[group]) {
        auto unshifted = [&](const char *place) -> unsigned long {
            const int code = KeycodeAt(place);
            return code ? XkbKeycodeToKeysym(display, KeyCode(code), group, 0) : NoSymbol;
        };
        const unsigned long ad06 = unshifted("AD06");
        const unsigned long ad01 = unshifted("AD01");
        KuX11LayoutFamily family = KuX11LayoutFamily::Qwerty;
        if (ad06 == XK_z || ad06 == XK_Z)
            family = KuX11LayoutFamily::Qwertz;
        else if (ad01 == XK_a || ad01 == XK_A)
            family = KuX11LayoutFamily::Azerty;
        keyboard.family[group] = family;
        keyboard.familyKnown[group] = true;
    }
    return keyboard.family[group];
}

}  // namespace

KuX11Key KuX11TranslateKey(Display *display, const XKeyEvent &event)
{
    // Bits 13 and 14 of the state carry the XKB group: 0x2000 gives group 1. The mask keeps it
    // within the four-entry family arrays.
    const int group = (event.state >> 13) & 3;
    const KeyCode code = KeyCode(event.keycode);
    unsigned long level0 = XkbKeycodeToKeysym(display, code, group, 0);
    unsigned long level1 = XkbKeycodeToKeysym(display, code, group, 1);
    // A key without symbols in this group falls back to the first group's.
    if (level0 == NoSymbol)
        level0 = XkbKeycodeToKeysym(display, code, 0, 0);
    if (level1 == NoSymbol)
        level1 = XkbKeycodeToKeysym(display, code, 0, 1);

    // Must come before numLockMask, places and FamilyOf are used below.
    LoadPlaces(display);
    // Keypad keys with two meanings: NumLock (inverted by Shift) picks the digit.
    unsigned long keysym = level0;
    const bool keypadDigit = (level1 >= XK_KP_0 && level1 <= XK_KP_9) ||
                             (level0 == XK_KP_Delete && (level1 == XK_KP_Decimal || level1 == XK_KP_Separator));
    if (keypadDigit) {
        const bool numLockOn = (event.state & keyboard.numLockMask) != 0;
        // NumLock alone gives true != false, so level1, the digit; with Shift as well, true !=
        // true gives level0.
        keysym = numLockOn != ((event.state & ShiftMask) != 0) ? level1 : level0;
    }
    const char *place = keyboard.places[code][0] ? keyboard.places[code] : nullptr;
    return KuX11KeyOfKeysyms(keysym, level0, level1, place, FamilyOf(display, group));
}

void KuX11ForgetKeyboard()
{
    // The next translation rebuilds the whole cache, families included.
    keyboard.loaded = false;
}

#include "KuX11Keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>

namespace {

// The virtual key of one key code in one group, as its keysyms give it; a
// keypad key with two meanings has one for each (NumLock, inverted by
// Shift, picks the digit).
struct KeyEntry {
    KuX11Key key;    // the unshifted keysym's
    KuX11Key digit;  // a two-meaning keypad key's digit
    bool twoMeanings = false;
};

// What is known of the keyboard, built once per keyboard mapping: the XKB
// name of every key code, the modifier bits NumLock sets, the family of
// each group's layout and the virtual key of every key code in every group.
struct Keyboard {
    Display *display = nullptr;
    bool loaded = false;
    char places[256][5] = {};
    unsigned numLockMask = 0;
    KeyEntry entries[256][4] = {};
};

Keyboard keyboard;

void LoadPlaces(Display *display)
{
    XkbDescPtr description = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!description)
        return;
    if (XkbGetNames(display, XkbKeyNamesMask, description) == Success && description->names &&
        description->names->keys) {
        for (int code = description->min_key_code; code <= description->max_key_code && code < 256; ++code)
            std::memcpy(keyboard.places[code], description->names->keys[code].name, XkbKeyNameLength);
    }
    XkbFreeKeyboard(description, 0, True);
}

void LoadNumLock(Display *display)
{
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap *map = numLock ? XGetModifierMapping(display) : nullptr;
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
    return 0;
}

// The keysym at a level of a key code in a group; a key without that group
// gives its first group's.
unsigned long KeysymAt(Display *display, int code, int group, int level)
{
    const unsigned long keysym = XkbKeycodeToKeysym(display, KeyCode(code), group, level);
    return keysym != NoSymbol ? keysym : XkbKeycodeToKeysym(display, KeyCode(code), 0, level);
}

// QWERTZ when the key right of T types z, AZERTY when the first letter key types a.
KuX11LayoutFamily FamilyOf(Display *display, int group)
{
    auto unshifted = [&](const char *place) -> unsigned long {
        const int code = KeycodeAt(place);
        return code ? XkbKeycodeToKeysym(display, KeyCode(code), group, 0) : NoSymbol;
    };
    const unsigned long ad06 = unshifted("AD06");
    const unsigned long ad01 = unshifted("AD01");
    if (ad06 == XK_z || ad06 == XK_Z)
        return KuX11LayoutFamily::Qwertz;
    if (ad01 == XK_a || ad01 == XK_A)
        return KuX11LayoutFamily::Azerty;
    return KuX11LayoutFamily::Qwerty;
}

void Load(Display *display)
{
    if (keyboard.loaded && keyboard.display == display)
        return;
    keyboard = Keyboard();
    keyboard.display = display;
    keyboard.loaded = true;
    LoadPlaces(display);
    LoadNumLock(display);
    int minCode = 8;
    int maxCode = 255;
    XDisplayKeycodes(display, &minCode, &maxCode);
    for (int group = 0; group < 4; ++group) {
        const KuX11LayoutFamily family = FamilyOf(display, group);
        for (int code = std::max(minCode, 0); code <= std::min(maxCode, 255); ++code) {
            const unsigned long level0 = KeysymAt(display, code, group, 0);
            const unsigned long level1 = KeysymAt(display, code, group, 1);
            const char *place = keyboard.places[code][0] ? keyboard.places[code] : nullptr;
            KeyEntry &entry = keyboard.entries[code][group];
            entry.key = KuX11KeyOfKeysyms(level0, level0, level1, place, family);
            entry.twoMeanings = (level1 >= XK_KP_0 && level1 <= XK_KP_9) ||
                                (level0 == XK_KP_Delete && (level1 == XK_KP_Decimal || level1 == XK_KP_Separator));
            if (entry.twoMeanings)
                entry.digit = KuX11KeyOfKeysyms(level1, level0, level1, place, family);
        }
    }
}

}  // namespace

KuX11Key KuX11TranslateKey(Display *display, const XKeyEvent &event)
{
    Load(display);
    const KeyEntry &entry = keyboard.entries[event.keycode & 0xFF][(event.state >> 13) & 3];
    if (!entry.twoMeanings)
        return entry.key;
    const bool numLockOn = (event.state & keyboard.numLockMask) != 0;
    return numLockOn != ((event.state & ShiftMask) != 0) ? entry.digit : entry.key;
}

void KuX11ForgetKeyboard()
{
    keyboard.loaded = false;
}

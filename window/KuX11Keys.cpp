#include "KuX11Keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

bool NumLockOn(Display *display, unsigned state)
{
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    if (numLock == 0)
        return false;
    XModifierKeymap *map = XGetModifierMapping(display);
    unsigned mask = 0;
    for (int m = 0; m < 8 && map; ++m) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[m * map->max_keypermod + k] == numLock)
                mask |= 1u << m;
        }
    }
    if (map)
        XFreeModifiermap(map);
    return (state & mask) != 0;
}

}  // namespace

KuX11Key KuX11TranslateKey(Display *display, const XKeyEvent &event)
{
    const int group = (event.state >> 13) & 3;
    const KeyCode code = KeyCode(event.keycode);
    unsigned long level0 = XkbKeycodeToKeysym(display, code, group, 0);
    unsigned long level1 = XkbKeycodeToKeysym(display, code, group, 1);
    if (level0 == NoSymbol)
        level0 = XkbKeycodeToKeysym(display, code, 0, 0);
    if (level1 == NoSymbol)
        level1 = XkbKeycodeToKeysym(display, code, 0, 1);

    // Keypad keys with two meanings: NumLock (inverted by Shift) picks the digit.
    unsigned long keysym = level0;
    if (level1 >= XK_KP_0 && level1 <= XK_KP_9) {
        const bool digits = NumLockOn(display, event.state) != ((event.state & ShiftMask) != 0);
        keysym = digits ? level1 : level0;
    } else if ((level0 == XK_KP_Delete && level1 == XK_KP_Decimal) ||
               (level0 == XK_KP_Delete && level1 == XK_KP_Separator)) {
        const bool digits = NumLockOn(display, event.state) != ((event.state & ShiftMask) != 0);
        keysym = digits ? level1 : level0;
    }
    return KuX11KeyOfKeysyms(keysym, level0, level1);
}

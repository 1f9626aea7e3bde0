/*
 * Turns a list of user actions into fake key and button events on a connection of its own. The key
 * codes come from the server's current keyboard mapping, and events go out in the order of the
 * list.
 */
#include "XTestTyping.h"

#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

void Tap(Display *display, KeyCode key)
{
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the server adds no pause.
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
}

}  // namespace

bool XTestSend(const std::vector<UserAction> &actions, int usBoxX, int usBoxY)
{
    XDisplay connection;
    Display *display = connection.get();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor))
        return false;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode backspace = XKeysymToKeycode(display, XK_BackSpace);
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    // Key code 0 means that the keysym is on no key; checked before the loop, so nothing has been
    // sent yet.
    if (!shift || !backspace || !enter)
        return false;
    for (const UserAction &action : actions) {
        switch (action.kind) {
        case UserAction::kBackspace: Tap(display, backspace); break;
        case UserAction::kEnter: Tap(display, enter); break;
        case UserAction::kUsKeyboard:
            // A button event carries no position, so the pointer has to move first.
            XTestFakeMotionEvent(display, DefaultScreen(display), usBoxX, usBoxY, CurrentTime);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            break;
        case UserAction::kChar: {
            const bool capital = action.ch >= 'A' && action.ch <= 'Z';
            // Letters and digits: the keysym of the unshifted key is the
            // lower-case character.
            const char unshifted = capital ? char(action.ch - 'A' + 'a') : action.ch;
            // Latin-1 keysyms equal their character codes: 'K' becomes 'k', 0x6B. A character
            // without a key ends the call with the earlier actions already issued.
            const KeyCode key = XKeysymToKeycode(display, KeySym(static_cast<unsigned char>(unshifted)));
            if (!key)
                return false;
            if (capital)
                XTestFakeKeyEvent(display, shift, True, CurrentTime);
            Tap(display, key);
            if (capital)
                XTestFakeKeyEvent(display, shift, False, CurrentTime);
            break;
        }
        }
    }
    // Xlib buffers requests; this flushes them and waits until the server has processed them.
    XSync(display, False);
    return true;
}

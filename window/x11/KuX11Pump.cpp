// The X11 back end's side of the message pump: X events are read into the
// back end's own queue (KuX11Events.cpp turns them into messages) and taken
// from it one message at a time; translation and dispatch as on Win32. An X
// event is read only when that queue is empty, so input the framework holds
// back waits on the connection; only the answers to the framework's own
// clipboard requests are taken from behind it.
#include "KuBackEnd.h"
#include "KuEmulatedWin32.h"
#include "KuSimpleWindowInternal.h"
#include "KuX11Chars.h"
#include "KuX11State.h"

#include <poll.h>

namespace {

KuX11Backend &x11 = kuX11;

// True when no event can be waiting: nothing in Xlib's queue, nothing sent or
// asked since the connection was last read in full (a round trip may leave
// events in the library's buffers) and no byte on the socket. XPending reads
// the socket twice per call, a good part of an idle loop's cost; this is one
// poll. Every 16th idle pump reads in full all the same.
bool ConnectionQuiet()
{
    if (x11.connectionUsed || XNextRequest(x11.display) != x11.requestAtLastRead ||
        XEventsQueued(x11.display, QueuedAlready) > 0 || ++x11.quietPumps >= 16) {
        x11.connectionUsed = false;
        x11.quietPumps = 0;
        return false;
    }
    pollfd connection{ConnectionNumber(x11.display), POLLIN, 0};
    return poll(&connection, 1, 0) == 0;
}

}  // namespace

bool KuX11FrontHeld()
{
    if (x11.posted.empty())
        return false;
    // Current while it is looked at, as in the pump.
    x11.current = x11.posted.front();
    return !KuMessageFitsQueues(x11.current.message);
}

bool KuBackEndPeekMessage(KuMessage &message, bool (*fits)(const KuMessage &))
{
    if (!x11.display || !x11.windowExists)
        return false;
    if (KuX11InputMethodDue())
        KuX11OpenInputMethod();
    KuX11QueueHeldKeys();
    const bool quiet = x11.posted.empty() && ConnectionQuiet();
    while (!quiet && x11.posted.empty() && XPending(x11.display) > 0) {
        XEvent event;
        XNextEvent(x11.display, &event);
        KuX11TakeEvent(event);
    }
    if (!x11.posted.empty()) {
        // Current while it is looked at, so that the look reads what its
        // handling will (an input-method result).
        x11.current = x11.posted.front();
        if (fits && !fits(x11.current.message)) {
            // Held: the message stays first in the back end's queue and the
            // events behind it stay unread on the connection, all but the
            // answers to clipboard requests, which the application may be
            // waiting for before it reads anything.
            KuX11TakeClipboardAnswers();
            x11.pointer.queriedThisPump = false;
            return false;
        }
        x11.posted.pop_front();
        KuEmuFollowKeyState(x11.keyState, x11.current.message, x11.current.sideKey);
        message = x11.current.message;
        return true;
    }
    if (KuX11PaintDue()) {
        x11.current = KuX11Pending();
        x11.current.message.window = &x11.window;
        x11.current.message.message = KU_WM_PAINT;
        message = x11.current.message;
        return true;
    }
    x11.requestAtLastRead = XNextRequest(x11.display);
    x11.pumpedOnce = true;
    x11.pointer.queriedThisPump = false;  // the pump is through: the next live read asks again
    return false;
}

void KuBackEndTranslateMessage(const KuMessage &message)
{
    if (!x11.current.hasKeyEvent || (message.message != KU_WM_KEYDOWN && message.message != KU_WM_SYSKEYDOWN))
        return;
    const std::vector<std::uint16_t> units =
        KuX11TypedCharacters(x11.display, x11.window.inputContext, x11.current.keyEvent, int(message.wParam & 0xFF));
    KuEmuPostInFront(x11.posted, KuEmuCharacterMessages(message, std::vector<KuWParam>(units.begin(), units.end())));
}

KuLResult KuBackEndDispatchMessage(const KuMessage &message)
{
    return KuWindowProc(message.window, message.message, message.wParam, message.lParam);
}

KuLResult KuBackEndDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam)
{
    return KuEmulatedDefWindowProc(window, message, wParam, lParam);
}

// The X11 back end's wait for the next message: a poll on the connection,
// once nothing is left in the back end's own queue or in Xlib's.
#include "KuBackEnd.h"
#include "KuX11State.h"

#include <cerrno>
#include <poll.h>

namespace {

KuX11Backend &x11 = kuX11;

// A message can be taken without reading the connection: one the back end
// has queued, a paint of the mapped, exposed window, or the input method's
// opening that the next pump makes.
bool MessageWithoutReading()
{
    if (!x11.posted.empty() && !KuX11FrontHeld())
        return true;
    return KuX11PaintDue() || KuX11InputMethodDue() || KuX11HeldKeysDueIn() == 0;
}

}  // namespace

bool KuBackEndWaitMessage(int milliseconds)
{
    if (!x11.display || !x11.windowExists) {
        // No window, so no message can come: the time passes all the same.
        if (milliseconds > 0)
            KuBackEndSleep(milliseconds);
        return false;
    }
    if (milliseconds != 0)
        KuX11LookAtKeptFrame();  // its round trips may read events: looked for below
    if (MessageWithoutReading())
        return true;
    if (!x11.posted.empty()) {
        // Input waits for room that only the application can make: what can
        // come meanwhile is a clipboard answer, taken here when a round trip
        // has already read it (the socket no longer shows it), else from the
        // socket; the events held behind stay queued in the library.
        if (KuX11TakeClipboardAnswers())
            return true;
    } else if (XEventsQueued(x11.display, QueuedAfterFlush) > 0) {
        // The requests still buffered (the frame just presented among them)
        // go out before the wait, and events that a round trip has already
        // read into the library's queues count as arrived: the socket no
        // longer shows them.
        return true;
    }
    pollfd connection{ConnectionNumber(x11.display), POLLIN, 0};
    const std::uint32_t start = KuBackEndTickCount();
    for (;;) {
        int left = milliseconds - int(KuBackEndTickCount() - start);
        // A key the input method holds is queued when its time is up.
        const int held = KuX11HeldKeysDueIn();
        const bool heldFirst = held >= 0 && held <= left;
        if (heldFirst)
            left = held;
        const int ready = poll(&connection, 1, left > 0 ? left : 0);
        // Readable, or the connection broke: either way the next pump sees to it.
        if (ready > 0 || (ready == 0 && heldFirst))
            return true;
        if (ready == 0 || errno != EINTR || left <= 0)
            return false;
    }
}

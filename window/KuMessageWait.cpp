// Waiting for the window's next message, and whether the application still
// has queued work: together they let a main loop sleep only while idle.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

int KuWaitForMessages(int milliseconds)
{
    // Inside the pump the messages are being dispatched already; blocking
    // there would hold up the very message that is being handled.
    if (KuState().pumpGuard)
        milliseconds = 0;
    return KuBackEndWaitMessage(milliseconds > 0 ? milliseconds : 0) ? 1 : 0;
}

int KuEventsPending()
{
    const KuFrameworkState &s = KuState();
    // Entries behind a clipboard request wait for its answer, which comes
    // as a message: until then there is nothing to do but wait.
    const bool queued = !s.clipboardRequests.empty() ? !KuClipboardAnswerAwaited() : s.inputSize > 0;
    return (queued || s.redrawRequested != 0) ? 1 : 0;
}

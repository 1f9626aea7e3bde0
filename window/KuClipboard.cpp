// Clipboard requests and their answers: each request is the next input
// entry the application takes, in front of everything queued when it was
// made, and is answered by the back end in the order made.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

// Queues clipboard requests in the shared framework state and matches answers to them by id. A
// request is queued before the back end is called, so an answer given during that call finds its
// entry; without a main window it is answered at once with empty text. Texts leave only from the
// front, once answered or expired.
void KuRequestClipboardText(int source)
{
    KuFrameworkState &s = KuState();
    KuClipboardRequest request;
    request.id = s.nextClipboardRequest++;
    request.askedAt = KuClockMilliseconds();
    s.clipboardRequests.push_back(request);
    if (s.mainWindow)
        KuBackEndRequestClipboardText(s.mainWindow, source, request.id);
    else
        KuAnswerClipboardRequest(request.id, "");
}

void KuAnswerClipboardRequest(std::uint64_t id, const std::string &utf8, std::uint64_t refusedBytes)
{
    for (KuClipboardRequest &request : KuState().clipboardRequests) {
        // An id already answered, expired or taken matches nothing, so a late answer is dropped.
        if (request.id == id && !request.answered) {
            request.answered = true;
            request.text = refusedBytes > 0 ? std::string() : utf8;
            request.refusedBytes = refusedBytes;
            return;
        }
    }
}

void KuExpireClipboardRequests()
{
    KuFrameworkState &s = KuState();
    // While the front is answered but not yet taken, requests behind it are not timed out.
    if (s.clipboardRequests.empty() || s.clipboardRequests.front().answered)
        return;
    const std::int64_t now = KuClockMilliseconds();
    for (KuClipboardRequest &request : s.clipboardRequests) {
        if (!request.answered && now - request.askedAt >= KU_CLIPBOARD_ANSWER_MILLISECONDS) {
            request.answered = true;
            request.text.clear();
        }
    }
}

bool KuClipboardAnswerAwaited()
{
    // Expiring first keeps a timed-out front from counting as awaited.
    KuExpireClipboardRequests();
    const KuFrameworkState &s = KuState();
    return !s.clipboardRequests.empty() && !s.clipboardRequests.front().answered;
}

std::string KuNextClipboardText(std::uint64_t &refusedBytes)
{
    KuFrameworkState &s = KuState();
    refusedBytes = 0;
    // Empty text can also come from an expired, refused or empty answer; only a refusal makes
    // refusedBytes nonzero.
    if (s.clipboardRequests.empty() || !s.clipboardRequests.front().answered)
        return "";
    std::string text = std::move(s.clipboardRequests.front().text);
    refusedBytes = s.clipboardRequests.front().refusedBytes;
    s.clipboardRequests.pop_front();
    return text;
}

std::string KuNextClipboardText()
{
    std::uint64_t refusedBytes = 0;
    return KuNextClipboardText(refusedBytes);
}

#include "Send.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int)
{
    interrupted = 1;
}

void Say(const std::string &message)
{
    std::fprintf(stderr, "zentaku-keys: %s\n", message.c_str());
}

// A notice of the job as the console says it.
void Say(const SendNotice &notice)
{
    Say(notice.kind == SendNoticeKind::Warning ? "warning: " + notice.text : notice.text);
}

}  // namespace

int SendKeystrokes(const std::vector<SendKeystroke> &keystrokes, const SendTiming &timing)
{
    // Nothing to type: said at once, with no countdown and no look at the
    // focus or the keyboard.
    if (keystrokes.empty()) {
        Say("nothing to send");
        return 0;
    }
    std::string error;
    int status = 0;
    std::unique_ptr<KeySender> sender = OpenSenderFor(keystrokes, error, status);
    if (!sender) {
        Say(error);
        return status;
    }

    interrupted = 0;
    void (*previous)(int) = std::signal(SIGINT, OnInterrupt);
    SendJob job(std::move(sender), keystrokes, timing, SendClock::now());
    // The countdown, one number a second, on a line of its own.
    bool counting = timing.waitSeconds > 0;
    long shown = 0;
    if (counting)
        std::fprintf(stderr, "zentaku-keys: typing %zu keystroke%s into the focused window in", keystrokes.size(),
                     keystrokes.size() == 1 ? "" : "s");
    while (!job.Finished()) {
        const SendClock::time_point now = SendClock::now();
        const long left = job.SecondsLeft(now);
        if (counting && left > 0 && left != shown) {
            std::fprintf(stderr, " %ld", left);
            std::fflush(stderr);
            shown = left;
        } else if (counting && left == 0) {
            std::fputc('\n', stderr);
            counting = false;
        }
        // A Ctrl-C is noticed within this much, even in a long wait.
        SendClock::time_point due = now + std::chrono::milliseconds(20);
        if (interrupted)
            job.Cancel();
        else
            due = std::min(due, job.Step(now));
        for (const SendNotice &notice : job.TakeNotices())
            Say(notice);
        if (!job.Finished())
            std::this_thread::sleep_until(due);
    }
    if (counting)
        std::fputc('\n', stderr);
    for (const SendNotice &notice : job.TakeNotices())
        Say(notice);
    std::signal(SIGINT, previous);
    return job.ExitStatus();
}

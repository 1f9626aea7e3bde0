#include "WindowSend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Keystrokes.h"
#include "KuSimpleWindow.h"

namespace {

// How long after a send ends for the focus coming back a SEND press is
// taken as the click that brought it (read a pump or two later).
constexpr int RETURN_CLICK_MILLISECONDS = 500;

// The send under way, for the word at exit: a process that ends inside the
// framework (the X server lost, the window closed) while it types says how
// far it came, as zentaku-keys --send does.
const SendJob *sendUnderWay = nullptr;

void SayHowFarTheSendCame()
{
    if (sendUnderWay && !sendUnderWay->Finished())
        std::fprintf(stderr, "zentaku: the send ended with the program after %zu of %zu keystrokes\n",
                     sendUnderWay->Typed(), sendUnderWay->Total());
}

// The timing of zentaku-keys --send's defaults.
SendTiming WindowTiming()
{
    SendTiming timing;
    timing.waitSeconds = 3;
    timing.keyDelayMs = 30;
    timing.modifierWaitSeconds = 5;
    return timing;
}

std::string Keys(size_t n)
{
    return std::to_string(n) + (n == 1 ? " key" : " keys");
}

// The status line holds about 39 characters in the kana view: the reasons
// a sender cannot be opened, said short.
std::string CannotSend(const std::string &error)
{
    if (error.find("XTEST extension") != std::string::npos)
        return "cannot send: the X server has no XTEST";
    if (error.find("libXtst") != std::string::npos)
        return "cannot send: libxtst6 is not installed";
    if (error.find("has no key in the current keyboard layout") != std::string::npos)
        return "the keymap lacks a key: nothing sent";
    return "cannot send keys: see the console";
}

}  // namespace

std::vector<SendKeystroke> CommittedKeystrokes(const RomajiConverter &converter, std::string &problem)
{
    std::vector<SendKeystroke> keystrokes;
    problem.clear();
    for (const RomajiEntry &entry : converter.chunkEntries()) {
        for (const KeyStep &step : entry.steps) {
            const std::string text = KeystrokeText(converter.keyMap, step);
            if (text.empty())
                continue;  // no keystroke, as the panel shows them
            SendKeystroke k;
            if (!SendKeystrokeOf(converter.keyMap, step, k)) {
                problem = "no key for " + text + ": nothing sent";
                return {};
            }
            keystrokes.push_back(k);
        }
    }
    return keystrokes;
}

WindowSend::WindowSend() = default;
WindowSend::~WindowSend()
{
    if (sendUnderWay == job_.get())
        sendUnderWay = nullptr;
}

void WindowSend::Show(ConverterPanel &panel, const std::string &text)
{
    SetStatusLine(panel, text);
}

// SEND ends the romaji pending as zentaku-keys --send ends an input: a lone
// "n" or "N" commits as ん (typed again, the table's "nn"), shown in the
// window before it is typed; anything else pending refuses the whole send,
// as it would be lost. Returns false, with the console told, when it refuses.
bool WindowSend::EndPendingRomaji(ConverterPanel &panel)
{
    const std::string pending = panel.converter.inputBuffer();
    const PendingEnd end = panel.converter.EndPending(PendingRest::Refuse);
    if (end == PendingEnd::LoneN)
        panel.kanaInput.Forget();  // the last kana, before the ん, can no longer be taken back
    if (end != PendingEnd::Refused)
        return true;
    std::fprintf(stderr, "zentaku: \"%s\" is left pending (it matches no romaji); nothing was sent\n", pending.c_str());
    // The status line holds a short one whole; a long one is cut.
    const size_t shown = 12;
    const std::string quoted = pending.size() > shown ? pending.substr(0, shown) + "..." : pending;
    Show(panel, "\"" + quoted + "\" is pending: nothing sent");
    return false;
}

void WindowSend::Start(ConverterPanel &panel, SendClock::time_point now)
{
    if (!EndPendingRomaji(panel))
        return;
    std::string problem;
    std::vector<SendKeystroke> keystrokes = CommittedKeystrokes(panel.converter, problem);
    if (!problem.empty()) {
        Show(panel, problem);
        return;
    }
    if (keystrokes.empty()) {
        Show(panel, "nothing to send: type some romaji");
        return;
    }
    std::string error;
    int status = 0;
    std::unique_ptr<KeySender> sender = OpenSenderFor(keystrokes, error, status);
    if (!sender) {
        std::fprintf(stderr, "zentaku: %s\n", error.c_str());
        Show(panel, CannotSend(error));
        return;
    }
    note_.clear();
    waiting_.clear();
    job_.reset(new SendJob(std::move(sender), std::move(keystrokes), WindowTiming(), now, KuNativeWindow()));
    job_->SetCancelWord("cancelled");
    panel.sendActive = true;
    static const bool registered = std::atexit(SayHowFarTheSendCame) == 0;
    (void)registered;
    sendUnderWay = job_.get();
}

std::string WindowSend::Outcome() const
{
    const std::string progress = std::to_string(job_->Typed()) + " of " + std::to_string(job_->Total());
    switch (job_->State()) {
    case SendState::Done: return "typed " + Keys(job_->Total());
    case SendState::Refused:
        switch (job_->Refusal()) {
        case SendRefusal::ModifiersHeld: return HeldModifierNames(job_->HeldModifiers()) + " held: nothing sent";
        case SendRefusal::NoFocus: return "no window has the focus: nothing sent";
        case SendRefusal::OwnWindow: return "the focus is on Zentaku: nothing sent";
        case SendRefusal::None: break;
        }
        return "nothing sent";
    case SendState::Stopped: return "focus moved: stopped after " + progress;
    case SendState::Failed:
        return job_->LostDisplay() ? "lost the X server after " + progress : "input refused after " + progress;
    case SendState::Cancelled: return job_->Typed() > 0 ? "cancelled after " + progress : "cancelled: nothing sent";
    default: return "";
    }
}

int WindowSend::Step(ConverterPanel &panel)
{
    SendClock::time_point now = SendClock::now();
    if (!checked_) {
        // Whether keys can be sent here at all (on X11: the libraries and
        // the XTEST extension), said before anyone presses SEND; looked at
        // once the first frame is up, so that it does not delay it.
        if (panel.needRedraw)
            return 0;
        checked_ = true;
        std::string error;
        if (!OpenKeySender(error)) {
            std::fprintf(stderr, "zentaku: SEND cannot type keys here: %s\n", error.c_str());
            Show(panel, CannotSend(error));
        }
    }
    bool pressed = panel.sendRequested;
    const bool cancelled = panel.sendCancelRequested;
    panel.sendRequested = panel.sendCancelRequested = false;
    if (!job_ && pressed && now < returnPressUntil_) {
        pressed = false;
        returnPressUntil_ = {};
    }
    if (job_ && (pressed || cancelled)) {
        job_->Cancel();
    } else if (!job_ && pressed) {
        Start(panel, now);
        if (!job_)
            return -1;
        // Building and checking the keystrokes of a long text takes a
        // while: the countdown, which starts at the job's first step, is
        // counted from now, when it is first shown.
        now = SendClock::now();
    }
    if (!job_)
        return -1;

    SendClock::time_point due = now;
    if (!job_->Finished())
        due = job_->Step(now);
    // The console gets the whole story, as zentaku-keys --send tells it.
    for (const SendNotice &notice : job_->TakeNotices()) {
        const bool warning = notice.kind == SendNoticeKind::Warning;
        std::fprintf(stderr, "zentaku: %s%s\n", warning ? "warning: " : "", notice.text.c_str());
        if (warning)
            note_ = notice.text;
        else if (notice.kind == SendNoticeKind::WaitingForModifiers)
            waiting_ = notice.text;
    }
    if (job_->State() == SendState::Done)
        std::fprintf(stderr, "zentaku: typed %zu keystrokes\n", job_->Total());
    if (job_->Finished()) {
        if (job_->FocusReturned())
            returnPressUntil_ = now + std::chrono::milliseconds(RETURN_CLICK_MILLISECONDS);
        Show(panel, Outcome());
        sendUnderWay = nullptr;
        job_.reset();
        panel.sendActive = false;
        return -1;
    }
    switch (job_->State()) {
    case SendState::CountingDown:
        Show(panel, "typing " + Keys(job_->Total()) + " in " + std::to_string(job_->SecondsLeft(now)) +
                        " s: click into the emulator");
        break;
    case SendState::WaitingForModifiers: Show(panel, waiting_); break;
    default: {
        std::string text = std::to_string(job_->Typed()) + " of " + std::to_string(job_->Total());
        if (!note_.empty())
            text += " (" + note_ + ")";
        Show(panel, text);
        break;
    }
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - SendClock::now()).count();
    return wait > 0 ? int(wait) : 0;
}

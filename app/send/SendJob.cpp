#include "SendJob.h"

#include <cmath>
#include <cstring>

#include "Keystrokes.h"
#include "KuKeyCode.h"

namespace {

// The FM-7 keys that the JA key map puts on a key code shared with another
// FM-7 key, though a JA keyboard has a key of its own for each: the long
// vowel (the yen key, which shares KUKEY_BACKSLASH with ろ), ろ (the "\ ろ"
// key right of "/") and む (the "]" key right of ":", which shares
// KUKEY_RBRACKET with the semi-voiced mark on the key right of "@").
constexpr int32_t FM7_KEY_YEN = 35;
constexpr int32_t FM7_KEY_MU = 63;
constexpr int32_t FM7_KEY_RO = 75;

// How often held modifiers are looked at again while waiting for them.
constexpr std::chrono::milliseconds MODIFIER_POLL(50);
// How long the focus that left the receiver is watched for landing on the
// caller's own window, and how often it is looked at meanwhile.
constexpr int FOCUS_LANDING_MILLISECONDS = 150;
constexpr int FOCUS_LOOK_MILLISECONDS = 10;

JaKey JaKeyOf(const SendKeystroke &k)
{
    if (k.pcKey == KUKEY_BACKSLASH && k.fm7Key == FM7_KEY_YEN)
        return JaKey::Yen;
    if (k.pcKey == KUKEY_BACKSLASH && k.fm7Key == FM7_KEY_RO)
        return JaKey::Ro;
    if (k.pcKey == KUKEY_RBRACKET && k.fm7Key == FM7_KEY_MU)
        return JaKey::BracketRight;
    return JaKey::Other;
}

PcKeyPress PressOf(const SendKeystroke &k)
{
    PcKeyPress press;
    press.virtualKey = KuKeyToVirtualKey(k.pcKey);
    press.jaKey = JaKeyOf(k);
    press.shift = k.shift;
    return press;
}

std::string Seconds(double seconds)
{
    const long whole = long(std::lround(seconds));
    return std::to_string(whole) + " s";
}

}  // namespace

bool SendKeystrokeOf(const Fm7KeyMap &map, const KeyStep &step, SendKeystroke &keystroke)
{
    const Fm7KeyMapEntry &entry = map[size_t(step.fm7Key)];
    if (entry.pcKey == KUKEY_NULL || std::strncmp(entry.label, "Not Exist!", 10) == 0)
        return false;
    keystroke.fm7Key = step.fm7Key;
    keystroke.pcKey = entry.pcKey;
    keystroke.shift = step.shift;
    keystroke.label = entry.label;
    return true;
}

std::string HeldModifierNames(unsigned held)
{
    static const struct {
        unsigned bit;
        const char *name;
    } names[] = {
        {HELD_SHIFT, "Shift"}, {HELD_CTRL, "Ctrl"}, {HELD_ALT, "Alt"}, {HELD_ALTGR, "AltGr"}, {HELD_SUPER, "Super"}};
    std::vector<const char *> found;
    for (const auto &n : names) {
        if (held & n.bit)
            found.push_back(n.name);
    }
    std::string text;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0)
            text += i + 1 == found.size() ? " and " : ", ";
        text += found[i];
    }
    return text;
}

std::string DescribeKeystroke(const SendKeystroke &k)
{
    std::string text = k.shift ? std::string(KEYSTROKE_SHIFT_PREFIX) + k.label : std::string(k.label);
    const char *name = KuKeyName(k.pcKey);
    return "\"" + text + "\" (PC key " + (name ? name : "?") + ")";
}

std::unique_ptr<KeySender> OpenSenderFor(const std::vector<SendKeystroke> &keystrokes, std::string &error, int &status)
{
    std::unique_ptr<KeySender> sender = OpenKeySender(error);
    if (!sender) {
        error += "; nothing was sent";
        status = 2;
        return nullptr;
    }
    for (size_t i = 0; i < keystrokes.size(); ++i) {
        if (!sender->Find(PressOf(keystrokes[i]))) {
            error = "keystroke " + std::to_string(i + 1) + ", " + DescribeKeystroke(keystrokes[i]) +
                    ", has no key in the current keyboard layout; nothing was sent";
            status = 1;
            return nullptr;
        }
    }
    return sender;
}

SendJob::SendJob(std::unique_ptr<KeySender> sender, std::vector<SendKeystroke> keystrokes, const SendTiming &timing,
                 SendClock::time_point now, std::uint64_t ownWindow)
    : sender_(std::move(sender)), keystrokes_(std::move(keystrokes)), timing_(timing), ownWindow_(ownWindow)
{
    presses_.reserve(keystrokes_.size());
    for (const SendKeystroke &k : keystrokes_)
        presses_.push_back(PressOf(k));
    const auto wait = std::chrono::duration_cast<SendClock::duration>(
        std::chrono::duration<double>(timing_.waitSeconds > 0 ? timing_.waitSeconds : 0));
    countdownLength_ = wait;
    countdownEnd_ = now + wait;
    due_ = now;
}

SendJob::~SendJob()
{
    if (!Finished())
        Cancel();
}

int SendJob::ExitStatus() const
{
    switch (state_) {
    case SendState::Done: return 0;
    case SendState::Refused:
    case SendState::Stopped: return 1;
    case SendState::Failed: return 2;
    case SendState::Cancelled: return 130;
    default: return -1;
    }
}

long SendJob::SecondsLeft(SendClock::time_point now) const
{
    if (state_ != SendState::CountingDown || now >= countdownEnd_)
        return 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(countdownEnd_ - now).count();
    return long((left + 999) / 1000);
}

std::vector<SendNotice> SendJob::TakeNotices()
{
    std::vector<SendNotice> taken;
    taken.swap(notices_);
    return taken;
}

std::string SendJob::Progress() const
{
    return std::to_string(typed_) + " of " + std::to_string(presses_.size()) + " keystrokes";
}

void SendJob::Notify(SendNoticeKind kind, unsigned held, const std::string &text)
{
    SendNotice notice;
    notice.kind = kind;
    notice.state = state_;
    notice.held = held;
    notice.typed = typed_;
    notice.total = presses_.size();
    notice.text = text;
    notices_.push_back(std::move(notice));
}

void SendJob::Finish(SendState state, const std::string &text)
{
    state_ = state;
    if (state != SendState::Done)
        Notify(SendNoticeKind::Ended, held_, text);
}

void SendJob::ReleaseHeld()
{
    if (sender_->Lost())
        return;
    // Only what this job pressed: the user's own keys stay as they are.
    if (keyHeld_ && next_ < presses_.size())
        sender_->Key(presses_[next_], false);
    if (shiftHeld_)
        sender_->Shift(false);
    keyHeld_ = shiftHeld_ = false;
    sender_->Flush();
}

void SendJob::Cancel()
{
    if (Finished())
        return;
    const bool started = state_ == SendState::Sending;
    ReleaseHeld();
    Finish(SendState::Cancelled, started ? std::string(cancelWord_) + " after " + Progress()
                                         : std::string(cancelWord_) + "; nothing was sent");
}

// One press or release of the keystroke being sent. False when it finished
// the job.
bool SendJob::SendEvent(SendClock::time_point now)
{
    const PcKeyPress &press = presses_[next_];
    bool ok = true;
    switch (event_) {
    case KeyEvent::ShiftDown:
        ok = sender_->Shift(true);
        shiftHeld_ = ok;
        break;
    case KeyEvent::KeyDown:
        ok = sender_->Key(press, true);
        keyHeld_ = ok;
        break;
    case KeyEvent::KeyUp:
        ok = sender_->Key(press, false);
        keyHeld_ = !ok;
        break;
    case KeyEvent::ShiftUp:
        ok = sender_->Shift(false);
        shiftHeld_ = !ok;
        break;
    }
    sender_->Flush();
    if (sender_->Lost()) {
        if (event_ == KeyEvent::KeyDown && ok)
            ++typed_;  // the press went out before the connection broke
        lost_ = true;
        Finish(SendState::Failed, "lost the connection to the X server after " + Progress());
        return false;
    }
    if (!ok) {
        ReleaseHeld();
        Finish(SendState::Failed, "the system refused the key input at keystroke " + std::to_string(next_ + 1) +
                                      " of " + std::to_string(presses_.size()) + ", " +
                                      DescribeKeystroke(keystrokes_[next_]));
        return false;
    }
    // The next event: Shift up only for a shifted keystroke, then the next
    // keystroke, from Shift down when it is shifted.
    switch (event_) {
    case KeyEvent::ShiftDown: event_ = KeyEvent::KeyDown; break;
    case KeyEvent::KeyDown:
        ++typed_;
        event_ = KeyEvent::KeyUp;
        break;
    case KeyEvent::KeyUp:
        if (press.shift) {
            event_ = KeyEvent::ShiftUp;
            break;
        }
        [[fallthrough]];
    case KeyEvent::ShiftUp:
        if (++next_ == presses_.size()) {
            Finish(SendState::Done, "");
            return false;
        }
        event_ = presses_[next_].shift ? KeyEvent::ShiftDown : KeyEvent::KeyDown;
        break;
    }
    // Each event waits its delay before the next, so that an emulator that
    // scans the keyboard sees every state.
    due_ = now + std::chrono::milliseconds(timing_.keyDelayMs);
    return true;
}

SendClock::time_point SendJob::Step(SendClock::time_point now)
{
    switch (state_) {
    case SendState::CountingDown: return StepCountdown(now);
    case SendState::WaitingForModifiers: return StepWaitingForModifiers(now);
    case SendState::Sending: return StepSending(now);
    default: return now;  // finished
    }
}

SendClock::time_point SendJob::StepCountdown(SendClock::time_point now)
{
    if (!countdownStarted_) {
        // The countdown runs from the first step, whenever the job was made.
        countdownStarted_ = true;
        countdownEnd_ = now + countdownLength_;
    }
    if (now < countdownEnd_) {
        // Wake at each whole second, for the countdown shown.
        const long left = SecondsLeft(now);
        return countdownEnd_ - std::chrono::seconds(left - 1);
    }
    if (presses_.empty()) {
        Finish(SendState::Done, "");
        return now;
    }
    const unsigned held = sender_->HeldModifiers();
    if (held != 0 && !sender_->Lost()) {
        state_ = SendState::WaitingForModifiers;
        modifiersDeadline_ = now + std::chrono::duration_cast<SendClock::duration>(
                                       std::chrono::duration<double>(timing_.modifierWaitSeconds));
        Notify(SendNoticeKind::WaitingForModifiers, held,
               "waiting for " + HeldModifierNames(held) + " to be released (up to " +
                   Seconds(timing_.modifierWaitSeconds) + ")");
        return now + MODIFIER_POLL;
    }
    return BeginSending(now);
}

SendClock::time_point SendJob::StepWaitingForModifiers(SendClock::time_point now)
{
    const unsigned held = sender_->HeldModifiers();
    if (held == 0 || sender_->Lost())
        return BeginSending(now);
    if (now < modifiersDeadline_)
        return now + MODIFIER_POLL;
    refusal_ = SendRefusal::ModifiersHeld;
    held_ = held;
    Finish(SendState::Refused, HeldModifierNames(held) + (held & (held - 1) ? " are" : " is") + " still held after " +
                                   Seconds(timing_.modifierWaitSeconds) + "; nothing was sent");
    return now;
}

SendClock::time_point SendJob::BeginSending(SendClock::time_point now)
{
    // The first key goes where the focus is now, and everything after it
    // must go there too.
    focus_ = sender_->FocusedWindow();
    if (sender_->Lost()) {
        lost_ = true;
        Finish(SendState::Failed, "lost the connection to the X server; nothing was sent");
        return now;
    }
    if (focus_ == 0) {
        refusal_ = SendRefusal::NoFocus;
        Finish(SendState::Refused, "no window has the keyboard focus; nothing was sent");
        return now;
    }
    // The caller's own top-level window, looked up once for the whole send
    // (the focus is compared with it after every key).
    ownTopLevel_ = ownWindow_ != 0 ? sender_->TopLevelOf(ownWindow_) : 0;
    if (ownTopLevel_ != 0 && focus_ == ownTopLevel_) {
        refusal_ = SendRefusal::OwnWindow;
        Finish(SendState::Refused, "the keyboard focus is on Zentaku itself; nothing was sent");
        return now;
    }
    if (sender_->CapsLockOn())
        Notify(SendNoticeKind::Warning, 0, "Caps Lock is on");
    state_ = SendState::Sending;
    next_ = 0;
    event_ = presses_[0].shift ? KeyEvent::ShiftDown : KeyEvent::KeyDown;
    return SendEvent(now) ? due_ : now;
}

SendClock::time_point SendJob::StepSending(SendClock::time_point now)
{
    if (now < due_)
        return due_;
    if (!FocusStays(now))
        return Finished() ? now : due_;
    return SendEvent(now) ? due_ : now;
}

bool SendJob::FocusStays(SendClock::time_point now)
{
    const std::uint64_t focus = sender_->FocusedWindow();
    if (sender_->Lost()) {
        lost_ = true;
        Finish(SendState::Failed, "lost the connection to the X server after " + Progress());
        return false;
    }
    if (!leaving_ && focus == focus_)
        return true;
    // The rest would go into another window: nothing more goes out, and
    // nothing is left held down (not even should the focus come back).
    ReleaseHeld();
    if (ownTopLevel_ != 0 && focus == ownTopLevel_) {
        // The user went back to the caller's window: a click on it (on its
        // SEND button, most likely, which a window manager answers with the
        // focus before the click arrives) is a cancel.
        focusReturned_ = true;
        Cancel();
        return false;
    }
    // On its way there the focus may rest on no window or on the desktop
    // for a moment (Wine passes it through the desktop): where it lands is
    // looked at again for a short while.
    if (ownTopLevel_ != 0) {
        if (!leaving_) {
            leaving_ = true;
            leftAt_ = now;
        }
        if (now - leftAt_ < std::chrono::milliseconds(FOCUS_LANDING_MILLISECONDS)) {
            due_ = now + std::chrono::milliseconds(FOCUS_LOOK_MILLISECONDS);
            return false;
        }
    }
    Finish(SendState::Stopped, "the keyboard focus moved to another window; stopped after " + Progress());
    return false;
}

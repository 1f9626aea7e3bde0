// Typing converted keystrokes into the focused window, as a job that its
// caller steps: zentaku-keys --send loops over it, the window's main loop
// steps it between frames without blocking. The job counts down, waits for
// the user's modifier keys to be let go, checks where the focus is, then
// presses each keystroke (Shift down, key down, key up, Shift up for a
// shifted one) with a pause after every press and release, and stops at
// once when the focus moves or the display goes away.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Fm7KeyMap.h"
#include "KeySender.h"
#include "RomajiTable.h"

// One FM-7 keystroke to press: the PC key that the key map gives it and
// whether Shift is held with it; `label` (static text of the key map) names
// it in messages.
struct SendKeystroke {
    int32_t fm7Key = 0;
    int32_t pcKey = 0;
    bool shift = false;
    const char *label = "";
};

// The keystroke that types `step` with `map`; false when the keyboard has no
// key for it (no PC key, or a "Not Exist!" label).
bool SendKeystrokeOf(const Fm7KeyMap &map, const KeyStep &step, SendKeystroke &keystroke);

struct SendTiming {
    double waitSeconds = 3;          // before the first key, to click into the receiving window
    int keyDelayMs = 30;             // after every press and every release
    double modifierWaitSeconds = 5;  // for held modifier keys to be let go, before giving up
};

using SendClock = std::chrono::steady_clock;

// Why a job sent nothing, for callers that word it their own way.
enum class SendRefusal { None, ModifiersHeld, NoFocus, OwnWindow };

enum class SendState {
    CountingDown,
    WaitingForModifiers,
    Sending,
    Done,       // every keystroke was typed
    Refused,    // nothing was sent: a modifier held, no focus, the focus on our own window
    Stopped,    // the focus moved to another window while sending
    Failed,     // the system refused the input, or the display went away
    Cancelled,  // by the user
};

// What a job tells its caller, oldest first. The caller words it on its own
// screen from the kind and the counts; `text` is the whole story for
// people, as zentaku-keys prints it (after "warning: " for a warning).
enum class SendNoticeKind {
    WaitingForModifiers,  // held modifiers are waited for: `held`, up to timing.modifierWaitSeconds
    Warning,              // something the user may want to put right: Caps Lock is on
    Ended,                // the job ended without typing every key: `state`, `typed` of `total`
};

struct SendNotice {
    SendNoticeKind kind = SendNoticeKind::Ended;
    SendState state = SendState::Done;  // for Ended: how it ended
    unsigned held = 0;                  // the modifiers held, for WaitingForModifiers and ModifiersHeld
    std::size_t typed = 0, total = 0;   // keystrokes typed when it was given, of all
    std::string text;
};

class SendJob {
public:
    // The keystrokes must all have been found by the sender (FindKeys).
    // `ownWindow`, when not 0, is a native handle of the caller's own window:
    // nothing is typed while that window has the focus. The countdown of
    // timing.waitSeconds runs from the first Step, not from `now`, so that
    // the time a caller spends before stepping is not taken from it.
    SendJob(std::unique_ptr<KeySender> sender, std::vector<SendKeystroke> keystrokes, const SendTiming &timing,
            SendClock::time_point now, std::uint64_t ownWindow = 0);
    ~SendJob();
    SendJob(const SendJob &) = delete;
    SendJob &operator=(const SendJob &) = delete;

    // Does what is due at `now` and returns when the next step is due (a
    // time in the past once the job is finished).
    SendClock::time_point Step(SendClock::time_point now);
    // Stops at once, releasing whatever the job holds down.
    void Cancel();

    bool Finished() const { return state_ >= SendState::Done; }
    SendState State() const { return state_; }
    // 0 every key typed; 1 refused or stopped by the focus; 2 the input
    // refused or the display lost; 130 cancelled.
    int ExitStatus() const;

    SendRefusal Refusal() const { return refusal_; }
    // The modifiers still held when the job gave up waiting for them.
    unsigned HeldModifiers() const { return held_; }
    // Failed because the connection to the display was lost.
    bool LostDisplay() const { return lost_; }
    // Cancelled because the focus came back to the caller's own window.
    bool FocusReturned() const { return focusReturned_; }

    // Keystrokes typed so far: a keystroke counts once its key press has
    // been sent.
    std::size_t Typed() const { return typed_; }
    std::size_t Total() const { return presses_.size(); }
    // Whole seconds of the countdown left, rounded up (0 once it is over).
    long SecondsLeft(SendClock::time_point now) const;

    // The notices since the last call, oldest first: a wait for held
    // modifiers, a Caps Lock warning, and at the end the outcome (none when
    // every key was typed).
    std::vector<SendNotice> TakeNotices();
    // The word for a cancel in the outcome's text ("interrupted").
    void SetCancelWord(const char *word) { cancelWord_ = word; }

private:
    // The events of one keystroke, in the order they go out; Shift's only
    // for a shifted keystroke.
    enum class KeyEvent { ShiftDown, KeyDown, KeyUp, ShiftUp };

    // One step in each state that has work: each returns when the next step is due.
    SendClock::time_point StepCountdown(SendClock::time_point now);
    SendClock::time_point StepWaitingForModifiers(SendClock::time_point now);
    SendClock::time_point StepSending(SendClock::time_point now);
    // The first key: where the focus is now decides where all of them go.
    SendClock::time_point BeginSending(SendClock::time_point now);
    // After each event: whether the focus is still on the receiver; false
    // when the job ended (or waits a moment to see where the focus lands,
    // `due_` then set).
    bool FocusStays(SendClock::time_point now);
    bool SendEvent(SendClock::time_point now);
    void ReleaseHeld();
    void Notify(SendNoticeKind kind, unsigned held, const std::string &text);
    void Finish(SendState state, const std::string &text);
    std::string Progress() const;

    std::unique_ptr<KeySender> sender_;
    std::vector<SendKeystroke> keystrokes_;
    std::vector<PcKeyPress> presses_;
    SendTiming timing_;
    std::uint64_t ownWindow_;
    SendState state_ = SendState::CountingDown;
    SendClock::time_point countdownEnd_;
    SendClock::duration countdownLength_{};
    bool countdownStarted_ = false;  // by the first step
    SendClock::time_point modifiersDeadline_;
    SendClock::time_point due_;
    std::uint64_t focus_ = 0;
    std::size_t typed_ = 0;
    std::size_t next_ = 0;                // the keystroke being sent
    KeyEvent event_ = KeyEvent::KeyDown;  // its next event
    bool shiftHeld_ = false, keyHeld_ = false;
    SendRefusal refusal_ = SendRefusal::None;
    unsigned held_ = 0;
    bool lost_ = false;
    bool focusReturned_ = false;
    std::uint64_t ownTopLevel_ = 0;  // of ownWindow_, 0 when there is none
    bool leaving_ = false;           // the focus has left the receiver; where it lands is awaited
    SendClock::time_point leftAt_{};
    const char *cancelWord_ = "interrupted";
    std::vector<SendNotice> notices_;
};

// "Shift" or "Ctrl and Alt": the names of held modifier bits.
std::string HeldModifierNames(unsigned held);

// "\"Shift+7\" (PC key 7)": a keystroke as messages name it.
std::string DescribeKeystroke(const SendKeystroke &k);

// Opens the platform's sender and finds every keystroke's key in the current
// keyboard layout. Null with a message in `error` and the exit status in
// `status` (2 no way to send, 1 a key the layout lacks).
std::unique_ptr<KeySender> OpenSenderFor(const std::vector<SendKeystroke> &keystrokes, std::string &error, int &status);

// The send job's countdown against a clock of the test's own: the times are
// passed in, so nothing waits.
#include "SendJob.h"

#include "KuKeyCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A keyboard with every key, a focus that stays on one window, and the
// presses it was given.
class RecordingSender : public KeySender {
public:
    explicit RecordingSender(int &presses) : presses_(presses) {}
    bool Find(const PcKeyPress &) override { return true; }
    bool Key(const PcKeyPress &, bool down) override
    {
        presses_ += down ? 1 : 0;
        return true;
    }
    bool Shift(bool) override { return true; }
    void Flush() override {}
    unsigned HeldModifiers() override { return 0; }
    bool CapsLockOn() override { return false; }
    std::uint64_t FocusedWindow() override { return 7; }
    std::uint64_t TopLevelOf(std::uint64_t) override { return 1; }
    bool Lost() override { return false; }

private:
    int &presses_;
};

// However long after the job was made it is first stepped (the keystrokes
// of a long text take a while to build), the whole countdown of three
// seconds comes before the first key.
TEST(SendJobTest, TheCountdownRunsFromTheFirstStep)
{
    const SendClock::time_point made{};
    const std::chrono::seconds delays[] = {std::chrono::seconds(0), std::chrono::seconds(2), std::chrono::seconds(7)};
    for (const auto delay : delays) {
        SCOPED_TRACE(std::to_string(delay.count()) + " s before the first step");
        int presses = 0;
        SendJob job(std::make_unique<RecordingSender>(presses), std::vector<SendKeystroke>(2), SendTiming(), made);
        const SendClock::time_point first = made + delay;
        job.Step(first);
        EXPECT_EQ(job.State(), SendState::CountingDown);
        EXPECT_EQ(job.SecondsLeft(first), 3);
        job.Step(first + std::chrono::milliseconds(2990));
        EXPECT_EQ(job.State(), SendState::CountingDown);
        EXPECT_EQ(presses, 0);
        for (SendClock::time_point now = first + std::chrono::seconds(3); !job.Finished();
             now += std::chrono::milliseconds(30))
            job.Step(now);
        EXPECT_EQ(job.State(), SendState::Done);
        EXPECT_EQ(presses, 2);
    }
}

// A keyboard whose state the test sets: modifiers held for the first
// `heldLooks` looks, Caps Lock, the focus (moved to another window once
// `focusMovesAfter` key presses went out); every event it is given, in order.
class ScriptedSender : public KeySender {
public:
    unsigned held = 0;
    int heldLooks = 0;
    bool capsLock = false;
    std::uint64_t focus = 7;
    int focusMovesAfter = -1;
    std::vector<std::string> events;

    bool Find(const PcKeyPress &) override { return true; }
    bool Key(const PcKeyPress &press, bool down) override
    {
        events.push_back(std::string(down ? "down " : "up ") + char(press.virtualKey));
        if (down && --focusMovesAfter == 0)
            focus = 8;
        return true;
    }
    bool Shift(bool down) override
    {
        events.push_back(down ? "Shift down" : "Shift up");
        return true;
    }
    void Flush() override {}
    unsigned HeldModifiers() override { return heldLooks-- > 0 ? held : 0; }
    bool CapsLockOn() override { return capsLock; }
    std::uint64_t FocusedWindow() override { return focus; }
    std::uint64_t TopLevelOf(std::uint64_t) override { return 1; }
    bool Lost() override { return false; }
};

SendKeystroke Keystroke(char letter, bool shift)
{
    SendKeystroke k;
    k.pcKey = KUKEY_A + (letter - 'A');
    k.shift = shift;
    k.label = "";
    return k;
}

// The notices of a whole job as values: their kind, the counts and the
// modifiers, and the text for people; and the events each keystroke sends
// (Shift around a shifted one only).
TEST(SendJobTest, NoticesAreValuesAndEachKeystrokeSendsItsEvents)
{
    using Kind = SendNoticeKind;
    struct Expected {
        Kind kind;
        SendState state;
        unsigned held;
        size_t typed;
        const char *text;
    };
    struct Case {
        const char *name;
        void (*script)(ScriptedSender &);
        SendState end;
        std::vector<Expected> notices;
        std::vector<std::string> events;
    };
    const std::vector<std::string> all = {"down A", "up A", "Shift down", "down B", "up B", "Shift up"};
    const std::vector<Case> cases = {
        {"every key typed", [](ScriptedSender &) {}, SendState::Done, {}, all},
        {"Caps Lock on",
         [](ScriptedSender &s) { s.capsLock = true; },
         SendState::Done,
         {{Kind::Warning, SendState::CountingDown, 0, 0, "Caps Lock is on"}},
         all},
        {"Shift let go in time",
         [](ScriptedSender &s) {
             s.held = HELD_SHIFT;
             s.heldLooks = 3;
         },
         SendState::Done,
         {{Kind::WaitingForModifiers, SendState::WaitingForModifiers, HELD_SHIFT, 0,
           "waiting for Shift to be released (up to 1 s)"}},
         all},
        {"Ctrl and Alt held throughout",
         [](ScriptedSender &s) {
             s.held = HELD_CTRL | HELD_ALT;
             s.heldLooks = 1000;
         },
         SendState::Refused,
         {{Kind::WaitingForModifiers, SendState::WaitingForModifiers, HELD_CTRL | HELD_ALT, 0,
           "waiting for Ctrl and Alt to be released (up to 1 s)"},
          {Kind::Ended, SendState::Refused, HELD_CTRL | HELD_ALT, 0,
           "Ctrl and Alt are still held after 1 s; nothing was sent"}},
         {}},
        {"no focus",
         [](ScriptedSender &s) { s.focus = 0; },
         SendState::Refused,
         {{Kind::Ended, SendState::Refused, 0, 0, "no window has the keyboard focus; nothing was sent"}},
         {}},
        {"the focus moves after the first key",
         [](ScriptedSender &s) { s.focusMovesAfter = 1; },
         SendState::Stopped,
         {{Kind::Ended, SendState::Stopped, 0, 1,
           "the keyboard focus moved to another window; stopped after 1 of 2 keystrokes"}},
         {"down A", "up A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<ScriptedSender>();
        ScriptedSender &sender = *owned;
        c.script(sender);
        SendTiming timing;
        timing.waitSeconds = 0;
        timing.modifierWaitSeconds = 1;
        SendJob job(std::move(owned), {Keystroke('A', false), Keystroke('B', true)}, timing, SendClock::time_point{});
        std::vector<SendNotice> notices;
        for (SendClock::time_point now{}; !job.Finished(); now += std::chrono::milliseconds(10)) {
            job.Step(now);
            for (SendNotice &n : job.TakeNotices())
                notices.push_back(n);
        }
        EXPECT_EQ(job.State(), c.end);
        ASSERT_EQ(notices.size(), c.notices.size());
        for (size_t i = 0; i < notices.size(); ++i) {
            EXPECT_EQ(notices[i].kind, c.notices[i].kind) << i;
            if (c.notices[i].kind == Kind::Ended) {
                EXPECT_EQ(notices[i].state, c.notices[i].state) << i;
            }
            EXPECT_EQ(notices[i].held, c.notices[i].held) << i;
            EXPECT_EQ(notices[i].typed, c.notices[i].typed) << i;
            EXPECT_EQ(notices[i].total, 2u) << i;
            EXPECT_EQ(notices[i].text, c.notices[i].text) << i;
        }
        EXPECT_EQ(sender.events, c.events);
    }
}

}  // namespace

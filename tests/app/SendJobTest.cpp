// The send job's countdown against a clock of the test's own: the times are
// passed in, so nothing waits.
#include "SendJob.h"

#include <gtest/gtest.h>

#include <memory>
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

}  // namespace

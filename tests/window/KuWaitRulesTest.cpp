// The wait for the next message and the test for queued work, on the
// scripted platform: the wait never blocks there, so what is checked is what
// it asks of the platform and what it answers.
#include "ScriptedWindowFixture.h"

namespace {

using WaitTest = ScriptedWindowTest;

TEST_F(WaitTest, AnswersWhetherAMessageWaitsAndTakesNothing)
{
    OpenWindow();
    KuScriptClearMessages();
    KuScriptRecorded().dispatched.clear();
    EXPECT_EQ(KuWaitForMessages(250), 0);

    KuScriptPostKey(0x41, 'a');
    EXPECT_EQ(KuWaitForMessages(250), 1);
    // Still waiting for the pump, and nothing reached the queues.
    EXPECT_EQ(KuScriptPendingMessages(), 1);
    EXPECT_TRUE(KuScriptRecorded().dispatched.empty());
    EXPECT_EQ(KuNextKey(), KUKEY_NULL);

    KuProcessMessages();
    EXPECT_EQ(KuWaitForMessages(250), 0);
    EXPECT_EQ(DrainKeys(), std::vector<int>{KUKEY_A});
    EXPECT_EQ(DrainChars(), std::vector<int>{'a'});
}

TEST_F(WaitTest, TimeoutReachesThePlatformAndNothingIsSlept)
{
    OpenWindow();
    KuScriptRecorded().sleeps.clear();
    struct Case {
        int asked;
        int waited;  // what the platform is asked to wait
    };
    const Case cases[] = {{250, 250}, {1, 1}, {0, 0}, {-5, 0}, {1000, 1000}};
    for (const Case &c : cases) {
        KuScriptRecorded().waits.clear();
        KuWaitForMessages(c.asked);
        EXPECT_EQ(KuScriptRecorded().waits, std::vector<int>{c.waited}) << c.asked;
    }
    // The wait is not a pause: KuPause keeps its own meaning.
    EXPECT_TRUE(KuScriptRecorded().sleeps.empty());
    KuPause(3);
    EXPECT_EQ(KuScriptRecorded().sleeps, std::vector<int>{3});
}

int hookWaitResult = -1;

TEST_F(WaitTest, InsideThePumpItOnlyLooks)
{
    KuHooks hooks;
    hooks.onBeforeMessages = [](void *) { hookWaitResult = KuWaitForMessages(5000); };
    KuSetHooks(hooks);
    OpenWindow();
    KuScriptClearMessages();
    KuScriptRecorded().waits.clear();
    KuScriptPostMessage(KU_WM_CHAR, 'x', 1);
    KuProcessMessages();
    EXPECT_EQ(KuScriptRecorded().waits, std::vector<int>{0});
    EXPECT_EQ(hookWaitResult, 1);  // the character was still waiting
    EXPECT_EQ(DrainChars(), std::vector<int>{'x'});
}

// Each way a message leaves work in the framework, and the call that takes it.
TEST_F(WaitTest, EventsPendingWhileAQueueHoldsAnEntryOrAPaintWaits)
{
    struct Case {
        const char *what;
        unsigned message;
        KuWParam wParam;
        KuLParam lParam;
        void (*take)();
    };
    const Case cases[] = {
        {"key", KU_WM_KEYDOWN, 0x1B, 1, [] { KuNextKey(); }},
        {"character", KU_WM_CHAR, 'k', 1, [] { KuNextChar(); }},
        {"mouse", KU_WM_LBUTTONUP, 0, Point(5, 6),
         [] {
             int l, m, r, x, y;
             KuNextMouseEvent(l, m, r, x, y);
         }},
        {"wheel", KU_WM_MOUSEWHEEL, KuWheelWParam(120, 0), 0, [] { KuNextKey(); }},
        {"paint", KU_WM_PAINT, 0, 0, [] { KuTakeRedrawRequest(); }},
    };
    OpenWindow();
    for (const Case &c : cases) {
        EXPECT_EQ(KuEventsPending(), 0) << c.what;
        KuScriptPostMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(KuEventsPending(), 0) << c.what << ": not pumped yet";
        KuProcessMessages();
        EXPECT_EQ(KuEventsPending(), 1) << c.what;
        EXPECT_EQ(KuEventsPending(), 1) << c.what << ": asking takes nothing";
        c.take();
        EXPECT_EQ(KuEventsPending(), 0) << c.what << ": taken";
    }
}

TEST_F(WaitTest, MessagesThatQueueNothingLeaveNothingPending)
{
    OpenWindow();
    const KuMessage messages[] = {
        {nullptr, KU_WM_KEYUP, 0x41, 1 | KU_KF_UP_BIT},
        {nullptr, KU_WM_KEYDOWN, 0x5D, 1},  // a virtual key without a key code
        {nullptr, KU_WM_SYSKEYUP, 0x41, kAltDown | KU_KF_UP_BIT},
        {nullptr, KU_WM_SIZE, 0, Point(320, 200)},
    };
    for (const KuMessage &m : messages) {
        KuScriptPostMessage(m.message, m.wParam, m.lParam);
        KuProcessMessages();
        EXPECT_EQ(KuEventsPending(), 0) << "message 0x" << std::hex << m.message;
    }
}

}  // namespace

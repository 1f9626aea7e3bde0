// Clipboard requests on the scripted platform: the answer is the next entry
// the application takes, whatever was queued when the request was made, and
// an owner that never answers holds nothing up for long.
#include "ScriptedWindowFixture.h"

namespace {

class ClipboardRulesTest : public ScriptedWindowTest {};

TEST_F(ClipboardRulesTest, QueuedEntriesWaitBehindTheAnswer)
{
    OpenWindow();
    KuScriptSetClipboardText(KUCLIPBOARD_CLIPBOARD, "kyo");
    KuScriptSetClipboardText(KUCLIPBOARD_PRIMARY, "ne");
    KuScriptPostKey('A', 'a');
    KuProcessMessages();
    KuRequestClipboardText(KUCLIPBOARD_PRIMARY);
    KuRequestClipboardText(KUCLIPBOARD_CLIPBOARD);
    // Asked, not yet answered: nothing to take, and nothing to do but wait.
    EXPECT_EQ(KuNextInputKind(), KUINPUT_NONE);
    EXPECT_EQ(KuEventsPending(), 0);
    KuProcessMessages();
    EXPECT_EQ(KuScriptRecorded().clipboardRequests, (std::vector<int>{KUCLIPBOARD_PRIMARY, KUCLIPBOARD_CLIPBOARD}));
    EXPECT_EQ(KuEventsPending(), 1);
    ASSERT_EQ(KuNextInputKind(), KUINPUT_CLIPBOARD);
    EXPECT_EQ(KuNextClipboardText(), "ne");
    ASSERT_EQ(KuNextInputKind(), KUINPUT_CLIPBOARD);
    EXPECT_EQ(KuNextClipboardText(), "kyo");
    EXPECT_EQ(KuNextInputKind(), KUINPUT_KEY);
    EXPECT_EQ(KuNextKey(), KUKEY_A);
    EXPECT_EQ(KuNextInputKind(), KUINPUT_CHAR);
    EXPECT_EQ(KuNextClipboardText(), "");
}

TEST_F(ClipboardRulesTest, AnOwnerThatNeverAnswersCountsAsNoTextAfterAWhile)
{
    OpenWindow();
    KuScriptSetClipboardAnswers(false);
    KuScriptSetTickCount(1000);
    KuScriptPostKey('A', 'a');
    KuRequestClipboardText(KUCLIPBOARD_CLIPBOARD);
    KuProcessMessages();
    KuScriptSetTickCount(1000 + KU_CLIPBOARD_ANSWER_MILLISECONDS - 1);
    EXPECT_EQ(KuNextInputKind(), KUINPUT_NONE);
    KuScriptSetTickCount(1000 + KU_CLIPBOARD_ANSWER_MILLISECONDS);
    ASSERT_EQ(KuNextInputKind(), KUINPUT_CLIPBOARD);
    EXPECT_EQ(KuNextClipboardText(), "");
    EXPECT_EQ(KuNextInputKind(), KUINPUT_KEY);
}

// The modifiers of a key are those held at its press, not those held when
// the application gets round to reading it.
TEST_F(ClipboardRulesTest, KeysCarryTheModifiersOfTheirPress)
{
    OpenWindow();
    KuScriptSetKeyDown(KU_VK_CONTROL, true);
    KuScriptSetKeyDown(KU_VK_SHIFT, true);
    KuScriptPostKey('V', 22);
    KuProcessMessages();
    KuScriptSetKeyDown(KU_VK_CONTROL, false);
    KuScriptPostKey(KU_VK_INSERT, 0);
    KuProcessMessages();
    KuScriptSetKeyDown(KU_VK_SHIFT, false);
    EXPECT_EQ(KuNextKey(), KUKEY_V);
    EXPECT_EQ(KuLastKeyModifiers(), KUMOD_CTRL | KUMOD_SHIFT);
    EXPECT_EQ(KuNextKey(), KUKEY_INS);
    EXPECT_EQ(KuLastKeyModifiers(), KUMOD_SHIFT);
    EXPECT_EQ(KuNextKey(), KUKEY_NULL);
    EXPECT_EQ(KuLastKeyModifiers(), 0);
}

}  // namespace

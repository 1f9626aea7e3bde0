// The order of arrival across the key, mouse and character queues: taking
// from the queue KuNextInputKind names gives the entries back in the order
// the messages that made them came in, whatever mix of kinds they are.
#include "ScriptedWindowFixture.h"

#include <string>
#include <vector>

namespace {

using InputOrderTest = ScriptedWindowTest;

// Every queued entry, taken in the order KuNextInputKind gives, written as
// "key 55", "mouse 2 at 10,20" or "char 97".
std::vector<std::string> DrainInArrivalOrder()
{
    std::vector<std::string> taken;
    for (int kind = KuNextInputKind(); kind != KUINPUT_NONE; kind = KuNextInputKind()) {
        if (kind == KUINPUT_KEY) {
            taken.push_back("key " + std::to_string(KuNextKey()));
        } else if (kind == KUINPUT_CHAR) {
            taken.push_back("char " + std::to_string(KuNextChar()));
        } else {
            int l, m, r, x, y;
            const int type = KuNextMouseEvent(l, m, r, x, y);
            taken.push_back("mouse " + std::to_string(type) + " at " + std::to_string(x) + "," + std::to_string(y));
        }
        if (taken.size() > 1000)
            break;  // a kind named with nothing to take would loop for ever
    }
    return taken;
}

std::string KeyEntry(int code)
{
    return "key " + std::to_string(code);
}
std::string CharEntry(int code)
{
    return "char " + std::to_string(code);
}
std::string MouseEntry(int type, int x, int y)
{
    return "mouse " + std::to_string(type) + " at " + std::to_string(x) + "," + std::to_string(y);
}

TEST_F(InputOrderTest, EmptyQueuesNameNothingAndAskingTakesNothing)
{
    OpenWindow();
    EXPECT_EQ(KuNextInputKind(), KUINPUT_NONE);
    Send(KU_WM_CHAR, 'a', 1);
    EXPECT_EQ(KuNextInputKind(), KUINPUT_CHAR);
    EXPECT_EQ(KuNextInputKind(), KUINPUT_CHAR);
    EXPECT_EQ(KuNextChar(), 'a');
    EXPECT_EQ(KuNextInputKind(), KUINPUT_NONE);
}

// What a user does at the keyboard and with the mouse, through the pump and
// the platform's translation: Shift+K, a click, Shift+A, BackSpace, the wheel,
// an input-method result and ENTER. Shift gives a key code and no character,
// so the key queue holds more than the character queue, and the kinds
// interleave unevenly.
TEST_F(InputOrderTest, EntriesComeOutInTheOrderTheyArrived)
{
    OpenWindow();
    KuScriptPostKey(KU_VK_SHIFT, 0);
    KuScriptPostKey('K', 'K');
    KuScriptPostMessage(KU_WM_LBUTTONDOWN, KU_MK_LBUTTON, Point(132, 410));
    KuScriptPostMessage(KU_WM_LBUTTONUP, 0, Point(132, 410));
    KuScriptPostKey(KU_VK_SHIFT, 0);
    KuScriptPostKey('A', 'A');
    KuScriptPostKey(KU_VK_BACK, 8);
    KuScriptPostMessage(KU_WM_MOUSEWHEEL, KuWheelWParam(240, 0), Point(5, 5));
    KuScriptSetImeResult({0xFF4B, 0xFF41}, 4);
    KuScriptPostMessage(KU_WM_IME_COMPOSITION, 0, KU_GCS_RESULTSTR);
    KuScriptPostKey(KU_VK_RETURN, 13);
    KuProcessMessages();

    const std::vector<std::string> expected = {
        KeyEntry(KUKEY_SHIFT),
        KeyEntry(KUKEY_K),
        CharEntry('K'),
        MouseEntry(KUMOUSE_LDOWN, 132, 410),
        MouseEntry(KUMOUSE_LUP, 132, 410),
        KeyEntry(KUKEY_SHIFT),
        KeyEntry(KUKEY_A),
        CharEntry('A'),
        KeyEntry(KUKEY_BS),
        CharEntry(8),
        KeyEntry(KUKEY_WHEELUP),
        KeyEntry(KUKEY_WHEELUP),
        CharEntry(0xFF4B),
        CharEntry(0xFF41),
        KeyEntry(KUKEY_ENTER),
        CharEntry(13),
    };
    EXPECT_EQ(DrainInArrivalOrder(), expected);
}

// A move that collapses into the newest queued move keeps that entry's place;
// an entry dropped by a full queue takes no place at all; the order holds on
// across reads, for entries queued after others were taken.
TEST_F(InputOrderTest, CollapsedMovesAndDroppedEntriesKeepTheOrder)
{
    OpenWindow();
    Send(KU_WM_MOUSEMOVE, 0, Point(1, 1));
    Send(KU_WM_KEYDOWN, 'A', 1);
    Send(KU_WM_MOUSEMOVE, 0, Point(2, 2));  // collapses into the first move
    Send(KU_WM_CHAR, 'a', 1);
    EXPECT_EQ(DrainInArrivalOrder(),
              (std::vector<std::string>{MouseEntry(KUMOUSE_MOVE, 2, 2), KeyEntry(KUKEY_A), CharEntry('a')}));

    for (int i = 0; i < KU_CHAR_QUEUE_CAPACITY; ++i)
        Send(KU_WM_CHAR, 'x', 1);
    Send(KU_WM_KEYDOWN, 'B', 1);
    Send(KU_WM_CHAR, 'b', 1);  // dropped: the character queue is full
    Send(KU_WM_KEYDOWN, 'C', 1);
    // All characters but one taken; then a character queued behind the keys.
    for (int i = 0; i < KU_CHAR_QUEUE_CAPACITY - 1; ++i)
        ASSERT_EQ(KuNextChar(), 'x');
    Send(KU_WM_CHAR, 'c', 1);
    EXPECT_EQ(DrainInArrivalOrder(),
              (std::vector<std::string>{CharEntry('x'), KeyEntry(KUKEY_B), KeyEntry(KUKEY_C), CharEntry('c')}));
}

}  // namespace

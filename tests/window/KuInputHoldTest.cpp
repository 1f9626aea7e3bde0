// Input that does not fit the queues on the scripted platform: the pump
// leaves it in the platform's queue until the application has read, so a
// burst longer than the queues arrives whole and in order; a queue that the
// application never reads drops what does not fit, as direct posting does.
#include "ScriptedWindowFixture.h"

#include <string>
#include <vector>

namespace {

using InputHoldTest = ScriptedWindowTest;

// One taken entry, written as the test expects it.
std::string TakeOne(int kind)
{
    if (kind == KUINPUT_KEY)
        return "key " + std::to_string(KuNextKey());
    if (kind == KUINPUT_CHAR)
        return "char " + std::to_string(KuNextChar());
    int l, m, r, x, y;
    const int type = KuNextMouseEvent(l, m, r, x, y);
    return "mouse " + std::to_string(type) + " at " + std::to_string(x);
}

// A loop iteration as the converter makes it: one pump, then at most one
// entry of each kind in arrival order.
void Iterate(std::vector<std::string> &taken)
{
    KuProcessMessages();
    bool seen[4] = {};
    for (int kind = KuNextInputKind(); kind != KUINPUT_NONE && !seen[kind]; kind = KuNextInputKind()) {
        seen[kind] = true;
        taken.push_back(TakeOne(kind));
    }
}

// 1,500 keystrokes posted at once, six times the queues: letters with their
// characters, a Shift press (a key code without a character) before every
// capital, BackSpace, clicks and two-notch wheel turns among them.
TEST_F(InputHoldTest, BurstBeyondTheQueuesArrivesWholeAndInOrder)
{
    OpenWindow();
    std::vector<std::string> expected;
    for (int i = 0; i < 1500; ++i) {
        if (i % 7 == 3) {
            KuScriptPostKey(KU_VK_SHIFT, 0);
            expected.push_back("key " + std::to_string(KUKEY_SHIFT));
            KuScriptPostKey('A' + i % 26, 'A' + i % 26);
            expected.push_back("key " + std::to_string(KUKEY_A + i % 26));
            expected.push_back("char " + std::to_string('A' + i % 26));
        } else if (i % 11 == 5) {
            KuScriptPostKey(KU_VK_BACK, 8);
            expected.push_back("key " + std::to_string(KUKEY_BS));
            expected.push_back("char 8");
        } else if (i % 97 == 40) {
            KuScriptPostMessage(KU_WM_LBUTTONDOWN, KU_MK_LBUTTON, Point(i, 7));
            KuScriptPostMessage(KU_WM_LBUTTONUP, 0, Point(i, 7));
            expected.push_back("mouse " + std::to_string(KUMOUSE_LDOWN) + " at " + std::to_string(i));
            expected.push_back("mouse " + std::to_string(KUMOUSE_LUP) + " at " + std::to_string(i));
        } else if (i % 131 == 60) {
            KuScriptPostMessage(KU_WM_MOUSEWHEEL, KuWheelWParam(240, 0), Point(1, 1));
            expected.push_back("key " + std::to_string(KUKEY_WHEELUP));
            expected.push_back("key " + std::to_string(KUKEY_WHEELUP));
        } else {
            KuScriptPostKey('A' + i % 26, 'a' + i % 26);
            expected.push_back("key " + std::to_string(KUKEY_A + i % 26));
            expected.push_back("char " + std::to_string('a' + i % 26));
        }
    }
    KuNextInputKind();  // as the program's first iteration, before the burst
    // A timer behind the burst waits its turn too.
    KuScriptPostMessage(KU_WM_TIMER, 1, 0);

    std::vector<std::string> taken;
    int fullest = 0;
    bool heldBack = false;
    for (int iteration = 0; iteration < 20000 && (KuScriptPendingMessages() > 0 || KuNextInputKind() != KUINPUT_NONE);
         ++iteration) {
        Iterate(taken);
        fullest = std::max(fullest, KuState().keyCount + 1);
        heldBack = heldBack || (KuState().keyCount == KU_KEY_QUEUE_CAPACITY - 1 && KuScriptPendingMessages() > 0);
    }
    EXPECT_EQ(fullest, KU_KEY_QUEUE_CAPACITY) << "the key queue never filled: the burst was not held back";
    EXPECT_TRUE(heldBack);
    ASSERT_EQ(taken.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(taken[i], expected[i]) << "entry " << i;
    EXPECT_EQ(KuScriptPendingMessages(), 0);
}

// A key whose code fits while its character does not: the key is taken and
// its character waits, first in line, before the next key.
TEST_F(InputHoldTest, CharacterOfATakenKeyWaitsForRoomBeforeTheNextKey)
{
    OpenWindow();
    for (int i = 0; i < KU_CHAR_QUEUE_CAPACITY; ++i)
        Send(KU_WM_CHAR, 'x', 1);
    KuNextInputKind();  // the program reads the queues
    KuScriptPostKey('A', 'a');
    KuScriptPostKey('B', 'b');
    KuProcessMessages();
    EXPECT_EQ(KuState().keyCount, 1) << "the B key must wait behind the character that does not fit";
    EXPECT_EQ(KuScriptPendingMessages(), 2);  // 'a' and the B key

    std::vector<std::string> taken;
    for (int i = 0; i < 1000 && (KuScriptPendingMessages() > 0 || KuNextInputKind() != KUINPUT_NONE); ++i)
        Iterate(taken);
    std::vector<std::string> expected(KU_CHAR_QUEUE_CAPACITY, "char " + std::to_string('x'));
    for (const std::string &entry : {"key " + std::to_string(KUKEY_A), "char " + std::to_string('a'),
                                     "key " + std::to_string(KUKEY_B), "char " + std::to_string('b')})
        expected.push_back(entry);
    EXPECT_EQ(taken, expected);
}

// Which queues the program reads decides which hold input back: a program
// that never reads key codes still gets every character, and the key codes
// that do not fit are dropped, as before.
TEST_F(InputHoldTest, OnlyQueuesTheProgramReadsHoldInputBack)
{
    struct Case {
        const char *name;
        bool readsKeys, readsChars;
        std::size_t keys, chars;  // what the program gets of 300 keystrokes
    };
    const std::vector<Case> cases = {
        {"reads neither", false, false, KU_KEY_QUEUE_CAPACITY, KU_CHAR_QUEUE_CAPACITY},
        {"reads characters only", false, true, KU_KEY_QUEUE_CAPACITY, 300},
        {"reads key codes only", true, false, 300, KU_CHAR_QUEUE_CAPACITY},
        {"reads both", true, true, 300, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        OpenWindow();
        for (int i = 0; i < 300; ++i)
            KuScriptPostKey('A' + i % 26, 'a' + i % 26);
        std::vector<int> keys, chars;
        // An empty queue read counts as reading it.
        for (int round = 0; round < 2000 && (round == 0 || KuScriptPendingMessages() > 0); ++round) {
            if (c.readsKeys)
                if (const int k = KuNextKey())
                    keys.push_back(k);
            if (c.readsChars)
                if (const int ch = KuNextChar())
                    chars.push_back(ch);
            KuProcessMessages();
        }
        for (int k : DrainKeys())
            keys.push_back(k);
        for (int ch : DrainChars())
            chars.push_back(ch);
        EXPECT_EQ(keys.size(), c.keys);
        EXPECT_EQ(chars.size(), c.chars);
        EXPECT_EQ(KuScriptPendingMessages(), 0);
        // What arrives comes in the order typed, from the first keystroke on.
        for (std::size_t i = 0; i < chars.size(); ++i)
            ASSERT_EQ(chars[i], int('a' + i % 26)) << "character " << i;
    }
}

// A message that appends several entries waits until all of them fit; one
// with more entries than a queue holds waits for that queue to be empty and
// then fills it.
TEST_F(InputHoldTest, MessagesWithSeveralEntriesWaitForRoomForAll)
{
    struct Case {
        const char *name;
        bool keyQueue;  // what it fills: the key queue, else the character queue
        int queued;     // entries already waiting
        void (*post)();
        int readsBeforeTaken;  // entries the program takes before it fits
        int appended;
    };
    const std::vector<Case> cases = {
        {"wheel of three notches", true, KU_KEY_QUEUE_CAPACITY - 1,
         [] { KuScriptPostMessage(KU_WM_MOUSEWHEEL, KuWheelWParam(360, 0), Point(1, 1)); }, 2, 3},
        {"input-method result of three units", false, KU_CHAR_QUEUE_CAPACITY - 1,
         [] {
             KuScriptSetImeResult({0x304B, 0x306A, 0x3082}, 6);
             KuScriptPostMessage(KU_WM_IME_COMPOSITION, 0, KU_GCS_RESULTSTR);
         },
         2, 3},
        {"input-method result longer than the queue", false, 3,
         [] {
             KuScriptSetImeResult(std::vector<std::uint16_t>(300, 0x3042), 600);
             KuScriptPostMessage(KU_WM_IME_COMPOSITION, 0, KU_GCS_RESULTSTR);
         },
         3, KU_CHAR_QUEUE_CAPACITY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        OpenWindow();
        for (int i = 0; i < c.queued; ++i)
            Send(c.keyQueue ? KU_WM_KEYDOWN : KU_WM_CHAR, c.keyQueue ? 'A' : 'x', 1);
        KuNextInputKind();
        c.post();
        const int &count = c.keyQueue ? KuState().keyCount : KuState().charCount;
        for (int read = 0; read < c.readsBeforeTaken; ++read) {
            KuProcessMessages();
            EXPECT_EQ(KuScriptPendingMessages(), 1) << "taken after " << read << " reads";
            EXPECT_EQ(count, c.queued - read);
            c.keyQueue ? KuNextKey() : KuNextChar();
        }
        KuProcessMessages();
        EXPECT_EQ(KuScriptPendingMessages(), 0);
        EXPECT_EQ(count, c.queued - c.readsBeforeTaken + c.appended);
        EXPECT_EQ(KuScriptImeContextsHeld(), 0);
    }
}

}  // namespace

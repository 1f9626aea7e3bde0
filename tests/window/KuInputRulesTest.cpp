// Input handling on the scripted platform: key, character, system-key,
// keyboard-menu, input-method, mouse, wheel and touch rules, the pump and the
// polling functions.
#include "ScriptedWindowFixture.h"

#include <algorithm>
#include <set>

namespace {

using KeyQueueTest = ScriptedWindowTest;

// Eight virtual keys go in and six codes come out: 0x5D and 0x2C have no key code, so they leave
// no entry and no gap. The answer is 1 for them as well, so a caller can't tell from it whether
// anything was queued.
TEST_F(KeyQueueTest, KeyDownQueuesTranslatedCodesInOrder)
{
    OpenWindow();
    const int virtualKeys[] = {0x41, 0x1B, 0x0D, 0x08, 0x5D /* no code */, 0x2C /* no code */, 0xA5, 0x20};
    for (int vk : virtualKeys)
        EXPECT_EQ(Send(KU_WM_KEYDOWN, KuWParam(vk), 1), 1);
    EXPECT_EQ(DrainKeys(), (std::vector<int>{KUKEY_A, KUKEY_ESC, KUKEY_ENTER, KUKEY_BS, KUKEY_RIGHT_ALT, KUKEY_SPACE}));
    EXPECT_TRUE(DefaultHandled().empty());
}

TEST_F(KeyQueueTest, FullQueueDropsNewCodesUntilRead)
{
    OpenWindow();
    // Ten more than the queue holds, with the digits 0 to 9 cycling so that the last code kept
    // shows which end of the input was dropped.
    for (int i = 0; i < KU_KEY_QUEUE_CAPACITY + 10; ++i)
        Send(KU_WM_KEYDOWN, KuWParam(0x30 + i % 10), 1);  // auto-repeat queues like presses
    std::vector<int> keys = DrainKeys();
    ASSERT_EQ(keys.size(), std::size_t(KU_KEY_QUEUE_CAPACITY));
    EXPECT_EQ(keys.front(), KUKEY_0);
    // The newest surviving entry has index capacity - 1, and its digit is that index modulo 10;
    // were the capacity 64, index 63 would give the code of digit 3. This relies on the codes from
    // KUKEY_0 on being consecutive.
    EXPECT_EQ(keys.back(), KUKEY_0 + (KU_KEY_QUEUE_CAPACITY - 1) % 10);
    // Room again after reading.
    Send(KU_WM_KEYDOWN, 0x5A, 1);
    EXPECT_EQ(DrainKeys(), std::vector<int>{KUKEY_Z});
    // An empty queue answers KUKEY_NULL, so that value marks "nothing to read" and is not a key.
    EXPECT_EQ(KuNextKey(), KUKEY_NULL);
}

TEST_F(KeyQueueTest, KeyUpGetsDefaultHandlingAndSystemKeyUpNothing)
{
    OpenWindow();
    Send(KU_WM_KEYUP, 0x41, 1 | KU_KF_REPEAT_BIT | KU_KF_UP_BIT);
    // The system key-up is answered 0 without reaching default handling, which is why the list
    // below holds WM_KEYUP alone. Neither release queues a code.
    EXPECT_EQ(Send(KU_WM_SYSKEYUP, 0x41, kAltDown | KU_KF_UP_BIT), 0);
    EXPECT_EQ(DefaultHandled(), std::vector<unsigned>{KU_WM_KEYUP});
    EXPECT_TRUE(DrainKeys().empty());
}

// The virtual keys taken from WM_SYSKEYDOWN with Alt held.
std::set<int> AltSet()
{
    // 23 keys are listed here and the loops add 10 digits, 26 letters, the 10 keys 0x60 to 0x69
    // and 11 function keys, which makes the 80 the test asserts before using the set. 0x6C is the
    // one value between 0x60 and 0x6F left out.
    std::set<int> keys = {0x0D, 0x12, 0x1B, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F, 0x90, 0xBA, 0xBB, 0xBC,
                          0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xE2};
    for (int vk = 0x30; vk <= 0x39; ++vk)
        keys.insert(vk);
    for (int vk = 0x41; vk <= 0x5A; ++vk)
        keys.insert(vk);
    for (int vk = 0x60; vk <= 0x69; ++vk)
        keys.insert(vk);
    // 0x73 is F4, which with Alt closes the window instead of queuing a code, so it must stay out
    // of the set.
    for (int vk = 0x70; vk <= 0x7B; ++vk)
        if (vk != 0x73)
            keys.insert(vk);
    return keys;
}

TEST_F(KeyQueueTest, SystemKeysWithAltAreTakenExactlyForTheAltSet)
{
    OpenWindow();
    const std::set<int> altSet = AltSet();
    ASSERT_EQ(altSet.size(), 80u);
    for (int vk = 0; vk < 256; ++vk) {
        if (vk == KU_VK_F4)
            continue;  // closes the window: checked with the close cases
        // The record accumulates over messages. Without clearing it, the first key passed on would
        // make every later key look passed on too.
        KuScriptRecorded().defaultHandled.clear();
        const bool taken = altSet.count(vk) || vk == KU_VK_F10;
        const KuLResult answer = Send(KU_WM_SYSKEYDOWN, KuWParam(vk), kAltDown);
        SCOPED_TRACE(vk);
        // The answer is 0 whether the key is taken or passed on, so only the default-handling
        // record on the next check tells the two apart.
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(DefaultHandled().empty(), taken);
        const std::vector<int> keys = DrainKeys();
        const int code = KuVirtualKeyToKey(vk);
        // Being taken and being queued are separate: a key of the set without a key code is still
        // kept from default handling, but leaves the queue empty.
        if (taken && code != KUKEY_NULL)
            EXPECT_EQ(keys, std::vector<int>{code});
        else
            EXPECT_TRUE(keys.empty());
    }
}

TEST_F(KeyQueueTest, WithoutAltOnlyF10IsTaken)
{
    OpenWindow();
    EXPECT_EQ(Send(KU_WM_SYSKEYDOWN, KU_VK_F10, 1), 0);
    // An lParam of 1 is a repeat count without the Alt bit. The letter then goes to default
    // handling and queues nothing, although the same key with Alt held is taken.
    Send(KU_WM_SYSKEYDOWN, 0x41, 1);
    EXPECT_EQ(DrainKeys(), std::vector<int>{KUKEY_F10});
    EXPECT_EQ(DefaultHandled(), std::vector<unsigned>{KU_WM_SYSKEYDOWN});
}

TEST_F(KeyQueueTest, KeyboardMenuIsSwallowedForLettersAndDigitsOnly)
{
    OpenWindow();
    struct Case {
        KuLParam character;
        bool swallowed;
    };
    // The refused characters sit right beside the accepted ranges: '/' and ':' around the digits,
    // '@' and '[' around the capitals, '`' and '{' around the small letters. An off-by-one in any
    // range check fails here. 0 stands for a menu request that carries no character.
    const Case cases[] = {{'0', true},  {'9', true},  {'A', true},  {'Z', true},  {'a', true},
                          {'z', true},  {' ', false}, {'/', false}, {':', false}, {'@', false},
                          {'[', false}, {'`', false}, {'{', false}, {0, false}};
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam internally, so the command must be
    // masked before it is compared. The second round fails if the raw wParam is compared with
    // KU_SC_KEYMENU.
    for (KuWParam lowBits : {KuWParam(0), KuWParam(0x3)}) {
        for (const Case &c : cases) {
            KuScriptRecorded().defaultHandled.clear();
            SCOPED_TRACE(c.character);
            EXPECT_EQ(Send(KU_WM_SYSCOMMAND, KU_SC_KEYMENU | lowBits, c.character), 0);
            EXPECT_EQ(DefaultHandled().empty(), c.swallowed);
        }
    }
    KuScriptRecorded().defaultHandled.clear();
    // The lParam is a letter, yet the message is passed on: the character counts only when the
    // command is the keyboard menu.
    Send(KU_WM_SYSCOMMAND, 0xF020 /* minimise */, 'a');
    EXPECT_EQ(DefaultHandled(), std::vector<unsigned>{KU_WM_SYSCOMMAND});
}

TEST_F(KeyQueueTest, AltLetterThroughThePumpQueuesTheKeyAndNoCharacter)
{
    OpenWindow();
    // Posted rather than sent, so that the pump translates it as it would a real key press. The
    // key message is taken for its code, and only the WM_SYSCHAR made from it gets to default
    // handling; a menu request let through would appear there as a second entry.
    KuScriptPostKey(0x41, 'a', kAltDown);
    KuProcessMessages();
    EXPECT_EQ(DrainKeys(), std::vector<int>{KUKEY_A});
    EXPECT_TRUE(DrainChars().empty());
    // The translation's WM_SYSCHAR asked for the keyboard menu, which was swallowed.
    EXPECT_EQ(DefaultHandled(), std::vector<unsigned>{KU_WM_SYSCHAR});
}

// --- Characters and input-method results -----------------------------------

using CharQueueTest = ScriptedWindowTest;

TEST_F(CharQueueTest, KeyAndItsCharacterArriveInOnePump)
{
    OpenWindow();
    // Both presses of 0x41 give the same key code, and the case of the letter shows only in the
    // character queue. Shift is posted with character 0, which produces no character, hence three
    // keys against two characters.
    KuScriptPostKey(0x41, 97);
    KuScriptPostKey(0x41, 65);  // with Shift
    KuScriptPostKey(KU_VK_SHIFT, 0);
    KuProcessMessages();
    EXPECT_EQ(DrainKeys(), (std::vector<int>{KUKEY_A, KUKEY_A, KUKEY_SHIFT}));
    EXPECT_EQ(DrainChars(), (std::vector<int>{97, 65}));
}

TEST_F(CharQueueTest, CharactersBeyondCapacityAreDropped)
{
    OpenWindow();
    // The values count up from 1000, so the checks below show that the oldest entries survive and
    // the last five are lost. A dropped character is still answered 1.
    for (int i = 0; i < KU_CHAR_QUEUE_CAPACITY + 5; ++i)
        EXPECT_EQ(Send(KU_WM_CHAR, KuWParam(1000 + i), 1), 1);
    const std::vector<int> chars = DrainChars();
    ASSERT_EQ(chars.size(), std::size_t(KU_CHAR_QUEUE_CAPACITY));
    EXPECT_EQ(chars.front(), 1000);
    EXPECT_EQ(chars.back(), 1000 + KU_CHAR_QUEUE_CAPACITY - 1);
}

TEST_F(CharQueueTest, InputMethodResultIsQueuedOnce)
{
    struct Case {
        const char *name;
        bool context;
        std::vector<std::uint16_t> units;
        // The size the platform reports for the result, in bytes at two per 16-bit unit, so 4
        // means two units. 0 is an empty result and -1 a failed query, which must queue nothing
        // even though units are set.
        long bytes;
        // One entry is expected per UTF-16 unit, not per character: a surrogate pair takes two
        // entries, and whoever reads the queue has to join them.
        std::vector<int> queued;
    };
    const std::vector<Case> cases = {
        {"two kana", true, {0x304B, 0x306A}, 4, {0x304B, 0x306A}},
        {"surrogate pair", true, {0xD83D, 0xDE00}, 4, {0xD83D, 0xDE00}},
        {"empty result", true, {}, 0, {}},
        {"failed query", true, {0x304B}, -1, {}},
        {"no input context", false, {0x304B}, 2, {}},
    };
    for (const Case &c : cases) {
        // Google Test runs SetUp once per test, but this test opens a window for each case, so it
        // is called again by hand here.
        SetUp();
        OpenWindow();
        KuScriptSetImeContext(c.context);
        KuScriptSetImeResult(c.units, c.bytes);
        // The result is read whether or not the message announces one.
        KuScriptPostMessage(KU_WM_IME_COMPOSITION, 0, KU_GCS_RESULTSTR);
        KuProcessMessages();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrainChars(), c.queued);
        EXPECT_EQ(KuScriptImeContextsHeld(), 0);  // released again
        // The composition message goes on to default handling in every case, with or without a
        // context or a result. Only the first entry is compared, so anything recorded after it
        // does not matter.
        EXPECT_EQ(DefaultHandled().front(), KU_WM_IME_COMPOSITION);
    }
}

TEST_F(CharQueueTest, InputMethodResultFillsOnlyTheRoomLeft)
{
    OpenWindow();
    for (int i = 0; i < KU_CHAR_QUEUE_CAPACITY - 1; ++i)
        Send(KU_WM_CHAR, 'x', 1);
    // One slot is free and three units arrive: 0x3042 fills it and the other two are dropped. A
    // result is therefore cut off at the capacity, not refused as a whole.
    KuScriptSetImeResult({0x3042, 0x3044, 0x3046}, 6);
    Send(KU_WM_IME_COMPOSITION, 0, KU_GCS_RESULTSTR);
    const std::vector<int> chars = DrainChars();
    ASSERT_EQ(chars.size(), std::size_t(KU_CHAR_QUEUE_CAPACITY));
    EXPECT_EQ(chars.back(), 0x3042);
    // The queue is empty again, so it is not for lack of room that nothing is queued. WM_IME_CHAR
    // is answered and ignored because the text is already taken from the composition result;
    // queuing it here as well would double each character.
    EXPECT_EQ(Send(KU_WM_IME_CHAR, 0x3042, 1), 1);
    EXPECT_TRUE(DrainChars().empty());
}

// --- Mouse and wheel ------------------------------------------------------

using MouseTest = ScriptedWindowTest;

// One answer of KuNextMouseEvent, its return value and its five out parameters. The tables below
// fill it by position, as type, left, middle, right, x, y, so reordering the fields would silently
// change what they expect.
struct Taken {
    int type, l, m, r, x, y;
    bool operator==(const Taken &o) const
    {
        return type == o.type && l == o.l && m == o.m && r == o.r && x == o.x && y == o.y;
    }
};

// Lets Google Test print readable values when a comparison fails; {2 100 10,20} is type 2 with
// only the left button down at 10,20.
std::ostream &operator<<(std::ostream &os, const Taken &t)
{
    return os << "{" << t.type << " " << t.l << t.m << t.r << " " << t.x << "," << t.y << "}";
}

std::vector<Taken> DrainMouse()
{
    std::vector<Taken> events;
    KuFrameworkState &s = KuState();
    // The count decides when to stop, because KuNextMouseEvent has an answer for an empty queue
    // too: the live pointer state. The loop ends only because each call takes one entry off the
    // count.
    while (s.mouseCount > 0) {
        Taken t{};
        t.type = KuNextMouseEvent(t.l, t.m, t.r, t.x, t.y);
        events.push_back(t);
    }
    return events;
}

TEST_F(MouseTest, ButtonMessagesBecomeEventsWithTheirBits)
{
    OpenWindow();
    struct Case {
        unsigned message;
        KuWParam keys;
        Taken expected;
        // Kept outside the expected value because KuNextMouseEvent does not hand out the
        // modifiers; they can be seen only in the queued entry.
        int shift, ctrl;
    };
    // The button flags follow the keys in wParam, not the message. Releasing the right button
    // while the left is held gives left 1 and right 0, and the LBUTTONUP case gives all zeros.
    const Case cases[] = {
        {KU_WM_LBUTTONDOWN, KU_MK_LBUTTON, {KUMOUSE_LDOWN, 1, 0, 0, 10, 20}, 0, 0},
        {KU_WM_LBUTTONUP, 0, {KUMOUSE_LUP, 0, 0, 0, 10, 20}, 0, 0},
        {KU_WM_MBUTTONDOWN, KU_MK_MBUTTON | KU_MK_SHIFT, {KUMOUSE_MDOWN, 0, 1, 0, 10, 20}, 1, 0},
        {KU_WM_MBUTTONUP, KU_MK_CONTROL, {KUMOUSE_MUP, 0, 0, 0, 10, 20}, 0, 1},
        {KU_WM_RBUTTONDOWN, KU_MK_RBUTTON | KU_MK_LBUTTON, {KUMOUSE_RDOWN, 1, 0, 1, 10, 20}, 0, 0},
        {KU_WM_RBUTTONUP, KU_MK_LBUTTON | KU_MK_SHIFT | KU_MK_CONTROL, {KUMOUSE_RUP, 1, 0, 0, 10, 20}, 1, 1},
        {KU_WM_MOUSEMOVE, 0, {KUMOUSE_MOVE, 0, 0, 0, 10, 20}, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Send(c.message, c.keys, Point(10, 20)), 1);
        // Looked at before DrainMouse takes the entry away. Each round ends with an empty queue,
        // so index 0 is the entry this message made.
        const KuMouseEvent queued = KuQueuedInputs(KUINPUT_MOUSE).at(0).mouse;
        EXPECT_EQ(queued.shift, c.shift) << c.message;
        EXPECT_EQ(queued.ctrl, c.ctrl) << c.message;
        EXPECT_EQ(DrainMouse(), std::vector<Taken>{c.expected});
    }
}

TEST_F(MouseTest, PositionHalvesAreUnsigned)
{
    OpenWindow();
    // Each 16-bit half is widened without its sign, so a pointer dragged to -1 reads 65535 from
    // the queue. The live position on an empty queue, checked further down, can be negative.
    Send(KU_WM_LBUTTONDOWN, KU_MK_LBUTTON, Point(0xFFFF, 0xFFFE));  // (-1, -2) while captured
    EXPECT_EQ(DrainMouse(), (std::vector<Taken>{{KUMOUSE_LDOWN, 1, 0, 0, 65535, 65534}}));
}

TEST_F(MouseTest, ConsecutiveMovesCollapseUntilButtonsOrModifiersChange)
{
    OpenWindow();
    for (unsigned i = 1; i <= 10; ++i)
        Send(KU_WM_MOUSEMOVE, 0, Point(i, 2 * i));
    EXPECT_EQ(DrainMouse(), (std::vector<Taken>{{KUMOUSE_MOVE, 0, 0, 0, 10, 20}}));

    // Seven messages leave five entries. (4,4) overwrites (3,3) and (7,7) overwrites (6,6), while
    // (5,5) and (6,6) each start a new entry because Shift and then Control joined. The modifiers
    // are not part of Taken, so the last three expected moves differ only in position.
    Send(KU_WM_MOUSEMOVE, 0, Point(1, 1));
    Send(KU_WM_LBUTTONDOWN, KU_MK_LBUTTON, Point(2, 2));
    Send(KU_WM_MOUSEMOVE, KU_MK_LBUTTON, Point(3, 3));
    Send(KU_WM_MOUSEMOVE, KU_MK_LBUTTON, Point(4, 4));
    Send(KU_WM_MOUSEMOVE, KU_MK_LBUTTON | KU_MK_SHIFT, Point(5, 5));
    Send(KU_WM_MOUSEMOVE, KU_MK_LBUTTON | KU_MK_SHIFT | KU_MK_CONTROL, Point(6, 6));
    Send(KU_WM_MOUSEMOVE, KU_MK_LBUTTON | KU_MK_SHIFT | KU_MK_CONTROL, Point(7, 7));
    EXPECT_EQ(DrainMouse(), (std::vector<Taken>{{KUMOUSE_MOVE, 0, 0, 0, 1, 1},
                                                {KUMOUSE_LDOWN, 1, 0, 0, 2, 2},
                                                {KUMOUSE_MOVE, 1, 0, 0, 4, 4},
                                                {KUMOUSE_MOVE, 1, 0, 0, 5, 5},
                                                {KUMOUSE_MOVE, 1, 0, 0, 7, 7}}));
}

TEST_F(MouseTest, FullQueueDropsEventsAndMovesNoLongerCollapse)
{
    OpenWindow();
    // Downs and ups alternate and neither collapses, so this fills all but one slot and the first
    // move below takes the last one.
    for (int i = 0; i < KU_MOUSE_QUEUE_CAPACITY - 1; ++i)
        Send(i % 2 ? KU_WM_LBUTTONUP : KU_WM_LBUTTONDOWN, 0, Point(unsigned(i), 0));
    Send(KU_WM_MOUSEMOVE, 0, Point(1, 1));
    // This move has the same buttons and modifiers as the newest entry and would normally replace
    // its position. The test for a full queue comes first, so the entry stays at (1,1).
    Send(KU_WM_MOUSEMOVE, 0, Point(2, 2));  // dropped: the queue is full
    Send(KU_WM_RBUTTONDOWN, 0, Point(3, 3));
    const std::vector<Taken> events = DrainMouse();
    ASSERT_EQ(events.size(), std::size_t(KU_MOUSE_QUEUE_CAPACITY));
    EXPECT_EQ(events.back(), (Taken{KUMOUSE_MOVE, 0, 0, 0, 1, 1}));
}

TEST_F(MouseTest, EmptyQueueReportsTheLiveStateWithButtonsOnlyInFront)
{
    OpenWindow();
    // The window opens at (10,20) on the screen and the client area starts inside its frame, so
    // this is the screen position of client x 0.
    const int originX = 10 + KU_SCRIPT_FRAME_LEFT;
    const int originY = 20 + KU_SCRIPT_FRAME_TOP;
    KuScriptSetButtonDown(KU_VK_LBUTTON, true);
    KuScriptSetButtonDown(KU_VK_RBUTTON, true);
    struct Case {
        bool front;
        int screenX, screenY;
        Taken expected;
    };
    // Both buttons stay pressed throughout; the last case reads them as up only because the window
    // is not in front. The position is reported either way and is not clamped to the client area,
    // as -3 and 700 show.
    const Case cases[] = {
        {true, originX + 5, originY + 7, {KUMOUSE_NONE, 1, 0, 1, 5, 7}},
        {true, originX - 3, originY + 700, {KUMOUSE_NONE, 1, 0, 1, -3, 700}},
        {false, originX + 5, originY + 7, {KUMOUSE_NONE, 0, 0, 0, 5, 7}},
    };
    for (const Case &c : cases) {
        KuScriptSetForeground(c.front);
        KuScriptSetCursor(c.screenX, c.screenY);
        Taken t{};
        t.type = KuNextMouseEvent(t.l, t.m, t.r, t.x, t.y);
        EXPECT_EQ(t, c.expected);
    }
}

TEST_F(MouseTest, WheelQueuesOneCodePerStartedNotch)
{
    OpenWindow();
    struct Case {
        int delta;
        std::vector<int> keys;
    };
    // The count is the size of the delta divided by 120 and rounded up: 121 gives two codes, -241
    // gives three and 1 gives one. The sign picks the direction, and 0 queues nothing.
    const Case cases[] = {
        {120, {KUKEY_WHEELUP}},
        {240, {KUKEY_WHEELUP, KUKEY_WHEELUP}},
        {1, {KUKEY_WHEELUP}},
        {121, {KUKEY_WHEELUP, KUKEY_WHEELUP}},
        {-30, {KUKEY_WHEELDOWN}},
        {-120, {KUKEY_WHEELDOWN}},
        {-241, {KUKEY_WHEELDOWN, KUKEY_WHEELDOWN, KUKEY_WHEELDOWN}},
        {0, {}},
    };
    for (const Case &c : cases) {
        const KuWParam wParam = KuWheelWParam(c.delta, KU_MK_SHIFT);
        EXPECT_EQ(Send(KU_WM_MOUSEWHEEL, wParam, Point(300, 300)), 1);
        EXPECT_EQ(DrainKeys(), c.keys) << c.delta;
    }
    // Only while there is room.
    for (int i = 0; i < KU_KEY_QUEUE_CAPACITY - 1; ++i)
        Send(KU_WM_KEYDOWN, 0x41, 1);
    // 360 is worth three codes but one slot is left, so one is queued and two are dropped.
    Send(KU_WM_MOUSEWHEEL, KuWheelWParam(360, 0), 0);
    const std::vector<int> keys = DrainKeys();
    ASSERT_EQ(keys.size(), std::size_t(KU_KEY_QUEUE_CAPACITY));
    EXPECT_EQ(keys.back(), KUKEY_WHEELUP);
}

// --- Touch ----------------------------------------------------------------

using TouchTest = ScriptedWindowTest;

TEST_F(TouchTest, LatestMessageStoresTheContactsDownUpToSixtyFour)
{
    OpenWindow();
    const int originX = 10 + KU_SCRIPT_FRAME_LEFT;
    const int originY = 20 + KU_SCRIPT_FRAME_TOP;
    std::vector<KuTouchInput> records;
    for (int i = 0; i < 70; ++i) {
        KuTouchInput r;
        r.x = (originX + i) * 100 + 99;  // hundredths, truncated
        r.y = (originY + 2 * i) * 100;
        r.id = unsigned(i);
        // Record 1 is the lifted contact. Skipping it moves each later record down by one place:
        // point 1 is record 2, at (2,4), and point 63 is record 64. Records 65 to 69 find no room.
        r.flags = (i == 1) ? KU_TOUCHEVENTF_UP : (i % 2 ? KU_TOUCHEVENTF_MOVE : KU_TOUCHEVENTF_DOWN);
        records.push_back(r);
    }
    KuScriptSetTouchInputs(records, true);
    EXPECT_EQ(Send(KU_WM_TOUCH, 70, 1234), 0);
    // Records are taken while fewer than 64 points are stored; the lifted one is skipped.
    ASSERT_EQ(KuTouchPointCount(), 64);
    EXPECT_EQ(KuTouchPointAt(0).x, 0);
    EXPECT_EQ(KuTouchPointAt(1).x, 2);
    EXPECT_EQ(KuTouchPointAt(1).y, 4);
    EXPECT_EQ(KuTouchPointAt(63).x, 64);
    EXPECT_EQ(KuScriptTouchHandlesClosed(), 1);
    EXPECT_TRUE(DefaultHandled().empty());

    // The next message rebuilds the points from scratch; a count in the high bits is ignored.
    KuScriptSetTouchInputs({records[0]}, true);
    // Only the low half of wParam is the number of contacts, so 0x10000 | 1 means one. The single
    // point left shows that the 64 earlier ones were replaced, not added to.
    Send(KU_WM_TOUCH, 0x10000 | 1, 1235);
    EXPECT_EQ(KuTouchPointCount(), 1);
}

TEST_F(TouchTest, FailedFetchKeepsThePointsAndStillClosesTheHandle)
{
    OpenWindow();
    KuTouchInput r;
    r.x = (10 + KU_SCRIPT_FRAME_LEFT + 3) * 100;
    r.y = (20 + KU_SCRIPT_FRAME_TOP + 4) * 100;
    r.flags = KU_TOUCHEVENTF_DOWN;
    KuScriptSetTouchInputs({r}, true);
    Send(KU_WM_TOUCH, 1, 1);
    // The second message finds a fetch that fails. The point from the first must survive, so the
    // old points may be cleared only once the new records have been read.
    KuScriptSetTouchInputs({}, false);
    EXPECT_EQ(Send(KU_WM_TOUCH, 1, 2), 0);
    ASSERT_EQ(KuTouchPointCount(), 1);
    EXPECT_EQ(KuTouchPointAt(0).x, 3);
    EXPECT_EQ(KuTouchPointAt(0).y, 4);
    // One close per message, the failed one included; an early return on failure that skips the
    // close would leave this at 1.
    EXPECT_EQ(KuScriptTouchHandlesClosed(), 2);
}

// --- The pump ----------------------------------------------------------------

using PumpTest = ScriptedWindowTest;

// Kept at file scope because the hook that counts here is a lambda without captures. The test sets
// it to 0 after opening the window, so only the pumps it runs itself are counted.
int hookCalls;

TEST_F(PumpTest, CountedMessagesAreLimitedToTenPerCall)
{
    OpenWindow();
    for (int i = 0; i < 15; ++i)
        KuScriptPostMessage(KU_WM_TIMER, 1, 0);
    KuProcessMessages();
    EXPECT_EQ(KuScriptPendingMessages(), 5);
    KuProcessMessages();
    EXPECT_EQ(KuScriptPendingMessages(), 0);

    // Other messages do not count; the call stops right after the tenth counted one.
    for (int i = 0; i < 12; ++i) {
        // The 24 messages alternate between a counted one and a character. The tenth counted
        // message is the 19th overall, with nine characters before it, so the call stops there and
        // leaves five.
        KuScriptPostMessage(i % 2 ? KU_WM_APP : KU_WM_TIMER, 0, 0);
        KuScriptPostMessage(KU_WM_CHAR, KuWParam('a' + i), 1);
    }
    KuProcessMessages();
    EXPECT_EQ(KuScriptPendingMessages(), 5);  // char of the tenth, then 2 counted + 2 chars
    EXPECT_EQ(DrainChars().size(), 9u);
}

TEST_F(PumpTest, PumpingFromInsideAHookOrHandlerReturnsAtOnce)
{
    KuHooks hooks;
    // Without the guard this hook would call the pump, which would call the hook again without
    // end. With it the inner call returns before running the hook, so one outer call counts once.
    hooks.onBeforeMessages = [](void *) {
        ++hookCalls;
        KuProcessMessages();
    };
    hooks.onPaint = [](void *) { KuProcessMessages(); };
    KuSetHooks(hooks);
    OpenWindow();
    hookCalls = 0;
    KuScriptPostMessage(KU_WM_PAINT, 0, 0);
    KuScriptPostMessage(KU_WM_CHAR, 'x', 1);
    KuProcessMessages();
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(DrainChars(), std::vector<int>{'x'});
    // The paint and the character, each dispatched once by the outer pump. The paint handler's own
    // call to the pump must not take the character early.
    EXPECT_EQ(KuScriptRecorded().dispatched.size(), 2u);
    // The guard is down again afterwards.
    KuScriptPostMessage(KU_WM_CHAR, 'y', 1);
    KuProcessMessages();
    EXPECT_EQ(DrainChars(), std::vector<int>{'y'});
    EXPECT_EQ(hookCalls, 2);
}

// --- Key state ----------------------------------------------------------------

using KeyStateTest = ScriptedWindowTest;

TEST_F(KeyStateTest, KeysReadDownOnlyInFrontAndOnlyWithAVirtualKey)
{
    OpenWindow();
    KuScriptSetKeyDown(KU_VK_SHIFT, true);
    KuScriptSetKeyDown(KU_VK_LSHIFT, true);
    struct Case {
        bool front;
        int key;
        int down;
    };
    // Codes with no virtual key behind them, such as the wheel, KUKEY_NULL, -1 and 111, read as up
    // instead of failing. The general Shift and the left one are set separately, and the right one
    // stays up. In the background even the keys set as down read as 0.
    const Case cases[] = {
        {true, KUKEY_SHIFT, 1},
        {true, KUKEY_LEFT_SHIFT, 1},
        {true, KUKEY_RIGHT_SHIFT, 0},
        {true, KUKEY_A, 0},
        {true, KUKEY_WHEELUP, 0},
        {true, KUKEY_NULL, 0},
        {true, -1, 0},
        {true, 111, 0},
        {false, KUKEY_SHIFT, 0},
        {false, KUKEY_LEFT_SHIFT, 0},
    };
    for (const Case &c : cases) {
        KuScriptSetForeground(c.front);
        EXPECT_EQ(KuIsKeyDown(c.key), c.down) << c.front << " " << c.key;
    }
}

TEST_F(KeyStateTest, NoWindowMeansNothingIsDown)
{
    KuScriptSetKeyDown(KU_VK_SHIFT, true);
    EXPECT_EQ(KuIsKeyDown(KUKEY_SHIFT), 0);
    // All start at 1, so the zero sum below proves that the button values are written even when
    // there is no window.
    int l = 1, m = 1, r = 1, x = 1, y = 1;
    EXPECT_EQ(KuNextMouseEvent(l, m, r, x, y), KUMOUSE_NONE);
    EXPECT_EQ(l + m + r, 0);
}

}  // namespace

// The Win32 behaviour that the X11 and scripted back ends emulate, checked
// against what Win32 itself does: the message parameters' halves, the
// system-key rule, key lParams as Spy++ shows them on a US keyboard, the key
// state that GetKeyState reports, and the character messages that
// TranslateMessage puts in front of the queue.
#include "KuEmulatedWin32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace {

// Packs each point, compares the 32 bits, then takes both halves out again, so an error in packing
// cannot be hidden by a matching one in unpacking.
TEST(MessageParameterTest, HalvesPackAndUnpackAsLowordHiwordAndMakelparam)
{
    struct Case {
        const char *name;
        int x;
        int y;
        std::uint32_t packed;  // the 32 bits Win32's MAKELPARAM gives
    };
    // x goes to the low half and y to the high half: 132 is 0x0084 and 410 is 0x019A, which gives
    // 0x019A0084. Negative values keep their low 16 bits, so -1 becomes 0xFFFF and -2 becomes
    // 0xFFFE. In the last case 0x12345 is cut to 0x2345 and 0x10001 to 0x0001, so the surplus bit
    // of x must not leak into y.
    const Case cases[] = {
        {"origin", 0, 0, 0x00000000u},
        {"client point", 132, 410, 0x019A0084u},
        {"largest halves", 0xFFFF, 0xFFFF, 0xFFFFFFFFu},
        {"negative point (captured pointer left of and above the window)", -1, -2, 0xFFFEFFFFu},
        {"halves wider than 16 bits are cut", 0x12345, 0x10001, 0x00012345u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KuLParam p = KuPointLParam(c.x, c.y);
        EXPECT_EQ(std::uint32_t(p), c.packed);
        EXPECT_EQ(KuLowWord(std::uintptr_t(p)), c.packed & 0xFFFFu);
        EXPECT_EQ(KuHighWord(std::uintptr_t(p)), c.packed >> 16);
    }
    // Only the low 32 bits are read, however wide the parameter.
    EXPECT_EQ(KuHighWord(std::uintptr_t(0x7FFF0000u)), 0x7FFFu);
    // Compared at the full width of KuLParam: a set top bit in the high half must not spread into
    // the bits above 32 where the type is wider.
    EXPECT_EQ(KuMakeLParam(0x0001, 0x8000), KuLParam(0x80000001u));
}

TEST(MessageParameterTest, WheelDistanceIsTheSignedHighHalf)
{
    struct Case {
        int delta;
        unsigned mouseKeys;
        std::uint32_t packed;  // GET_WHEEL_DELTA_WPARAM's input on Win32
    };
    // The distance is stored as 16-bit two's complement above the button flags: -120 is 0xFF88,
    // and with Shift (4) below it the parameter is 0xFF880004. -32768 is the lowest distance the
    // half can hold.
    const Case cases[] = {
        {120, 0, 0x00780000u},
        {-120, KU_MK_SHIFT, 0xFF880004u},
        {-32768, KU_MK_LBUTTON | KU_MK_CONTROL, 0x80000009u},
        {360, KU_MK_MBUTTON, 0x01680010u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delta);
        const KuWParam w = KuWheelWParam(c.delta, c.mouseKeys);
        EXPECT_EQ(std::uint32_t(w), c.packed);
        // Reading back must restore the sign: 0xFF88 has to come out as -120, not as 65416.
        EXPECT_EQ(KuWheelDelta(w), c.delta);
        EXPECT_EQ(KuLowWord(w), c.mouseKeys);
    }
}

TEST(EmulatedSystemKeyTest, F10OrAltWithoutCtrl)
{
    struct Case {
        const char *keys;
        int virtualKey;
        bool alt;
        bool ctrl;
        bool system;
    };
    // F10 is a system key whatever is held, while any other key needs Alt down and Ctrl up. AltGr
    // arrives as Ctrl+Alt, so the characters typed with it stay ordinary key input. F9 shows that
    // the exception covers F10 alone.
    const Case cases[] = {
        {"A", 'A', false, false, false},
        {"Alt+A", 'A', true, false, true},
        {"Ctrl+Alt+A (AltGr)", 'A', true, true, false},
        {"Ctrl+A", 'A', false, true, false},
        {"F10", KU_VK_F10, false, false, true},
        {"Ctrl+F10", KU_VK_F10, false, true, true},
        {"Ctrl+Alt+F10", KU_VK_F10, true, true, true},
        {"F9", KU_VK_F10 - 1, false, false, false},
        {"Alt alone", KU_VK_MENU, true, false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KuEmuIsSystemKey(c.virtualKey, c.alt, c.ctrl), c.system) << c.keys;
    // The first argument is press or release, the second the outcome of the system-key rule.
    EXPECT_EQ(KuEmuKeyMessage(true, false), unsigned(KU_WM_KEYDOWN));
    EXPECT_EQ(KuEmuKeyMessage(false, false), unsigned(KU_WM_KEYUP));
    EXPECT_EQ(KuEmuKeyMessage(true, true), unsigned(KU_WM_SYSKEYDOWN));
    EXPECT_EQ(KuEmuKeyMessage(false, true), unsigned(KU_WM_SYSKEYUP));
}

TEST(EmulatedKeyLParamTest, BitsAsWin32SetsThem)
{
    struct Case {
        const char *keys;
        KuEmuKeyEvent key;
        std::uint32_t lParam;  // as Spy++ shows it on a US keyboard
    };
    auto key = [](bool press, unsigned scan, bool extended, bool alt, bool wasDown) {
        KuEmuKeyEvent k;
        k.press = press;
        k.scanCode = scan;
        k.extended = extended;
        k.altDown = alt;
        k.wasDown = wasDown;
        return k;
    };
    // The low 16 bits hold the repeat count, here 1, and bits 16 to 23 the scan code. Above them,
    // bit 24 marks an extended key, bit 29 Alt held, bit 30 that the key was already down and bit
    // 31 a release. The Left arrow released with Alt sets all four, 0xE1, over scan code 0x4B. A
    // release sets bit 30 even when wasDown is false, and scan code 0x1FF must not spill into the
    // extended bit.
    const Case cases[] = {
        {"A pressed", key(true, 0x1E, false, false, false), 0x001E0001u},
        {"A repeated", key(true, 0x1E, false, false, true), 0x401E0001u},
        {"A released", key(false, 0x1E, false, false, true), 0xC01E0001u},
        {"A released, never seen down", key(false, 0x1E, false, false, false), 0xC01E0001u},
        {"Alt+F4 pressed", key(true, 0x3E, false, true, false), 0x203E0001u},
        {"Alt released", key(false, 0x38, false, false, true), 0xC0380001u},
        {"right Ctrl pressed", key(true, 0x1D, true, false, false), 0x011D0001u},
        {"Left arrow released with Alt", key(false, 0x4B, true, true, true), 0xE14B0001u},
        {"scan code beyond 8 bits is cut", key(true, 0x1FF, false, false, false), 0x00FF0001u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(std::uint32_t(KuEmuKeyLParam(c.key)), c.lParam) << c.keys;
}

// The default lParam of 1 is a plain repeat count of one, for the tests that do not look at it.
KuMessage Message(unsigned message, KuWParam wParam, KuLParam lParam = 1)
{
    KuMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

TEST(EmulatedKeyStateTest, FollowsTheMessageTakenAndKeepsTheGenericKeyWhileEitherSideIsHeld)
{
    // One table serves the whole test, so every step starts from the state the previous one left.
    bool down[256] = {};
    KuEmuFollowKeyState(down, Message(KU_WM_KEYDOWN, KU_VK_SHIFT), KU_VK_LSHIFT);
    KuEmuFollowKeyState(down, Message(KU_WM_KEYDOWN, KU_VK_SHIFT), KU_VK_RSHIFT);
    EXPECT_TRUE(down[KU_VK_SHIFT] && down[KU_VK_LSHIFT] && down[KU_VK_RSHIFT]);
    // Left Shift up, right still held: Shift stays down.
    KuEmuFollowKeyState(down, Message(KU_WM_KEYUP, KU_VK_SHIFT), KU_VK_LSHIFT);
    EXPECT_TRUE(down[KU_VK_SHIFT]);
    EXPECT_FALSE(down[KU_VK_LSHIFT]);
    EXPECT_TRUE(down[KU_VK_RSHIFT]);
    KuEmuFollowKeyState(down, Message(KU_WM_KEYUP, KU_VK_SHIFT), KU_VK_RSHIFT);
    // Only the release of the second side clears the generic entry.
    EXPECT_FALSE(down[KU_VK_SHIFT] || down[KU_VK_RSHIFT]);

    // System key messages count as well; other messages change nothing.
    KuEmuFollowKeyState(down, Message(KU_WM_SYSKEYDOWN, KU_VK_MENU), KU_VK_LMENU);
    EXPECT_TRUE(down[KU_VK_MENU] && down[KU_VK_LMENU]);
    KuEmuFollowKeyState(down, Message(KU_WM_CHAR, 'a'), 0);
    KuEmuFollowKeyState(down, Message(KU_WM_SYSCHAR, 'a'), 0);
    // The wParam of a character message is a character, not a virtual key, so it must not be used
    // as an index into the table.
    EXPECT_FALSE(down['A'] || down['a']);
    KuEmuFollowKeyState(down, Message(KU_WM_SYSKEYUP, KU_VK_MENU), KU_VK_LMENU);
    EXPECT_FALSE(down[KU_VK_MENU] || down[KU_VK_LMENU]);

    // A key without sides: only its own entry.
    KuEmuFollowKeyState(down, Message(KU_WM_KEYDOWN, 'Q'), 0);
    // Counting the whole table also shows that nothing is left over from the steps above, and that
    // a side key of 0 does not mark entry 0 as down.
    int downCount = 0;
    for (bool d : down)
        downCount += d ? 1 : 0;
    EXPECT_EQ(downCount, 1);
    EXPECT_TRUE(down['Q']);
}

// Stands in for a back end's own queue element: KuEmuPostInFront has to work with a type that
// holds its message in a member beside other data.
struct Entry {
    KuMessage message;
    int extra = 7;  // a back end's own data rides along untouched
};

TEST(EmulatedTranslationTest, CharactersGoInFrontOfTheQueueInTheirOwnOrder)
{
    std::deque<Entry> queue(2);
    queue[0].message = Message(KU_WM_MOUSEMOVE, 0);
    queue[1].message = Message(KU_WM_KEYUP, 'A');
    const KuMessage key = Message(KU_WM_KEYDOWN, 'A', 0x001E0001);
    // Pushing the characters to the front one by one in typed order would leave them reversed, as
    // b, 0x3042, a. They must come out as typed, ahead of the mouse move and the key release that
    // were already waiting.
    KuEmuPostInFront(queue, KuEmuCharacterMessages(key, {'a', 0x3042, 'b'}));

    const std::vector<std::pair<unsigned, KuWParam>> expected = {
        {KU_WM_CHAR, 'a'}, {KU_WM_CHAR, 0x3042}, {KU_WM_CHAR, 'b'}, {KU_WM_MOUSEMOVE, 0}, {KU_WM_KEYUP, 'A'}};
    ASSERT_EQ(queue.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(queue[i].message.message, expected[i].first);
        EXPECT_EQ(queue[i].message.wParam, expected[i].second);
    }
    // Only the first three entries are new; the two older ones still have the default lParam of 1.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(queue[i].message.lParam, 0x001E0001) << "a character carries its key's lParam";
}

TEST(EmulatedTranslationTest, OnlyKeyDownMessagesMakeCharacters)
{
    // Every case gets the same lParam with the Alt bit (bit 29) set, the plain key down too, so it
    // is the message that decides between KU_WM_CHAR and KU_WM_SYSCHAR. The value must be passed
    // on unchanged.
    constexpr KuLParam kAlt = 0x201E0001;  // Alt+A on a US keyboard
    struct Case {
        const char *name;
        unsigned key;
        unsigned character;  // 0: none
    };
    const Case cases[] = {
        {"key down", KU_WM_KEYDOWN, KU_WM_CHAR},
        {"system key down", KU_WM_SYSKEYDOWN, KU_WM_SYSCHAR},
        {"key up", KU_WM_KEYUP, 0},
        {"system key up", KU_WM_SYSKEYUP, 0},
        {"a character", KU_WM_CHAR, 0},
        {"a mouse move", KU_WM_MOUSEMOVE, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KuMessage> made = KuEmuCharacterMessages(Message(c.key, 'A', kAlt), {'a'});
        if (c.character == 0) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        // Stops the test here when nothing was made, since the lines below read the first element.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].message, c.character);
        EXPECT_EQ(made[0].wParam, KuWParam('a'));
        EXPECT_EQ(made[0].lParam, kAlt);
    }
    EXPECT_TRUE(KuEmuCharacterMessages(Message(KU_WM_KEYDOWN, 'A'), {}).empty()) << "a key that types nothing";
}

}  // namespace

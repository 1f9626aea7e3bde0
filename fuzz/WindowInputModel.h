// The model of the window input fuzzer: what the window procedure's input
// rules and the pump on the scripted platform do to the queues, worked out
// here from the rules themselves and never from the framework's own code.
#pragma once

#include "FuzzCheck.h"

#include "KuKeyCode.h"
#include "KuScriptedBackEnd.h"
#include "KuSimpleWindowInternal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

// The window's outer corner, as the fuzzer opens it; the scripted frame puts the
// client origin at this corner plus the frame's left and top sizes.
constexpr int WINDOW_X = 10;
constexpr int WINDOW_Y = 20;
constexpr int CLIENT_X = WINDOW_X + KU_SCRIPT_FRAME_LEFT;
constexpr int CLIENT_Y = WINDOW_Y + KU_SCRIPT_FRAME_TOP;

struct Posted {
    unsigned message;
    KuWParam wParam;
    KuLParam lParam;
    int translatedChar;  // character message the platform's translation adds
};

// The virtual keys WM_SYSKEYDOWN takes while Alt is held, listed apart from
// the framework's own test of them.
inline FUZZ_NO_COVERAGE bool InAltSet(int vk)
{
    static const int singles[] = {0x0D, 0x12, 0x1B, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F, 0x90, 0xBA, 0xBB, 0xBC,
                                  0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xE2};
    for (int s : singles)
        if (vk == s)
            return true;
    return (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x69) ||
           (vk >= 0x70 && vk <= 0x7B && vk != 0x73);
}

inline FUZZ_NO_COVERAGE bool IsMouseMessage(unsigned m)
{
    return m == KU_WM_MOUSEMOVE || m == KU_WM_LBUTTONDOWN || m == KU_WM_LBUTTONUP || m == KU_WM_MBUTTONDOWN ||
           m == KU_WM_MBUTTONUP || m == KU_WM_RBUTTONDOWN || m == KU_WM_RBUTTONUP;
}

inline FUZZ_NO_COVERAGE int MouseType(unsigned m)
{
    switch (m) {
    case KU_WM_LBUTTONDOWN: return KUMOUSE_LDOWN;
    case KU_WM_LBUTTONUP: return KUMOUSE_LUP;
    case KU_WM_MBUTTONDOWN: return KUMOUSE_MDOWN;
    case KU_WM_MBUTTONUP: return KUMOUSE_MUP;
    case KU_WM_RBUTTONDOWN: return KUMOUSE_RDOWN;
    case KU_WM_RBUTTONUP: return KUMOUSE_RUP;
    default: return KUMOUSE_MOVE;
    }
}

inline FUZZ_NO_COVERAGE bool SameMouse(const KuMouseEvent &a, const KuMouseEvent &b)
{
    return a.type == b.type && a.lButton == b.lButton && a.mButton == b.mButton && a.rButton == b.rButton &&
           a.x == b.x && a.y == b.y && a.shift == b.shift && a.ctrl == b.ctrl;
}

inline std::string Show(const KuMouseEvent &e)
{
    return "{type " + std::to_string(e.type) + " l" + std::to_string(e.lButton) + " m" + std::to_string(e.mButton) +
           " r" + std::to_string(e.rButton) + " (" + std::to_string(e.x) + "," + std::to_string(e.y) + ") s" +
           std::to_string(e.shift) + " c" + std::to_string(e.ctrl) + "}";
}

struct Model {
    std::deque<Posted> pending;
    std::size_t posted = 0;
    std::vector<std::int32_t> keys;
    std::vector<std::int32_t> chars;
    std::vector<KuMouseEvent> mouse;
    std::vector<KuTouchPoint> touch;
    int redraw = 0;
    int closeRequests = 0;
    int touchClosed = 0;

    // Platform state the rules read while a message is handled.
    bool imeContext = true;
    std::vector<std::uint16_t> imeUnits;
    long imeBytes = 0;
    std::vector<KuTouchInput> touchRecords;
    bool touchFetch = true;
    bool keyDown[256] = {};  // key states by virtual key
    bool foreground = true;
    bool buttons[3] = {};  // left, middle, right
    int cursorX = 0;
    int cursorY = 0;

    // The order in which the queued entries arrived, beside each queue: an
    // entry that is queued takes the next number, a dropped one none, and a
    // move merged into the last one keeps the number it had.
    std::uint64_t nextOrder = 0;
    std::vector<std::uint64_t> keyOrder;
    std::vector<std::uint64_t> charOrder;
    std::vector<std::uint64_t> mouseOrder;

    // Whether the program reads each queue: from its first KuNextKey,
    // KuNextChar or KuNextMouseEvent on, all three from a KuNextInputKind.
    // A full queue nobody reads drops what does not fit into it; a full queue
    // that is read leaves the message in the platform's queue instead.
    bool keyRead = false;
    bool charRead = false;
    bool mouseRead = false;

    FUZZ_NO_COVERAGE void ReadAll() { keyRead = charRead = mouseRead = true; }

    FUZZ_NO_COVERAGE void AppendKey(std::int32_t code)
    {
        if (code != KUKEY_NULL && keys.size() < std::size_t(KU_KEY_QUEUE_CAPACITY)) {
            keys.push_back(code);
            keyOrder.push_back(nextOrder++);
        }
    }
    FUZZ_NO_COVERAGE void AppendChar(std::int32_t code)
    {
        if (chars.size() < std::size_t(KU_CHAR_QUEUE_CAPACITY)) {
            chars.push_back(code);
            charOrder.push_back(nextOrder++);
        }
    }

    // The queue whose first entry arrived first, as KuNextInputKind names it.
    FUZZ_NO_COVERAGE int OldestKind() const
    {
        int kind = KUINPUT_NONE;
        std::uint64_t first = 0;
        const auto consider = [&](const std::vector<std::uint64_t> &order, int queueKind) {
            if (!order.empty() && (kind == KUINPUT_NONE || order.front() < first)) {
                kind = queueKind;
                first = order.front();
            }
        };
        consider(keyOrder, KUINPUT_KEY);
        consider(charOrder, KUINPUT_CHAR);
        consider(mouseOrder, KUINPUT_MOUSE);
        return kind;
    }

    FUZZ_NO_COVERAGE void Mouse(unsigned message, KuWParam wParam, KuLParam lParam)
    {
        if (mouse.size() >= std::size_t(KU_MOUSE_QUEUE_CAPACITY))
            return;
        KuMouseEvent e;
        e.type = MouseType(message);
        e.lButton = (wParam & 0x0001) ? 1 : 0;
        e.rButton = (wParam & 0x0002) ? 1 : 0;
        e.shift = (wParam & 0x0004) ? 1 : 0;
        e.ctrl = (wParam & 0x0008) ? 1 : 0;
        e.mButton = (wParam & 0x0010) ? 1 : 0;
        e.x = std::int32_t(std::uint32_t(lParam) & 0xFFFF);  // decoded here, not by the code under test
        e.y = std::int32_t((std::uint32_t(lParam) >> 16) & 0xFFFF);
        if (e.type == KUMOUSE_MOVE && !mouse.empty()) {
            KuMouseEvent &last = mouse.back();
            if (last.type == KUMOUSE_MOVE && last.lButton == e.lButton && last.mButton == e.mButton &&
                last.rButton == e.rButton && last.shift == e.shift && last.ctrl == e.ctrl) {
                last.x = e.x;
                last.y = e.y;
                return;
            }
        }
        mouse.push_back(e);
        mouseOrder.push_back(nextOrder++);
    }

    FUZZ_NO_COVERAGE void Wheel(KuWParam wParam)
    {
        const int d = std::int16_t(std::uint16_t(wParam >> 16));
        const int notches = d > 0 ? (d - 1) / 120 + 1 : d < 0 ? (-d - 1) / 120 + 1 : 0;
        for (int i = 0; i < notches; ++i)
            AppendKey(d > 0 ? KUKEY_WHEELUP : KUKEY_WHEELDOWN);
    }

    FUZZ_NO_COVERAGE void Touch(KuWParam wParam)
    {
        ++touchClosed;
        if (!touchFetch)
            return;
        const std::size_t n = std::min<std::size_t>(wParam & 0xFFFF, touchRecords.size());
        touch.clear();
        for (std::size_t i = 0; i < n && touch.size() < std::size_t(KU_TOUCH_POINT_CAPACITY); ++i) {
            const KuTouchInput &r = touchRecords[i];
            if ((r.flags & 3) == 0)
                continue;
            KuTouchPoint p;
            p.x = std::int32_t(r.x / 100) - CLIENT_X;
            p.y = std::int32_t(r.y / 100) - CLIENT_Y;
            touch.push_back(p);
        }
    }

    // The units of the input-method result that handling a composition
    // message reads: none without a context or for a failed query.
    FUZZ_NO_COVERAGE std::size_t ImeResultLength() const
    {
        if (!imeContext || imeBytes <= 0)
            return 0;
        return std::min<std::size_t>(std::size_t(imeBytes) / 2, imeUnits.size());
    }

    // Whether the pump takes the message from the platform's queue: every
    // entry it would add must fit into a queue that is read; more entries
    // than a whole queue holds need that queue empty. A key message counts
    // one entry even when it adds no code, a move one even when it would
    // merge into the last move. Only input messages are ever held.
    FUZZ_NO_COVERAGE bool Taken(const Posted &m) const
    {
        const auto fits = [](std::size_t queued, std::size_t entries, int capacity, bool read) {
            if (!read || entries == 0)
                return true;
            if (entries >= std::size_t(capacity))
                return queued == 0;
            return std::size_t(capacity) - queued >= entries;
        };
        switch (m.message) {
        case KU_WM_KEYDOWN:
        case KU_WM_SYSKEYDOWN: return fits(keys.size(), 1, KU_KEY_QUEUE_CAPACITY, keyRead);
        case KU_WM_MOUSEWHEEL: {
            const int d = std::int16_t(std::uint16_t(m.wParam >> 16));
            const std::size_t notches = d == 0 ? 0 : std::size_t((std::abs(d) + 119) / 120);
            return fits(keys.size(), notches, KU_KEY_QUEUE_CAPACITY, keyRead);
        }
        case KU_WM_CHAR: return fits(chars.size(), 1, KU_CHAR_QUEUE_CAPACITY, charRead);
        case KU_WM_IME_COMPOSITION: return fits(chars.size(), ImeResultLength(), KU_CHAR_QUEUE_CAPACITY, charRead);
        default:
            if (IsMouseMessage(m.message))
                return fits(mouse.size(), 1, KU_MOUSE_QUEUE_CAPACITY, mouseRead);
            return true;  // system characters, key ups, timers, touch, close
        }
    }

    // The effect of one message on the queues, and the window procedure's answer.
    FUZZ_NO_COVERAGE KuLResult Handle(unsigned message, KuWParam wParam, KuLParam lParam)
    {
        const int vk = int(wParam);
        const bool alt = (lParam & KU_KF_ALTDOWN_BIT) != 0;
        switch (message) {
        case KU_WM_KEYDOWN: AppendKey(KuVirtualKeyToKey(vk)); return 1;
        case KU_WM_CHAR: AppendChar(std::int32_t(wParam)); return 1;
        case KU_WM_SYSKEYDOWN:
            if (vk == 0x79 || (alt && InAltSet(vk))) {
                AppendKey(KuVirtualKeyToKey(vk));
                return 0;
            }
            if (vk == 0x73 && alt)
                ++closeRequests;  // Alt+F4 closes (the hook refuses)
            return 0;
        case KU_WM_SYSCOMMAND:
            if ((wParam & ~KuWParam(0xF)) == KU_SC_CLOSE)
                ++closeRequests;
            return 0;
        case KU_WM_CLOSE: ++closeRequests; return 0;
        case KU_WM_IME_COMPOSITION:
            for (std::size_t i = 0; i < ImeResultLength(); ++i)
                AppendChar(imeUnits[i]);
            return 0;
        case KU_WM_IME_CHAR: return 1;
        case KU_WM_MOUSEWHEEL: Wheel(wParam); return 1;
        case KU_WM_TOUCH: Touch(wParam); return 0;
        case KU_WM_PAINT: redraw = 1; return 0;
        default:
            if (IsMouseMessage(message)) {
                Mouse(message, wParam, lParam);
                return 1;
            }
            return 0;  // key ups, system characters, timers: no entry
        }
    }

    // Whether the message itself reaches the platform's default handling.
    FUZZ_NO_COVERAGE static bool DefaultHandled(unsigned message, KuWParam wParam, KuLParam lParam)
    {
        const int vk = int(wParam);
        const bool alt = (lParam & KU_KF_ALTDOWN_BIT) != 0;
        switch (message) {
        case KU_WM_KEYUP:
        case KU_WM_SYSCHAR:
        case KU_WM_IME_COMPOSITION:
        case KU_WM_PAINT:
        case KU_WM_TIMER:
        case KU_WM_APP: return true;
        case KU_WM_SYSKEYDOWN: return !(vk == 0x79 || (alt && InAltSet(vk)));
        case KU_WM_SYSCOMMAND: {
            const bool keyMenu = (wParam & ~KuWParam(0xF)) == KU_SC_KEYMENU;
            const bool alnum = (lParam >= '0' && lParam <= '9') || (lParam >= 'A' && lParam <= 'Z') ||
                               (lParam >= 'a' && lParam <= 'z');
            return !(keyMenu && alnum);
        }
        default: return false;  // queued or ignored input, and the refused close
        }
    }

    // One KuProcessMessages: every pending message, but no more than ten
    // WM_APP/WM_TIMER; a key's character message follows it at once. A
    // message a read queue has no room for ends the pump: it stays first in
    // line, everything behind it waits too.
    FUZZ_NO_COVERAGE void Pump()
    {
        int counted = 0;
        while (!pending.empty()) {
            const Posted m = pending.front();
            if (!Taken(m))
                break;
            pending.pop_front();
            const bool limited = m.message == KU_WM_APP || m.message == KU_WM_TIMER;
            if (limited)
                ++counted;
            if (m.translatedChar != 0 && (m.message == KU_WM_KEYDOWN || m.message == KU_WM_SYSKEYDOWN)) {
                const unsigned charMessage = m.message == KU_WM_SYSKEYDOWN ? KU_WM_SYSCHAR : KU_WM_CHAR;
                pending.push_front({charMessage, KuWParam(m.translatedChar), m.lParam, 0});
            }
            Handle(m.message, m.wParam, m.lParam);
            if (limited && counted >= KU_PUMP_COUNTED_LIMIT)
                break;
        }
    }
};

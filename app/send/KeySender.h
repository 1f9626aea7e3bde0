// Pressing PC keys in whatever window has the keyboard focus, for
// zentaku-keys --send and the window's SEND. One implementation per
// platform: X11 through XTest (libX11 and libXtst loaded when a sender is
// opened, so the programs link no X library for it), Windows through
// SendInput.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The keys of a JA keyboard that the key maps name by their legend rather
// than by their place: the yen key (left of BackSpace), the "\ ろ" key
// (right of "/") and the "]" key (right of ":"). Every other key code names
// the key at its place on a US keyboard.
enum class JaKey { Other, Yen, Ro, BracketRight };

// One PC key to press: the key at the place its virtual key (the
// framework's numbering, KuKeyToVirtualKey of a key code) has on a US
// keyboard, or `jaKey`, whatever characters the current keymap puts there.
struct PcKeyPress {
    int virtualKey = 0;
    JaKey jaKey = JaKey::Other;
    bool shift = false;
};

// Modifier keys that the user may be holding, as bits.
enum HeldModifier : unsigned {
    HELD_SHIFT = 1,
    HELD_CTRL = 2,
    HELD_ALT = 4,
    HELD_ALTGR = 8,
    HELD_SUPER = 16,
};

class KeySender {
public:
    virtual ~KeySender() = default;

    // Finds the physical key of `press` in the current keyboard layout.
    // False when the keyboard has no key there.
    virtual bool Find(const PcKeyPress &press) = 0;

    // Presses (down) or releases (up) the key of a press found before, or
    // Shift. False when the system refuses the input.
    virtual bool Key(const PcKeyPress &press, bool down) = 0;
    virtual bool Shift(bool down) = 0;

    // Makes sure everything sent so far has reached the system.
    virtual void Flush() = 0;

    // The modifier keys down now (HeldModifier bits), whoever holds them.
    virtual unsigned HeldModifiers() = 0;
    virtual bool CapsLockOn() = 0;

    // The top-level window that has the keyboard focus, as a number that
    // stays the same while the focus stays there; 0 when no window has it
    // (the focus on nothing, or on the root window or the desktop).
    virtual std::uint64_t FocusedWindow() = 0;
    // The top-level window of one of this process's own windows (a native
    // handle: an X window or an HWND), in the numbering of FocusedWindow.
    virtual std::uint64_t TopLevelOf(std::uint64_t nativeWindow) = 0;

    // True once the connection to the display is gone; nothing is sent
    // after that.
    virtual bool Lost() = 0;
};

// The platform's sender, or null with a message in `error` (no display, no
// XTest extension, no input system).
std::unique_ptr<KeySender> OpenKeySender(std::string &error);

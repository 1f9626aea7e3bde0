// Pressing PC keys in whatever window has the keyboard focus, for
// zentaku-keys --send. One implementation per platform: X11 through XTest
// (libX11 and libXtst loaded when a sender is opened, so the program itself
// links no X library), Windows through SendInput.
#pragma once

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
};

// The platform's sender, or null with a message in `error` (no display, no
// XTest extension, no input system).
std::unique_ptr<KeySender> OpenKeySender(std::string &error);

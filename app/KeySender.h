// Pressing PC keys in whatever window has the keyboard focus, for
// zentaku-keys --send. One implementation per platform: X11 through XTest
// (libX11 and libXtst loaded when a sender is opened, so the program itself
// links no X library), Windows through SendInput.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One PC key to press, named by its Win32 virtual key (the framework's
// numbering, KuKeyToVirtualKey of a key code).
struct PcKeyPress {
    int virtualKey = 0;
    // The FM-7 key on a JA keyboard's "\ ろ" key (right of "/"), which the
    // key map gives the same key code as the yen key: press the key with
    // that legend where the keyboard has one, else the virtual key's key.
    bool roKey = false;
    bool shift = false;
};

class KeySender {
public:
    virtual ~KeySender() = default;

    // Finds the physical key of `press` in the current keyboard layout.
    // False when the layout has no such key.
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

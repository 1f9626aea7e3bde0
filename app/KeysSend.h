// zentaku-keys --send: presses the PC keys of converted keystrokes in the
// window that has the keyboard focus.
#pragma once

#include <cstdint>
#include <vector>

// One FM-7 keystroke to press: the PC key that the key map gives it and
// whether Shift is held with it; `label` (static text of the key map) names
// it in messages.
struct SendKeystroke {
    int32_t fm7Key = 0;
    int32_t pcKey = 0;
    bool shift = false;
    const char *label = "";
};

struct SendTiming {
    double waitSeconds = 3;  // before the first key, counted down on standard error
    int keyDelayMs = 30;     // after every press and every release
};

// Finds every key in the current keyboard layout, waits, then presses them
// in order: Shift down, key down, key up, Shift up for a shifted keystroke.
// Nothing is sent unless every key was found. Ctrl-C during the wait sends
// nothing; during sending it stops after releasing what is held. Returns the
// exit status: 0 all sent, 1 a key is missing from the layout, 2 no way to
// send (no display, no XTest, input refused), 130 interrupted.
int SendKeystrokes(const std::vector<SendKeystroke> &keystrokes, const SendTiming &timing);

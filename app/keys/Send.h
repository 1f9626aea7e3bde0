// zentaku-keys --send: presses the PC keys of converted keystrokes in the
// window that has the keyboard focus.
#pragma once

#include <vector>

#include "SendJob.h"

// With no keystrokes, says "nothing to send" and returns 0 at once: no
// countdown, no look at the focus or the keyboard. Otherwise finds every
// key in the current keyboard layout, counts down on standard
// error, then runs a SendJob to its end, reporting its messages on standard
// error. Nothing is sent unless every key was found. Ctrl-C during the wait
// sends nothing; during sending it stops after releasing what is held.
// Returns the exit status: 0 all sent; 1 a key is missing from the layout, a
// modifier stayed held, no window has the focus, or the focus moved; 2 no way
// to send (no display, no XTest, input refused, the display lost); 130
// interrupted.
int SendKeystrokes(const std::vector<SendKeystroke> &keystrokes, const SendTiming &timing);

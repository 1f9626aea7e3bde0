// User actions sent through the XTest extension at full speed: every press,
// release and click written to the server as fast as the connection takes
// them, with no pause and no wait for the program that receives them.
#pragma once

#include "ExpectedView.h"

#include <vector>

// Sends the actions to the window with the focus on the default display: a
// character's key (with Shift around it for a capital), BackSpace, Return,
// and for a click on the "US Keyboard" box a press and release of the left
// button at (usBoxX, usBoxY) on the screen. Returns once the server has
// taken every request; false when XTest is missing or a character has no key.
bool XTestSend(const std::vector<UserAction> &actions, int usBoxX, int usBoxY);

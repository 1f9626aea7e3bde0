// What the panel must show after a sequence of user actions, worked out by
// the conversion core itself (the same RomajiConverter the program runs), so
// the flood tests compare the screen with the core rather than with
// hand-written texts.
#pragma once

#include "PanelPicture.h"

#include <string>
#include <vector>

// One user action as the program's loop sees it: a typed character (its
// character code goes to TypeCharacter), BS, ENTER, or a click on the
// "US Keyboard" box.
struct UserAction {
    enum Kind { kChar, kBackspace, kEnter, kUsKeyboard } kind;
    char ch = 0;
};

// The view after the actions, starting from a fresh panel (JA keyboard).
PanelView ExpectedView(const std::vector<UserAction> &actions);

// The view after each of the actions in turn, starting from a fresh panel:
// entry i is the view once actions 0 to i are done.
std::vector<PanelView> ExpectedViews(const std::vector<UserAction> &actions);

// The actions of typing text character by character ('\n' is ENTER, '\b' BS).
std::vector<UserAction> Typing(const std::string &text);

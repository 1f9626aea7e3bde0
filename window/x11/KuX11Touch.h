// Touch contacts of XInput 2.2 as WM_TOUCH reports them: every contact that is
// down, in the order the contacts began, the changed one with its own flag
// and the others as moves.
#pragma once

#include "KuMessages.h"

#include <vector>

class KuX11TouchContacts {
public:
    enum Change { Begin, Update, End };

    // Applies one touch event at a screen position in pixels and returns the
    // records of the WM_TOUCH message it makes (positions in hundredths).
    std::vector<KuTouchInput> Apply(Change change, unsigned id, double rootX, double rootY);

private:
    std::vector<KuTouchInput> contacts_;  // in the order they began
};

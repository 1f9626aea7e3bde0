// Tavik: a push button.
#pragma once

#include "TavikButton.h"

namespace Tavik {

// A blue frame with its text centred in it. A click only makes it the panel's
// lastClicked widget; the application reacts by polling.
class PushButton : public Button {
public:
    void Draw() override;
    bool AreaDrawn(DrawnArea &area) const override;
};

}  // namespace Tavik

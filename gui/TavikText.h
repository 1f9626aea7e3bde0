// Tavik: a text label.
#pragma once

#include "TavikWidget.h"

namespace Tavik {

// Draws its text 8 pixels right of its left edge, vertically centred; no frame.
class Text : public Widget {
public:
    void Draw() override;
    bool AreaDrawn(DrawnArea &area) const override;
};

}  // namespace Tavik

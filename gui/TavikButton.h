// Tavik: common base of the clickable buttons.
#pragma once

#include "TavikWidget.h"

namespace Tavik {

// Groups PushButton and CheckBox; it draws nothing and ignores clicks itself.
class Button : public Widget {
public:
    ~Button() override;
};

}  // namespace Tavik

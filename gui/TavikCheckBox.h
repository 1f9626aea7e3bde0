// Tavik: a check box, alone or in a radio group.
#pragma once

#include "TavikButton.h"

#include <vector>

namespace Tavik {

class CheckBox : public Button {
public:
    bool checked = false;
    // The boxes of this box's radio group, itself included (not owned);
    // empty for a plain toggle.
    std::vector<CheckBox *> radioGroup;

    // A checked box is filled with the widget colour and shows its text in the
    // inverted colour; an unchecked one is a blue frame with the text colour.
    void Draw() override;
    bool AreaDrawn(DrawnArea &area) const override;

    // Plain toggle: inverts checked. In a radio group: checks this box and
    // unchecks the others; a checked radio box stays checked.
    void OnClick() override;

    // Stores the value; raises needRedraw only when it changes. The radio
    // group is not consulted.
    void SetCheck(bool value);
};

}  // namespace Tavik

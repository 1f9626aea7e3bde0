#include "TavikCheckBox.h"

namespace Tavik {

void CheckBox::OnClick()
{
    if (radioGroup.empty()) {
        checked = !checked;
        RequestRedraw();
        return;
    }
    // A checked radio box cannot be unchecked by clicking it.
    if (checked)
        return;
    for (CheckBox *member : radioGroup) {
        if (member && member->checked) {
            member->checked = false;
            member->RequestRedraw();
        }
    }
    checked = true;
    RequestRedraw();
}

void CheckBox::SetCheck(bool value)
{
    if (checked == value)
        return;
    checked = value;
    RequestRedraw();
}

}  // namespace Tavik

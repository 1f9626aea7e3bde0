/*
 * Default drawing and clicking do nothing; text changes flag the panel for redraw.
 */
#include "TavikWidget.h"

namespace Tavik {

Widget::~Widget() = default;

void Widget::Draw() {}

void Widget::OnClick() {}

void Widget::SetText(const char *newText)
{
    text = newText ? newText : "";
    // Raised even for identical text, unlike CheckBox::SetCheck.
    RequestRedraw();
}

void Widget::RequestRedraw()
{
    if (panelNeedRedraw)
        *panelNeedRedraw = true;
}

}  // namespace Tavik

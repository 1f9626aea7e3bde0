/*
 * Gives widgets inert defaults for derived classes to override, the rectangle arithmetic behind
 * partial redraws, and the text change that raises the panel's flag.
 */
#include "TavikWidget.h"

namespace Tavik {

Widget::~Widget() = default;

void Widget::Draw() {}

void Widget::OnClick() {}

bool Widget::AreaDrawn(DrawnArea &) const
{
    return false;  // a class of its own draws what only it knows
}

bool DrawnArea::Touches(const DrawnArea &other) const
{
    if (Empty() || other.Empty())
        return false;
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
}

void DrawnArea::Grow(const DrawnArea &other)
{
    if (other.Empty())
        return;
    // Minimums taken with an empty area's default left of 0 would stretch the result: growing it
    // by 100..200 must give 100..200, not 0..200.
    if (Empty()) {
        *this = other;
        return;
    }
    left = left < other.left ? left : other.left;
    top = top < other.top ? top : other.top;
    right = right > other.right ? right : other.right;
    bottom = bottom > other.bottom ? bottom : other.bottom;
}

void Widget::SetText(const char *newText)
{
    text = newText ? newText : "";
    RequestRedraw();
}

void Widget::RequestRedraw()
{
    if (panelNeedRedraw)
        *panelNeedRedraw = true;
}

}  // namespace Tavik

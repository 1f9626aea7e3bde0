#include "TavikTextPlacement.h"

namespace Tavik {

int TextBaselineY(int y, int hei, int fontHei)
{
    return y + hei - (hei - fontHei) / 2;  // C++ division truncates toward zero
}

int CenteredTextX(int x, int wid, int textLen, int fontWid)
{
    const long long spare = static_cast<long long>(wid) - static_cast<long long>(textLen) * fontWid;
    long long half = spare / 2;
    if (spare < 0 && spare % 2 != 0)
        --half;  // round toward minus infinity
    return static_cast<int>(x + half);
}

int LabelTextX(int x)
{
    return x + 8;
}

}  // namespace Tavik

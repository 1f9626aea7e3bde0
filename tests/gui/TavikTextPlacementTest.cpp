// Text placement inside widgets: centring with its rounding and the baseline.
#include "TavikTextPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(TavikTextPlacement, CenteredTextX)
{
    struct Case {
        int x, wid, len, fw, expected;
    };
    const Case cases[] = {
        {8, 248, 12, 16, 36},    // "CLEAR(ENTER)" in the 16 x 20 font
        {320, 248, 9, 16, 372},  // "EXIT(ESC)"
        {8, 248, 11, 16, 44},    // "US Keyboard"
        {0, 11, 1, 6, 2},        // odd spare rounds down
        {10, 20, 2, 11, 9},      // 2 pixels too wide: one each side
        {10, 20, 3, 7, 9},       // 1 pixel too wide: all of it on the left
        {10, 20, 1, 23, 8},      // 3 too wide: 2 on the left, 1 on the right
        {-5, 0, 0, 16, -5},      // empty text in an empty widget
        {100, 50, 0, 16, 125},   // empty text: the centre
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tavik::CenteredTextX(c.x, c.wid, c.len, c.fw), c.expected)
            << "x " << c.x << " wid " << c.wid << " len " << c.len << " fw " << c.fw;
}

TEST(TavikTextPlacement, TextBaselineY)
{
    struct Case {
        int y, hei, fh, expected;
    };
    const Case cases[] = {
        // clang-format off
        {428, 32, 20, 454},  // the converter's buttons in the 16 x 20 font
        {8, 32, 16, 32},
        {0, 33, 20, 27},     // odd spare: (33 - 20) / 2 = 6
        {0, 5, 20, 12},      // font taller than the widget: -15 / 2 = -7, toward zero
        {0, 20, 20, 20},
        {-10, 0, 7, -7},     // -7 / 2 = -3
        // clang-format on
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tavik::TextBaselineY(c.y, c.hei, c.fh), c.expected)
            << "y " << c.y << " hei " << c.hei << " fh " << c.fh;
}

TEST(TavikTextPlacement, LabelTextStartsEightPixelsIn)
{
    for (int x : {0, 8, 488, -20})
        EXPECT_EQ(Tavik::LabelTextX(x), x + 8);
}

}  // namespace

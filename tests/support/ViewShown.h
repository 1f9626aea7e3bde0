// The window tests' check after each step: the converter window comes to
// show `view` (ZentakuSession::WaitForView, which waits for the picture),
// or the assertion fails naming the regions that differ.
#pragma once

#include <gtest/gtest.h>

#include "PanelPicture.h"
#include "ZentakuSession.h"

inline ::testing::AssertionResult Shows(ZentakuSession &program, const PanelView &view)
{
    const std::string differences = program.WaitForView(view);
    if (differences.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen differs:\n" << differences;
}

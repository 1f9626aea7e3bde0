// Fixture for the rule tests: the framework and the scripted platform back at
// their state at start before every test.
#pragma once

#include "KuScriptedBackEnd.h"
#include "KuSimpleWindowInternal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ScriptedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KuState() = KuFrameworkState();
        KuScriptReset();
    }

    // Opens the window the converter opens, at (10, 20), and drops what
    // opening recorded so that tests see only their own messages.
    static void OpenWindow(int useDoubleBuffer = 1)
    {
        KuCreateMainWindow(10, 20, 640, 480, useDoubleBuffer);
        KuTakeRedrawRequest();
        KuScriptRecorded().defaultHandled.clear();
    }

    static KuLResult Send(unsigned message, KuWParam wParam = 0, KuLParam lParam = 0)
    {
        return KuWindowProc(KuState().mainWindow, message, wParam, lParam);
    }

    static std::vector<int> DrainKeys()
    {
        std::vector<int> keys;
        for (int k = KuNextKey(); k != KUKEY_NULL; k = KuNextKey())
            keys.push_back(k);
        return keys;
    }

    static std::vector<int> DrainChars()
    {
        std::vector<int> chars;
        for (int c = KuNextChar(); c != 0; c = KuNextChar())
            chars.push_back(c);
        return chars;
    }

    // Messages that reached the platform's default handling, by number.
    static std::vector<unsigned> DefaultHandled()
    {
        std::vector<unsigned> messages;
        for (const KuMessage &m : KuScriptRecorded().defaultHandled)
            messages.push_back(m.message);
        return messages;
    }
};

// lParam of a key message with the Alt key down.
constexpr KuLParam kAltDown = 1 | KU_KF_ALTDOWN_BIT;

inline KuLParam Point(int x, int y)
{
    return KuPointLParam(x, y);
}

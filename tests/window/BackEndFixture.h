// What the back-end tests share: the probe session of a test and the way its
// lines are written and compared.
#pragma once

#include "ProbeSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

inline std::string KeyLine(int code, const char *name)
{
    return "key " + std::to_string(code) + " " + name;
}

// The reported lines with the key-state columns cut off.
inline std::vector<std::string> WithoutKeyState(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    for (const std::string &line : lines)
        out.push_back(line.substr(0, line.find(" shift=")));
    return out;
}

class BackEndTest : public ::testing::Test {
protected:
    // Under Wine every test starts with a wineserver of its own: the server
    // keeps the key and button state that it last saw, and a later test would
    // read a button another test left down.
    void TearDown() override
    {
        probe.reset();
        if (ProbeUnderWine())
            std::system("wineserver -k >/dev/null 2>&1");
    }

    // Starts the probe, finds its window and gives it the focus.
    void Open(std::vector<std::string> args = {}, const std::string &title = "KuProbe")
    {
        probe.reset(new ProbeSession(args));
        window = probe->FindWindow(title);
        ASSERT_NE(window, 0u) << "no window titled " << title;
        ASSERT_TRUE(probe->Focus(window));
    }

    std::unique_ptr<ProbeSession> probe;
    unsigned long window = 0;
};

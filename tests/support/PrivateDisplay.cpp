// Every test process gets an X server of its own, so that tests may run in
// parallel without taking each other's focus or pointer.
#include "ProbeSession.h"
#include "ZentakuSession.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class PrivateDisplay : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(StartPrivateDisplay()) << "could not start Xvfb"; }
    void TearDown() override
    {
        if (ZentakuUnderWine())
            std::system("wineserver -k >/dev/null 2>&1");  // its processes hold the display
        StopPrivateDisplay();
    }
};

const ::testing::Environment *const privateDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

}  // namespace

// The X11 back end started and ended the careless ways: standard streams
// closed or on a pipe nobody reads, the X server going away, a resize far
// beyond what the GL driver can draw. None of them may hang the program or
// end it without a word.
#include "BackEndFixture.h"
#include "ProbeSession.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class StartUpTest : public BackEndTest {
protected:
    void SetUp() override
    {
        if (ProbeUnderWine())
            GTEST_SKIP() << "the Windows program does not own its descriptors or its X connection under Wine";
    }
};

TEST_F(StartUpTest, ClosedOrUnreadStreamsNeitherHangNorKill)
{
    // With a descriptor 0-2 closed, the X connection would take it and the
    // console lines would be written into the connection. With standard
    // output on a pipe whose reader is gone, the first line would raise
    // SIGPIPE.
    struct Case {
        const char *name;
        ProbeStreams streams;
    };
    const Case cases[] = {
        {"stdin closed", ProbeStreams::StdinClosed},
        {"stdout closed", ProbeStreams::StdoutClosed},
        {"stderr closed", ProbeStreams::StderrClosed},
        {"stdout reader gone", ProbeStreams::StdoutReaderGone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        probe.reset(new ProbeSession({}, c.streams));
        window = probe->FindWindow("KuProbe");
        if (window == 0) {
            ADD_FAILURE() << "no window: the probe ended with " << probe->WaitExit();
            continue;
        }
        EXPECT_TRUE(Xdo("windowfocus --sync " + std::to_string(window)));
        EXPECT_TRUE(Xdo("key Escape"));
        EXPECT_EQ(probe->WaitExit(), 0);
    }
}

TEST_F(StartUpTest, LostServerIsReportedBeforeTheExit)
{
    Open();
    // The server drops the probe's connection, as when it goes away.
    ASSERT_EQ(std::system(("xkill -id " + std::to_string(window) + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(probe->WaitExit(), 1);
    const std::vector<std::string> &lines = probe->Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "lost the connection to the X server"), lines.end());
}

TEST_F(StartUpTest, HugeResizeStopsAtWhatTheDriverDraws)
{
    Open();
    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    XResizeWindow(display, window, 32767, 32767);
    XSync(display, False);
    // The window grows, but no further than the cap, and keeps drawing.
    const std::string size = probe->WaitLine("size ");
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "size %d %d", &width, &height), 2) << size;
    EXPECT_GT(width, 640);
    EXPECT_GT(height, 480);
    EXPECT_LE(width, 16384);
    EXPECT_LE(height, 16384);
    probe->UntilMarker();
    ASSERT_TRUE(Xdo("key Escape"));
    EXPECT_EQ(probe->WaitExit(), 0);
}

}  // namespace

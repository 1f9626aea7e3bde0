// The X11 back end's wait for the next message, in this process's own window
// on a private Xvfb: events sent by another connection end it, including
// events that a round trip has already read off the socket, requests still
// buffered go out before it blocks, and with nothing coming it runs out.
// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include "KuSimpleWindow.h"
#include "KuX11State.h"
#include "ProbeSession.h"
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Long enough that a wait that misses its wake-up is plain, short enough that
// the failure does not hold the suite up for long.
constexpr int kLongWaitMs = 5000;

class WaitEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(StartPrivateDisplay()) << "could not start Xvfb";
        KuCreateMainWindow(0, 0, 320, 240, 1);
        KuSwapBuffers();  // the first frame: the input method opens at the next pump
    }
    void TearDown() override { StopPrivateDisplay(); }
};

const ::testing::Environment *const waitEnvironment = ::testing::AddGlobalTestEnvironment(new WaitEnvironment);

// Pumps and empties every queue until nothing more is owed: each round first
// makes a round trip, which the server answers only after every event it has
// for this connection so far, then looks whether any message is left.
void Settle()
{
    do {
        XSync(kuX11.display, False);
        KuProcessMessages();
        while (KuNextKey() != KUKEY_NULL || KuNextChar() != 0) {}
        int l, m, r, x, y;
        while (KuNextMouseEvent(l, m, r, x, y) != KUMOUSE_NONE) {}
        KuTakeRedrawRequest();
    } while (XSync(kuX11.display, False), KuWaitForMessages(0) == 1);
}

// A key press of the letter sent to the framework's window by another
// connection; that connection has been synchronised, so the event is on its
// way to this process when the call returns.
void SendKeyFromOutside(unsigned keysym)
{
    XDisplay other;
    ASSERT_NE(other.get(), nullptr);
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = other;
    event.xkey.window = kuX11.window.xwin;
    event.xkey.root = DefaultRootWindow(other.get());
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(other, keysym);
    XSendEvent(other, kuX11.window.xwin, False, KeyPressMask, &event);
    XSync(other, False);
}

// Whether the process whose /proc/<pid>/stat this is sleeps: the state after
// the command name in parentheses is 'S' while it waits in a system call.
// Only calls that are safe in a forked child of a threaded process.
bool Sleeping(const char *statPath)
{
    char text[512];
    const int fd = open(statPath, O_RDONLY);
    if (fd < 0)
        return true;  // gone: nothing left to wait for
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return true;
    text[n] = 0;
    const char *end = std::strrchr(text, ')');
    return end && end[1] == ' ' && end[2] == 'S';
}

bool SocketReadable()
{
    pollfd connection{ConnectionNumber(kuX11.display), POLLIN, 0};
    return poll(&connection, 1, 0) > 0;
}

class X11WaitTest : public ::testing::Test {
protected:
    void SetUp() override { Settle(); }
};

TEST_F(X11WaitTest, RunsOutWhenNothingArrives)
{
    EXPECT_EQ(KuWaitForMessages(150), 0);
    EXPECT_EQ(KuWaitForMessages(0), 0);
}

TEST_F(X11WaitTest, KeyFromAnotherClientEndsTheWait)
{
    // The key is sent once this process is blocked in the wait: the sender
    // first watches this process's state until it sleeps (nothing else here
    // sleeps between the fork and the wait's poll).
    const std::string stat = "/proc/" + std::to_string(getpid()) + "/stat";
    const std::string window = std::to_string(kuX11.window.xwin);
    const pid_t sender = fork();
    if (sender == 0) {
        for (int tries = 0; tries < 1000000 && !Sleeping(stat.c_str()); ++tries)
            sched_yield();
        execlp("xdotool", "xdotool", "key", "--window", window.c_str(), "a", static_cast<char *>(nullptr));
        _exit(127);
    }
    ASSERT_GT(sender, 0);
    const int woken = KuWaitForMessages(kLongWaitMs);
    int status = 0;
    waitpid(sender, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(woken, 1);
    KuProcessMessages();
    EXPECT_EQ(KuNextKey(), KUKEY_A);
    EXPECT_EQ(KuNextChar(), 'a');
}

TEST_F(X11WaitTest, EventAlreadyReadByARoundTripEndsTheWait)
{
    SendKeyFromOutside(XK_b);
    // A round trip of this process reads the event into Xlib's queue: the
    // socket no longer shows it.
    XSync(kuX11.display, False);
    ASSERT_GT(XEventsQueued(kuX11.display, QueuedAlready), 0);
    ASSERT_FALSE(SocketReadable());
    EXPECT_EQ(KuWaitForMessages(kLongWaitMs), 1);
    KuProcessMessages();
    EXPECT_EQ(KuNextKey(), KUKEY_B);
}

TEST_F(X11WaitTest, BufferedRequestsGoOutBeforeTheWaitBlocks)
{
    // Asking the server to expose the window, without a flush: only a wait
    // that sends what is buffered gets the Expose it answers with.
    XClearArea(kuX11.display, kuX11.window.xwin, 0, 0, 0, 0, True);
    EXPECT_EQ(KuWaitForMessages(kLongWaitMs), 1);
    for (int i = 0; i < 10 && !KuTakeRedrawRequest(); ++i) {
        ASSERT_EQ(KuWaitForMessages(kLongWaitMs), 1) << "the exposure never became a paint";
        KuProcessMessages();
    }
}

TEST_F(X11WaitTest, PaintedExposureLeavesTheWaitToRunOut)
{
    XClearArea(kuX11.display, kuX11.window.xwin, 0, 0, 0, 0, True);
    XSync(kuX11.display, False);  // the Expose is in Xlib's queue now
    EXPECT_EQ(KuWaitForMessages(kLongWaitMs), 1);
    KuProcessMessages();
    EXPECT_EQ(KuTakeRedrawRequest(), 1);
    EXPECT_EQ(KuWaitForMessages(150), 0) << "painted: nothing more to do";
}

}  // namespace

// A flood through a real input method, as on most Linux desktops: ibus and
// fcitx5 with their XIM front ends take every key and give most of them
// back long after the X server delivered them. A burst at full XTest speed,
// far more than the queues and the method keep up with, then ENTER, BS,
// "sa" and the end marker: the converter shows exactly what it shows
// without an input method, the "sa" alone, whatever the method still held
// when ENTER came.
#include "ExpectedView.h"
#include "FloodSession.h"
#include "InputMethodServer.h"
#include "XTestTyping.h"
#include "ZentakuSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = InputMethodServer::Kind;

// No server: the method XMODIFIERS names is Xlib's own.
using Method = std::optional<Kind>;

class FloodInputMethodTest : public ::testing::TestWithParam<Method> {
protected:
    void SetUp() override
    {
        if (ZentakuUnderWine())
            GTEST_SKIP() << "the X input methods are the X11 back end's";
        // A desktop's UTF-8 locale, for the program and the server alike.
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        ASSERT_TRUE(TurnOffKeyRepeat());
        if (GetParam()) {
            server = std::make_unique<InputMethodServer>(*GetParam());
            ASSERT_TRUE(server->Start()) << "the input method did not start";
            setenv("XMODIFIERS", server->Modifiers().c_str(), 1);
        } else {
            setenv("XMODIFIERS", "@im=none", 1);
        }
        program = StartProgram();
        ASSERT_NE(program, nullptr);
    }
    void TearDown() override
    {
        program.reset();
        server.reset();
        unsetenv("XMODIFIERS");
    }

    std::unique_ptr<InputMethodServer> server;
    std::unique_ptr<ZentakuSession> program;
};

TEST_P(FloodInputMethodTest, BurstThenEnterShowsWhatFollowsEnter)
{
    // 3,000 characters of words, capitals and BackSpaces, then ENTER, a BS
    // on the empty converter and "sa", then the marker click.
    const std::vector<UserAction> typed = WithMarker(Typing(CommittingStream(3000, 31) + "\n\bsa"));
    const PanelView expected = ExpectedView(typed);
    // ENTER cleared the burst: what shows is what "sa" alone shows.
    const PanelView saAlone = ExpectedView(WithMarker(Typing("sa")));
    ASSERT_EQ(expected.committed, saAlone.committed);
    ASSERT_EQ(expected.echo, saAlone.echo);
    ASSERT_EQ(expected.keystrokes, saAlone.keystrokes);
    ASSERT_TRUE(XTestSend(typed, program->OriginX() + kUsBoxX, program->OriginY() + kBoxY));
    EXPECT_EQ(WaitForMarkedView(*program, expected, std::chrono::seconds(120)), "");
    // And typing goes on through the method as before.
    ASSERT_TRUE(program->Key("Return"));
    ASSERT_TRUE(program->Type("kanji"));
    EXPECT_EQ(program->WaitForView(ExpectedView(WithMarker(Typing("\nkanji")))), "");
    ASSERT_TRUE(program->Key("Escape"));
    EXPECT_EQ(program->WaitExit(), 0) << program->Err();
}

INSTANTIATE_TEST_SUITE_P(Methods, FloodInputMethodTest,
                         ::testing::Values(Method(), Method(Kind::Ibus), Method(Kind::Fcitx5)),
                         [](const ::testing::TestParamInfo<Method> &info) {
                             return info.param ? ::testing::PrintToString(*info.param) : std::string("none");
                         });

}  // namespace

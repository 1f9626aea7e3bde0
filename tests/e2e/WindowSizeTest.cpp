// The converter's window resized far beyond what the GL driver draws, with
// no window manager to keep it within its size hints, over and over, idle and
// while keys arrive: the window is taken back to what the driver draws
// before any frame is drawn at the larger size, the program lives on and
// shows what was typed.
#include "ProbeSession.h"
#include "ZentakuSession.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The largest size X11 allows, far beyond any driver's limit.
constexpr int kHuge = 32767;
// No driver in use draws more than this (the framework's own cap).
constexpr int kLargestDrawn = 8192;

// Waits until the server reports the window within the driver's limit: its
// size is read once the test hears of every change (StructureNotify), then
// taken from each ConfigureNotify as it comes.
bool TakenBack(unsigned long window)
{
    XDisplay display;
    if (!display)
        return false;
    XSelectInput(display, Window(window), StructureNotifyMask);
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, Window(window), &root, &x, &y, &width, &height, &border, &depth);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (width > unsigned(kLargestDrawn) || height > unsigned(kLargestDrawn)) {
        if (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ConfigureNotify) {
                width = unsigned(event.xconfigure.width);
                height = unsigned(event.xconfigure.height);
            } else if (event.type == DestroyNotify) {
                width = height = 0;
                break;
            }
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd connection{ConnectionNumber(display.get()), POLLIN, 0};
        poll(&connection, 1, int(left.count()));
    }
    return width > 0 && width <= unsigned(kLargestDrawn) && height <= unsigned(kLargestDrawn);
}

struct SizeCase {
    const char *name;
    const char *typedEachCycle;  // between the two resizes, "" for none
};

void PrintTo(const SizeCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowSizeTest, HugeSizesAreTakenBackBeforeAFrameIsDrawnAtThem)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "under Wine the window is Wine's, which keeps its own size limits";
    const SizeCase &c = GetParam();
    auto program = std::make_unique<ZentakuSession>();
    ASSERT_TRUE(program->Open());
    ASSERT_EQ(program->WaitForView({}), "");
    const std::string window = std::to_string(program->TopWindow());
    std::string typed;
    for (int cycle = 0; cycle < 15; ++cycle) {
        std::string command = "windowsize " + window + " " + std::to_string(kHuge) + " " + std::to_string(kHuge);
        if (*c.typedEachCycle) {
            command += std::string(" type --delay 0 ") + c.typedEachCycle;
            typed += c.typedEachCycle;
        }
        ASSERT_TRUE(Xdo(command)) << "cycle " << cycle;
        ASSERT_TRUE(TakenBack(program->TopWindow()))
            << "cycle " << cycle << ": still beyond the driver's limit, or the program is gone";
        ASSERT_TRUE(Xdo("windowsize " + window + " 640 480")) << "cycle " << cycle;
    }
    // "ka" commits か, typed with the FM-7 key under T on a JA keyboard.
    PanelView view;
    for (std::size_t i = 0; i < typed.size() / 2; ++i) {
        view.committed += "ka ";
        view.keystrokes.push_back("T");
    }
    EXPECT_EQ(program->WaitForView(view), "");
    ASSERT_TRUE(program->Key("Escape"));
    EXPECT_EQ(program->WaitExit(), 0) << program->Err();
}

INSTANTIATE_TEST_SUITE_P(Resizes, WindowSizeTest,
                         ::testing::Values(SizeCase{"Idle", ""}, SizeCase{"WhileTyping", "ka"}),
                         [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

}  // namespace

// The converter's window resized far beyond what the GL driver draws, with
// no window manager to keep it within its size hints, over and over, idle and
// while keys arrive: the window is taken back to what the driver draws
// before any frame is drawn at the larger size, the program lives on and
// shows what was typed.
#include "ProbeSession.h"
#include "ZentakuSession.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The largest size X11 allows, far beyond any driver's limit.
constexpr int kHuge = 32767;
// No driver in use draws more than this (the framework's own cap).
constexpr int kLargestDrawn = 8192;

// The window's size on the server, 0 x 0 when it cannot be read.
void ServerSize(unsigned long window, unsigned &width, unsigned &height)
{
    width = height = 0;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    Window root = 0;
    int x = 0, y = 0;
    unsigned border = 0, depth = 0;
    XGetGeometry(display, Window(window), &root, &x, &y, &width, &height, &border, &depth);
    XCloseDisplay(display);
}

// Waits until the server reports the window within the driver's limit.
bool TakenBack(unsigned long window)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    unsigned width = 0, height = 0;
    for (ServerSize(window, width, height); width > kLargestDrawn || height > kLargestDrawn;
         ServerSize(window, width, height)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // until the next look
    }
    return width > 0;
}

TEST(WindowSizeTest, HugeSizesAreTakenBackBeforeAFrameIsDrawnAtThem)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "under Wine the window is Wine's, which keeps its own size limits";
    struct Case {
        const char *name;
        const char *typedEachCycle;  // between the two resizes, "" for none
    };
    for (const Case &c : {Case{"idle", ""}, Case{"while typing", "ka"}}) {
        SCOPED_TRACE(c.name);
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
}

}  // namespace

// Whether the back buffer counts as holding the frame last presented, on the
// test's private X server with Mesa's software rasterizer: that is only
// relied on once the window was seen to show the frame the back buffer
// holds. A window covered by another at its first frame shows other pixels,
// so every frame is drawn whole until the window, uncovered, showed one.
#include "ConverterPanel.h"
#include "ConverterProgram.h"
#include "KuSimpleWindow.h"
#include "QvGL.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// After GoogleTest, whose headers use names that Xlib defines as macros.
#include "XDisplay.h"

#include <chrono>
#include <memory>
#include <string>

namespace {

// Takes the window's messages until the system asks for a repaint.
bool RepaintAsked()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        KuProcessMessages();
        if (KuTakeRedrawRequest())
            return true;
        KuWaitForMessages(100);
    }
    return false;
}

TEST(KeptFrameTest, CountsOnlyOnceTheWindowShowedItsFrame)
{
    KuCreateMainWindow(0, 0, 640, 480, 1);
    const std::string renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    if (renderer.rfind("llvmpipe", 0) != 0 && renderer.rfind("softpipe", 0) != 0)
        GTEST_SKIP() << "not Mesa's software rasterizer: " << renderer;
    SetUpConverterRenderers();
    std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();
    RedrawConverterWindow(*panel);
    ASSERT_TRUE(RepaintAsked()) << "the window's first exposure";

    // Another client's window over ours while its frame is presented.
    XDisplay display;
    ASSERT_NE(display.get(), nullptr);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x123456;
    const Window cover = XCreateWindow(display, DefaultRootWindow(display.get()), 0, 0, 700, 560, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    RedrawConverterWindow(*panel, true);
    EXPECT_FALSE(KuFrameKept()) << "the covered window does not show the frame";
    panel->converter.TypeCharacter('a');
    RedrawConverterWindow(*panel);
    EXPECT_FALSE(KuFrameKept());

    // Uncovered, the window is exposed and drawn whole: now it shows the
    // frame the back buffer holds.
    XUnmapWindow(display, cover);
    XSync(display, False);
    ASSERT_TRUE(RepaintAsked()) << "the exposure of the uncovered window";
    RedrawConverterWindow(*panel, true);
    EXPECT_TRUE(KuFrameKept());
    XDestroyWindow(display, cover);
    XSync(display, False);
}

}  // namespace

// What a desktop reads off the X11 window to tell which program it belongs
// to: WM_CLASS, whose instance part is the name the program set and whose
// class part is the framework's window class.
#include "BackEndFixture.h"
#include "ProbeSession.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <utility>

namespace {

// The instance and class parts of the window's WM_CLASS, as another client
// reads them.
std::pair<std::string, std::string> WindowClass(unsigned long window)
{
    std::pair<std::string, std::string> parts;
    XDisplay display;
    if (!display)
        return parts;
    XClassHint hint{};
    if (XGetClassHint(display, Window(window), &hint)) {
        parts.first = hint.res_name ? hint.res_name : "";
        parts.second = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return parts;
}

using IdentityTest = BackEndTest;

TEST_F(IdentityTest, WmClassCarriesTheApplicationName)
{
    if (ProbeUnderWine())
        GTEST_SKIP() << "Wine names the window's WM_CLASS after the executable";
    struct Case {
        const char *name;
        std::vector<std::string> args;
        const char *instance;
    };
    const Case cases[] = {
        {"set by the program", {"--name", "kuprobe-named"}, "kuprobe-named"},
        {"not set", {}, "kusimplewindow"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.args);
        const std::pair<std::string, std::string> parts = WindowClass(window);
        EXPECT_EQ(parts.first, c.instance);
        EXPECT_EQ(parts.second, "KuSimpleWindow_MainWindowClass");
        probe.reset();
    }
}

}  // namespace

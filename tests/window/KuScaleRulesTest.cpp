// The whole scale on the scripted platform: which scale the screen's dpi and
// ZENTAKU_SCALE give, the client area opened at that many times the size
// asked for, and everything the application is told in its units: the
// client size, the size a resize reports, pointer positions (queued and
// live) and touch points. WM_DPICHANGED takes the new dpi's scale and the
// platform's rectangle.
#include "ScriptedWindowFixture.h"

#include <cstdint>
#include <cstdlib>

namespace {

class ScaleTest : public ScriptedWindowTest {
protected:
    void TearDown() override { unsetenv("ZENTAKU_SCALE"); }
};

TEST_F(ScaleTest, TheScreensDpiOrZentakuScaleGivesTheWindowItsScale)
{
    const struct {
        int dpi;               // as the platform reports it, 0: it does not say
        const char *variable;  // ZENTAKU_SCALE, null: unset
        int scale;
    } cases[] = {
        {0, nullptr, 1},   {96, nullptr, 1},  {120, nullptr, 1}, {143, nullptr, 1}, {144, nullptr, 2},
        {192, nullptr, 2}, {240, nullptr, 3}, {288, nullptr, 3}, {384, nullptr, 4}, {768, nullptr, 4},
        {192, "1", 1},     {96, "3", 3},      {96, "4", 4},      {192, "5", 2},     {192, "0", 2},
        {192, "2x", 2},    {192, "", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, ZENTAKU_SCALE " + (c.variable ? c.variable : "unset"));
        KuState() = KuFrameworkState();
        KuScriptReset();
        KuScriptSetScreenDpi(c.dpi);
        if (c.variable)
            setenv("ZENTAKU_SCALE", c.variable, 1);
        else
            unsetenv("ZENTAKU_SCALE");
        KuCreateMainWindow(10, 20, 640, 480, 1);
        const KuScriptRecord &r = KuScriptRecorded();
        EXPECT_EQ(r.created.outerWidth, 640 * c.scale + KU_SCRIPT_FRAME_LEFT + KU_SCRIPT_FRAME_RIGHT);
        EXPECT_EQ(r.created.outerHeight, 480 * c.scale + KU_SCRIPT_FRAME_TOP + KU_SCRIPT_FRAME_BOTTOM);
        EXPECT_EQ(r.created.x, 10);
        EXPECT_EQ(r.created.y, 20);
        int w = 0, h = 0;
        KuClientSize(w, h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
    }
}

TEST_F(ScaleTest, PointerTouchAndSizesComeInTheApplicationsUnits)
{
    KuScriptSetScreenDpi(192);
    OpenWindow();
    // Device pixels (201, 821) and (1279, 959) are units (100, 410), (639, 479).
    Send(KU_WM_LBUTTONDOWN, 0x0001, KuPointLParam(201, 821));
    Send(KU_WM_LBUTTONUP, 0, KuPointLParam(1279, 959));
    int l = 0, m = 0, r = 0, x = 0, y = 0;
    EXPECT_EQ(KuNextMouseEvent(l, m, r, x, y), KUMOUSE_LDOWN);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 410);
    EXPECT_EQ(KuNextMouseEvent(l, m, r, x, y), KUMOUSE_LUP);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    // The live cursor, left of and above the client area too: the unit it is
    // in, rounded down (device -1 is unit -1, not 0).
    const int clientX = 10 + KU_SCRIPT_FRAME_LEFT, clientY = 20 + KU_SCRIPT_FRAME_TOP;
    KuScriptSetCursor(clientX + 7, clientY - 1);
    EXPECT_EQ(KuNextMouseEvent(l, m, r, x, y), KUMOUSE_NONE);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -1);
    // A touch at screen (client + (300, 41)), in hundredths of a pixel.
    KuTouchInput touch;
    touch.x = long(clientX + 300) * 100;
    touch.y = long(clientY + 41) * 100;
    touch.flags = KU_TOUCHEVENTF_DOWN;
    KuScriptSetTouchInputs({touch}, true);
    Send(KU_WM_TOUCH, 1, 1234);
    ASSERT_EQ(KuTouchPointCount(), 1);
    EXPECT_EQ(KuTouchPointAt(0).x, 150);
    EXPECT_EQ(KuTouchPointAt(0).y, 20);
    // A resize reports the new size in units.
    static unsigned resized[2];
    KuState().hooks.onResize = [](void *, unsigned wid, unsigned hei) {
        resized[0] = wid;
        resized[1] = hei;
    };
    Send(KU_WM_SIZE, 0, KuPointLParam(1001, 600));
    EXPECT_EQ(resized[0], 500u);
    EXPECT_EQ(resized[1], 300u);
}

TEST_F(ScaleTest, ADpiChangeTakesItsScaleAndThePlatformsRectangle)
{
    KuScriptSetScreenDpi(96);
    OpenWindow();
    // Moved to a monitor of 192 dpi: the suggested outer rectangle, as
    // Win32's RECT (left, top, right, bottom).
    const std::int32_t suggested[4] = {50, 60, 50 + 1280 + KU_SCRIPT_FRAME_LEFT + KU_SCRIPT_FRAME_RIGHT,
                                       60 + 960 + KU_SCRIPT_FRAME_TOP + KU_SCRIPT_FRAME_BOTTOM};
    EXPECT_EQ(Send(KU_WM_DPICHANGED, KuMakeWParam(192, 192), KuLParam(reinterpret_cast<std::uintptr_t>(suggested))), 0);
    int w = 0, h = 0;
    KuClientSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(KuState().scale, 2);
    EXPECT_EQ(KuTakeRedrawRequest(), 1);
    // ZENTAKU_SCALE keeps its scale whatever the dpi.
    KuState() = KuFrameworkState();
    KuScriptReset();
    setenv("ZENTAKU_SCALE", "1", 1);
    KuScriptSetScreenDpi(192);
    OpenWindow();
    Send(KU_WM_DPICHANGED, KuMakeWParam(288, 288), KuLParam(reinterpret_cast<std::uintptr_t>(suggested)));
    EXPECT_EQ(KuState().scale, 1);
    KuClientSize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 960);
}

}  // namespace

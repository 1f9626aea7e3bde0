// The X11 back end's input state: the pointer's position and buttons, the
// key state, the window in front, the input method's result and the touch
// records of the messages taken.
#include "KuBackEnd.h"
#include "KuX11State.h"

#include <algorithm>

namespace {

KuX11Backend &x11 = kuX11;

}  // namespace

void KuX11QueryPointer()
{
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, px = 0, py = 0;  // px, py: client coordinates
    unsigned mask = 0;
    if (x11.display && x11.window.xwin &&
        XQueryPointer(x11.display, x11.window.xwin, &rootReturn, &child, &rootX, &rootY, &px, &py, &mask))
        KuX11PointerSeen(px, py, mask);
    x11.connectionUsed = true;
    // On another screen the position is unknown: the last one stays.
}

namespace {

// The pointer record. While the pointer is inside the window, its motion,
// button and crossing events keep the record exact and the server is not
// asked. Outside (or grabbed by another client) nothing reports where it
// goes, so one query serves position and buttons, once per pump.
const KuX11Pointer &LivePointer()
{
    if (x11.pointer.stale || (!x11.pointer.inside && !x11.pointer.queriedThisPump)) {
        KuX11QueryPointer();
        x11.pointer.queriedThisPump = true;
    }
    return x11.pointer;
}

}  // namespace

void KuBackEndCursorPos(KuWindowHandle window, int &px, int &py)
{
    px = 0;
    py = 0;
    if (!x11.display || !KuX11WindowOf(window)->xwin)
        return;
    const KuX11Pointer &p = LivePointer();
    px = p.x;
    py = p.y;
}

KuWindowHandle KuBackEndForegroundWindow()
{
    // Followed from the focus events, also under focus-follows-pointer, where
    // the window under the pointer gets FocusIn with detail NotifyPointer.
    if (!x11.display || !x11.windowExists || !x11.window.xwin || !x11.focused)
        return nullptr;
    return &x11.window;
}

bool KuBackEndKeyDown(int virtualKey)
{
    return x11.keyState[virtualKey & 0xFF];
}

bool KuBackEndButtonDown(int virtualKey)
{
    if (!x11.display || !x11.window.xwin)
        return false;
    const unsigned mask = LivePointer().mask;
    switch (virtualKey) {
    case KU_VK_LBUTTON: return (mask & Button1Mask) != 0;
    case KU_VK_MBUTTON: return (mask & Button2Mask) != 0;
    case KU_VK_RBUTTON: return (mask & Button3Mask) != 0;
    default: return false;
    }
}

void KuBackEndScreenToClient(KuWindowHandle window, int &px, int &py)
{
    Window child = 0;
    int cx = px;
    int cy = py;
    if (x11.display && KuX11WindowOf(window)->xwin &&
        XTranslateCoordinates(x11.display, x11.root, KuX11WindowOf(window)->xwin, px, py, &cx, &cy, &child)) {
        px = cx;
        py = cy;
    }
}

void *KuBackEndImeGetContext(KuWindowHandle window)
{
    return KuX11WindowOf(window)->inputContext;
}

long KuBackEndImeResultString(void *, std::vector<std::uint16_t> &units)
{
    const bool composing = x11.current.message.message == KU_WM_IME_COMPOSITION;
    units = composing ? x11.current.imeResult : std::vector<std::uint16_t>();
    return long(units.size() * 2);
}

void KuBackEndImeReleaseContext(KuWindowHandle, void *) {}

bool KuBackEndGetTouchInputs(KuLParam handle, unsigned count, std::vector<KuTouchInput> &records)
{
    auto found = x11.touchHandles.find(handle);
    if (found == x11.touchHandles.end())
        return false;
    records.assign(found->second.begin(),
                   found->second.begin() + long(std::min<std::size_t>(count, found->second.size())));
    return true;
}

void KuBackEndCloseTouchInputHandle(KuLParam handle)
{
    x11.touchHandles.erase(handle);
}

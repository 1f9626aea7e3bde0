// X11 events as the framework's messages, the pump's platform side, the
// emulated default handling's hooks and the input state.
#include "KuBackEnd.h"
#include "KuEmulatedDefaults.h"
#include "KuSimpleWindowInternal.h"
#include "KuX11Chars.h"
#include "KuX11Keys.h"
#include "KuX11State.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <algorithm>
#include <poll.h>
#include <cstring>

namespace {

KuX11Backend &x = kuX11;

KuLParam PackPoint(int px, int py)
{
    return KuLParam((unsigned(px) & 0xFFFF) | ((unsigned(py) & 0xFFFF) << 16));
}

unsigned MouseKeys(unsigned state)
{
    unsigned mk = 0;
    if (state & Button1Mask) mk |= KU_MK_LBUTTON;
    if (state & Button2Mask) mk |= KU_MK_MBUTTON;
    if (state & Button3Mask) mk |= KU_MK_RBUTTON;
    if (state & ShiftMask) mk |= KU_MK_SHIFT;
    if (state & ControlMask) mk |= KU_MK_CONTROL;
    return mk;
}

void Post(unsigned message, KuWParam wParam, KuLParam lParam)
{
    KuX11Pending p;
    p.message.window = &x.window;
    p.message.message = message;
    p.message.wParam = wParam;
    p.message.lParam = lParam;
    x.posted.push_back(p);
}

void SyncKeyState(const char keys[32])
{
    std::memset(x.keyState, 0, sizeof x.keyState);
    for (int code = 8; code < 256; ++code) {
        if (!(keys[code / 8] & (1 << (code % 8))))
            continue;
        XKeyEvent probe{};
        probe.display = x.display;
        probe.keycode = unsigned(code);
        const KuX11Key key = KuX11TranslateKey(x.display, probe);
        if (key.virtualKey)
            x.keyState[key.virtualKey] = true;
        if (key.sideKey)
            x.keyState[key.sideKey] = true;
    }
}

// The key state follows the message being taken, as on Win32.
void FollowKeyState(const KuX11Pending &p)
{
    const unsigned m = p.message.message;
    const int vk = int(p.message.wParam & 0xFF);
    bool down;
    if (m == KU_WM_KEYDOWN || m == KU_WM_SYSKEYDOWN)
        down = true;
    else if (m == KU_WM_KEYUP || m == KU_WM_SYSKEYUP)
        down = false;
    else
        return;
    x.keyState[vk] = down;
    if (p.sideKey) {
        x.keyState[p.sideKey] = down;
        // The generic key stays down while the other side is held.
        const int other = p.sideKey ^ 1;
        if (!down && x.keyState[other])
            x.keyState[vk] = true;
    }
}

// Windows' virtual key for a key that has none of its own.
constexpr int kNoVirtualKey = 0xFF;

// Every press and release is a key message, as on Win32; typed says whether
// its characters are still to come from the key (not when the input method
// has taken the press).
void OnKey(XKeyEvent &event, bool press, bool typed)
{
    KuX11Key key = KuX11TranslateKey(x.display, event);
    if (key.virtualKey == 0)
        key.virtualKey = kNoVirtualKey;
    const bool alt = (event.state & Mod1Mask) || (press && key.virtualKey == KU_VK_MENU);
    const bool ctrl = (event.state & ControlMask) != 0;
    const bool system = key.virtualKey == KU_VK_F10 || (alt && !ctrl);
    KuLParam lParam = 1 | (KuLParam(event.keycode >= 8 ? (event.keycode - 8) & 0xFF : 0) << 16);
    if (key.extended)
        lParam |= KuLParam(1) << 24;
    if (alt)
        lParam |= KU_KF_ALTDOWN_BIT;
    if (!press || x.keyState[key.virtualKey])
        lParam |= KU_KF_REPEAT_BIT;
    if (!press)
        lParam |= KU_KF_UP_BIT;
    KuX11Pending p;
    p.message.window = &x.window;
    p.message.message = press ? (system ? KU_WM_SYSKEYDOWN : KU_WM_KEYDOWN) : (system ? KU_WM_SYSKEYUP : KU_WM_KEYUP);
    p.message.wParam = KuWParam(key.virtualKey);
    p.message.lParam = lParam;
    p.sideKey = key.sideKey;
    p.hasKeyEvent = press && typed;
    p.keyEvent = event;
    x.posted.push_back(p);
}

// Committed input-method text arrives as a key press without a key code.
void OnInputMethodCommit(XKeyEvent &event)
{
    KuX11Window &w = x.window;
    if (!w.inputContext)
        return;
    std::string text(64, '\0');
    KeySym keysym = 0;
    Status status = 0;
    int length = Xutf8LookupString(w.inputContext, &event, &text[0], int(text.size()), &keysym, &status);
    if (status == XBufferOverflow) {
        text.resize(std::size_t(length) + 1);
        length = Xutf8LookupString(w.inputContext, &event, &text[0], int(text.size()), &keysym, &status);
    }
    if ((status != XLookupChars && status != XLookupBoth) || length <= 0)
        return;
    text.resize(std::size_t(length));
    const std::vector<std::uint16_t> units = KuX11Utf16FromUtf8(text);
    KuX11Pending p;
    p.message.window = &w;
    p.message.message = KU_WM_IME_COMPOSITION;
    p.message.wParam = units.empty() ? 0 : units[0];
    p.message.lParam = KU_GCS_RESULTSTR;
    p.imeResult = units;
    x.posted.push_back(p);
}

// Without capture, Win32 sends a window pointer events only while the pointer
// is over its client area; X11's implicit grab during a drag reports them
// anywhere.
bool InClientArea(int px, int py)
{
    return px >= 0 && py >= 0 && px < x.window.width && py < x.window.height;
}

// Where an event on the window saw the pointer and its buttons.
void PointerSeen(int px, int py, unsigned state)
{
    x.pointer.x = px;
    x.pointer.y = py;
    x.pointer.mask = state;
    x.pointer.stale = false;
}

void OnTouch(XIDeviceEvent *event)
{
    const KuX11TouchContacts::Change change = event->evtype == XI_TouchBegin    ? KuX11TouchContacts::Begin
                                              : event->evtype == XI_TouchUpdate ? KuX11TouchContacts::Update
                                                                                : KuX11TouchContacts::End;
    const KuLParam handle = x.nextTouchHandle++;
    x.touchHandles[handle] = x.touch.Apply(change, unsigned(event->detail), event->root_x, event->root_y);
    Post(KU_WM_TOUCH, KuWParam(x.touchHandles[handle].size()), handle);
}

// True when no event can be waiting: nothing in Xlib's queue, nothing sent or
// asked since the connection was last read in full (a round trip may leave
// events in the library's buffers) and no byte on the socket. XPending reads
// the socket twice per call, a good part of an idle loop's cost; this is one
// poll. Every 16th idle pump reads in full all the same.
bool ConnectionQuiet()
{
    if (x.connectionUsed || XNextRequest(x.display) != x.requestAtLastRead ||
        XEventsQueued(x.display, QueuedAlready) > 0 || ++x.quietPumps >= 16) {
        x.connectionUsed = false;
        x.quietPumps = 0;
        return false;
    }
    pollfd connection{ConnectionNumber(x.display), POLLIN, 0};
    return poll(&connection, 1, 0) == 0;
}

}  // namespace

void KuX11OnEvent(XEvent &event)
{
    KuX11Window &w = x.window;
    switch (event.type) {
    case KeyPress:
        if (event.xkey.keycode == 0)
            OnInputMethodCommit(event.xkey);
        else
            OnKey(event.xkey, true, true);
        break;
    case KeyRelease:
        OnKey(event.xkey, false, true);
        break;
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent &b = event.xbutton;
        const bool press = event.type == ButtonPress;
        if (b.button == Button4 || b.button == Button5) {
            if (press) {
                const std::int16_t delta = b.button == Button4 ? 120 : -120;
                const KuWParam wParam = MouseKeys(b.state) | (KuWParam(std::uint16_t(delta)) << 16);
                Post(KU_WM_MOUSEWHEEL, wParam, PackPoint(b.x_root, b.y_root));
            }
            break;
        }
        unsigned mask;
        unsigned message;
        switch (b.button) {
        case Button1: mask = Button1Mask; message = press ? KU_WM_LBUTTONDOWN : KU_WM_LBUTTONUP; break;
        case Button2: mask = Button2Mask; message = press ? KU_WM_MBUTTONDOWN : KU_WM_MBUTTONUP; break;
        case Button3: mask = Button3Mask; message = press ? KU_WM_RBUTTONDOWN : KU_WM_RBUTTONUP; break;
        default: return;
        }
        // X reports the state before the event, Win32 the state after it.
        const unsigned after = press ? (b.state | mask) : (b.state & ~mask);
        PointerSeen(b.x, b.y, after);
        if (InClientArea(b.x, b.y))
            Post(message, MouseKeys(after), PackPoint(b.x, b.y));
        break;
    }
    case MotionNotify:
        PointerSeen(event.xmotion.x, event.xmotion.y, event.xmotion.state);
        if (InClientArea(event.xmotion.x, event.xmotion.y))
            Post(KU_WM_MOUSEMOVE, MouseKeys(event.xmotion.state), PackPoint(event.xmotion.x, event.xmotion.y));
        break;
    case EnterNotify:
    case LeaveNotify:
        // Outside the window, or grabbed by another client: the window's own
        // events stop telling where the pointer goes.
        x.pointer.inside = event.type == EnterNotify;
        PointerSeen(event.xcrossing.x, event.xcrossing.y, event.xcrossing.state);
        break;
    case Expose:
        w.invalid = true;  // WM_PAINT comes when nothing else waits, as on Win32
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == w.xwin && w.maxWidth > 0 &&
            (event.xconfigure.width > w.maxWidth || event.xconfigure.height > w.maxHeight)) {
            // Beyond what the driver draws (see the size hints): taken back
            // before the next frame; WM_SIZE comes with the size it gets.
            XResizeWindow(x.display, w.xwin, unsigned(std::min(event.xconfigure.width, w.maxWidth)),
                          unsigned(std::min(event.xconfigure.height, w.maxHeight)));
            x.connectionUsed = true;
            x.pointer.stale = true;
            break;
        }
        if (event.xconfigure.window == w.xwin &&
            (event.xconfigure.width != w.width || event.xconfigure.height != w.height)) {
            w.width = event.xconfigure.width;
            w.height = event.xconfigure.height;
            Post(KU_WM_SIZE, 0, PackPoint(w.width, w.height));
        }
        x.pointer.stale = true;  // a moved window moves the client coordinates
        break;
    case MapNotify:
        w.mapped = true;
        x.pointer.stale = true;
        break;
    case UnmapNotify:
        w.mapped = false;
        x.pointer.stale = true;
        break;
    case FocusIn:
        x.focused = true;
        if (w.inputContext)
            XSetICFocus(w.inputContext);
        break;
    case FocusOut:
        if (event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab) {
            x.focused = false;
            if (w.inputContext)
                XUnsetICFocus(w.inputContext);
        }
        break;
    case KeymapNotify:
        SyncKeyState(event.xkeymap.key_vector);
        break;
    case MappingNotify:
        if (event.xmapping.request == MappingKeyboard || event.xmapping.request == MappingModifier) {
            XRefreshKeyboardMapping(&event.xmapping);
            KuX11ForgetKeyboard();
        }
        break;
    case ClientMessage:
        if (event.xclient.message_type == x.wmProtocols && Atom(event.xclient.data.l[0]) == x.wmDeleteWindow)
            Post(KU_WM_CLOSE, 0, 0);
        break;
    case GenericEvent:
        if (event.xcookie.extension == x.xiOpcode && XGetEventData(x.display, &event.xcookie)) {
            const int type = event.xcookie.evtype;
            if (type == XI_TouchBegin || type == XI_TouchUpdate || type == XI_TouchEnd)
                OnTouch(static_cast<XIDeviceEvent *>(event.xcookie.data));
            XFreeEventData(x.display, &event.xcookie);
        }
        break;
    default:
        break;
    }
}

// --- Messages ---------------------------------------------------------------

bool KuBackEndPeekMessage(KuMessage &message)
{
    if (!x.display || !x.windowExists)
        return false;
    // The input method opens once the first frame is out, or at the second
    // pump of a program that presents none by then.
    if (!x.inputMethodOpened && (x.presented || x.pumpedOnce))
        KuX11OpenInputMethod();
    const bool quiet = x.posted.empty() && ConnectionQuiet();
    while (!quiet && x.posted.empty() && XPending(x.display) > 0) {
        XEvent event;
        XNextEvent(x.display, &event);
        // Xlib's own input method clears the key code of a press that ends a
        // composition (and puts it back as the composed text): a copy keeps it.
        XEvent original = event;
        if (XFilterEvent(&event, None)) {
            // The input method takes the text; the key still goes down and
            // up, as on Win32 whatever becomes of the characters.
            if ((original.type == KeyPress || original.type == KeyRelease) && original.xkey.keycode != 0)
                OnKey(original.xkey, original.type == KeyPress, false);
            continue;
        }
        KuX11OnEvent(event);
    }
    if (!x.posted.empty()) {
        x.current = x.posted.front();
        x.posted.pop_front();
        FollowKeyState(x.current);
        message = x.current.message;
        return true;
    }
    if (x.window.invalid && x.window.mapped) {
        x.current = KuX11Pending();
        x.current.message.window = &x.window;
        x.current.message.message = KU_WM_PAINT;
        message = x.current.message;
        return true;
    }
    x.requestAtLastRead = XNextRequest(x.display);
    x.pumpedOnce = true;
    x.pointer.queriedThisPump = false;  // the pump is through: the next live read asks again
    return false;
}

void KuBackEndTranslateMessage(const KuMessage &message)
{
    if (!x.current.hasKeyEvent ||
        (message.message != KU_WM_KEYDOWN && message.message != KU_WM_SYSKEYDOWN))
        return;
    const std::vector<std::uint16_t> units = KuX11TypedCharacters(x.display, x.window.inputContext,
                                                                   x.current.keyEvent, int(message.wParam & 0xFF));
    const unsigned charMessage = message.message == KU_WM_SYSKEYDOWN ? KU_WM_SYSCHAR : KU_WM_CHAR;
    // The characters follow their key at once.
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        KuX11Pending p;
        p.message.window = message.window;
        p.message.message = charMessage;
        p.message.wParam = *unit;
        p.message.lParam = message.lParam;
        x.posted.push_front(p);
    }
}

KuLResult KuBackEndDispatchMessage(const KuMessage &message)
{
    return KuWindowProc(message.window, message.message, message.wParam, message.lParam);
}

KuLResult KuBackEndDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam)
{
    return KuEmulatedDefWindowProc(window, message, wParam, lParam);
}

void KuEmuDestroyWindow(KuWindowHandle window)
{
    KuX11Window *w = KuX11WindowOf(window);
    if (w->xwin) {
        glXMakeCurrent(x.display, None, nullptr);
        XDestroyWindow(x.display, w->xwin);
        XFlush(x.display);
    }
    KuWindowProc(window, KU_WM_DESTROY, 0, 0);
}

void KuEmuValidateWindow(KuWindowHandle window)
{
    KuX11WindowOf(window)->invalid = false;
}

std::vector<std::uint16_t> KuEmuImeResult(KuWindowHandle)
{
    return x.current.imeResult;
}

// --- Input state ----------------------------------------------------------

void KuX11QueryPointer()
{
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int px = 0;
    int py = 0;
    unsigned mask = 0;
    if (x.display && x.window.xwin &&
        XQueryPointer(x.display, x.window.xwin, &rootReturn, &child, &rootX, &rootY, &px, &py, &mask))
        PointerSeen(px, py, mask);
    x.connectionUsed = true;
    // On another screen the position is unknown: the last one stays.
}

namespace {

// The pointer record. While the pointer is inside the window, its motion,
// button and crossing events keep the record exact and the server is not
// asked. Outside (or grabbed by another client) nothing reports where it
// goes, so one query serves position and buttons, once per pump.
const KuX11Pointer &LivePointer()
{
    if (x.pointer.stale || (!x.pointer.inside && !x.pointer.queriedThisPump)) {
        KuX11QueryPointer();
        x.pointer.queriedThisPump = true;
    }
    return x.pointer;
}

}  // namespace

void KuBackEndCursorPos(KuWindowHandle window, int &px, int &py)
{
    px = 0;
    py = 0;
    if (!x.display || !KuX11WindowOf(window)->xwin)
        return;
    const KuX11Pointer &p = LivePointer();
    px = p.x;
    py = p.y;
}

KuWindowHandle KuBackEndForegroundWindow()
{
    // Followed from the focus events, also under focus-follows-pointer, where
    // the window under the pointer gets FocusIn with detail NotifyPointer.
    if (!x.display || !x.windowExists || !x.window.xwin || !x.focused)
        return nullptr;
    return &x.window;
}

bool KuBackEndKeyDown(int virtualKey)
{
    return x.keyState[virtualKey & 0xFF];
}

bool KuBackEndButtonDown(int virtualKey)
{
    if (!x.display || !x.window.xwin)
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
    if (x.display && KuX11WindowOf(window)->xwin &&
        XTranslateCoordinates(x.display, x.root, KuX11WindowOf(window)->xwin, px, py, &cx, &cy, &child)) {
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
    units = x.current.message.message == KU_WM_IME_COMPOSITION ? x.current.imeResult : std::vector<std::uint16_t>();
    return long(units.size() * 2);
}

void KuBackEndImeReleaseContext(KuWindowHandle, void *) {}

bool KuBackEndGetTouchInputs(KuLParam handle, unsigned count, std::vector<KuTouchInput> &records)
{
    auto found = x.touchHandles.find(handle);
    if (found == x.touchHandles.end())
        return false;
    records.assign(found->second.begin(),
                   found->second.begin() + long(std::min<std::size_t>(count, found->second.size())));
    return true;
}

void KuBackEndCloseTouchInputHandle(KuLParam handle)
{
    x.touchHandles.erase(handle);
}

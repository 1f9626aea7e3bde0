// X11 events as the framework's messages: keys, committed input-method text,
// pointer, wheel, touch, size, focus, keymap and the window manager's close,
// each put into the back end's own queue (KuX11Pump.cpp takes them from it).
#include "KuEmulatedWin32.h"
#include "KuX11Chars.h"
#include "KuX11Keys.h"
#include "KuX11State.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>

namespace {

KuX11Backend &x11 = kuX11;

unsigned MouseKeys(unsigned state)
{
    unsigned mk = 0;
    if (state & Button1Mask)
        mk |= KU_MK_LBUTTON;
    if (state & Button2Mask)
        mk |= KU_MK_MBUTTON;
    if (state & Button3Mask)
        mk |= KU_MK_RBUTTON;
    if (state & ShiftMask)
        mk |= KU_MK_SHIFT;
    if (state & ControlMask)
        mk |= KU_MK_CONTROL;
    return mk;
}

void Post(unsigned message, KuWParam wParam, KuLParam lParam)
{
    KuX11Pending p;
    p.message.window = &x11.window;
    p.message.message = message;
    p.message.wParam = wParam;
    p.message.lParam = lParam;
    x11.posted.push_back(p);
}

void SyncKeyState(const char keys[32])
{
    std::memset(x11.keyState, 0, sizeof x11.keyState);
    for (int code = 8; code < 256; ++code) {
        if (!(keys[code / 8] & (1 << (code % 8))))
            continue;
        XKeyEvent probe{};
        probe.display = x11.display;
        probe.keycode = unsigned(code);
        const KuX11Key key = KuX11TranslateKey(x11.display, probe);
        if (key.virtualKey)
            x11.keyState[key.virtualKey] = true;
        if (key.sideKey)
            x11.keyState[key.sideKey] = true;
    }
}

}  // namespace

namespace {

// The key message of a press or release, as Win32 sends it.
KuX11Pending KeyMessage(const XKeyEvent &event, bool press)
{
    KuX11Key key = KuX11TranslateKey(x11.display, event);
    if (key.virtualKey == 0)
        key.virtualKey = KU_EMU_NO_VIRTUAL_KEY;
    KuEmuKeyEvent flags;
    flags.press = press;
    flags.scanCode = event.keycode >= 8 ? event.keycode - 8 : 0;  // X key codes start at 8
    flags.extended = key.extended;
    flags.altDown = (event.state & Mod1Mask) || (press && key.virtualKey == KU_VK_MENU);
    flags.wasDown = x11.keyState[key.virtualKey];
    const bool system = KuEmuIsSystemKey(key.virtualKey, flags.altDown, (event.state & ControlMask) != 0);
    KuX11Pending p;
    p.message.window = &x11.window;
    p.message.message = KuEmuKeyMessage(press, system);
    p.message.wParam = KuWParam(key.virtualKey);
    p.message.lParam = KuEmuKeyLParam(flags);
    p.sideKey = key.sideKey;
    p.keyEvent = event;
    return p;
}

}  // namespace

void KuX11OnKey(XKeyEvent &event, bool press, bool typed)
{
    KuX11Pending p = KeyMessage(event, press);
    p.hasKeyEvent = press && typed;
    x11.posted.push_back(p);
}

void KuX11OnGivenBackPress(XKeyEvent &event)
{
    // The characters the press's key message would have made, as messages
    // of their own after whatever came since.
    const KuX11Pending key = KeyMessage(event, true);
    const std::vector<std::uint16_t> units =
        KuX11TypedCharacters(x11.display, x11.window.inputContext, event, int(key.message.wParam & 0xFF));
    for (const KuMessage &m : KuEmuCharacterMessages(key.message, std::vector<KuWParam>(units.begin(), units.end()))) {
        KuX11Pending p;
        p.message = m;
        x11.posted.push_back(p);
    }
}

void KuX11PointerSeen(int px, int py, unsigned state)
{
    x11.pointer.x = px;
    x11.pointer.y = py;
    x11.pointer.mask = state;
    x11.pointer.stale = false;
}

namespace {

// Committed input-method text arrives as a key press without a key code.
void OnInputMethodCommit(XKeyEvent &event)
{
    KuX11Window &w = x11.window;
    if (!w.inputContext)
        return;
    KeySym keysym = NoSymbol;
    const std::vector<std::uint16_t> units = KuX11InputContextText(w.inputContext, event, keysym);
    if (units.empty())
        return;
    KuX11Pending p;
    p.message.window = &w;
    p.message.message = KU_WM_IME_COMPOSITION;
    p.message.wParam = units[0];
    p.message.lParam = KU_GCS_RESULTSTR;
    p.imeResult = units;
    x11.posted.push_back(p);
}

// Without capture, Win32 sends a window pointer events only while the pointer
// is over its client area; X11's implicit grab during a drag reports them
// anywhere.
void OnTouch(XIDeviceEvent *event)
{
    const KuX11TouchContacts::Change change = event->evtype == XI_TouchBegin    ? KuX11TouchContacts::Begin
                                              : event->evtype == XI_TouchUpdate ? KuX11TouchContacts::Update
                                                                                : KuX11TouchContacts::End;
    const KuLParam handle = x11.nextTouchHandle++;
    x11.touchHandles[handle] = x11.touch.Apply(change, unsigned(event->detail), event->root_x, event->root_y);
    Post(KU_WM_TOUCH, KuWParam(x11.touchHandles[handle].size()), handle);
}

}  // namespace

void KuX11OnEvent(XEvent &event)
{
    if (KuX11OnClipboardEvent(event))
        return;
    KuX11Window &w = x11.window;
    switch (event.type) {
    case KeyPress:
        if (event.xkey.keycode == 0)
            OnInputMethodCommit(event.xkey);
        else
            KuX11OnKey(event.xkey, true, true);
        break;
    case KeyRelease: KuX11OnKey(event.xkey, false, true); break;
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent &b = event.xbutton;
        const bool press = event.type == ButtonPress;
        if (b.button == Button4 || b.button == Button5) {
            if (press) {
                const int delta = b.button == Button4 ? 120 : -120;  // one notch
                Post(KU_WM_MOUSEWHEEL, KuWheelWParam(delta, MouseKeys(b.state)), KuPointLParam(b.x_root, b.y_root));
            }
            break;
        }
        unsigned mask;
        unsigned message;
        switch (b.button) {
        case Button1:
            mask = Button1Mask;
            message = press ? KU_WM_LBUTTONDOWN : KU_WM_LBUTTONUP;
            break;
        case Button2:
            mask = Button2Mask;
            message = press ? KU_WM_MBUTTONDOWN : KU_WM_MBUTTONUP;
            break;
        case Button3:
            mask = Button3Mask;
            message = press ? KU_WM_RBUTTONDOWN : KU_WM_RBUTTONUP;
            break;
        default: return;
        }
        // X reports the state before the event, Win32 the state after it.
        const unsigned after = press ? (b.state | mask) : (b.state & ~mask);
        KuX11PointerSeen(b.x, b.y, after);
        if (KuX11InClientArea(b.x, b.y))
            Post(message, MouseKeys(after), KuPointLParam(b.x, b.y));
        break;
    }
    case MotionNotify:
        KuX11PointerSeen(event.xmotion.x, event.xmotion.y, event.xmotion.state);
        if (KuX11InClientArea(event.xmotion.x, event.xmotion.y))
            Post(KU_WM_MOUSEMOVE, MouseKeys(event.xmotion.state), KuPointLParam(event.xmotion.x, event.xmotion.y));
        break;
    case EnterNotify:
    case LeaveNotify:
        // Outside the window, or grabbed by another client: the window's own
        // events stop telling where the pointer goes.
        x11.pointer.inside = event.type == EnterNotify;
        KuX11PointerSeen(event.xcrossing.x, event.xcrossing.y, event.xcrossing.state);
        break;
    case Expose:
        w.invalid = true;  // WM_PAINT comes when nothing else waits, as on Win32
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == w.xwin && w.maxWidth > 0 &&
            (event.xconfigure.width > w.maxWidth || event.xconfigure.height > w.maxHeight)) {
            // Beyond what the driver draws (see the size hints): taken back
            // before the next frame; WM_SIZE comes with the size it gets.
            XResizeWindow(x11.display, w.xwin, unsigned(std::min(event.xconfigure.width, w.maxWidth)),
                          unsigned(std::min(event.xconfigure.height, w.maxHeight)));
            x11.connectionUsed = true;
            x11.pointer.stale = true;
            break;
        }
        if (event.xconfigure.window == w.xwin &&
            (event.xconfigure.width != w.width || event.xconfigure.height != w.height)) {
            w.width = event.xconfigure.width;
            w.height = event.xconfigure.height;
            Post(KU_WM_SIZE, 0, KuPointLParam(w.width, w.height));
        }
        x11.pointer.stale = true;  // a moved window moves the client coordinates
        break;
    case MapNotify:
        w.mapped = true;
        x11.pointer.stale = true;
        break;
    case UnmapNotify:
        w.mapped = false;
        x11.pointer.stale = true;
        break;
    case FocusIn:
        x11.focused = true;
        if (w.inputContext)
            XSetICFocus(w.inputContext);
        break;
    case FocusOut:
        if (event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab) {
            x11.focused = false;
            if (w.inputContext)
                XUnsetICFocus(w.inputContext);
        }
        break;
    case KeymapNotify: SyncKeyState(event.xkeymap.key_vector); break;
    case MappingNotify:
        if (event.xmapping.request == MappingKeyboard || event.xmapping.request == MappingModifier) {
            XRefreshKeyboardMapping(&event.xmapping);
            KuX11ForgetKeyboard();
        }
        break;
    case ClientMessage:
        if (event.xclient.message_type == x11.wmProtocols && Atom(event.xclient.data.l[0]) == x11.wmDeleteWindow)
            Post(KU_WM_CLOSE, 0, 0);
        break;
    case GenericEvent:
        if (event.xcookie.extension == x11.xiOpcode && XGetEventData(x11.display, &event.xcookie)) {
            const int type = event.xcookie.evtype;
            if (type == XI_TouchBegin || type == XI_TouchUpdate || type == XI_TouchEnd)
                OnTouch(static_cast<XIDeviceEvent *>(event.xcookie.data));
            XFreeEventData(x11.display, &event.xcookie);
        }
        break;
    default: break;
    }
}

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

std::vector<std::uint16_t> KuX11CommittedText(XKeyEvent &event)
{
    if (!x11.window.inputContext)
        return {};
    KeySym keysym = NoSymbol;
    return KuX11InputContextText(x11.window.inputContext, event, keysym);
}

void KuX11OnCommittedText(const std::vector<std::uint16_t> &units)
{
    if (units.empty())
        return;
    KuX11Pending p;
    p.message.window = &x11.window;
    p.message.message = KU_WM_IME_COMPOSITION;
    p.message.wParam = units[0];
    p.message.lParam = KU_GCS_RESULTSTR;
    p.imeResult = units;
    x11.posted.push_back(p);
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
    KuX11OnCommittedText(KuX11CommittedText(event));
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

// One handler per kind of event.

void OnKeyPress(XKeyEvent &event)
{
    if (event.keycode == 0)
        OnInputMethodCommit(event);
    else
        KuX11OnKey(event, true, true);
}

void OnButton(const XButtonEvent &b)
{
    const bool press = b.type == ButtonPress;
    if (b.button == Button4 || b.button == Button5) {
        if (press) {
            const int delta = b.button == Button4 ? 120 : -120;  // one notch
            Post(KU_WM_MOUSEWHEEL, KuWheelWParam(delta, MouseKeys(b.state)), KuPointLParam(b.x_root, b.y_root));
        }
        return;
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
}

void OnMotion(const XMotionEvent &m)
{
    KuX11PointerSeen(m.x, m.y, m.state);
    if (KuX11InClientArea(m.x, m.y))
        Post(KU_WM_MOUSEMOVE, MouseKeys(m.state), KuPointLParam(m.x, m.y));
}

void OnCrossing(const XCrossingEvent &c)
{
    // Outside the window, or grabbed by another client: the window's own
    // events stop telling where the pointer goes.
    x11.pointer.inside = c.type == EnterNotify;
    KuX11PointerSeen(c.x, c.y, c.state);
}

void OnConfigure(const XConfigureEvent &c)
{
    KuX11Window &w = x11.window;
    x11.pointer.stale = true;  // a moved window moves the client coordinates
    if (c.window != w.xwin)
        return;
    if (w.maxWidth > 0 && (c.width > w.maxWidth || c.height > w.maxHeight)) {
        // Beyond what the driver draws (see the size hints): taken back
        // before the next frame; WM_SIZE comes with the size it gets.
        XResizeWindow(x11.display, w.xwin, unsigned(std::min(c.width, w.maxWidth)),
                      unsigned(std::min(c.height, w.maxHeight)));
        x11.connectionUsed = true;
        return;
    }
    if (c.width != w.width || c.height != w.height) {
        w.width = c.width;
        w.height = c.height;
        Post(KU_WM_SIZE, 0, KuPointLParam(w.width, w.height));
    }
}

void OnMapped(bool mapped)
{
    x11.window.mapped = mapped;
    x11.pointer.stale = true;
}

void OnFocusIn()
{
    x11.focused = true;
    if (x11.window.inputContext)
        XSetICFocus(x11.window.inputContext);
}

void OnFocusOut(const XFocusChangeEvent &f)
{
    if (f.mode == NotifyGrab || f.mode == NotifyUngrab)
        return;  // a grab moves the keys elsewhere for a while, not the focus
    x11.focused = false;
    if (x11.window.inputContext)
        XUnsetICFocus(x11.window.inputContext);
}

void OnMapping(XMappingEvent &m)
{
    if (m.request != MappingKeyboard && m.request != MappingModifier)
        return;
    XRefreshKeyboardMapping(&m);
    KuX11ForgetKeyboard();  // the key table is built again at the next key
}

void OnClientMessage(const XClientMessageEvent &c)
{
    if (c.message_type == x11.wmProtocols && Atom(c.data.l[0]) == x11.wmDeleteWindow)
        Post(KU_WM_CLOSE, 0, 0);
}

void OnGeneric(XGenericEventCookie &cookie)
{
    if (cookie.extension != x11.xiOpcode || !XGetEventData(x11.display, &cookie))
        return;
    if (cookie.evtype == XI_TouchBegin || cookie.evtype == XI_TouchUpdate || cookie.evtype == XI_TouchEnd)
        OnTouch(static_cast<XIDeviceEvent *>(cookie.data));
    XFreeEventData(x11.display, &cookie);
}

}  // namespace

void KuX11OnEvent(XEvent &event)
{
    if (KuX11OnClipboardEvent(event))
        return;
    switch (event.type) {
    case KeyPress: OnKeyPress(event.xkey); break;
    case KeyRelease: KuX11OnKey(event.xkey, false, true); break;
    case ButtonPress:
    case ButtonRelease: OnButton(event.xbutton); break;
    case MotionNotify: OnMotion(event.xmotion); break;
    case EnterNotify:
    case LeaveNotify: OnCrossing(event.xcrossing); break;
    case Expose:
        x11.window.invalid = true;  // WM_PAINT comes when nothing else waits, as on Win32
        // A look at the window that found other pixels than the back
        // buffer's (the window covered, say) is made again after the frame
        // the exposure brings.
        if (!x11.window.keptAtCheck)
            x11.window.keptCheckWidth = x11.window.keptCheckHeight = -1;
        x11.window.exposedSincePresent = true;
        break;
    case ConfigureNotify: OnConfigure(event.xconfigure); break;
    case MapNotify: OnMapped(true); break;
    case UnmapNotify: OnMapped(false); break;
    case FocusIn: OnFocusIn(); break;
    case FocusOut: OnFocusOut(event.xfocus); break;
    case KeymapNotify: SyncKeyState(event.xkeymap.key_vector); break;
    case MappingNotify: OnMapping(event.xmapping); break;
    case ClientMessage: OnClientMessage(event.xclient); break;
    case GenericEvent: OnGeneric(event.xcookie); break;
    default: break;
    }
}

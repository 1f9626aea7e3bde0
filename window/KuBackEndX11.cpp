// The X11 + GLX back end: X events become the framework's messages, GLX
// provides the pixel format and the OpenGL context, and the platform's default
// window procedure is emulated (KuEmulatedDefaults.cpp).
#include "KuBackEnd.h"
#include "KuEmulatedDefaults.h"
#include "KuSimpleWindowInternal.h"
#include "KuX11Keys.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <unistd.h>

void KuX11ShowMessageBox(Display *display, Window owner, const char *text, const char *caption);

namespace {

// The record behind a window handle and its device context.
struct X11Window {
    Window xwin = 0;
    Colormap colormap = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string title;
    std::uint32_t style = 0;
    bool invalid = false;
    bool mapped = false;
    int format = 0;  // 1-based index into X11.configs, 0 while none is set
    XIC inputContext = nullptr;
    bool wantsTouch = false;
};

// One message waiting in the back end's own queue, with what its translation needs.
struct Pending {
    KuMessage message;
    int sideKey = 0;
    bool hasKeyEvent = false;
    XKeyEvent keyEvent{};
    std::vector<std::uint16_t> imeResult;
};

struct X11 {
    Display *display = nullptr;
    int screen = 0;
    Window root = 0;
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    Atom netWmName = 0;
    Atom netWmState = 0;
    Atom netWmStateMaxHorz = 0;
    Atom netWmStateMaxVert = 0;
    Atom motifWmHints = 0;
    Atom utf8String = 0;
    XIM inputMethod = nullptr;
    int xiOpcode = -1;
    X11Window window;  // the one window of the process
    bool windowExists = false;
    std::vector<GLXFBConfig> configs;
    std::deque<Pending> posted;
    Pending current;  // the message taken last
    bool keyState[256] = {};
    bool focused = false;
    std::map<int, KuTouchInput> contacts;  // touch id -> latest record
    std::vector<int> contactOrder;
    std::map<KuLParam, std::vector<KuTouchInput>> touchHandles;
    KuLParam nextTouchHandle = 1;
    std::string className;
};

X11 x;

int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;  // a failed request (focus on an unviewable window, ...) is not fatal
}

int ConnectionLost(Display *)
{
    // The window is gone with the server: as with a destroyed window, exit code 1.
    std::_Exit(1);
}

bool OpenDisplay()
{
    if (x.display)
        return true;
    if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0)
        std::setlocale(LC_CTYPE, "");  // the input method needs the user's character set
    x.display = XOpenDisplay(nullptr);
    if (!x.display)
        return false;
    XSetErrorHandler(IgnoreXError);
    XSetIOErrorHandler(ConnectionLost);
    x.screen = DefaultScreen(x.display);
    x.root = RootWindow(x.display, x.screen);
    x.wmProtocols = XInternAtom(x.display, "WM_PROTOCOLS", False);
    x.wmDeleteWindow = XInternAtom(x.display, "WM_DELETE_WINDOW", False);
    x.netWmName = XInternAtom(x.display, "_NET_WM_NAME", False);
    x.netWmState = XInternAtom(x.display, "_NET_WM_STATE", False);
    x.netWmStateMaxHorz = XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    x.netWmStateMaxVert = XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    x.motifWmHints = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
    x.utf8String = XInternAtom(x.display, "UTF8_STRING", False);
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(x.display, True, &detectable);  // repeats without releases
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        x.inputMethod = XOpenIM(x.display, nullptr, nullptr, nullptr);
    }
    int event = 0;
    int error = 0;
    if (XQueryExtension(x.display, "XInputExtension", &x.xiOpcode, &event, &error)) {
        int major = 2;
        int minor = 2;
        if (XIQueryVersion(x.display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
            x.xiOpcode = -1;
    } else {
        x.xiOpcode = -1;
    }
    return true;
}

X11Window *Rec(void *handle)
{
    return static_cast<X11Window *>(handle);
}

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
    Pending p;
    p.message.window = &x.window;
    p.message.message = message;
    p.message.wParam = wParam;
    p.message.lParam = lParam;
    x.posted.push_back(p);
}

void CreateXWindow(X11Window &w, Visual *visual, int depth)
{
    XSetWindowAttributes attributes{};
    w.colormap = XCreateColormap(x.display, x.root, visual, AllocNone);
    attributes.colormap = w.colormap;
    attributes.background_pixmap = None;  // never erased by the server
    attributes.border_pixel = 0;
    long eventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     ExposureMask | StructureNotifyMask | FocusChangeMask | KeymapStateMask;
    attributes.event_mask = eventMask;
    w.xwin = XCreateWindow(x.display, x.root, w.x, w.y, unsigned(w.width), unsigned(w.height), 0, depth,
                           InputOutput, visual, CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask,
                           &attributes);

    XStoreName(x.display, w.xwin, w.title.c_str());
    XChangeProperty(x.display, w.xwin, x.netWmName, x.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(w.title.data()), int(w.title.size()));
    XClassHint classHint;
    classHint.res_name = const_cast<char *>("zentaku");
    classHint.res_class = const_cast<char *>(x.className.c_str());
    XSetClassHint(x.display, w.xwin, &classHint);
    XSetWMProtocols(x.display, w.xwin, &x.wmDeleteWindow, 1);

    // The window manager is asked to keep the frame's top-left corner at x, y.
    XSizeHints *hints = XAllocSizeHints();
    hints->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    hints->x = w.x;
    hints->y = w.y;
    hints->width = w.width;
    hints->height = w.height;
    hints->win_gravity = NorthWestGravity;
    XSetWMNormalHints(x.display, w.xwin, hints);
    XFree(hints);

    if (x.inputMethod) {
        w.inputContext = XCreateIC(x.inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                   XNClientWindow, w.xwin, XNFocusWindow, w.xwin, nullptr);
        if (w.inputContext) {
            long filter = 0;
            XGetICValues(w.inputContext, XNFilterEvents, &filter, nullptr);
            XSelectInput(x.display, w.xwin, eventMask | filter);
            XSetICFocus(w.inputContext);
        }
    }
    if (w.wantsTouch)
        KuBackEndRegisterTouch(&w, 0);
}

int ConfigAttribute(GLXFBConfig config, int attribute)
{
    int value = 0;
    glXGetFBConfigAttrib(x.display, config, attribute, &value);
    return value;
}

int ShiftOf(unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Lower is closer to the request.
long FormatDistance(GLXFBConfig config, const KuPixelFormatDescriptor &want)
{
    auto distance = [](int have, int wanted, long shortWeight) -> long {
        return have < wanted ? long(wanted - have) * shortWeight : long(have - wanted);
    };
    long d = 0;
    const bool doubleBuffer = ConfigAttribute(config, GLX_DOUBLEBUFFER) != 0;
    if (doubleBuffer != ((want.dwFlags & KU_PFD_DOUBLEBUFFER) != 0))
        d += 100000;
    const int colour = ConfigAttribute(config, GLX_RED_SIZE) + ConfigAttribute(config, GLX_GREEN_SIZE) +
                       ConfigAttribute(config, GLX_BLUE_SIZE);
    d += distance(colour, want.cColorBits, 1000) * 10;
    d += distance(ConfigAttribute(config, GLX_DEPTH_SIZE), want.cDepthBits, 100);
    const int stencil = ConfigAttribute(config, GLX_STENCIL_SIZE);
    d += distance(stencil, want.cStencilBits, 100);
    if (want.cStencilBits > 0 && stencil == 0)
        d += 5000;  // a buffer asked for but missing weighs more than a few bits less of another
    d += distance(ConfigAttribute(config, GLX_ALPHA_SIZE), want.cAlphaBits, 100);
    d += ConfigAttribute(config, GLX_ACCUM_RED_SIZE) + ConfigAttribute(config, GLX_AUX_BUFFERS) * 8;
    d += ConfigAttribute(config, GLX_SAMPLES) * 50;
    if (ConfigAttribute(config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG)
        d += 10000;
    // A visual of the screen's depth: no transparency through a compositor.
    XVisualInfo *visual = glXGetVisualFromFBConfig(x.display, config);
    if (visual) {
        if (visual->depth != DefaultDepth(x.display, x.screen))
            d += 500;
        XFree(visual);
    }
    return d;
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
void FollowKeyState(const Pending &p)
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

void OnKey(XKeyEvent &event, bool press)
{
    const KuX11Key key = KuX11TranslateKey(x.display, event);
    if (key.virtualKey == 0)
        return;  // no virtual key: nothing a Win32 application would see either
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
    Pending p;
    p.message.window = &x.window;
    p.message.message = press ? (system ? KU_WM_SYSKEYDOWN : KU_WM_KEYDOWN) : (system ? KU_WM_SYSKEYUP : KU_WM_KEYUP);
    p.message.wParam = KuWParam(key.virtualKey);
    p.message.lParam = lParam;
    p.sideKey = key.sideKey;
    p.hasKeyEvent = press;
    p.keyEvent = event;
    x.posted.push_back(p);
}

// Committed input-method text arrives as a key press without a key code.
void OnInputMethodCommit(XKeyEvent &event)
{
    X11Window &w = x.window;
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
    // UTF-8 to UTF-16 code units.
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned cp = 0;
        int extra = 0;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c >> 5) == 0x6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 0xE) { cp = c & 0x0F; extra = 2; }
        else if ((c >> 3) == 0x1E) { cp = c & 0x07; extra = 3; }
        else { ++i; continue; }  // stray continuation byte
        if (i + std::size_t(extra) >= text.size() && extra > 0)
            break;  // truncated sequence
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(std::uint16_t(0xD800 + (cp >> 10)));
            units.push_back(std::uint16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(std::uint16_t(cp));
        }
    }
    Pending p;
    p.message.window = &w;
    p.message.message = KU_WM_IME_COMPOSITION;
    p.message.wParam = units.empty() ? 0 : units[0];
    p.message.lParam = KU_GCS_RESULTSTR;
    p.imeResult = units;
    x.posted.push_back(p);
}

void OnTouch(XIDeviceEvent *event)
{
    const int id = event->detail;
    KuTouchInput record;
    record.x = long(event->root_x * 100.0);
    record.y = long(event->root_y * 100.0);
    record.id = unsigned(id);
    if (event->evtype == XI_TouchBegin) {
        record.flags = KU_TOUCHEVENTF_DOWN;
        if (!x.contacts.count(id))
            x.contactOrder.push_back(id);
    } else if (event->evtype == XI_TouchUpdate) {
        record.flags = KU_TOUCHEVENTF_MOVE;
    } else {
        record.flags = KU_TOUCHEVENTF_UP;
    }
    x.contacts[id] = record;
    std::vector<KuTouchInput> records;
    for (int contact : x.contactOrder) {
        KuTouchInput r = x.contacts[contact];
        if (contact != id && r.flags == KU_TOUCHEVENTF_DOWN)
            r.flags = KU_TOUCHEVENTF_MOVE;  // held, not newly down
        records.push_back(r);
    }
    if (record.flags == KU_TOUCHEVENTF_UP) {
        x.contacts.erase(id);
        for (std::size_t i = 0; i < x.contactOrder.size(); ++i) {
            if (x.contactOrder[i] == id) {
                x.contactOrder.erase(x.contactOrder.begin() + long(i));
                break;
            }
        }
    }
    const KuLParam handle = x.nextTouchHandle++;
    x.touchHandles[handle] = records;
    Post(KU_WM_TOUCH, KuWParam(records.size()), handle);
}

void OnEvent(XEvent &event)
{
    X11Window &w = x.window;
    switch (event.type) {
    case KeyPress:
        if (event.xkey.keycode == 0)
            OnInputMethodCommit(event.xkey);
        else
            OnKey(event.xkey, true);
        break;
    case KeyRelease:
        OnKey(event.xkey, false);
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
        Post(message, MouseKeys(after), PackPoint(b.x, b.y));
        break;
    }
    case MotionNotify:
        Post(KU_WM_MOUSEMOVE, MouseKeys(event.xmotion.state), PackPoint(event.xmotion.x, event.xmotion.y));
        break;
    case Expose:
        w.invalid = true;  // WM_PAINT comes when nothing else waits, as on Win32
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == w.xwin &&
            (event.xconfigure.width != w.width || event.xconfigure.height != w.height)) {
            w.width = event.xconfigure.width;
            w.height = event.xconfigure.height;
            Post(KU_WM_SIZE, 0, PackPoint(w.width, w.height));
        }
        break;
    case MapNotify:
        w.mapped = true;
        break;
    case UnmapNotify:
        w.mapped = false;
        break;
    case FocusIn:
        x.focused = true;
        break;
    case FocusOut:
        if (event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab)
            x.focused = false;
        break;
    case KeymapNotify:
        SyncKeyState(event.xkeymap.key_vector);
        break;
    case MappingNotify:
        if (event.xmapping.request == MappingKeyboard || event.xmapping.request == MappingModifier)
            XRefreshKeyboardMapping(&event.xmapping);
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

// Waits a little for an event of this type on the window, leaving all others queued.
bool WaitForEvent(Window window, int type, int milliseconds)
{
    XEvent event;
    for (int waited = 0; waited <= milliseconds; waited += 5) {
        if (XCheckTypedWindowEvent(x.display, window, type, &event)) {
            OnEvent(event);
            return true;
        }
        KuBackEndSleep(5);
    }
    return false;
}

}  // namespace

// --- Window ---------------------------------------------------------------

bool KuBackEndRegisterClass(const char *className, std::uint32_t, const char *)
{
    // X11 has no window classes; the name becomes the window's WM_CLASS.
    x.className = className;
    return true;
}

void KuBackEndAdjustWindowRect(int &, int &, int &, int &, std::uint32_t)
{
    // The window manager adds its frame outside the client window.
}

KuWindowHandle KuBackEndCreateWindow(const char *, const char *title, std::uint32_t style, int px, int py,
                                     int outerWidth, int outerHeight)
{
    if (x.windowExists || !OpenDisplay() || outerWidth <= 0 || outerHeight <= 0)
        return nullptr;
    X11Window &w = x.window;
    w = X11Window();
    w.x = px;
    w.y = py;
    w.width = outerWidth;
    w.height = outerHeight;
    w.title = title;
    w.style = style;
    x.windowExists = true;
    KuWindowProc(&w, KU_WM_CREATE, 0, 0);
    if (!w.xwin)  // no pixel format was set: a window of the default visual
        CreateXWindow(w, DefaultVisual(x.display, x.screen), DefaultDepth(x.display, x.screen));
    return &w;
}

void KuBackEndRegisterTouch(KuWindowHandle window, unsigned)
{
    X11Window *w = Rec(window);
    w->wantsTouch = true;
    if (x.xiOpcode < 0 || !w->xwin)
        return;  // no XInput 2.2: no touch, and no error
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_TouchBegin);
    XISetMask(bits, XI_TouchUpdate);
    XISetMask(bits, XI_TouchEnd);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    XISelectEvents(x.display, w->xwin, &mask, 1);
}

std::uint32_t KuBackEndGetStyle(KuWindowHandle window)
{
    return Rec(window)->style;
}

void KuBackEndSetStyle(KuWindowHandle window, std::uint32_t style)
{
    Rec(window)->style = style;
}

void KuBackEndShowWindow(KuWindowHandle window, int showCommand)
{
    X11Window *w = Rec(window);
    if (!(w->style & KU_WS_CAPTION)) {
        // Motif hints: flags = decorations, decorations = none.
        long hints[5] = {2, 0, 0, 0, 0};
        XChangeProperty(x.display, w->xwin, x.motifWmHints, x.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(hints), 5);
    }
    if (showCommand == KU_SW_SHOWMAXIMIZED) {
        Atom states[2] = {x.netWmStateMaxHorz, x.netWmStateMaxVert};
        XChangeProperty(x.display, w->xwin, x.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(states), 2);
    }
    XMapWindow(x.display, w->xwin);
    XFlush(x.display);
    if (WaitForEvent(w->xwin, MapNotify, 2000)) {
        // Showing a window activates it.
        XSetInputFocus(x.display, w->xwin, RevertToParent, CurrentTime);
        x.focused = true;
    }
    w->invalid = true;
}

void KuBackEndUpdateWindow(KuWindowHandle window)
{
    if (Rec(window)->invalid)
        KuWindowProc(window, KU_WM_PAINT, 0, 0);
}

void KuBackEndClientSize(KuWindowHandle window, int &width, int &height)
{
    width = Rec(window)->width;
    height = Rec(window)->height;
}

// --- Pixel format and GL ------------------------------------------------------

KuDeviceContext KuBackEndGetDC(KuWindowHandle window)
{
    return window;  // the window record serves as its own device context
}

int KuBackEndChoosePixelFormat(KuDeviceContext, const KuPixelFormatDescriptor &request)
{
    x.configs.clear();
    int count = 0;
    GLXFBConfig *all = glXGetFBConfigs(x.display, x.screen, &count);
    for (int i = 0; i < count; ++i) {
        const GLXFBConfig c = all[i];
        if (!(ConfigAttribute(c, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) ||
            !(ConfigAttribute(c, GLX_RENDER_TYPE) & GLX_RGBA_BIT) || !ConfigAttribute(c, GLX_X_RENDERABLE) ||
            ConfigAttribute(c, GLX_LEVEL) != 0 || ConfigAttribute(c, GLX_VISUAL_ID) == 0)
            continue;
        x.configs.push_back(c);
    }
    if (all)
        XFree(all);
    int best = 0;
    long bestDistance = 0;
    for (std::size_t i = 0; i < x.configs.size(); ++i) {
        const long d = FormatDistance(x.configs[i], request);
        if (best == 0 || d < bestDistance) {
            best = int(i) + 1;
            bestDistance = d;
        }
    }
    return best;
}

bool KuBackEndSetPixelFormat(KuDeviceContext dc, int format, const KuPixelFormatDescriptor &)
{
    X11Window *w = Rec(dc);
    if (format < 1 || format > int(x.configs.size()))
        return false;
    if (w->format != 0)
        return w->format == format;  // a window's format is set once
    XVisualInfo *visual = glXGetVisualFromFBConfig(x.display, x.configs[std::size_t(format - 1)]);
    if (!visual)
        return false;
    CreateXWindow(*w, visual->visual, visual->depth);
    XFree(visual);
    w->format = format;
    return w->xwin != 0;
}

int KuBackEndGetPixelFormat(KuDeviceContext dc)
{
    return Rec(dc)->format;
}

bool KuBackEndDescribePixelFormat(KuDeviceContext, int format, KuPixelFormatDescriptor &out)
{
    if (format < 1 || format > int(x.configs.size()))
        return false;
    const GLXFBConfig c = x.configs[std::size_t(format - 1)];
    out = KuPixelFormatDescriptor();
    out.nSize = sizeof out;
    out.nVersion = 1;
    out.dwFlags = KU_PFD_DRAW_TO_WINDOW | KU_PFD_SUPPORT_OPENGL;
    if (ConfigAttribute(c, GLX_DOUBLEBUFFER))
        out.dwFlags |= KU_PFD_DOUBLEBUFFER;
    out.iPixelType = KU_PFD_TYPE_RGBA;
    out.cRedBits = std::uint8_t(ConfigAttribute(c, GLX_RED_SIZE));
    out.cGreenBits = std::uint8_t(ConfigAttribute(c, GLX_GREEN_SIZE));
    out.cBlueBits = std::uint8_t(ConfigAttribute(c, GLX_BLUE_SIZE));
    out.cAlphaBits = std::uint8_t(ConfigAttribute(c, GLX_ALPHA_SIZE));
    out.cColorBits = std::uint8_t(out.cRedBits + out.cGreenBits + out.cBlueBits);
    if (XVisualInfo *visual = glXGetVisualFromFBConfig(x.display, c)) {
        out.cRedShift = std::uint8_t(ShiftOf(visual->red_mask));
        out.cGreenShift = std::uint8_t(ShiftOf(visual->green_mask));
        out.cBlueShift = std::uint8_t(ShiftOf(visual->blue_mask));
        if (visual->c_class != TrueColor && visual->c_class != DirectColor)
            out.dwFlags |= KU_PFD_NEED_PALETTE;
        XFree(visual);
    }
    out.cAccumRedBits = std::uint8_t(ConfigAttribute(c, GLX_ACCUM_RED_SIZE));
    out.cAccumGreenBits = std::uint8_t(ConfigAttribute(c, GLX_ACCUM_GREEN_SIZE));
    out.cAccumBlueBits = std::uint8_t(ConfigAttribute(c, GLX_ACCUM_BLUE_SIZE));
    out.cAccumAlphaBits = std::uint8_t(ConfigAttribute(c, GLX_ACCUM_ALPHA_SIZE));
    out.cAccumBits = std::uint8_t(out.cAccumRedBits + out.cAccumGreenBits + out.cAccumBlueBits + out.cAccumAlphaBits);
    out.cDepthBits = std::uint8_t(ConfigAttribute(c, GLX_DEPTH_SIZE));
    out.cStencilBits = std::uint8_t(ConfigAttribute(c, GLX_STENCIL_SIZE));
    out.cAuxBuffers = std::uint8_t(ConfigAttribute(c, GLX_AUX_BUFFERS));
    out.iLayerType = KU_PFD_MAIN_PLANE;
    return true;
}

// GLX visuals of an OpenGL window are TrueColor: there is no palette to make.
KuPalette KuBackEndCreatePalette(const std::vector<KuPaletteEntry> &)
{
    return nullptr;
}
void KuBackEndSelectPalette(KuDeviceContext, KuPalette, bool) {}
void KuBackEndRealizePalette(KuDeviceContext) {}

KuGlContext KuBackEndCreateGlContext(KuDeviceContext dc)
{
    X11Window *w = Rec(dc);
    if (w->format == 0)
        return nullptr;
    // A legacy context is a compatibility-profile one, so the GL 1.1 calls work.
    return glXCreateNewContext(x.display, x.configs[std::size_t(w->format - 1)], GLX_RGBA_TYPE, nullptr, True);
}

bool KuBackEndMakeCurrent(KuDeviceContext dc, KuGlContext context)
{
    X11Window *w = Rec(dc);
    if (!w || !context || !w->xwin)
        return false;
    return glXMakeCurrent(x.display, w->xwin, static_cast<GLXContext>(context)) == True;
}

KuDeviceContext KuBackEndCurrentDC()
{
    const GLXDrawable drawable = glXGetCurrentDrawable();
    return (x.windowExists && drawable != 0 && drawable == x.window.xwin) ? &x.window : nullptr;
}

void KuBackEndSwapBuffers(KuDeviceContext dc)
{
    if (dc)
        glXSwapBuffers(x.display, Rec(dc)->xwin);
}

void *KuBackEndGetGlProcAddress(const char *name)
{
    return reinterpret_cast<void *>(glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name)));
}

// --- Messages ---------------------------------------------------------------

bool KuBackEndPeekMessage(KuMessage &message)
{
    if (!x.display || !x.windowExists)
        return false;
    while (x.posted.empty() && XPending(x.display) > 0) {
        XEvent event;
        XNextEvent(x.display, &event);
        if (XFilterEvent(&event, None))
            continue;  // taken by the input method
        OnEvent(event);
    }
    if (!x.posted.empty()) {
        x.current = x.posted.front();
        x.posted.pop_front();
        FollowKeyState(x.current);
        message = x.current.message;
        return true;
    }
    if (x.window.invalid && x.window.mapped) {
        x.current = Pending();
        x.current.message.window = &x.window;
        x.current.message.message = KU_WM_PAINT;
        message = x.current.message;
        return true;
    }
    return false;
}

void KuBackEndTranslateMessage(const KuMessage &message)
{
    if (!x.current.hasKeyEvent ||
        (message.message != KU_WM_KEYDOWN && message.message != KU_WM_SYSKEYDOWN))
        return;
    char text[32];
    KeySym keysym = 0;
    const int length = XLookupString(&x.current.keyEvent, text, int(sizeof text), &keysym, nullptr);
    if (keysym == XK_Delete || keysym == XK_KP_Delete)
        return;  // Win32 types no character for Delete
    const unsigned charMessage = message.message == KU_WM_SYSKEYDOWN ? KU_WM_SYSCHAR : KU_WM_CHAR;
    // The characters follow their key at once.
    for (int i = length - 1; i >= 0; --i) {
        Pending p;
        p.message.window = message.window;
        p.message.message = charMessage;
        p.message.wParam = static_cast<unsigned char>(text[i]);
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
    X11Window *w = Rec(window);
    if (w->xwin) {
        glXMakeCurrent(x.display, None, nullptr);
        XDestroyWindow(x.display, w->xwin);
        XFlush(x.display);
    }
    KuWindowProc(window, KU_WM_DESTROY, 0, 0);
}

void KuEmuValidateWindow(KuWindowHandle window)
{
    Rec(window)->invalid = false;
}

std::vector<std::uint16_t> KuEmuImeResult(KuWindowHandle)
{
    return x.current.imeResult;
}

// --- Input state ----------------------------------------------------------

void KuBackEndCursorPos(KuWindowHandle window, int &px, int &py)
{
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    unsigned mask = 0;
    px = 0;
    py = 0;
    if (x.display && Rec(window)->xwin)
        XQueryPointer(x.display, Rec(window)->xwin, &rootReturn, &child, &rootX, &rootY, &px, &py, &mask);
}

KuWindowHandle KuBackEndForegroundWindow()
{
    if (!x.display || !x.windowExists || !x.window.xwin)
        return nullptr;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.display, &focus, &revert);
    if (focus == x.window.xwin)
        return &x.window;
    if (focus == PointerRoot) {
        // Focus follows the pointer: in front while the pointer is inside.
        int px = 0;
        int py = 0;
        KuBackEndCursorPos(&x.window, px, py);
        if (px >= 0 && py >= 0 && px < x.window.width && py < x.window.height)
            return &x.window;
    }
    return nullptr;
}

bool KuBackEndKeyDown(int virtualKey)
{
    return x.keyState[virtualKey & 0xFF];
}

bool KuBackEndButtonDown(int virtualKey)
{
    if (!x.display || !x.window.xwin)
        return false;
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    XQueryPointer(x.display, x.window.xwin, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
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
    if (x.display && Rec(window)->xwin &&
        XTranslateCoordinates(x.display, x.root, Rec(window)->xwin, px, py, &cx, &cy, &child)) {
        px = cx;
        py = cy;
    }
}

void *KuBackEndImeGetContext(KuWindowHandle window)
{
    return Rec(window)->inputContext;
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

// --- Process services -------------------------------------------------------

void KuBackEndMessageBox(KuWindowHandle owner, const char *text, const char *caption)
{
    const Window ownerWindow = (owner && x.windowExists) ? Rec(owner)->xwin : 0;
    KuX11ShowMessageBox(x.display, ownerWindow, text, caption);
}

std::uint32_t KuBackEndTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
    return std::uint32_t(ms);  // folded to 32 bits like the Win32 tick count
}

void KuBackEndSleep(int milliseconds)
{
    timespec request{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

bool KuBackEndExecutablePath(std::string &path)
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (length < 0)
            return false;
        if (std::size_t(length) < buffer.size()) {
            buffer.resize(std::size_t(length));
            path = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);  // possibly cut: read again with more room
    }
}

int KuBackEndChangeDirectory(const std::string &path)
{
    return ::chdir(path.c_str()) == 0 ? 0 : -1;
}

void KuBackEndExit(int code)
{
    std::fflush(stdout);
    std::exit(code);
}

// The X11 + GLX back end's window: opening the display, creating, showing and
// sizing the window, the input method, and the pixel format and OpenGL
// context over GLX. The rest of the back end: KuX11Events.cpp (X events as
// messages), KuX11Pump.cpp and KuX11Wait.cpp (the pump's side), KuX11InputState.cpp,
// KuX11EmulatedDefaults.cpp, KuX11ProcessServices.cpp, and the emulated Win32
// rules all back ends without Win32 share (KuEmulatedWin32.cpp).
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "KuX11Keys.h"
#include "KuX11State.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

KuX11Backend kuX11;

namespace {

KuX11Backend &x11 = kuX11;

int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;  // a failed request (focus on an unviewable window, ...) is not fatal
}

bool OpenDisplay()
{
    if (x11.display)
        return true;
    KuX11GuardStandardStreams();
    if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0)
        std::setlocale(LC_CTYPE, "");  // the input method needs the user's character set
    x11.display = XOpenDisplay(nullptr);
    if (!x11.display) {
        const char *name = std::getenv("DISPLAY");
        KuNoteFailureCause(name && *name ? std::string("cannot open display \"") + name + "\""
                                         : std::string("DISPLAY is not set"));
        return false;
    }
    XSetErrorHandler(IgnoreXError);
    XSetIOErrorHandler(KuX11ConnectionLost);
    x11.screen = DefaultScreen(x11.display);
    x11.root = RootWindow(x11.display, x11.screen);
    // Interned together: one request and one wait for the server, not a
    // round trip per atom.
    const struct {
        const char *name;
        Atom *atom;
    } wanted[] = {
        {"WM_PROTOCOLS", &x11.wmProtocols},
        {"WM_DELETE_WINDOW", &x11.wmDeleteWindow},
        {"_NET_WM_NAME", &x11.netWmName},
        {"_NET_WM_STATE", &x11.netWmState},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &x11.netWmStateMaxHorz},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &x11.netWmStateMaxVert},
        {"_MOTIF_WM_HINTS", &x11.motifWmHints},
        {"UTF8_STRING", &x11.utf8String},
    };
    constexpr int atomCount = int(sizeof wanted / sizeof wanted[0]);
    char *names[atomCount];
    Atom atoms[atomCount] = {};
    for (int i = 0; i < atomCount; ++i)
        names[i] = const_cast<char *>(wanted[i].name);
    XInternAtoms(x11.display, names, atomCount, False, atoms);
    for (int i = 0; i < atomCount; ++i)
        *wanted[i].atom = atoms[i];
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(x11.display, True, &detectable);  // repeats without releases
    int event = 0;
    int error = 0;
    if (XQueryExtension(x11.display, "XInputExtension", &x11.xiOpcode, &event, &error)) {
        int major = 2;
        int minor = 2;
        if (XIQueryVersion(x11.display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
            x11.xiOpcode = -1;
    } else {
        x11.xiOpcode = -1;
    }
    return true;
}

void CreateXWindow(KuX11Window &w, Visual *visual, int depth)
{
    XSetWindowAttributes attributes{};
    w.colormap = XCreateColormap(x11.display, x11.root, visual, AllocNone);
    attributes.colormap = w.colormap;
    attributes.background_pixmap = None;  // never erased by the server
    attributes.border_pixel = 0;
    x11.eventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                    EnterWindowMask | LeaveWindowMask | ExposureMask | StructureNotifyMask | FocusChangeMask |
                    KeymapStateMask;
    attributes.event_mask = x11.eventMask;
    w.xwin = XCreateWindow(x11.display, x11.root, w.x, w.y, unsigned(w.width), unsigned(w.height), 0, depth,
                           InputOutput, visual, CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);
    // A 1 x 1 child with the window's visual, never mapped and selecting no
    // events: a drawable the window's context can be bound to for a moment
    // (see KuBackEndSwapBuffers).
    w.spare = XCreateWindow(x11.display, w.xwin, 0, 0, 1, 1, 0, depth, InputOutput, visual, CWColormap | CWBorderPixel,
                            &attributes);

    XStoreName(x11.display, w.xwin, w.title.c_str());
    XChangeProperty(x11.display, w.xwin, x11.netWmName, x11.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(w.title.data()), int(w.title.size()));
    XClassHint classHint;
    // WM_CLASS: the application's name as the instance, the window class as the class.
    classHint.res_name = const_cast<char *>(w.applicationName.c_str());
    classHint.res_class = const_cast<char *>(x11.className.c_str());
    XSetClassHint(x11.display, w.xwin, &classHint);
    XSetWMProtocols(x11.display, w.xwin, &x11.wmDeleteWindow, 1);

    // The window manager is asked to keep the frame's top-left corner at x, y.
    // The record keeps them, so that the maximum size is added later without
    // asking the server for them (KuX11LimitWindowSize).
    w.normalHints = XSizeHints{};
    w.normalHints.flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    w.normalHints.x = w.x;
    w.normalHints.y = w.y;
    w.normalHints.width = w.width;
    w.normalHints.height = w.height;
    w.normalHints.win_gravity = NorthWestGravity;
    XSetWMNormalHints(x11.display, w.xwin, &w.normalHints);

    if (w.wantsTouch)
        KuBackEndRegisterTouch(&w, 0);
}

int ConfigAttribute(GLXFBConfig config, int attribute)
{
    int value = 0;
    glXGetFBConfigAttrib(x11.display, config, attribute, &value);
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

// Lower is closer to the request; -1 for a format without an X visual. Every
// term adds, so once the sum reaches `enough` the format cannot come closer
// than the one that set it: the sum so far is returned without reading the
// rest (each read is a call through the GL dispatch, dear over many formats).
long FormatDistance(GLXFBConfig config, const KuPixelFormatDescriptor &want, long enough)
{
    auto distance = [](int have, int wanted, long shortWeight) -> long {
        return have < wanted ? long(wanted - have) * shortWeight : long(have - wanted);
    };
    // A visual of the screen's depth: no transparency through a compositor.
    XVisualInfo *visual = glXGetVisualFromFBConfig(x11.display, config);
    if (!visual)
        return -1;
    long d = visual->depth != DefaultDepth(x11.display, x11.screen) ? 500 : 0;
    XFree(visual);
    const bool doubleBuffer = ConfigAttribute(config, GLX_DOUBLEBUFFER) != 0;
    if (doubleBuffer != ((want.dwFlags & KU_PFD_DOUBLEBUFFER) != 0))
        d += 100000;
    const auto far = [&] { return enough >= 0 && d >= enough; };
    if (far())
        return d;
    const int colour = ConfigAttribute(config, GLX_RED_SIZE) + ConfigAttribute(config, GLX_GREEN_SIZE) +
                       ConfigAttribute(config, GLX_BLUE_SIZE);
    d += distance(colour, want.cColorBits, 1000) * 10;
    if (far())
        return d;
    d += distance(ConfigAttribute(config, GLX_DEPTH_SIZE), want.cDepthBits, 100);
    if (far())
        return d;
    const int stencil = ConfigAttribute(config, GLX_STENCIL_SIZE);
    d += distance(stencil, want.cStencilBits, 100);
    if (want.cStencilBits > 0 && stencil == 0)
        d += 5000;  // a buffer asked for but missing weighs more than a few bits less of another
    if (far())
        return d;
    d += distance(ConfigAttribute(config, GLX_ALPHA_SIZE), want.cAlphaBits, 100);
    if (far())
        return d;
    d += ConfigAttribute(config, GLX_ACCUM_RED_SIZE) + ConfigAttribute(config, GLX_AUX_BUFFERS) * 8;
    if (far())
        return d;
    d += ConfigAttribute(config, GLX_SAMPLES) * 50;
    if (far())
        return d;
    if (ConfigAttribute(config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG)
        d += 10000;
    return d;
}

// RGBA window formats of the main plane with an X visual, and the extra
// attributes (pairs) on top, in the server's order of preference.
std::vector<GLXFBConfig> ChooseConfigs(const std::vector<int> &extra)
{
    std::vector<int> attributes = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                                   GLX_X_RENDERABLE,  True,           GLX_LEVEL,       0};
    attributes.insert(attributes.end(), extra.begin(), extra.end());
    attributes.push_back(None);
    int count = 0;
    GLXFBConfig *chosen = glXChooseFBConfig(x11.display, x11.screen, attributes.data(), &count);
    std::vector<GLXFBConfig> configs;
    if (chosen) {
        configs.assign(chosen, chosen + std::max(count, 0));
        XFree(chosen);
    }
    return configs;
}

// The first of the closest formats (null when none has a visual) and its distance.
GLXFBConfig ClosestConfig(const std::vector<GLXFBConfig> &configs, const KuPixelFormatDescriptor &want,
                          long &bestDistance)
{
    GLXFBConfig best = nullptr;
    bestDistance = -1;
    for (const GLXFBConfig c : configs) {
        // Only a distance below the best so far counts: reading stops there.
        const long d = FormatDistance(c, want, best ? bestDistance : -1);
        if (d >= 0 && (!best || d < bestDistance)) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

Bool IsEventOf(Display *, XEvent *event, XPointer wanted)
{
    const XEvent *want = reinterpret_cast<const XEvent *>(wanted);
    return event->type == want->type && event->xany.window == want->xany.window;
}

// Waits up to the time given for an event of this type on the window, sleeping
// on the connection between arrivals; all other events stay queued.
bool WaitForEvent(Window window, int type, int milliseconds)
{
    XEvent want{};
    want.type = type;
    want.xany.window = window;
    const std::uint32_t start = KuBackEndTickCount();
    for (;;) {
        XEvent event;
        if (XCheckIfEvent(x11.display, &event, IsEventOf, reinterpret_cast<XPointer>(&want))) {
            KuX11OnEvent(event);
            return true;
        }
        const int left = milliseconds - int(KuBackEndTickCount() - start);
        if (left <= 0)
            return false;
        pollfd connection{ConnectionNumber(x11.display), POLLIN, 0};
        if (poll(&connection, 1, left) < 0 && errno != EINTR)
            return false;
        XEventsQueued(x11.display, QueuedAfterReading);  // takes in what arrived
    }
}

// An EWMH window manager announces itself on the root window.
bool WindowManagerRunning()
{
    const Atom check = XInternAtom(x11.display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const bool found = XGetWindowProperty(x11.display, x11.root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                          &after, &data) == Success &&
                       count == 1;
    if (data)
        XFree(data);
    return found;
}

}  // namespace

// --- Window ---------------------------------------------------------------

bool KuBackEndRegisterClass(const char *className, std::uint32_t, const char *)
{
    // X11 has no window classes; the name becomes the window's WM_CLASS.
    x11.className = className;
    return true;
}

int KuBackEndScreenDpi(int, int)
{
    // One dpi for the whole display, as desktops set it.
    return OpenDisplay() ? KuX11XftDpi(XResourceManagerString(x11.display)) : 0;
}

void KuBackEndAdjustWindowRect(int &, int &, int &, int &, std::uint32_t)
{
    // The window manager adds its frame outside the client window.
}

KuWindowHandle KuBackEndCreateWindow(const char *, const char *applicationName, const char *title, std::uint32_t style,
                                     int px, int py, int outerWidth, int outerHeight)
{
    if (x11.windowExists || !OpenDisplay())
        return nullptr;
    if (outerWidth <= 0 || outerHeight <= 0) {
        KuNoteFailureCause("the window's size, " + std::to_string(outerWidth) + " x " + std::to_string(outerHeight) +
                           " pixels, is not a size");
        return nullptr;
    }
    KuX11Window &w = x11.window;
    w = KuX11Window();
    w.x = px;
    w.y = py;
    w.width = outerWidth;
    w.height = outerHeight;
    w.title = title;
    w.applicationName = applicationName;
    w.style = style;
    x11.windowExists = true;
    KuWindowProc(&w, KU_WM_CREATE, 0, 0);
    if (!w.xwin)  // no pixel format was set: a window of the default visual
        CreateXWindow(w, DefaultVisual(x11.display, x11.screen), DefaultDepth(x11.display, x11.screen));
    return &w;
}

void KuBackEndRegisterTouch(KuWindowHandle window, unsigned)
{
    KuX11Window *w = KuX11WindowOf(window);
    w->wantsTouch = true;
    if (x11.xiOpcode < 0 || !w->xwin)
        return;  // no XInput 2.2: no touch, and no error
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_TouchBegin);
    XISetMask(bits, XI_TouchUpdate);
    XISetMask(bits, XI_TouchEnd);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    XISelectEvents(x11.display, w->xwin, &mask, 1);
}

std::uint32_t KuBackEndGetStyle(KuWindowHandle window)
{
    return KuX11WindowOf(window)->style;
}

void KuBackEndSetStyle(KuWindowHandle window, std::uint32_t style)
{
    KuX11WindowOf(window)->style = style;
}

void KuBackEndShowWindow(KuWindowHandle window, int showCommand)
{
    KuX11Window *w = KuX11WindowOf(window);
    if (!(w->style & KU_WS_CAPTION)) {
        // Motif hints: flags = decorations, decorations = none.
        long hints[5] = {2, 0, 0, 0, 0};
        XChangeProperty(x11.display, w->xwin, x11.motifWmHints, x11.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(hints), 5);
    }
    if (showCommand == KU_SW_SHOWMAXIMIZED) {
        Atom states[2] = {x11.netWmStateMaxHorz, x11.netWmStateMaxVert};
        XChangeProperty(x11.display, w->xwin, x11.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(states), 2);
    }
    const bool resizeOurselves = showCommand == KU_SW_SHOWMAXIMIZED && !WindowManagerRunning();
    if (resizeOurselves) {
        // Nobody to honour the hint: maximised means the whole screen.
        w->x = 0;
        w->y = 0;
        w->width = DisplayWidth(x11.display, x11.screen);
        w->height = DisplayHeight(x11.display, x11.screen);
        XMoveResizeWindow(x11.display, w->xwin, 0, 0, unsigned(w->width), unsigned(w->height));
    }
    XMapWindow(x11.display, w->xwin);
    XFlush(x11.display);
    if (resizeOurselves)  // as on Win32, showing maximised sends WM_SIZE at once
        KuWindowProc(window, KU_WM_SIZE, 0, KuPointLParam(w->width, w->height));
    if (WaitForEvent(w->xwin, MapNotify, 2000)) {
        // Showing a window activates it. Whether it did is asked once; from
        // here on FocusIn and FocusOut tell.
        XSetInputFocus(x11.display, w->xwin, RevertToParent, CurrentTime);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x11.display, &focus, &revert);
        if (focus == PointerRoot) {  // focus follows the pointer: in front while it is inside
            KuX11QueryPointer();
            const KuX11Pointer &p = x11.pointer;
            x11.focused = KuX11InClientArea(p.x, p.y);
        } else {
            x11.focused = focus == w->xwin;
        }
    }
    w->invalid = true;
}

void KuBackEndUpdateWindow(KuWindowHandle window)
{
    if (KuX11WindowOf(window)->invalid)
        KuWindowProc(window, KU_WM_PAINT, 0, 0);
}

std::uint64_t KuBackEndNativeWindow(KuWindowHandle window)
{
    return window ? std::uint64_t(KuX11WindowOf(window)->xwin) : 0;
}

void KuBackEndClientSize(KuWindowHandle window, int &width, int &height)
{
    if (!window) {  // asked without a window: nothing to measure
        width = 0;
        height = 0;
        return;
    }
    width = KuX11WindowOf(window)->width;
    height = KuX11WindowOf(window)->height;
}

// --- Pixel format and GL ------------------------------------------------------

KuDeviceContext KuBackEndGetDC(KuWindowHandle window)
{
    return window;  // the window record serves as its own device context
}

int KuBackEndChoosePixelFormat(KuDeviceContext, const KuPixelFormatDescriptor &request)
{
    // Every attribute read is a call through the GL dispatch, dear over a few
    // hundred formats; the server-side filter of glXChooseFBConfig is not.
    // The formats: RGBA window formats of the main plane with an X visual.
    x11.configs = ChooseConfigs({});
    const bool doubleBuffer = (request.dwFlags & KU_PFD_DOUBLEBUFFER) != 0;
    // The candidates first: the requested buffering, the requested stencil bits
    // or more. Any other format is at least this far from the request, so a
    // candidate closer than that is the closest of all.
    std::vector<int> narrow = {GLX_DOUBLEBUFFER, doubleBuffer ? True : False};
    long outsideAtLeast = 100000;
    if (request.cStencilBits > 0) {
        narrow.insert(narrow.end(), {GLX_STENCIL_SIZE, request.cStencilBits});
        outsideAtLeast = std::min(outsideAtLeast, request.cStencilBits == 1 ? 5100L : 100L);
    }
    long bestDistance = -1;
    GLXFBConfig best = ClosestConfig(ChooseConfigs(narrow), request, bestDistance);
    if (!best || bestDistance >= outsideAtLeast)
        best = ClosestConfig(x11.configs, request, bestDistance);
    if (!best)
        return 0;
    const auto found = std::find(x11.configs.begin(), x11.configs.end(), best);
    if (found == x11.configs.end()) {
        x11.configs.push_back(best);
        return int(x11.configs.size());
    }
    return int(found - x11.configs.begin()) + 1;
}

bool KuBackEndSetPixelFormat(KuDeviceContext dc, int format, const KuPixelFormatDescriptor &)
{
    KuX11Window *w = KuX11WindowOf(dc);
    if (format < 1 || format > int(x11.configs.size()))
        return false;
    if (w->format != 0)
        return w->format == format;  // a window's format is set once
    XVisualInfo *visual = glXGetVisualFromFBConfig(x11.display, x11.configs[std::size_t(format - 1)]);
    if (!visual)
        return false;
    CreateXWindow(*w, visual->visual, visual->depth);
    XFree(visual);
    w->format = format;
    return w->xwin != 0;
}

int KuBackEndGetPixelFormat(KuDeviceContext dc)
{
    return KuX11WindowOf(dc)->format;
}

bool KuBackEndDescribePixelFormat(KuDeviceContext, int format, KuPixelFormatDescriptor &out)
{
    if (format < 1 || format > int(x11.configs.size()))
        return false;
    const GLXFBConfig c = x11.configs[std::size_t(format - 1)];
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
    if (XVisualInfo *visual = glXGetVisualFromFBConfig(x11.display, c)) {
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
    KuX11Window *w = KuX11WindowOf(dc);
    if (w->format == 0)
        return nullptr;
    // A legacy context is a compatibility-profile one, so the GL 1.1 calls work.
    return glXCreateNewContext(x11.display, x11.configs[std::size_t(w->format - 1)], GLX_RGBA_TYPE, nullptr, True);
}

bool KuBackEndMakeCurrent(KuDeviceContext dc, KuGlContext context)
{
    KuX11Window *w = KuX11WindowOf(dc);
    if (!w || !context || !w->xwin)
        return false;
    x11.connectionUsed = true;
    // The driver took the window's size at the last swap and keeps it while
    // the context stays on the window. The window has changed size since:
    // bound to another drawable and back, the context has the driver ask the
    // server again at its next call.
    // Bound to the window again, it takes the size at once, where a size
    // beyond the driver's limit is caught (KuX11TakeDrawableSize); so does a
    // context that waits on the spare drawable for the size to come back.
    GLXContext glx = static_cast<GLXContext>(context);
    if (w->oversized)
        return KuX11TakeDrawableSize(*w, glx) || glXGetCurrentContext() == glx;
    if (w->spare && w->driverWidth >= 0 && (w->driverWidth != w->width || w->driverHeight != w->height)) {
        glXMakeCurrent(x11.display, w->spare, glx);
        if (glXMakeCurrent(x11.display, w->xwin, glx) != True)
            return false;
        KuX11TakeDrawableSize(*w, glx);
        return true;
    }
    const bool made = glXMakeCurrent(x11.display, w->xwin, glx) == True;
    if (made && w->maxWidth == 0)
        KuX11LimitWindowSize(*w);
    return made;
}

const char *KuBackEndGlVersion()
{
    return glXGetCurrentContext() ? reinterpret_cast<const char *>(glGetString(GL_VERSION)) : nullptr;
}

KuDeviceContext KuBackEndCurrentDC()
{
    // The spare drawable stands in for the window while the window is too
    // large to draw.
    const GLXDrawable drawable = glXGetCurrentDrawable();
    const bool window =
        drawable != 0 && (drawable == x11.window.xwin || (x11.window.oversized && drawable == x11.window.spare));
    return (x11.windowExists && window) ? &x11.window : nullptr;
}

void KuBackEndSwapBuffers(KuDeviceContext dc)
{
    if (!dc)
        return;
    KuX11Window *w = KuX11WindowOf(dc);
    GLXContext context = glXGetCurrentContext();
    // A frame drawn while the window was too large went to the spare
    // drawable and is not shown; the size may be back by now.
    if (w->oversized) {
        if (context)
            KuX11TakeDrawableSize(*w, context);
        return;
    }
    glXSwapBuffers(x11.display, w->xwin);
    x11.presented = true;
    w->exposedSincePresent = false;
    x11.connectionUsed = true;
    // A software GL driver takes the window's size for the next frame at its
    // first call after a swap, with a round trip to the server. Taking it now
    // (KuX11TakeDrawableSize) puts that round trip in the idle time after
    // this frame instead of between the next key press and its frame, and
    // catches a size the driver cannot draw before any frame is drawn at it.
    // The driver keeps the size it took until the context is bound
    // elsewhere, which KuBackEndMakeCurrent does when the size changes;
    // without a spare drawable to bind to, the call waits for the next frame.
    if (w->spare && context)
        KuX11TakeDrawableSize(*w, context);
}

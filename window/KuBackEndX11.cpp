// The X11 + GLX back end: X events become the framework's messages, GLX
// provides the pixel format and the OpenGL context, and the platform's default
// window procedure is emulated (KuEmulatedDefaults.cpp).
#include "KuBackEnd.h"
#include "KuEmulatedDefaults.h"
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

KuX11Backend kuX11;

namespace {

KuX11Backend &x = kuX11;

int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;  // a failed request (focus on an unviewable window, ...) is not fatal
}

bool OpenDisplay()
{
    if (x.display)
        return true;
    KuX11GuardStandardStreams();
    if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0)
        std::setlocale(LC_CTYPE, "");  // the input method needs the user's character set
    x.display = XOpenDisplay(nullptr);
    if (!x.display)
        return false;
    XSetErrorHandler(IgnoreXError);
    XSetIOErrorHandler(KuX11ConnectionLost);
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

void CreateXWindow(KuX11Window &w, Visual *visual, int depth)
{
    XSetWindowAttributes attributes{};
    w.colormap = XCreateColormap(x.display, x.root, visual, AllocNone);
    attributes.colormap = w.colormap;
    attributes.background_pixmap = None;  // never erased by the server
    attributes.border_pixel = 0;
    x.eventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                  EnterWindowMask | LeaveWindowMask | ExposureMask | StructureNotifyMask | FocusChangeMask |
                  KeymapStateMask;
    attributes.event_mask = x.eventMask;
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

// Lower is closer to the request; -1 for a format without an X visual.
long FormatDistance(GLXFBConfig config, const KuPixelFormatDescriptor &want)
{
    auto distance = [](int have, int wanted, long shortWeight) -> long {
        return have < wanted ? long(wanted - have) * shortWeight : long(have - wanted);
    };
    // A visual of the screen's depth: no transparency through a compositor.
    XVisualInfo *visual = glXGetVisualFromFBConfig(x.display, config);
    if (!visual)
        return -1;
    long d = visual->depth != DefaultDepth(x.display, x.screen) ? 500 : 0;
    XFree(visual);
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
    GLXFBConfig *chosen = glXChooseFBConfig(x.display, x.screen, attributes.data(), &count);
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
        const long d = FormatDistance(c, want);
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
        if (XCheckIfEvent(x.display, &event, IsEventOf, reinterpret_cast<XPointer>(&want))) {
            KuX11OnEvent(event);
            return true;
        }
        const int left = milliseconds - int(KuBackEndTickCount() - start);
        if (left <= 0)
            return false;
        pollfd connection{ConnectionNumber(x.display), POLLIN, 0};
        if (poll(&connection, 1, left) < 0 && errno != EINTR)
            return false;
        XEventsQueued(x.display, QueuedAfterReading);  // takes in what arrived
    }
}

// An EWMH window manager announces itself on the root window.
bool WindowManagerRunning()
{
    const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const bool found = XGetWindowProperty(x.display, x.root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       count == 1;
    if (data)
        XFree(data);
    return found;
}

}  // namespace

// --- Input method -------------------------------------------------------------

// Loading the input method's tables takes a good part of the start-up, so
// it is opened after the first frame (see KuBackEndPeekMessage); key presses
// before that are plain keys.
void KuX11OpenInputMethod()
{
    if (x.inputMethodOpened || !x.display || !x.windowExists || !x.window.xwin)
        return;
    x.inputMethodOpened = true;
    if (!XSupportsLocale())
        return;
    XSetLocaleModifiers("");
    x.inputMethod = XOpenIM(x.display, nullptr, nullptr, nullptr);
    if (!x.inputMethod)
        return;
    KuX11Window &w = x.window;
    w.inputContext = XCreateIC(x.inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                               w.xwin, XNFocusWindow, w.xwin, nullptr);
    if (!w.inputContext)
        return;
    long filter = 0;
    XGetICValues(w.inputContext, XNFilterEvents, &filter, nullptr);
    XSelectInput(x.display, w.xwin, x.eventMask | filter);
    if (x.focused)
        XSetICFocus(w.inputContext);
}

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
    KuX11Window &w = x.window;
    w = KuX11Window();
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
    KuX11Window *w = KuX11WindowOf(window);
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
        XChangeProperty(x.display, w->xwin, x.motifWmHints, x.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(hints), 5);
    }
    if (showCommand == KU_SW_SHOWMAXIMIZED) {
        Atom states[2] = {x.netWmStateMaxHorz, x.netWmStateMaxVert};
        XChangeProperty(x.display, w->xwin, x.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(states), 2);
    }
    const bool resizeOurselves = showCommand == KU_SW_SHOWMAXIMIZED && !WindowManagerRunning();
    if (resizeOurselves) {
        // Nobody to honour the hint: maximised means the whole screen.
        w->x = 0;
        w->y = 0;
        w->width = DisplayWidth(x.display, x.screen);
        w->height = DisplayHeight(x.display, x.screen);
        XMoveResizeWindow(x.display, w->xwin, 0, 0, unsigned(w->width), unsigned(w->height));
    }
    XMapWindow(x.display, w->xwin);
    XFlush(x.display);
    if (resizeOurselves)  // as on Win32, showing maximised sends WM_SIZE at once
        KuWindowProc(window, KU_WM_SIZE, 0,
                     KuLParam((unsigned(w->width) & 0xFFFF) | ((unsigned(w->height) & 0xFFFF) << 16)));
    if (WaitForEvent(w->xwin, MapNotify, 2000)) {
        // Showing a window activates it. Whether it did is asked once; from
        // here on FocusIn and FocusOut tell.
        XSetInputFocus(x.display, w->xwin, RevertToParent, CurrentTime);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x.display, &focus, &revert);
        if (focus == PointerRoot) {  // focus follows the pointer: in front while it is inside
            KuX11QueryPointer();
            x.focused = x.pointer.x >= 0 && x.pointer.y >= 0 && x.pointer.x < w->width && x.pointer.y < w->height;
        } else {
            x.focused = focus == w->xwin;
        }
    }
    w->invalid = true;
}

void KuBackEndUpdateWindow(KuWindowHandle window)
{
    if (KuX11WindowOf(window)->invalid)
        KuWindowProc(window, KU_WM_PAINT, 0, 0);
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
    x.configs = ChooseConfigs({});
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
        best = ClosestConfig(x.configs, request, bestDistance);
    if (!best)
        return 0;
    const auto found = std::find(x.configs.begin(), x.configs.end(), best);
    if (found == x.configs.end()) {
        x.configs.push_back(best);
        return int(x.configs.size());
    }
    return int(found - x.configs.begin()) + 1;
}

bool KuBackEndSetPixelFormat(KuDeviceContext dc, int format, const KuPixelFormatDescriptor &)
{
    KuX11Window *w = KuX11WindowOf(dc);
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
    return KuX11WindowOf(dc)->format;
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
    KuX11Window *w = KuX11WindowOf(dc);
    if (w->format == 0)
        return nullptr;
    // A legacy context is a compatibility-profile one, so the GL 1.1 calls work.
    return glXCreateNewContext(x.display, x.configs[std::size_t(w->format - 1)], GLX_RGBA_TYPE, nullptr, True);
}

bool KuBackEndMakeCurrent(KuDeviceContext dc, KuGlContext context)
{
    KuX11Window *w = KuX11WindowOf(dc);
    if (!w || !context || !w->xwin)
        return false;
    x.connectionUsed = true;
    const bool made = glXMakeCurrent(x.display, w->xwin, static_cast<GLXContext>(context)) == True;
    if (made && w->maxWidth == 0)
        KuX11LimitWindowSize(*w);
    return made;
}

KuDeviceContext KuBackEndCurrentDC()
{
    const GLXDrawable drawable = glXGetCurrentDrawable();
    return (x.windowExists && drawable != 0 && drawable == x.window.xwin) ? &x.window : nullptr;
}

void KuBackEndSwapBuffers(KuDeviceContext dc)
{
    if (dc) {
        glXSwapBuffers(x.display, KuX11WindowOf(dc)->xwin);
        x.presented = true;
        x.connectionUsed = true;
    }
}

// --- Process services -------------------------------------------------------

void KuBackEndMessageBox(KuWindowHandle owner, const char *text, const char *caption)
{
    const Window ownerWindow = (owner && x.windowExists) ? KuX11WindowOf(owner)->xwin : 0;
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

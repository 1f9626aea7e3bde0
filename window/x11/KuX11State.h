// State shared by the files of the X11 + GLX back end (the files KuX11*).
#pragma once

#include "KuMessages.h"
#include "KuX11Touch.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The record behind a window handle and its device context.
struct KuX11Window {
    Window xwin = 0;
    Colormap colormap = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string title;
    std::string applicationName;  // the instance part of WM_CLASS
    std::uint32_t style = 0;
    bool invalid = false;
    bool mapped = false;
    int format = 0;  // 1-based index into KuX11Backend::configs, 0 while none is set
    XIC inputContext = nullptr;
    bool wantsTouch = false;
    // The largest client size the GL driver draws, known once a context was
    // made current (0 until then).
    int maxWidth = 0;
    int maxHeight = 0;
    // The size hints the window manager was given (WM_NORMAL_HINTS).
    XSizeHints normalHints{};
    // The client size when the GL driver last took the window's size, right
    // after a swap (-1 until then), and the never-mapped 1 x 1 child, made
    // with the window, that the context visits to make the driver take it
    // afresh (see KuBackEndSwapBuffers; 0 while there is none).
    int driverWidth = -1;
    int driverHeight = -1;
    Window spare = 0;
    // The server's window is larger than the driver draws and could not be
    // taken back yet: the context waits on the spare drawable and no frame
    // is presented (KuX11TakeDrawableSize).
    bool oversized = false;
    // Whether a swap keeps the back buffer, as last found at this client
    // size (KuBackEndSwapKeptFrame; -1 x -1 until a frame was looked at).
    int keptCheckWidth = -1;
    int keptCheckHeight = -1;
    bool keptAtCheck = false;
    // An exposure came after the last frame presented: the window may show
    // other pixels than that frame until the next one.
    bool exposedSincePresent = false;
};

// The pointer as the back end last learnt it. Events on the window (motion,
// buttons, crossing) carry the exact position and buttons while the pointer
// is inside; outside, the server is asked (see LivePointer).
struct KuX11Pointer {
    int x = 0;  // client coordinates
    int y = 0;
    unsigned mask = 0;             // X button and modifier state
    bool inside = false;           // between EnterNotify and LeaveNotify
    bool stale = true;             // the server is asked on the next live read
    bool queriedThisPump = false;  // outside: asked once per pump
};

// One message waiting in the back end's own queue, with what its translation needs.
struct KuX11Pending {
    KuMessage message;
    int sideKey = 0;
    bool hasKeyEvent = false;
    XKeyEvent keyEvent{};
    std::vector<std::uint16_t> imeResult;
};

struct KuX11Backend {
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
    bool inputMethodOpened = false;  // opened (or tried) since the first frame or since it was lost
    bool presented = false;          // a frame was swapped
    bool pumpedOnce = false;         // a pump has found the queue empty
    long eventMask = 0;              // the window's core event selection
    int xiOpcode = -1;
    KuX11Window window;  // the one window of the process
    bool windowExists = false;
    std::vector<GLXFBConfig> configs;
    std::deque<KuX11Pending> posted;
    KuX11Pending current;  // the message taken last
    bool keyState[256] = {};
    bool focused = false;  // followed from FocusIn and FocusOut
    KuX11Pointer pointer;
    // The connection's use since it was last read in full (KuBackEndPeekMessage).
    bool connectionUsed = true;  // by a round trip, a swap or a context switch
    unsigned long requestAtLastRead = 0;
    int quietPumps = 0;
    KuX11TouchContacts touch;
    std::map<KuLParam, std::vector<KuTouchInput>> touchHandles;
    KuLParam nextTouchHandle = 1;
    std::string className;
};

// The back end's one instance.
extern KuX11Backend kuX11;

inline KuX11Window *KuX11WindowOf(void *handle)
{
    return static_cast<KuX11Window *>(handle);
}

// The input method opens once the first frame is out, or at the second pump
// of a program that presents none by then.
inline bool KuX11InputMethodDue()
{
    return !kuX11.inputMethodOpened && (kuX11.presented || kuX11.pumpedOnce);
}

// The mapped window was exposed: the pump hands out a WM_PAINT.
inline bool KuX11PaintDue()
{
    return kuX11.window.invalid && kuX11.window.mapped;
}

// Whether a point in window coordinates lies in the client area.
inline bool KuX11InClientArea(int px, int py)
{
    return px >= 0 && py >= 0 && px < kuX11.window.width && py < kuX11.window.height;
}

// Turns one X event into messages in the back end's queue (KuX11Events.cpp).
void KuX11OnEvent(XEvent &event);
// Selection answers for clipboard requests (KuX11Clipboard.cpp): true when
// the event was one.
bool KuX11OnClipboardEvent(XEvent &event);
// Takes the answers to the framework's own selection requests out of the
// events read or waiting on the connection, leaving every other event where
// it is: held-back input never holds up a paste that it waits behind. True
// when one was taken.
bool KuX11TakeClipboardAnswers();
// True when the back end's first queued message waits for room in a full
// input queue: the pump hands it out only once the application has read.
bool KuX11FrontHeld();
// Every press and release is a key message, as on Win32; typed says whether
// its characters are still to come from the key (not when the input method
// has taken the press).
void KuX11OnKey(XKeyEvent &event, bool press, bool typed);
// The text an input method committed, read from its key press without a
// key code. Read as the press is taken, as Xlib expects: it hands a
// commit's text to the lookup of the press it has just delivered, not to
// one kept for later behind other commits.
std::vector<std::uint16_t> KuX11CommittedText(XKeyEvent &event);
// Committed text as WM_IME_COMPOSITION with its result (nothing when empty).
void KuX11OnCommittedText(const std::vector<std::uint16_t> &units);
// Where an event on the window saw the pointer and its buttons.
void KuX11PointerSeen(int x, int y, unsigned state);
// Opens the input method and the window's input context: after the first
// frame, and again after the method's server went away or came back
// (KuX11InputMethod.cpp).
void KuX11OpenInputMethod();
// Passes an X event read from the connection through the input method and
// turns what comes out into messages (KuX11OnEvent).
void KuX11TakeEvent(XEvent &event);
// A key press that the input method took (its key message is queued) and
// gave back unused: its characters are queued now.
void KuX11OnGivenBackPress(XKeyEvent &event);
// Queues the keys the input method holds once it has been silent for too
// long while the connection was read.
void KuX11QueueHeldKeys();
// Milliseconds until a held key is due (0: now), -1 while none is held or
// while input waits for room in the queues.
int KuX11HeldKeysDueIn();
// Asks the server where the pointer is and which buttons are down.
void KuX11QueryPointer();
void KuX11ShowMessageBox(Display *display, Window owner, const char *text, const char *caption);

// Before the display is opened: closed descriptors 0-2 on /dev/null, SIGPIPE ignored.
void KuX11GuardStandardStreams();
// Xlib's handler of a lost connection: says so on standard error, exit code 1.
[[noreturn]] int KuX11ConnectionLost(Display *display);
// After the window's context was first made current: the largest size the
// GL driver draws becomes the window's maximum (maxWidth, maxHeight, size hints).
void KuX11LimitWindowSize(KuX11Window &w);
// Has the GL driver take the window's size for the next frame now, with the
// context current on it, unless that size is beyond the driver's limit: then
// the size is taken back first, and while the server still has it larger the
// context goes to the spare drawable instead (w.oversized). True when the
// context is on the window.
bool KuX11TakeDrawableSize(KuX11Window &w, GLXContext context);
// Where the back buffer's keeping the presented frame is seen by looking at
// the window (KuX11KeptFrame.cpp): the look at a new size's first frame,
// made in the time the program would wait anyway. KuBackEndFrameKept makes
// it when it is still due.
void KuX11LookAtKeptFrame();

// The Xft.dpi entry of a screen's resource database (XResourceManagerString,
// which xrdb sets) as a whole dpi; 0 when it has none (KuX11Screen.cpp).
int KuX11XftDpi(const char *resources);

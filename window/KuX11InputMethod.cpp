// The X11 back end's input method: opening it (the user's, or Xlib's built-in
// one when the user's cannot be opened), following it when its server goes
// away and comes back, and passing every event through it so that each key
// press reaches the queues once whatever the input method does with it.
#include "KuBackEnd.h"
#include "KuX11State.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

namespace {

KuX11Backend &x11 = kuX11;

// A key event the input method took, and when.
struct TakenKey {
    XKeyEvent event{};
    std::uint32_t since = 0;
};

// The input method's state besides the handles in KuX11Backend.
//
// A server's input method (ibus, fcitx) takes every key event and gives
// back those it does not use as events of their own, with the key code
// and time of the one they stand for; what it uses comes out as
// committed text, or not at all (a dead key, ESC ending a composition).
// Xlib's built-in method gives nothing back. Each key message is queued
// once, in the order the keys came: a key taken by a server's method waits
// until the method gives it back (then it is queued with its characters),
// commits text or takes a later key (it is queued without characters), or
// until kHoldMs have passed without an answer.
struct InputMethodState {
    std::deque<TakenKey> held;       // taken, not queued yet, oldest first
    std::deque<TakenKey> queued;     // taken, queued without characters, may still come back
    bool givesBack = false;          // the method is a server's
    bool builtIn = false;            // the open method is Xlib's, in place of the user's
    bool watchingForServer = false;  // the instantiate callback is registered
};

InputMethodState state;

constexpr std::uint32_t kHoldMs = 200;
// At most this many queued keys are remembered: a method that uses keys
// without giving them back leaves its entries behind, and the oldest go.
constexpr std::size_t kQueuedLimit = 64;

// A given-back key is the taken one with the same kind, key code and
// server time. The modifier bits are not compared: a method may give a key
// back with other ones (a layout group of its own).
bool SameKey(const XKeyEvent &a, const XKeyEvent &b)
{
    return a.type == b.type && a.keycode == b.keycode && a.time == b.time;
}

// Queues the key messages of the first `count` held keys, without characters.
void QueueHeld(std::size_t count)
{
    for (; count > 0 && !state.held.empty(); --count) {
        TakenKey &k = state.held.front();
        KuX11OnKey(k.event, k.event.type == KeyPress, false);
        if (state.queued.size() >= kQueuedLimit)
            state.queued.pop_front();
        state.queued.push_back(k);
        state.held.pop_front();
    }
}

// A key the method gave back: true when it is one it took. A held one is
// queued now with its characters, after the held keys older than it (used
// by the method); for a queued one its characters follow.
bool OnGivenBack(XKeyEvent &event)
{
    const auto held =
        std::find_if(state.held.begin(), state.held.end(), [&](const TakenKey &k) { return SameKey(k.event, event); });
    if (held != state.held.end()) {
        QueueHeld(std::size_t(held - state.held.begin()));
        state.held.pop_front();
        KuX11OnKey(event, event.type == KeyPress, true);
        return true;
    }
    const auto queued = std::find_if(state.queued.begin(), state.queued.end(),
                                     [&](const TakenKey &k) { return SameKey(k.event, event); });
    if (queued == state.queued.end())
        return false;
    state.queued.erase(state.queued.begin(), queued + 1);
    if (event.type == KeyPress)
        KuX11OnGivenBackPress(event);
    return true;
}

// Whether the locale's modifiers name a server's method ("@im=ibus"), not
// Xlib's own ("@im=none", "@im=local", none named).
bool ModifiersNameAServer()
{
    const char *modifiers = XSetLocaleModifiers(nullptr);
    const char *im = modifiers ? std::strstr(modifiers, "@im=") : nullptr;
    if (!im)
        return false;
    std::string name(im + 4);
    name = name.substr(0, name.find('@'));
    return !name.empty() && name != "none" && name != "local";
}

// The input method's server went away. Xlib frees the method and its
// contexts after this call: the handles must not be used again. Another
// method is opened once XFilterEvent has returned (KuX11TakeEvent), and
// the keys held for this one are queued then.
void OnInputMethodDestroyed(XIM im, XPointer, XPointer)
{
    // A method replaced already (closed for another) is no longer ours.
    if (im != x11.inputMethod)
        return;
    x11.inputMethod = nullptr;
    x11.window.inputContext = nullptr;
    x11.inputMethodOpened = false;
    state.queued.clear();  // nothing comes back any more
}

// The user's input method has (again) a server: the next pump opens it in
// place of the built-in one. Called from inside XFilterEvent, where no
// method may be opened or closed.
void OnServerInstantiated(Display *, XPointer, XPointer)
{
    if (!x11.inputMethod || state.builtIn)
        x11.inputMethodOpened = false;
}

void CloseInputMethod()
{
    if (x11.window.inputContext)
        XDestroyIC(x11.window.inputContext);
    x11.window.inputContext = nullptr;
    if (x11.inputMethod)
        XCloseIM(x11.inputMethod);
    x11.inputMethod = nullptr;
    QueueHeld(state.held.size());
    state.queued.clear();
    state.builtIn = false;
    state.givesBack = false;
}

// The method XMODIFIERS names, else Xlib's built-in one; the locale's
// modifiers stay the user's, so that the instantiate callback looks for the
// user's method.
XIM OpenUsersOrBuiltIn()
{
    XSetLocaleModifiers("");
    if (XIM im = XOpenIM(x11.display, nullptr, nullptr, nullptr))
        return im;
    if (!state.watchingForServer) {
        // Called at once when the method is there after all; it then opens
        // at the next pump.
        state.watchingForServer =
            XRegisterIMInstantiateCallback(x11.display, nullptr, nullptr, nullptr, OnServerInstantiated, nullptr);
    }
    XSetLocaleModifiers("@im=none");
    XIM im = XOpenIM(x11.display, nullptr, nullptr, nullptr);
    XSetLocaleModifiers("");
    state.builtIn = im != nullptr;
    return im;
}

}  // namespace

// Loading the input method's tables takes a good part of the start-up, so
// it is opened after the first frame (see KuBackEndPeekMessage); key presses
// before that are plain keys. Opened again after its server went away (the
// built-in one then) and when the user's comes back.
void KuX11OpenInputMethod()
{
    if (x11.inputMethodOpened || !x11.display || !x11.windowExists || !x11.window.xwin)
        return;
    x11.inputMethodOpened = true;
    if (!XSupportsLocale())
        return;
    CloseInputMethod();
    x11.inputMethod = OpenUsersOrBuiltIn();
    if (!x11.inputMethod)
        return;
    state.givesBack = !state.builtIn && ModifiersNameAServer();
    XIMCallback destroyed{nullptr, OnInputMethodDestroyed};
    XSetIMValues(x11.inputMethod, XNDestroyCallback, &destroyed, nullptr);
    KuX11Window &w = x11.window;
    w.inputContext = XCreateIC(x11.inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                               w.xwin, XNFocusWindow, w.xwin, nullptr);
    if (!w.inputContext)
        return;
    long filter = 0;
    XGetICValues(w.inputContext, XNFilterEvents, &filter, nullptr);
    XSelectInput(x11.display, w.xwin, x11.eventMask | filter);
    if (x11.focused)
        XSetICFocus(w.inputContext);
}

void KuX11TakeEvent(XEvent &event)
{
    // A method lost or come back while the last event was filtered is
    // replaced before the next key goes to it.
    if (KuX11InputMethodDue())
        KuX11OpenInputMethod();
    // Xlib's own input method clears the key code of a press that ends a
    // composition (and puts it back as the composed text): a copy keeps it.
    XEvent original = event;
    const bool key = (original.type == KeyPress || original.type == KeyRelease) && original.xkey.keycode != 0;
    const bool filtered = XFilterEvent(&event, None);
    if (KuX11InputMethodDue())
        KuX11OpenInputMethod();
    if (filtered) {
        // The input method takes the text; the key still goes down and up,
        // as on Win32 whatever becomes of the characters.
        if (!key)
            return;
        if (x11.window.inputContext && state.givesBack) {
            state.held.push_back(TakenKey{original.xkey, KuBackEndTickCount()});
        } else {
            state.held.push_back(TakenKey{original.xkey, 0});
            QueueHeld(state.held.size());
        }
        return;
    }
    if (key && OnGivenBack(event.xkey)) {
        state.givesBack = true;  // a server's method, whatever the modifiers said
        return;
    }
    // Anything else that types (a key the method let through, committed
    // text) comes after the keys taken before it.
    if (event.type == KeyPress || event.type == KeyRelease)
        QueueHeld(state.held.size());
    KuX11OnEvent(event);
}

void KuX11QueueHeldKeys()
{
    const std::uint32_t now = KuBackEndTickCount();
    while (!state.held.empty() && now - state.held.front().since >= kHoldMs)
        QueueHeld(1);
}

int KuX11HeldKeysDueIn()
{
    if (state.held.empty())
        return -1;
    const std::uint32_t waited = KuBackEndTickCount() - state.held.front().since;
    return waited >= kHoldMs ? 0 : int(kHoldMs - waited);
}

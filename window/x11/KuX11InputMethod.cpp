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
#include <vector>

namespace {

KuX11Backend &x11 = kuX11;

// The input method's state besides the handles in KuX11Backend.
//
// A server's input method (ibus, fcitx) takes every key event and gives
// back those it does not use as events of their own, with the key code
// and time of the one they stand for; what it uses comes out as
// committed text, or not at all (a dead key, ESC ending a composition).
// It answers in the order it took the keys, but on its own time: in a
// burst it can be thousands of keys behind the server. Xlib's built-in
// method gives nothing back.
//
// Every key event, taken by the method or not, is queued once and in the
// order the server delivered it. So the back end keeps a line of what it
// read, oldest first: a taken key waits in it for its answer, and whatever
// came behind it (a key the method let through, pointer events) waits
// behind it. A key given back answers for itself (queued with its
// characters) and for the taken keys before it, which the method used
// (queued without characters). Committed text belongs to keys the method
// has taken without answering yet: it goes before the next key the method
// gives back. Only when the method has said nothing for a while (HoldMs)
// while it holds keys are they queued without characters; their
// characters follow when the method gives them back after all.
struct Entry {
    enum Kind {
        Taken,      // a key the method took, not answered yet
        Used,       // a taken key the method used: queued without characters
        GivenBack,  // a taken key the method gave back: queued with its characters
        Event,      // anything else, handled as it came
        Text,       // text the method committed
    } kind;
    XEvent event;
    std::vector<std::uint16_t> text{};
};

struct InputMethodState {
    std::deque<Entry> line;                          // read, not queued yet, oldest first
    std::size_t taken = 0;                           // the Taken entries in the line
    std::deque<std::vector<std::uint16_t>> commits;  // committed text waiting for its place in the line
    std::deque<XKeyEvent> answered;                  // queued without characters, may still come back
    std::uint32_t lastAnswer = 0;    // when the method last answered, or the first waiting key was taken
    bool givesBack = false;          // the method is a server's
    bool builtIn = false;            // the open method is Xlib's, in place of the user's
    bool watchingForServer = false;  // the instantiate callback is registered
};

InputMethodState state;

// How long the method may stay silent while it holds keys: 200 ms, and
// longer the more it holds. A method far behind in a burst takes its time
// before its next answer (fcitx5 reads the whole backlog first: 230 ms for
// 6,500 keys on an idle machine), while a key it uses without a word (a
// dead key, ESC ending a composition) is most often alone.
std::uint32_t HoldMs()
{
    return 200 + std::uint32_t(state.taken / 4);
}
// At most this many keys queued without characters are remembered: a
// method that uses keys without giving them back leaves its entries
// behind, and the oldest go. A burst the method is far behind on when its
// time is up leaves thousands.
constexpr std::size_t kAnsweredLimit = 8192;

// A given-back key is the taken one with the same kind, key code and
// server time. The modifier bits are not compared: a method may give a key
// back with other ones (a layout group of its own).
bool SameKey(const XKeyEvent &a, const XKeyEvent &b)
{
    return a.type == b.type && a.keycode == b.keycode && a.time == b.time;
}

void Remember(const XKeyEvent &key)
{
    if (state.answered.size() >= kAnsweredLimit)
        state.answered.pop_front();
    state.answered.push_back(key);
}

// Queues the entries at the front of the line that need no answer any more.
void QueueReady()
{
    while (!state.line.empty() && state.line.front().kind != Entry::Taken) {
        Entry &e = state.line.front();
        switch (e.kind) {
        case Entry::Used:
            KuX11OnKey(e.event.xkey, e.event.type == KeyPress, false);
            if (state.givesBack)
                Remember(e.event.xkey);
            break;
        case Entry::GivenBack: KuX11OnKey(e.event.xkey, e.event.type == KeyPress, true); break;
        case Entry::Text: KuX11OnCommittedText(e.text); break;
        default: KuX11OnEvent(e.event); break;
        }
        state.line.pop_front();
    }
}

// The taken keys before `end` were used by the method; committed text
// waiting for its place goes there.
void Settle(std::deque<Entry>::iterator end)
{
    for (auto e = state.line.begin(); e != end; ++e) {
        if (e->kind == Entry::Taken) {
            e->kind = Entry::Used;
            --state.taken;
        }
    }
    for (std::vector<std::uint16_t> &text : state.commits) {
        end = state.line.insert(end, Entry{Entry::Text, XEvent{}, std::move(text)});
        ++end;
    }
    state.commits.clear();
}

// Everything in the line is queued now, taken keys without characters.
void QueueAll()
{
    Settle(state.line.end());
    QueueReady();
}

// A key the method gave back: true when it is one it took. A waiting one
// is queued in its turn with its characters; for one queued already its
// characters follow now.
bool OnGivenBack(XKeyEvent &event)
{
    const auto waiting = std::find_if(state.line.begin(), state.line.end(), [&](const Entry &e) {
        return e.kind == Entry::Taken && SameKey(e.event.xkey, event);
    });
    if (waiting != state.line.end()) {
        const std::size_t at = std::size_t(waiting - state.line.begin()) + state.commits.size();
        Settle(waiting);
        Entry &e = state.line[at];
        e.kind = Entry::GivenBack;
        e.event.xkey = event;
        --state.taken;
        state.lastAnswer = KuBackEndTickCount();
        QueueReady();
        return true;
    }
    const auto queued = std::find_if(state.answered.begin(), state.answered.end(),
                                     [&](const XKeyEvent &k) { return SameKey(k, event); });
    if (queued == state.answered.end())
        return false;
    state.answered.erase(state.answered.begin(), queued + 1);
    state.lastAnswer = KuBackEndTickCount();
    if (event.type == KeyPress)
        KuX11OnGivenBackPress(event);
    return true;
}

// Takes its place in the line behind what waits there, or is handled now.
void Enqueue(const XEvent &event)
{
    if (state.line.empty()) {
        XEvent copy = event;
        KuX11OnEvent(copy);
        return;
    }
    state.line.push_back(Entry{Entry::Event, event});
}

// An event that types or points: it waits behind taken keys. Others
// (focus, size, selections, touch, whose data must be read at once) are
// handled as they come.
bool KeepsItsPlace(const XEvent &event)
{
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify: return true;
    default: return false;
    }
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
    state.answered.clear();  // nothing comes back any more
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
    QueueAll();
    state.answered.clear();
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
        if (state.taken == 0)
            state.lastAnswer = KuBackEndTickCount();
        state.line.push_back(Entry{Entry::Taken, original});
        ++state.taken;
        if (!x11.window.inputContext || !state.givesBack)
            QueueAll();  // Xlib's own method answers at once or never
        return;
    }
    if (key && OnGivenBack(event.xkey)) {
        state.givesBack = true;  // a server's method, whatever the modifiers said
        return;
    }
    if (event.type == KeyPress && event.xkey.keycode == 0 && state.taken > 0) {
        // Committed text, from keys the method has not answered yet.
        state.commits.push_back(KuX11CommittedText(event.xkey));
        state.lastAnswer = KuBackEndTickCount();
        return;
    }
    if (KeepsItsPlace(event))
        Enqueue(event);
    else
        KuX11OnEvent(event);
}

void KuX11QueueHeldKeys()
{
    if (state.taken == 0)
        return;
    const std::uint32_t now = KuBackEndTickCount();
    if (!x11.posted.empty()) {
        // Messages wait in the back end's queue, so this pump reads nothing:
        // the method's answers may be among the events left unread. Its
        // silence counts from when the connection is read again.
        state.lastAnswer = now;
        return;
    }
    if (now - state.lastAnswer >= HoldMs())
        QueueAll();
}

int KuX11HeldKeysDueIn()
{
    // While input waits for room in the queues, nothing more is read: the
    // method's silence cannot be told until the application has read.
    if (state.taken == 0 || KuX11FrontHeld())
        return -1;
    const std::uint32_t silent = KuBackEndTickCount() - state.lastAnswer;
    const std::uint32_t hold = HoldMs();
    return silent >= hold ? 0 : int(hold - silent);
}

// The X11 key sender: XTest presses the keycode of the key at the wanted
// place of the keyboard, found by its XKB key name ("AD11" is the key right
// of P), whatever characters the current keymap gives that key: emulators
// map PC keys to FM-7 keys by their place. Keys outside the main block
// (space, Enter, function and cursor keys), whose keysyms are the same on
// every keymap, are found by the X11 back end's translation of their
// keysyms. libX11 and libXtst are loaded here, when the first sender is
// opened, so that zentaku-keys converts on machines without any X library.
//
// The sender's display connection has error handlers of its own, chained
// before whatever the process had: an error on a window that went away
// while the focus was followed is ignored, and a lost server marks the
// sender lost instead of ending the process (Xlib's exit handler per
// display, libX11 1.7 and later). Errors on other connections go to the
// handlers that were there before.
#include "KeySender.h"

#include "KuMessages.h"
#include "KuX11Keysyms.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The functions used, resolved from the loaded libraries. The declarations
// of the X headers give their types; nothing here links against them.
struct XApi {
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XDisplayKeycodes) displayKeycodes = nullptr;
    decltype(&XkbKeycodeToKeysym) keycodeToKeysym = nullptr;
    decltype(&XkbGetState) getState = nullptr;
    decltype(&XkbGetMap) getMap = nullptr;
    decltype(&XkbGetNames) getNames = nullptr;
    decltype(&XkbFreeKeyboard) freeKeyboard = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XTestQueryExtension) testQueryExtension = nullptr;
    decltype(&XTestFakeKeyEvent) testFakeKeyEvent = nullptr;
    decltype(&XQueryKeymap) queryKeymap = nullptr;
    decltype(&XGetInputFocus) getInputFocus = nullptr;
    decltype(&XQueryPointer) queryPointer = nullptr;
    decltype(&XQueryTree) queryTree = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XSetIOErrorHandler) setIOErrorHandler = nullptr;
    // Absent before libX11 1.7: then a lost server ends the process (exit
    // status 2, see ConnectionLost).
    decltype(&XSetIOErrorExitHandler) setIOErrorExitHandler = nullptr;
};

template <typename F>
bool Resolve(void *library, const char *name, F &function, std::string &error)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function)
        error = std::string("cannot find ") + name + " in the X libraries";
    return function != nullptr;
}

bool LoadApi(XApi &api, std::string &error)
{
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11) {
        error = std::string("cannot load the X library (libX11.so.6): ") + dlerror();
        return false;
    }
    void *xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xtst) {
        error = std::string("cannot load the XTest library (libXtst.so.6, Debian package libxtst6): ") + dlerror();
        return false;
    }
    // The libraries stay loaded for the rest of the process.
    return Resolve(x11, "XOpenDisplay", api.openDisplay, error) &&
           Resolve(x11, "XCloseDisplay", api.closeDisplay, error) &&
           Resolve(x11, "XDisplayKeycodes", api.displayKeycodes, error) &&
           Resolve(x11, "XkbKeycodeToKeysym", api.keycodeToKeysym, error) &&
           Resolve(x11, "XkbGetState", api.getState, error) && Resolve(x11, "XkbGetMap", api.getMap, error) &&
           Resolve(x11, "XkbGetNames", api.getNames, error) &&
           Resolve(x11, "XkbFreeKeyboard", api.freeKeyboard, error) && Resolve(x11, "XSync", api.sync, error) &&
           Resolve(xtst, "XTestQueryExtension", api.testQueryExtension, error) &&
           Resolve(xtst, "XTestFakeKeyEvent", api.testFakeKeyEvent, error) &&
           Resolve(x11, "XQueryKeymap", api.queryKeymap, error) &&
           Resolve(x11, "XGetInputFocus", api.getInputFocus, error) &&
           Resolve(x11, "XQueryPointer", api.queryPointer, error) && Resolve(x11, "XQueryTree", api.queryTree, error) &&
           Resolve(x11, "XFree", api.free, error) && Resolve(x11, "XSetErrorHandler", api.setErrorHandler, error) &&
           Resolve(x11, "XSetIOErrorHandler", api.setIOErrorHandler, error) &&
           (Resolve(x11, "XSetIOErrorExitHandler", api.setIOErrorExitHandler, error) || (error.clear(), true));
}

// The open senders' displays, for the chained handlers below.
std::vector<Display *> senderDisplays;
std::vector<Display *> lostDisplays;
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;
bool exitHandlerAvailable = false;

bool IsSenderDisplay(Display *display)
{
    return std::find(senderDisplays.begin(), senderDisplays.end(), display) != senderDisplays.end();
}

int OnXError(Display *display, XErrorEvent *event)
{
    // A window looked at while following the focus may be gone by the time
    // the request arrives: nothing to do about it.
    if (IsSenderDisplay(display))
        return 0;
    return previousErrorHandler ? previousErrorHandler(display, event) : 0;
}

int OnIOError(Display *display)
{
    if (!IsSenderDisplay(display))
        return previousIOErrorHandler ? previousIOErrorHandler(display) : 0;
    lostDisplays.push_back(display);
    if (!exitHandlerAvailable) {
        // An older libX11 ends the process when this returns: end it with
        // the status of a lost display instead.
        std::fputs("zentaku: lost the connection to the X server while typing\n", stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    return 0;
}

void OnIOErrorExit(Display *, void *)
{
    // Returning lets the failed request return; the sender sees that it is
    // lost and sends nothing more.
}

// The XKB key name of every keycode, aliases included ("AC12" is BKSL on
// most keymaps); the lowest keycode of each name. Empty when the server
// gives no names.
std::map<std::string, unsigned> ReadPlaces(const XApi &api, Display *display)
{
    std::map<std::string, unsigned> places;
    XkbDescPtr xkb = api.getMap(display, 0, XkbUseCoreKbd);
    if (xkb == nullptr)
        return places;
    if (api.getNames(display, XkbKeyNamesMask | XkbKeyAliasesMask, xkb) == Success && xkb->names != nullptr &&
        xkb->names->keys != nullptr) {
        auto name = [](const char *text) { return std::string(text, strnlen(text, XkbKeyNameLength)); };
        for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
            const std::string place = name(xkb->names->keys[keycode].name);
            if (!place.empty())
                places.emplace(place, unsigned(keycode));
        }
        for (int i = 0; xkb->names->key_aliases != nullptr && i < xkb->names->num_key_aliases; ++i) {
            const XkbKeyAliasRec &alias = xkb->names->key_aliases[i];
            const auto real = places.find(name(alias.real));
            if (real != places.end())
                places.emplace(name(alias.alias), real->second);
        }
    }
    api.freeKeyboard(xkb, 0, True);
    return places;
}

unsigned ModifierOfKeysym(unsigned long keysym)
{
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R: return HELD_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return HELD_CTRL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return HELD_ALT;
    case XK_ISO_Level3_Shift:
    case XK_ISO_Level5_Shift:
    case XK_Mode_switch: return HELD_ALTGR;
    case XK_Super_L:
    case XK_Super_R:
    case XK_Hyper_L:
    case XK_Hyper_R: return HELD_SUPER;
    default: return 0;
    }
}

class X11KeySender : public KeySender {
public:
    X11KeySender(const XApi &api, Display *display, std::map<std::string, unsigned> places)
        : api_(api), display_(display), places_(std::move(places))
    {
        ReadKeymap();
    }
    ~X11KeySender() override
    {
        if (!Lost()) {
            api_.sync(display_, False);
            api_.closeDisplay(display_);
        }
        // A lost connection is left as it is: closing it would only meet
        // the error again.
        senderDisplays.erase(std::remove(senderDisplays.begin(), senderDisplays.end(), display_), senderDisplays.end());
    }

    bool Find(const PcKeyPress &press) override { return KeycodeOf(press) != 0; }

    bool Key(const PcKeyPress &press, bool down) override
    {
        const unsigned keycode = KeycodeOf(press);
        return !Lost() && keycode != 0 && api_.testFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
    }

    bool Shift(bool down) override
    {
        unsigned keycode = Place("LFSH");
        if (keycode == 0)
            keycode = byVirtualKey_[KU_VK_LSHIFT];
        return !Lost() && keycode != 0 && api_.testFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
    }

    void Flush() override
    {
        if (!Lost())
            api_.sync(display_, False);
    }

    unsigned HeldModifiers() override
    {
        char keys[32] = {};
        if (Lost())
            return 0;
        api_.queryKeymap(display_, keys);
        if (Lost())
            return 0;
        unsigned held = 0;
        for (unsigned keycode = 0; keycode < 256; ++keycode) {
            if (keys[keycode / 8] & (1 << (keycode % 8)))
                held |= modifierOf_[keycode];
        }
        return held;
    }

    bool CapsLockOn() override
    {
        XkbStateRec state{};
        return !Lost() && api_.getState(display_, XkbUseCoreKbd, &state) == Success && (state.locked_mods & LockMask);
    }

    std::uint64_t FocusedWindow() override
    {
        if (Lost())
            return 0;
        Window focus = None;
        int revert = 0;
        api_.getInputFocus(display_, &focus, &revert);
        if (Lost() || focus == None)
            return 0;
        const Window root = DefaultRootWindow(display_);
        if (focus == PointerRoot) {
            // The keys go to the window under the pointer.
            Window rootReturn = None, child = None;
            int rx = 0, ry = 0, wx = 0, wy = 0;
            unsigned mask = 0;
            if (!api_.queryPointer(display_, root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask) || Lost())
                return 0;
            return child;  // None over the root window
        }
        if (focus == root)
            return 0;
        return TopLevelOf(focus);
    }

    std::uint64_t TopLevelOf(std::uint64_t nativeWindow) override
    {
        // Up the tree to the window whose parent is the root: the window
        // manager's frame, or the program's own window without one. Focus
        // moving between the windows of one program is not a move.
        Window window = Window(nativeWindow);
        const Window root = DefaultRootWindow(display_);
        for (int depth = 0; depth < 64 && window != None && window != root && !Lost(); ++depth) {
            Window rootReturn = None, parent = None, *children = nullptr;
            unsigned count = 0;
            if (!api_.queryTree(display_, window, &rootReturn, &parent, &children, &count))
                return window;  // gone: the number still names it
            if (children)
                api_.free(children);
            if (parent == root || parent == None)
                return window;
            window = parent;
        }
        return window == root ? 0 : window;
    }

    bool Lost() override { return std::find(lostDisplays.begin(), lostDisplays.end(), display_) != lostDisplays.end(); }

private:
    // Keysyms of the keymap's current group, the group's own or else the
    // first group's.
    unsigned long Keysym(unsigned keycode, int level) const
    {
        const unsigned long keysym = api_.keycodeToKeysym(display_, KeyCode(keycode), group_, level);
        return keysym != NoSymbol ? keysym : api_.keycodeToKeysym(display_, KeyCode(keycode), 0, level);
    }

    // Every keycode translated as the back end translates a key event: the
    // lowest keycode of each virtual key (and of each left/right modifier).
    void ReadKeymap()
    {
        int minKeycode = 0, maxKeycode = 0;
        api_.displayKeycodes(display_, &minKeycode, &maxKeycode);
        XkbStateRec state{};
        group_ = api_.getState(display_, XkbUseCoreKbd, &state) == Success ? state.group : 0;
        for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
            const unsigned long level0 = Keysym(unsigned(keycode), 0);
            const KuX11Key key = KuX11KeyOfKeysyms(level0, level0, Keysym(unsigned(keycode), 1));
            modifierOf_[size_t(keycode) & 255] = ModifierOfKeysym(level0);
            for (int vk : {key.virtualKey, key.sideKey}) {
                if (vk > 0 && vk < int(byVirtualKey_.size()) && byVirtualKey_[size_t(vk)] == 0)
                    byVirtualKey_[size_t(vk)] = unsigned(keycode);
            }
        }
    }

    unsigned Place(const char *name) const
    {
        const auto place = places_.find(name);
        return place == places_.end() ? 0 : place->second;
    }

    // The key at a place that only some keyboards have, when the keymap
    // gives it a character.
    unsigned PlaceWithKeysym(const char *name) const
    {
        const unsigned keycode = Place(name);
        return keycode != 0 && Keysym(keycode, 0) != NoSymbol ? keycode : 0;
    }

    unsigned KeycodeOf(const PcKeyPress &press) const
    {
        switch (press.jaKey) {
        case JaKey::Yen:
            if (const unsigned yen = PlaceWithKeysym("AE13"))
                return yen;
            return Place("BKSL");
        case JaKey::Ro:
            if (const unsigned ro = PlaceWithKeysym("AB11"))
                return ro;
            return Place("BKSL");
        case JaKey::BracketRight:
            // The key right of ":" on a JA keyboard, the backslash key on
            // a US one: scan code 0x2B on both.
            return Place("BKSL");
        case JaKey::Other: break;
        }
        if (const char *place = KuX11UsPlaceOfVirtualKey(press.virtualKey))
            return Place(place);
        if (press.virtualKey <= 0 || press.virtualKey >= int(byVirtualKey_.size()))
            return 0;
        return byVirtualKey_[size_t(press.virtualKey)];
    }

    XApi api_;
    Display *display_;
    std::map<std::string, unsigned> places_;
    int group_ = 0;
    std::array<unsigned, 256> byVirtualKey_{};
    std::array<unsigned, 256> modifierOf_{};  // HeldModifier bit of each keycode
};

}  // namespace

std::unique_ptr<KeySender> OpenKeySender(std::string &error)
{
    static XApi api;
    static bool loaded = false;
    if (!loaded && !LoadApi(api, error))
        return nullptr;
    loaded = true;

    const char *name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        error = "no X display to type into (DISPLAY is not set)";
        return nullptr;
    }
    Display *display = api.openDisplay(nullptr);
    if (display == nullptr) {
        error = std::string("cannot open the X display \"") + name + "\"";
        return nullptr;
    }

    int event = 0, failure = 0, major = 0, minor = 0;
    if (!api.testQueryExtension(display, &event, &failure, &major, &minor)) {
        api.closeDisplay(display);
        error = std::string("the X display \"") + name + "\" has no XTEST extension, which pressing keys needs";
        return nullptr;
    }
    std::map<std::string, unsigned> places = ReadPlaces(api, display);
    if (places.empty()) {
        api.closeDisplay(display);
        error = std::string("the X display \"") + name + "\" gives no XKB key names, which finding the keys needs";
        return nullptr;
    }
    // Installed once, in front of the handlers the process had then.
    static bool handlersInstalled = false;
    if (!handlersInstalled) {
        previousErrorHandler = api.setErrorHandler(OnXError);
        previousIOErrorHandler = api.setIOErrorHandler(OnIOError);
        exitHandlerAvailable = api.setIOErrorExitHandler != nullptr;
        handlersInstalled = true;
    }
    senderDisplays.push_back(display);
    if (api.setIOErrorExitHandler)
        api.setIOErrorExitHandler(display, OnIOErrorExit, nullptr);
    return std::unique_ptr<KeySender>(new X11KeySender(api, display, std::move(places)));
}

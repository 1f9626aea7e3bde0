// The X11 key sender: XTest presses the keycode of the key at the wanted
// place of the keyboard, found by its XKB key name ("AD11" is the key right
// of P), whatever characters the current keymap gives that key: emulators
// map PC keys to FM-7 keys by their place. Keys outside the main block
// (space, Enter, function and cursor keys), whose keysyms are the same on
// every keymap, are found by the X11 back end's translation of their
// keysyms. libX11 and libXtst are loaded here, when the first sender is
// opened, so that zentaku-keys converts on machines without any X library.
#include "KeySender.h"

#include "KuMessages.h"
#include "KuX11Keysyms.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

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
           Resolve(xtst, "XTestFakeKeyEvent", api.testFakeKeyEvent, error);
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

class X11KeySender : public KeySender {
public:
    X11KeySender(const XApi &api, Display *display, std::map<std::string, unsigned> places)
        : api_(api), display_(display), places_(std::move(places))
    {
        ReadKeymap();
    }
    ~X11KeySender() override
    {
        api_.sync(display_, False);
        api_.closeDisplay(display_);
    }

    bool Find(const PcKeyPress &press) override { return KeycodeOf(press) != 0; }

    bool Key(const PcKeyPress &press, bool down) override
    {
        const unsigned keycode = KeycodeOf(press);
        return keycode != 0 && api_.testFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
    }

    bool Shift(bool down) override
    {
        unsigned keycode = Place("LFSH");
        if (keycode == 0)
            keycode = byVirtualKey_[KU_VK_LSHIFT];
        return keycode != 0 && api_.testFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
    }

    void Flush() override { api_.sync(display_, False); }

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
    return std::unique_ptr<KeySender>(new X11KeySender(api, display, std::move(places)));
}

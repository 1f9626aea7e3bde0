// The X11 key sender: XTest presses the keycode that the X11 back end would
// translate to the wanted virtual key in the current keymap. libX11 and
// libXtst are loaded here, when the first sender is opened, so that
// zentaku-keys converts on machines without any X library.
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

namespace {

// The functions used, resolved from the loaded libraries. The declarations
// of the X headers give their types; nothing here links against them.
struct XApi {
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XDisplayKeycodes) displayKeycodes = nullptr;
    decltype(&XkbKeycodeToKeysym) keycodeToKeysym = nullptr;
    decltype(&XkbGetState) getState = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XTestQueryExtension) testQueryExtension = nullptr;
    decltype(&XTestFakeKeyEvent) testFakeKeyEvent = nullptr;
};

template <typename F>
bool Resolve(void *library, const char *name, F &function, std::string &error)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function) error = std::string("cannot find ") + name + " in the X libraries";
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
           Resolve(x11, "XkbGetState", api.getState, error) && Resolve(x11, "XSync", api.sync, error) &&
           Resolve(xtst, "XTestQueryExtension", api.testQueryExtension, error) &&
           Resolve(xtst, "XTestFakeKeyEvent", api.testFakeKeyEvent, error);
}

class X11KeySender : public KeySender {
public:
    X11KeySender(const XApi &api, Display *display) : api_(api), display_(display) { ReadKeymap(); }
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
        PcKeyPress shift;
        shift.virtualKey = KU_VK_LSHIFT;
        return Key(shift, down);
    }

    void Flush() override { api_.sync(display_, False); }

private:
    // Every keycode of the keymap's current group, translated as the back
    // end translates a key event: the lowest keycode of each virtual key
    // (and of each left/right modifier) is the one pressed.
    void ReadKeymap()
    {
        int minKeycode = 0, maxKeycode = 0;
        api_.displayKeycodes(display_, &minKeycode, &maxKeycode);
        XkbStateRec state{};
        const int group = api_.getState(display_, XkbUseCoreKbd, &state) == Success ? state.group : 0;
        for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
            const KeyCode code = KeyCode(keycode);
            unsigned long level0 = api_.keycodeToKeysym(display_, code, group, 0);
            unsigned long level1 = api_.keycodeToKeysym(display_, code, group, 1);
            if (level0 == NoSymbol) level0 = api_.keycodeToKeysym(display_, code, 0, 0);
            if (level1 == NoSymbol) level1 = api_.keycodeToKeysym(display_, code, 0, 1);
            const KuX11Key key = KuX11KeyOfKeysyms(level0, level0, level1);
            for (int vk : {key.virtualKey, key.sideKey}) {
                if (vk > 0 && vk < int(byVirtualKey_.size()) && byVirtualKey_[size_t(vk)] == 0)
                    byVirtualKey_[size_t(vk)] = unsigned(keycode);
            }
            // The JA keyboard's "\ ろ" key carries backslash and underscore.
            if (level0 == XK_backslash && level1 == XK_underscore && roKey_ == 0) roKey_ = unsigned(keycode);
        }
    }

    unsigned KeycodeOf(const PcKeyPress &press) const
    {
        if (press.roKey && roKey_ != 0) return roKey_;
        if (press.virtualKey <= 0 || press.virtualKey >= int(byVirtualKey_.size())) return 0;
        return byVirtualKey_[size_t(press.virtualKey)];
    }

    XApi api_;
    Display *display_;
    std::array<unsigned, 256> byVirtualKey_{};
    unsigned roKey_ = 0;
};

}  // namespace

std::unique_ptr<KeySender> OpenKeySender(std::string &error)
{
    static XApi api;
    static bool loaded = false;
    if (!loaded && !LoadApi(api, error)) return nullptr;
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
    return std::unique_ptr<KeySender>(new X11KeySender(api, display));
}

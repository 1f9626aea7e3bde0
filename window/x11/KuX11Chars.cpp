#include "KuX11Chars.h"

#include "KuEmulatedWin32.h"
#include "KuUtf8.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cwchar>

namespace {

void AppendUtf16(std::vector<std::uint16_t> &units, unsigned codePoint)
{
    if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        units.push_back(std::uint16_t(0xD800 + (codePoint >> 10)));
        units.push_back(std::uint16_t(0xDC00 + (codePoint & 0x3FF)));
    } else {
        units.push_back(std::uint16_t(codePoint));
    }
}

// Bytes of the locale's character set (what XLookupString gives); a byte
// the locale cannot read is taken as Latin-1, XLookupString's fallback.
std::vector<std::uint16_t> Utf16FromLocale(const char *text, int length)
{
    std::vector<std::uint16_t> units;
    std::mbstate_t state{};
    for (int i = 0; i < length;) {
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, text + i, std::size_t(length - i), &state);
        if (used == std::size_t(-1) || used == std::size_t(-2)) {
            AppendUtf16(units, static_cast<unsigned char>(text[i]));
            state = std::mbstate_t{};
            ++i;
            continue;
        }
        AppendUtf16(units, unsigned(wide));
        i += used == 0 ? 1 : int(used);
    }
    return units;
}

// The text of a key press and the keysym it stands for.
std::vector<std::uint16_t> LookUp(XIC inputContext, XKeyEvent event, KeySym &keysym)
{
    keysym = NoSymbol;
    if (inputContext)
        return KuX11InputContextText(inputContext, event, keysym);
    char text[32];
    const int length = XLookupString(&event, text, int(sizeof text), &keysym, nullptr);
    return Utf16FromLocale(text, length);
}

}  // namespace

std::vector<std::uint16_t> KuX11Utf16FromUtf8(const std::string &text)
{
    std::vector<std::uint16_t> units;
    for (const std::int32_t code : KuDecodeUtf8Skipping(text))
        AppendUtf16(units, unsigned(code));
    return units;
}

std::vector<std::uint16_t> KuX11InputContextText(XIC inputContext, XKeyEvent &event, KeySym &keysym)
{
    keysym = NoSymbol;
    std::string text(32, '\0');
    Status status = 0;
    int length = Xutf8LookupString(inputContext, &event, &text[0], int(text.size()), &keysym, &status);
    if (status == XBufferOverflow) {
        text.resize(std::size_t(length) + 1);
        length = Xutf8LookupString(inputContext, &event, &text[0], int(text.size()), &keysym, &status);
    }
    if ((status != XLookupChars && status != XLookupBoth) || length <= 0)
        return {};
    text.resize(std::size_t(length));
    return KuX11Utf16FromUtf8(text);
}

std::vector<std::uint16_t> KuX11TypedCharacters(Display *display, XIC inputContext, const XKeyEvent &press,
                                                int virtualKey)
{
    const bool ctrl = (press.state & ControlMask) != 0;
    const bool alt = (press.state & Mod1Mask) != 0;
    if (ctrl && !alt) {
        // Win32's own control characters, not X11's (which has Ctrl+8 as DEL,
        // Ctrl+3 as ESC and Ctrl+Space as NUL).
        const int c = KuEmuControlCharacter(virtualKey, (press.state & ShiftMask) != 0);
        return c < 0 ? std::vector<std::uint16_t>() : std::vector<std::uint16_t>{std::uint16_t(c)};
    }
    XKeyEvent event = press;
    if (ctrl && alt) {
        // Ctrl+Alt is AltGr on Win32: the key's third-level character, and
        // nothing on a key that has none.
        const int group = (press.state >> 13) & 3;
        const bool shift = (press.state & ShiftMask) != 0;
        const KeySym third = XkbKeycodeToKeysym(display, KeyCode(press.keycode), group, shift ? 3 : 2);
        const unsigned levelThree = XkbKeysymToModifiers(display, XK_ISO_Level3_Shift);
        if (third == NoSymbol || levelThree == 0)
            return {};
        event.state = (press.state & ~unsigned(ControlMask | Mod1Mask)) | levelThree;
    }
    KeySym keysym = NoSymbol;
    std::vector<std::uint16_t> units = LookUp(inputContext, event, keysym);
    if (keysym == XK_Delete || keysym == XK_KP_Delete)
        return {};  // Win32 types no character for Delete
    return units;
}

// A modal message box of plain Xlib: the text, an OK button; Enter, Escape,
// Space, a click on OK or the window manager's close ends it. Without a
// display there is no box (the framework has put the text on standard error).
#include "KuSimpleWindowInternal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The vector starts with one empty string, so lines.back() is valid from the first character on.
// Empty text gives one empty line, and "a\n" gives "a" and an empty line, so a closing newline
// still takes up a row.
std::vector<std::string> Lines(const char *text)
{
    std::vector<std::string> lines(1);
    for (const char *p = text; *p; ++p) {
        if (*p == '\n')
            lines.emplace_back();
        else
            lines.back() += *p;
    }
    return lines;
}

}  // namespace

// Blocks the caller in an event loop of its own until the box ends. The text must not be null,
// since it is read without a test; the caption may be.
void KuX11ShowMessageBox(Display *, Window owner, const char *text, const char *caption)
{
    const char *title = caption ? caption : KU_DEFAULT_BOX_CAPTION;

    // A connection of its own: the framework's event queue is left untouched.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const int screen = DefaultScreen(display);
    XFontStruct *font = XLoadQueryFont(display, "fixed");
    // Without the font the layout falls back on fixed measures, here and at 7 pixels a character
    // below, and the graphics context keeps its default font.
    const int ascent = font ? font->ascent : 11;
    const int lineHeight = font ? font->ascent + font->descent : 14;
    const std::vector<std::string> lines = Lines(text);
    int textWidth = 0;
    for (const std::string &line : lines) {
        const int w = font ? XTextWidth(font, line.c_str(), int(line.size())) : int(line.size()) * 7;
        textWidth = std::max(textWidth, w);
    }
    const int margin = 20;
    const int buttonWidth = 80;
    const int buttonHeight = lineHeight + 10;
    const int width = std::max(textWidth, buttonWidth) + 2 * margin;
    // With the fallback measures, one line of 10 characters is 70 wide, so the button's 80
    // decides: width 120, button height 24, height 20 + 14 + 20 + 24 + 10 = 88, and the button at
    // 20, 54.
    const int height = margin + int(lines.size()) * lineHeight + margin + buttonHeight + margin / 2;
    const int buttonX = (width - buttonWidth) / 2;
    const int buttonY = height - buttonHeight - margin / 2;
    const int x = (DisplayWidth(display, screen) - width) / 2;
    const int y = (DisplayHeight(display, screen) - height) / 2;

    const unsigned long white = WhitePixel(display, screen);
    const unsigned long black = BlackPixel(display, screen);
    Window box = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, unsigned(width), unsigned(height), 1,
                                     black, white);
    // Selected before the window is mapped, or the first MapNotify and Expose could be missed.
    // ClientMessage needs no mask.
    XSelectInput(display, box, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XStoreName(display, box, title);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With this protocol set, the window manager's close arrives as a ClientMessage that the loop
    // can handle.
    XSetWMProtocols(display, box, &deleteWindow, 1);
    if (owner)
        XSetTransientForHint(display, box, owner);
    Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Xlib takes format 32 data as an array of longs, which an Atom matches in size.
    XChangeProperty(display, box, windowType, 4 /* XA_ATOM */, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&dialog), 1);
    XSizeHints *hints = XAllocSizeHints();
    hints->flags = PPosition | PMinSize | PMaxSize;
    hints->x = x;
    hints->y = y;
    // Equal minimum and maximum ask for a fixed size, as the layout is computed only once.
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, box, hints);
    XFree(hints);
    GC gc = XCreateGC(display, box, 0, nullptr);
    XSetForeground(display, gc, black);
    if (font)
        XSetFont(display, gc, font->fid);
    XMapRaised(display, box);

    bool done = false;
    bool pressedOnButton = false;
    while (!done) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        // Focus waits for the mapping because the server answers BadMatch for a window that is not
        // viewable.
        case MapNotify: XSetInputFocus(display, box, RevertToParent, CurrentTime); break;
        case Expose:
            // A count above zero means more Expose events follow; the whole box is redrawn once,
            // at the last.
            if (event.xexpose.count != 0)
                break;
            XClearWindow(display, box);
            // XDrawString takes the baseline, hence the added ascent.
            for (std::size_t i = 0; i < lines.size(); ++i)
                XDrawString(display, box, gc, margin, margin + ascent + int(i) * lineHeight, lines[i].c_str(),
                            int(lines[i].size()));
            XDrawRectangle(display, box, gc, buttonX, buttonY, unsigned(buttonWidth), unsigned(buttonHeight));
            {
                const int okWidth = font ? XTextWidth(font, "OK", 2) : 14;
                XDrawString(display, box, gc, buttonX + (buttonWidth - okWidth) / 2,
                            buttonY + (buttonHeight - lineHeight) / 2 + ascent, "OK", 2);
            }
            break;
        case KeyPress: {
            // Index 0 is the unshifted keysym, so held modifiers make no difference.
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space)
                done = true;
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            const bool inside = event.xbutton.x >= buttonX && event.xbutton.x < buttonX + buttonWidth &&
                                event.xbutton.y >= buttonY && event.xbutton.y < buttonY + buttonHeight;
            // Press and release must both fall on the button; releasing elsewhere cancels the
            // click. Any mouse button counts.
            if (event.type == ButtonPress)
                pressedOnButton = inside;
            else if (pressedOnButton && inside)
                done = true;
            break;
        }
        case ClientMessage:
            if (Atom(event.xclient.data.l[0]) == deleteWindow)
                done = true;
            break;
        default: break;
        }
    }
    XFreeGC(display, gc);
    if (font)
        XFreeFont(display, font);
    XDestroyWindow(display, box);
    XCloseDisplay(display);
}

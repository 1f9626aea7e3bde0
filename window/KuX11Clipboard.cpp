// Clipboard requests on X11: the CLIPBOARD or PRIMARY selection converted to
// UTF8_STRING (STRING, Latin-1, from owners that offer nothing else) into a
// property of a small unmapped window of our own, read back when the owner
// says it is there, in pieces when the owner sends it incrementally (INCR).
// One conversion runs at a time; requests wait their turn.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "KuX11State.h"

#include <X11/Xatom.h>

#include <climits>
#include <deque>

namespace {

KuX11Backend &x11 = kuX11;

struct Transfer {
    std::uint64_t id = 0;
    int source = KUCLIPBOARD_CLIPBOARD;
    std::int64_t askedAt = 0;
    bool asString = false;  // the second try, for owners without UTF8_STRING
    bool incremental = false;
    bool latin1 = false;
    std::string bytes;
};

struct ClipboardState {
    Window requestor = 0;
    Atom clipboard = 0;
    Atom incr = 0;
    Atom property = 0;
    std::deque<Transfer> transfers;  // the front one is under way
};

ClipboardState clip;

bool EnsureRequestor()
{
    if (clip.requestor)
        return true;
    if (!x11.display)
        return false;
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    clip.requestor =
        XCreateWindow(x11.display, x11.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &attributes);
    clip.clipboard = XInternAtom(x11.display, "CLIPBOARD", False);
    clip.incr = XInternAtom(x11.display, "INCR", False);
    clip.property = XInternAtom(x11.display, "KU_CLIPBOARD_TEXT", False);
    return clip.requestor != 0;
}

void Start(const Transfer &t)
{
    const Atom selection = t.source == KUCLIPBOARD_PRIMARY ? XA_PRIMARY : clip.clipboard;
    XDeleteProperty(x11.display, clip.requestor, clip.property);
    XConvertSelection(x11.display, selection, t.asString ? XA_STRING : x11.utf8String, clip.property, clip.requestor,
                      CurrentTime);
    XFlush(x11.display);
    x11.connectionUsed = true;
}

std::string Utf8FromLatin1(const std::string &latin1)
{
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void Finish(bool withText)
{
    Transfer t = std::move(clip.transfers.front());
    clip.transfers.pop_front();
    KuAnswerClipboardRequest(t.id, withText ? (t.latin1 ? Utf8FromLatin1(t.bytes) : t.bytes) : std::string());
    if (!clip.transfers.empty())
        Start(clip.transfers.front());
}

// Reads and deletes the property: its type, and its bytes appended to `out`.
Atom TakeProperty(std::string &out)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(x11.display, clip.requestor, clip.property, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
        return None;
    if (data) {
        if (format == 8)
            out.append(reinterpret_cast<const char *>(data), count);
        XFree(data);
    }
    x11.connectionUsed = true;
    return type;
}

void OnSelectionNotify(const XSelectionEvent &event)
{
    if (clip.transfers.empty() || event.requestor != clip.requestor)
        return;
    Transfer &t = clip.transfers.front();
    if (event.property == None) {
        if (!t.asString) {
            t.asString = true;
            Start(t);
        } else {
            Finish(false);
        }
        return;
    }
    const Atom type = TakeProperty(t.bytes);
    if (type == clip.incr) {
        // Deleting the property asked for the first piece.
        t.bytes.clear();
        t.incremental = true;
        return;
    }
    t.latin1 = type == XA_STRING;
    Finish(true);
}

void OnPropertyNotify(const XPropertyEvent &event)
{
    if (clip.transfers.empty() || event.window != clip.requestor || event.atom != clip.property ||
        event.state != PropertyNewValue || !clip.transfers.front().incremental)
        return;
    Transfer &t = clip.transfers.front();
    const size_t before = t.bytes.size();
    const Atom type = TakeProperty(t.bytes);
    t.latin1 = type == XA_STRING;
    if (t.bytes.size() == before)
        Finish(true);  // the empty piece ends the transfer
}

}  // namespace

void KuBackEndRequestClipboardText(KuWindowHandle, int source, std::uint64_t id)
{
    if (!EnsureRequestor()) {
        KuAnswerClipboardRequest(id, "");
        return;
    }
    // An owner that never answered holds up no later request: its transfer
    // has long been answered empty by the framework.
    const std::int64_t now = KuClockMilliseconds();
    while (!clip.transfers.empty() && now - clip.transfers.front().askedAt >= KU_CLIPBOARD_ANSWER_MILLISECONDS)
        clip.transfers.pop_front();
    Transfer t;
    t.id = id;
    t.source = source;
    t.askedAt = now;
    clip.transfers.push_back(t);
    if (clip.transfers.size() == 1)
        Start(clip.transfers.front());
}

bool KuX11OnClipboardEvent(XEvent &event)
{
    switch (event.type) {
    case SelectionNotify: OnSelectionNotify(event.xselection); return true;
    case PropertyNotify: OnPropertyNotify(event.xproperty); return true;
    default: return false;
    }
}

// Clipboard requests on X11: the CLIPBOARD or PRIMARY selection converted to
// UTF8_STRING (STRING, Latin-1, from owners that offer nothing else) into a
// property of a small unmapped window of our own, read back when the owner
// says it is there, in pieces when the owner sends it incrementally (INCR).
//
// Each request has a property of its own, so that requests run side by side
// and an answer is told apart by the property it names: a request made while
// an owner that does not answer holds up an earlier one is still asked for
// at once, and an answer that comes after the framework has given up on its
// request is never taken for a later one. A request given up on keeps its
// property until its late answer comes or for KU_CLIPBOARD_RETIRED_MS more.
//
// A text over KU_CLIPBOARD_TEXT_LIMIT is refused as soon as its size shows:
// a property is read no further than the limit, and an incremental transfer
// is stopped by leaving its piece unread. Its property is then abandoned for
// a fresh one, so that the owner, still waiting for the piece to be taken,
// never writes into a property given to another request.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "KuX11State.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <string>

namespace {

KuX11Backend &x11 = kuX11;

// Requests under way at once; more wait for a property to come free.
constexpr int KU_CLIPBOARD_PROPERTIES = 8;
// How long a property stays with a request given up on, for its late answer.
constexpr std::int64_t KU_CLIPBOARD_RETIRED_MS = 10000;

struct Transfer {
    std::uint64_t id = 0;
    int source = KUCLIPBOARD_CLIPBOARD;
    std::int64_t askedAt = 0;
    bool asString = false;  // the second try, for owners without UTF8_STRING
    bool incremental = false;
    bool latin1 = false;
    bool givenUp = false;         // answered empty by the framework's deadline
    std::uint64_t announced = 0;  // the size an incremental transfer gave
    std::string bytes;
    std::uint64_t utf8Size = 0;  // the size of `bytes` once it is UTF-8
};

struct Slot {
    bool used = false;
    Atom property = 0;
    Transfer transfer;
};

struct ClipboardState {
    Window requestor = 0;
    Atom clipboard = 0;
    Atom incr = 0;
    Slot slots[KU_CLIPBOARD_PROPERTIES];
    std::deque<Transfer> waiting;  // for a free property, oldest first
    int propertiesMade = 0;        // names given out, for fresh ones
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
    char names[KU_CLIPBOARD_PROPERTIES][24];
    char *list[KU_CLIPBOARD_PROPERTIES];
    Atom atoms[KU_CLIPBOARD_PROPERTIES] = {};
    for (int i = 0; i < KU_CLIPBOARD_PROPERTIES; ++i) {
        std::snprintf(names[i], sizeof names[i], "KU_CLIPBOARD_TEXT_%d", i);
        list[i] = names[i];
    }
    XInternAtoms(x11.display, list, KU_CLIPBOARD_PROPERTIES, False, atoms);
    for (int i = 0; i < KU_CLIPBOARD_PROPERTIES; ++i)
        clip.slots[i].property = atoms[i];
    clip.propertiesMade = KU_CLIPBOARD_PROPERTIES;
    return clip.requestor != 0;
}

Atom SelectionOf(const Transfer &t)
{
    return t.source == KUCLIPBOARD_PRIMARY ? XA_PRIMARY : clip.clipboard;
}

Atom TargetOf(const Transfer &t)
{
    return t.asString ? XA_STRING : x11.utf8String;
}

void Start(Slot &slot)
{
    XDeleteProperty(x11.display, clip.requestor, slot.property);
    XConvertSelection(x11.display, SelectionOf(slot.transfer), TargetOf(slot.transfer), slot.property, clip.requestor,
                      CurrentTime);
    XFlush(x11.display);
    x11.connectionUsed = true;
}

// Starts waiting requests in the properties that are free.
void StartWaiting()
{
    for (Slot &slot : clip.slots) {
        if (clip.waiting.empty())
            return;
        if (slot.used)
            continue;
        slot.used = true;
        slot.transfer = std::move(clip.waiting.front());
        clip.waiting.pop_front();
        Start(slot);
    }
}

void Release(Slot &slot)
{
    XDeleteProperty(x11.display, clip.requestor, slot.property);
    x11.connectionUsed = true;
    slot.used = false;
    slot.transfer = Transfer();
}

// Requests past the framework's deadline are given up on: waiting ones are
// dropped, running ones keep their property for a while for the late answer.
void Expire(std::int64_t now)
{
    while (!clip.waiting.empty() && now - clip.waiting.front().askedAt >= KU_CLIPBOARD_ANSWER_MILLISECONDS)
        clip.waiting.pop_front();
    bool released = false;
    for (Slot &slot : clip.slots) {
        if (!slot.used)
            continue;
        const std::int64_t waited = now - slot.transfer.askedAt;
        if (waited >= KU_CLIPBOARD_ANSWER_MILLISECONDS + KU_CLIPBOARD_RETIRED_MS) {
            Release(slot);
            released = true;
        } else if (waited >= KU_CLIPBOARD_ANSWER_MILLISECONDS) {
            slot.transfer.givenUp = true;
        }
    }
    if (released)
        StartWaiting();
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

// The request's answer (none for one given up on), and its property freed
// for the next waiting request.
void Finish(Slot &slot, bool withText)
{
    const Transfer &t = slot.transfer;
    if (!t.givenUp)
        KuAnswerClipboardRequest(t.id, withText ? (t.latin1 ? Utf8FromLatin1(t.bytes) : t.bytes) : std::string());
    Release(slot);
    StartWaiting();
}

// The size a text of `bytes` has once it is UTF-8: Latin-1 beyond ASCII
// takes two bytes a character.
std::uint64_t Utf8Size(const std::string &bytes, bool latin1)
{
    std::uint64_t size = bytes.size();
    if (latin1)
        for (unsigned char c : bytes)
            size += c >= 0x80 ? 1 : 0;
    return size;
}

// A text over the limit: answered without text, with its size as far as it
// is known. An incremental transfer is stopped: its property, holding the
// piece the owner waits to see taken, is left as it is, and the request's
// place gets a fresh property.
void Refuse(Slot &slot, std::uint64_t size)
{
    Transfer &t = slot.transfer;
    if (!t.givenUp)
        KuAnswerClipboardRequest(t.id, std::string(), std::max<std::uint64_t>(size, t.announced));
    if (t.incremental) {
        char name[32];
        std::snprintf(name, sizeof name, "KU_CLIPBOARD_TEXT_%d", clip.propertiesMade++);
        slot.property = XInternAtom(x11.display, name, False);
        slot.used = false;
        slot.transfer = Transfer();
        x11.connectionUsed = true;
    } else {
        Release(slot);
    }
    StartWaiting();
}

struct PropertyRead {
    Atom type = None;
    std::uint64_t size = 0;  // all the property's bytes, read or not
};

// Reads the property, but no more than `room` bytes of text (appended to
// `out`), and deletes it once it is read in full; a longer one is left
// whole, and the size it gives tells the caller. An INCR property's value,
// the size the owner announces, goes to `announced`.
PropertyRead TakeProperty(Atom property, std::string &out, std::uint64_t room, std::uint64_t &announced)
{
    PropertyRead read;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // In 32-bit units: one more than the room, so that a property that
    // fits exactly is read, and deleted, in full.
    const long length = long(std::min<std::uint64_t>(room / 4 + 1, LONG_MAX / 4));
    x11.connectionUsed = true;
    if (XGetWindowProperty(x11.display, clip.requestor, property, 0, length, False, AnyPropertyType, &read.type,
                           &format, &count, &after, &data) != Success)
        return PropertyRead();
    read.size = std::uint64_t(count) * (format == 8 ? 1 : format / 8) + after;
    if (data) {
        if (format == 8 && read.size <= room)
            out.append(reinterpret_cast<const char *>(data), count);
        if (read.type == clip.incr && format == 32 && count > 0)
            announced = std::uint64_t(reinterpret_cast<const unsigned long *>(data)[0] & 0xFFFFFFFFul);
        XFree(data);
    }
    // Deleting an INCR property asks for the first piece: not of a text
    // announced over the limit.
    const bool tooLong = format == 8 ? read.size > room : read.type == clip.incr && announced > KU_CLIPBOARD_TEXT_LIMIT;
    if (after == 0 && !tooLong)
        XDeleteProperty(x11.display, clip.requestor, property);
    return read;
}

// What the transfer may still take.
std::uint64_t RoomLeft(const Transfer &t)
{
    return t.utf8Size >= KU_CLIPBOARD_TEXT_LIMIT ? 0 : KU_CLIPBOARD_TEXT_LIMIT - t.utf8Size;
}

// Reads the next piece of the transfer into its bytes: false when the text
// has grown over the limit (the transfer is refused then).
bool TakePiece(Slot &slot, PropertyRead &read)
{
    Transfer &t = slot.transfer;
    const std::uint64_t room = RoomLeft(t);
    std::string piece;
    read = TakeProperty(slot.property, piece, room, t.announced);
    t.latin1 = read.type == XA_STRING;
    const std::uint64_t pieceSize = read.size <= room ? Utf8Size(piece, t.latin1) : read.size;
    if (pieceSize > room) {
        Refuse(slot, t.utf8Size + pieceSize);
        return false;
    }
    t.bytes += piece;
    t.utf8Size += pieceSize;
    return true;
}

// The request an answer is for: by the property it names; a refusal names
// none, and goes to the oldest request for that selection and target, one
// still awaited before one given up on.
Slot *SlotAnswered(const XSelectionEvent &event)
{
    Slot *found = nullptr;
    for (Slot &slot : clip.slots) {
        if (!slot.used)
            continue;
        if (event.property != None) {
            if (slot.property == event.property)
                return &slot;
            continue;
        }
        if (SelectionOf(slot.transfer) != event.selection || TargetOf(slot.transfer) != event.target)
            continue;
        const bool better = !found || (found->transfer.givenUp && !slot.transfer.givenUp) ||
                            (found->transfer.givenUp == slot.transfer.givenUp && slot.transfer.id < found->transfer.id);
        if (better)
            found = &slot;
    }
    return found;
}

void OnSelectionNotify(const XSelectionEvent &event)
{
    if (event.requestor != clip.requestor)
        return;
    Slot *slot = SlotAnswered(event);
    if (!slot)
        return;
    Transfer &t = slot->transfer;
    if (event.property == None) {
        if (!t.asString && !t.givenUp) {
            t.asString = true;
            Start(*slot);
        } else {
            Finish(*slot, false);
        }
        return;
    }
    PropertyRead read;
    if (!TakePiece(*slot, read))
        return;
    if (read.type == clip.incr) {
        t.bytes.clear();
        t.incremental = true;
        if (t.announced > KU_CLIPBOARD_TEXT_LIMIT) {
            // Refused before the first piece: the INCR property stays
            // undeleted, so that the owner is never asked for one.
            Refuse(*slot, t.announced);
            return;
        }
        // Deleting the property asked for the first piece. A request given
        // up on still takes its pieces, so that the owner is not left
        // waiting and writes no piece into a property given to another.
        return;
    }
    Finish(*slot, true);
}

void OnPropertyNotify(const XPropertyEvent &event)
{
    if (event.window != clip.requestor || event.state != PropertyNewValue)
        return;
    for (Slot &slot : clip.slots) {
        if (!slot.used || slot.property != event.atom || !slot.transfer.incremental)
            continue;
        const size_t before = slot.transfer.bytes.size();
        PropertyRead read;
        // Over the limit, the piece stays unread, which stops the owner.
        if (TakePiece(slot, read) && slot.transfer.bytes.size() == before)
            Finish(slot, true);  // the empty piece ends the transfer
        return;
    }
}

}  // namespace

void KuBackEndRequestClipboardText(KuWindowHandle, int source, std::uint64_t id)
{
    if (!EnsureRequestor()) {
        KuAnswerClipboardRequest(id, "");
        return;
    }
    const std::int64_t now = KuClockMilliseconds();
    Expire(now);
    Transfer t;
    t.id = id;
    t.source = source;
    t.askedAt = now;
    clip.waiting.push_back(std::move(t));
    StartWaiting();
}

namespace {

Bool IsClipboardAnswer(Display *, XEvent *event, XPointer)
{
    return (event->type == SelectionNotify && event->xselection.requestor == clip.requestor) ||
           (event->type == PropertyNotify && event->xproperty.window == clip.requestor);
}

}  // namespace

bool KuX11TakeClipboardAnswers()
{
    if (!clip.requestor)
        return false;
    bool taken = false;
    XEvent event;
    while (XCheckIfEvent(x11.display, &event, IsClipboardAnswer, nullptr)) {
        KuX11OnClipboardEvent(event);
        taken = true;
    }
    return taken;
}

bool KuX11OnClipboardEvent(XEvent &event)
{
    switch (event.type) {
    case SelectionNotify:
        Expire(KuClockMilliseconds());
        OnSelectionNotify(event.xselection);
        return true;
    case PropertyNotify:
        Expire(KuClockMilliseconds());
        OnPropertyNotify(event.xproperty);
        return true;
    default: return false;
    }
}

// The scripted back end: a platform made of test-controlled state, with the
// Win32 behaviour it lacks emulated as on X11 (KuEmulatedWin32.cpp).
#include "KuBackEnd.h"
#include "KuEmulatedWin32.h"
#include "KuScriptedBackEnd.h"
#include "KuSimpleWindowInternal.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unistd.h>

namespace {

// Stands in for a window system by keeping its state in one Script object that tests fill and
// read. The KuScript functions set what the platform will report or queue messages; the KuBackEnd
// and KuEmu functions answer the framework from that state and note its requests in the record. A
// message goes from the queue through KuBackEndPeekMessage, KuBackEndTranslateMessage and
// KuBackEndDispatchMessage to KuWindowProc. The character paired with a key waits in currentChar
// between the first two, so both must handle the same message in that order. Creation, painting
// and destruction call KuWindowProc directly, without the queue.
struct ScriptedMessage {
    KuMessage message;
    int translatedChar = 0;
};

// The member initialisers are the state a test starts from: KuScriptReset assigns a fresh Script,
// so a new field needs its neutral value here to be reset as well.
struct Script {
    std::deque<ScriptedMessage> queue;
    int currentChar = 0;  // translation of the message just taken
    // Indexed by virtual key; setters and getters mask the index with 0xFF, so 0x110 lands on
    // entry 0x10 instead of outside the array.
    bool keyDown[256] = {};
    bool buttonDown[256] = {};
    bool foreground = true;
    int cursorX = 0;
    int cursorY = 0;
    std::uint32_t tick = 0;
    bool imeContext = true;
    std::vector<std::uint16_t> imeUnits;
    long imeBytes = 0;
    int imeHeld = 0;
    std::vector<KuTouchInput> touch;
    bool touchFetch = true;
    int touchClosed = 0;
    bool registerFails = false;
    bool createFails = false;
    std::vector<KuPixelFormatDescriptor> formats = {DefaultFormat()};
    bool setFormatFails = false;
    bool glVersionSet = false;  // else the context offers OpenGL 2.1
    std::string glVersion;      // empty: none can be read
    std::string exePath;
    bool exeReadable = false;
    int windowX = 0;
    int windowY = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int screenDpi = 0;
    bool framesKept = false;
    std::uint32_t style = 0;
    // Set by showing the window and cleared by KuEmuValidateWindow; while it is set,
    // KuBackEndUpdateWindow sends a paint message.
    bool invalid = false;
    void (*sleepObserver)(int) = nullptr;
    // Index 0 is the clipboard, index 1 the primary selection.
    std::string clipboardText[2];
    bool clipboardAnswers = true;
    std::deque<std::pair<std::uint64_t, int>> clipboardAsked;  // request id, source
    KuScriptRecord record;

    // The one format a new script offers, so that a test which sets no formats still gets a
    // double-buffered OpenGL window. Red starts at bit 16 and green at bit 8 of the pixel.
    static KuPixelFormatDescriptor DefaultFormat()
    {
        KuPixelFormatDescriptor f;
        f.nSize = sizeof f;
        f.nVersion = 1;
        f.dwFlags = KU_PFD_DRAW_TO_WINDOW | KU_PFD_SUPPORT_OPENGL | KU_PFD_DOUBLEBUFFER;
        f.cColorBits = 24;
        f.cRedBits = f.cGreenBits = f.cBlueBits = 8;
        f.cRedShift = 16;
        f.cGreenShift = 8;
        f.cDepthBits = 24;
        f.cStencilBits = 8;
        return f;
    }
};

Script &S()
{
    // Never destroyed: the framework's exit steps (the 100 ms pause) run
    // after static destruction has begun and still record into the script.
    static Script &script = *new Script;
    return script;
}

// Distinct addresses stand for the handles.
int windowObject;
// The address reported as the foreground window when another program is in front: not null, yet
// different from Window().
int otherWindowObject;
int deviceContextObject;
int glContextObject;
int imeContextObject;
// The vector is never resized, so the element addresses handed out as palette handles stay put.
std::vector<int> paletteObjects(16);

KuWindowHandle Window()
{
    return &windowObject;
}

}  // namespace

// --- Test controls ----------------------------------------------------------

void KuScriptSetClipboardText(int source, const std::string &utf8)
{
    S().clipboardText[source == KUCLIPBOARD_PRIMARY ? 1 : 0] = utf8;
}

void KuScriptSetClipboardAnswers(bool answers)
{
    // While answers are off, requests pile up in clipboardAsked, which lets a test play an owner
    // that stays silent. Once they are on again, the next KuBackEndPeekMessage answers the whole
    // backlog in order.
    S().clipboardAnswers = answers;
}

void KuBackEndRequestClipboardText(KuWindowHandle, int source, std::uint64_t id)
{
    S().record.clipboardRequests.push_back(source);
    S().clipboardAsked.emplace_back(id, source);
}

void KuScriptReset()
{
    // Assigns into the existing object, so a reference from KuScriptRecorded stays valid but then
    // shows an empty record. Queued messages and unanswered clipboard requests are dropped too.
    S() = Script();
}

void KuScriptPostMessage(unsigned message, KuWParam wParam, KuLParam lParam)
{
    ScriptedMessage m;
    m.message.window = Window();
    m.message.message = message;
    m.message.wParam = wParam;
    m.message.lParam = lParam;
    S().queue.push_back(m);
}

void KuScriptPostKey(int virtualKey, int charCode, KuLParam lParam)
{
    // Whether the key counts as a system key is settled now, from the Alt bit in lParam and the
    // scripted state of Ctrl. A test that wants Ctrl held must call KuScriptSetKeyDown before
    // posting the key.
    const bool system = KuEmuIsSystemKey(virtualKey, (lParam & KU_KF_ALTDOWN_BIT) != 0, S().keyDown[KU_VK_CONTROL]);
    ScriptedMessage m;
    m.message.window = Window();
    m.message.message = KuEmuKeyMessage(true, system);
    m.message.wParam = KuWParam(virtualKey);
    m.message.lParam = lParam;
    // Travels beside the message until KuBackEndTranslateMessage turns it into character messages;
    // 0 means the key types nothing.
    m.translatedChar = charCode;
    S().queue.push_back(m);
}

int KuScriptPendingMessages()
{
    return int(S().queue.size());
}
void KuScriptClearMessages()
{
    S().queue.clear();
}
void KuScriptSetCursor(int screenX, int screenY)
{
    S().cursorX = screenX;
    S().cursorY = screenY;
}
void KuScriptSetKeyDown(int virtualKey, bool down)
{
    S().keyDown[virtualKey & 0xFF] = down;
}
void KuScriptSetButtonDown(int virtualKey, bool down)
{
    S().buttonDown[virtualKey & 0xFF] = down;
}
void KuScriptSetForeground(bool framework)
{
    S().foreground = framework;
}
void KuScriptSetTickCount(std::uint32_t tick)
{
    S().tick = tick;
}
void KuScriptSetImeContext(bool available)
{
    S().imeContext = available;
}
void KuScriptSetImeResult(const std::vector<std::uint16_t> &units, long byteLength)
{
    // The byte length is kept apart from the units and is not checked against them, so a test can
    // also report zero or a negative result.
    S().imeUnits = units;
    S().imeBytes = byteLength;
}
int KuScriptImeContextsHeld()
{
    return S().imeHeld;
}
void KuScriptSetTouchInputs(const std::vector<KuTouchInput> &records, bool fetchSucceeds)
{
    S().touch = records;
    S().touchFetch = fetchSucceeds;
}
int KuScriptTouchHandlesClosed()
{
    return S().touchClosed;
}
void KuScriptSetRegisterClassFails(bool fails)
{
    S().registerFails = fails;
}
void KuScriptSetCreateWindowFails(bool fails)
{
    S().createFails = fails;
}
void KuScriptSetPixelFormats(const std::vector<KuPixelFormatDescriptor> &formats)
{
    S().formats = formats;
}
void KuScriptSetSetPixelFormatFails(bool fails)
{
    S().setFormatFails = fails;
}
void KuScriptSetExecutablePath(const std::string &path, bool readable)
{
    S().exePath = path;
    S().exeReadable = readable;
}
KuScriptRecord &KuScriptRecorded()
{
    return S().record;
}
void KuScriptSetSleepObserver(void (*observer)(int))
{
    S().sleepObserver = observer;
}

// --- Back end -----------------------------------------------------------------

bool KuBackEndRegisterClass(const char *className, std::uint32_t classStyle, const char *iconName)
{
    if (S().registerFails)
        return false;
    // Reached on success alone: after a scripted failure the record keeps what it held before.
    S().record.registeredClass = className;
    S().record.classStyle = classStyle;
    S().record.iconName = iconName ? iconName : "";
    return true;
}

void KuBackEndAdjustWindowRect(int &left, int &top, int &right, int &bottom, std::uint32_t)
{
    // Grows a client rectangle to the outer one by the fixed script frame, whatever the style.
    // KuBackEndCreateWindow and KuBackEndSetWindowRect subtract the same four widths, so a 640 by
    // 480 client area comes back as 640 by 480.
    left -= KU_SCRIPT_FRAME_LEFT;
    top -= KU_SCRIPT_FRAME_TOP;
    right += KU_SCRIPT_FRAME_RIGHT;
    bottom += KU_SCRIPT_FRAME_BOTTOM;
}

KuWindowHandle KuBackEndCreateWindow(const char *className, const char *applicationName, const char *title,
                                     std::uint32_t style, int x, int y, int outerWidth, int outerHeight)
{
    if (S().createFails) {
        KuNoteFailureCause("the script fails the window's creation");
        return nullptr;
    }
    Script &s = S();
    s.record.created = {className, applicationName, title, style, x, y, outerWidth, outerHeight};
    s.windowX = x;
    s.windowY = y;
    s.clientWidth = outerWidth - KU_SCRIPT_FRAME_LEFT - KU_SCRIPT_FRAME_RIGHT;
    s.clientHeight = outerHeight - KU_SCRIPT_FRAME_TOP - KU_SCRIPT_FRAME_BOTTOM;
    s.style = style;
    // Sent before the handle is returned, as Win32 does. Position, client size and style are
    // stored first because the window procedure may ask for them while it handles this message.
    KuWindowProc(Window(), KU_WM_CREATE, 0, 0);
    return Window();
}

void KuBackEndRegisterTouch(KuWindowHandle, unsigned flags)
{
    S().record.touchFlags = flags;
}
std::uint32_t KuBackEndGetStyle(KuWindowHandle)
{
    return S().style;
}
void KuBackEndSetStyle(KuWindowHandle, std::uint32_t style)
{
    S().style = style;
}

void KuBackEndShowWindow(KuWindowHandle, int showCommand)
{
    S().record.showCommands.push_back(showCommand);
    // Keeps the style as it was at the latest show, so a test can tell whether a style change came
    // before or after it.
    S().record.styleWhenShown = S().style;
    S().invalid = true;
}

void KuBackEndUpdateWindow(KuWindowHandle window)
{
    ++S().record.updates;
    // The paint goes straight to the window procedure, ahead of anything queued. The flag is not
    // cleared here: that is left to KuEmuValidateWindow, and until it runs each further update
    // paints again.
    if (S().invalid)
        KuWindowProc(window, KU_WM_PAINT, 0, 0);
}

std::uint64_t KuBackEndNativeWindow(KuWindowHandle)
{
    return 0;
}

void KuBackEndClientSize(KuWindowHandle, int &width, int &height)
{
    width = S().clientWidth;
    height = S().clientHeight;
}

int KuBackEndScreenDpi(int, int)
{
    return S().screenDpi;
}

void KuScriptSetScreenDpi(int dpi)
{
    S().screenDpi = dpi;
}

void KuScriptSetFramesKept(bool kept)
{
    S().framesKept = kept;
}

void KuBackEndSetWindowRect(KuWindowHandle, int left, int top, int width, int height)
{
    // Changes the stored geometry and nothing else; no size message reaches the window procedure
    // from here.
    S().windowX = left;
    S().windowY = top;
    S().clientWidth = width - KU_SCRIPT_FRAME_LEFT - KU_SCRIPT_FRAME_RIGHT;
    S().clientHeight = height - KU_SCRIPT_FRAME_TOP - KU_SCRIPT_FRAME_BOTTOM;
}

KuDeviceContext KuBackEndGetDC(KuWindowHandle)
{
    return &deviceContextObject;
}

int KuBackEndChoosePixelFormat(KuDeviceContext, const KuPixelFormatDescriptor &request)
{
    S().record.formatRequest = request;
    // Picks the first format whatever the request asks for, and 0 reports failure when the list is
    // empty. Setting an empty list is thus how a test makes the choice fail.
    return S().formats.empty() ? 0 : 1;
}

bool KuBackEndSetPixelFormat(KuDeviceContext, int format, const KuPixelFormatDescriptor &)
{
    if (S().setFormatFails)
        return false;
    S().record.formatSet = format;
    return true;
}

int KuBackEndGetPixelFormat(KuDeviceContext)
{
    return S().record.formatSet;
}

bool KuBackEndDescribePixelFormat(KuDeviceContext, int format, KuPixelFormatDescriptor &out)
{
    // Format numbers start at 1 as in Win32, so number 1 is formats[0]; 0 and numbers past the end
    // are refused and leave out untouched.
    if (format < 1 || format > int(S().formats.size()))
        return false;
    out = S().formats[std::size_t(format - 1)];
    return true;
}

KuPalette KuBackEndCreatePalette(const std::vector<KuPaletteEntry> &entries)
{
    std::vector<std::vector<KuPaletteEntry>> &made = S().record.palettes;
    made.push_back(entries);
    // Handles repeat after 16 palettes: the 17th gives (17 - 1) % 16 = 0 and shares the first
    // one's address. The record still keeps the entries of each palette.
    return &paletteObjects[(made.size() - 1) % paletteObjects.size()];
}

void KuBackEndSelectPalette(KuDeviceContext, KuPalette, bool)
{
    ++S().record.paletteSelections;
}
void KuBackEndRealizePalette(KuDeviceContext)
{
    ++S().record.paletteRealizations;
}

KuGlContext KuBackEndCreateGlContext(KuDeviceContext)
{
    ++S().record.glContextsCreated;
    return &glContextObject;
}

bool KuBackEndMakeCurrent(KuDeviceContext, KuGlContext)
{
    ++S().record.makeCurrentCalls;
    return true;
}

const char *KuBackEndGlVersion()
{
    // The pointer leads into the script's own string, so it holds until the version is set again
    // or the script is reset.
    return S().glVersionSet ? (S().glVersion.empty() ? nullptr : S().glVersion.c_str()) : "2.1 scripted";
}

void KuScriptSetGlVersion(const char *version)
{
    S().glVersionSet = true;
    S().glVersion = version ? version : "";
}

KuDeviceContext KuBackEndCurrentDC()
{
    return &deviceContextObject;
}
void KuBackEndSwapBuffers(KuDeviceContext)
{
    ++S().record.swaps;
}

bool KuBackEndFrameKept(KuDeviceContext)
{
    return S().framesKept;
}

void *KuBackEndGlProcAddress(const char *)
{
    return nullptr;  // no context to draw in
}

bool KuBackEndPeekMessage(KuMessage &message, bool (*fits)(const KuMessage &))
{
    Script &s = S();
    // Requests are answered before the queue is looked at, hence even when it is empty or fits
    // refuses its head. The text is the one set at this moment, not at the time of the request.
    if (s.clipboardAnswers) {
        while (!s.clipboardAsked.empty()) {
            const auto asked = s.clipboardAsked.front();
            // Removed before the answer is delivered, so a request made during delivery joins the
            // end and is served by the same loop.
            s.clipboardAsked.pop_front();
            KuAnswerClipboardRequest(asked.first, s.clipboardText[asked.second == KUCLIPBOARD_PRIMARY ? 1 : 0]);
        }
    }
    // A refused message stays at the head and holds back everything behind it, which keeps the
    // input in order. A null fits accepts any message.
    if (s.queue.empty() || (fits && !fits(s.queue.front().message)))
        return false;
    message = s.queue.front().message;
    s.currentChar = s.queue.front().translatedChar;
    s.queue.pop_front();
    return true;
}

bool KuBackEndWaitMessage(int milliseconds)
{
    // Returns at once, so that tests never depend on time passing.
    S().record.waits.push_back(milliseconds);
    // Looks at messages alone; a waiting clipboard request does not count as an arrival.
    return !S().queue.empty();
}

void KuBackEndTranslateMessage(const KuMessage &message)
{
    Script &s = S();
    if (s.currentChar == 0)
        return;
    const std::vector<KuMessage> characters = KuEmuCharacterMessages(message, {KuWParam(s.currentChar)});
    if (characters.empty())
        return;
    // The characters go ahead of messages already queued, so with two keys posted the first key's
    // character is taken before the second key.
    KuEmuPostInFront(s.queue, characters);
    // Cleared so that translating the same message twice does not type the character twice.
    s.currentChar = 0;
}

KuLResult KuBackEndDispatchMessage(const KuMessage &message)
{
    // Recorded before the call, so a message dispatched from inside the window procedure is listed
    // after the one that caused it.
    S().record.dispatched.push_back(message);
    return KuWindowProc(message.window, message.message, message.wParam, message.lParam);
}

KuLResult KuBackEndDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam)
{
    KuMessage m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    S().record.defaultHandled.push_back(m);
    return KuEmulatedDefWindowProc(window, message, wParam, lParam);
}

void KuEmuDestroyWindow(KuWindowHandle window)
{
    KuWindowProc(window, KU_WM_DESTROY, 0, 0);
}
void KuEmuValidateWindow(KuWindowHandle)
{
    S().invalid = false;
}

std::vector<std::uint16_t> KuEmuImeResult(KuWindowHandle)
{
    // Unlike the KuBackEndIme functions, this takes no context and leaves the held count alone.
    if (S().imeBytes <= 0)
        return {};
    return S().imeUnits;
}

void KuBackEndCursorPos(KuWindowHandle, int &x, int &y)
{
    x = S().cursorX;
    y = S().cursorY;
    KuBackEndScreenToClient(Window(), x, y);
}

KuWindowHandle KuBackEndForegroundWindow()
{
    return S().foreground ? Window() : &otherWindowObject;
}

bool KuBackEndKeyDown(int virtualKey)
{
    return S().keyDown[virtualKey & 0xFF];
}
bool KuBackEndButtonDown(int virtualKey)
{
    return S().buttonDown[virtualKey & 0xFF];
}

void KuBackEndScreenToClient(KuWindowHandle, int &x, int &y)
{
    // The client area begins inside the frame: with the window at x = 100, a point at screen x =
    // 100 + KU_SCRIPT_FRAME_LEFT + 5 becomes 5. Points left of or above it come out negative.
    x -= S().windowX + KU_SCRIPT_FRAME_LEFT;
    y -= S().windowY + KU_SCRIPT_FRAME_TOP;
}

void *KuBackEndImeGetContext(KuWindowHandle)
{
    if (!S().imeContext)
        return nullptr;
    // Counts contexts handed out and not yet released. The count is back at 0 when each successful
    // get has had its release; a null context adds nothing and must not be released.
    ++S().imeHeld;
    return &imeContextObject;
}

long KuBackEndImeResultString(void *, std::vector<std::uint16_t> &units)
{
    units = S().imeUnits;
    return S().imeBytes;
}

void KuBackEndImeReleaseContext(KuWindowHandle, void *)
{
    --S().imeHeld;
}

bool KuBackEndGetTouchInputs(KuLParam, unsigned count, std::vector<KuTouchInput> &records)
{
    if (!S().touchFetch)
        return false;
    // Copies no more than the script holds: with 3 records and a count of 2 the first 2 are
    // returned, with 1 record and a count of 5 just that one.
    records.assign(S().touch.begin(), S().touch.begin() + std::min<std::size_t>(count, S().touch.size()));
    return true;
}

void KuBackEndCloseTouchInputHandle(KuLParam)
{
    ++S().touchClosed;
}

void KuBackEndMessageBox(KuWindowHandle owner, const char *text, const char *caption)
{
    KuScriptMessageBox box;
    box.owner = owner;
    box.text = text;
    // Kept apart from the text so that a test can tell a null caption from an empty one.
    box.hasCaption = caption != nullptr;
    box.caption = caption ? caption : "";
    S().record.messageBoxes.push_back(box);
    // Death tests read the box from stderr.
    std::fprintf(stderr, "[message box] owner=%s caption=%s text=%s\n",
                 owner == nullptr ? "none" : (owner == Window() ? "window" : "other"),
                 box.hasCaption ? box.caption.c_str() : "(default)", text);
}

std::uint32_t KuBackEndTickCount()
{
    return S().tick;
}

void KuBackEndSleep(int milliseconds)
{
    // No time passes and the tick count stands still; a test that needs the clock to move during a
    // sleep can set it from the observer.
    S().record.sleeps.push_back(milliseconds);
    if (S().sleepObserver)
        S().sleepObserver(milliseconds);
}

bool KuBackEndExecutablePath(std::string &path)
{
    if (!S().exeReadable)
        return false;
    path = S().exePath;
    return true;
}

int KuBackEndChangeDirectory(const std::string &path)
{
    S().record.directoryChanges.push_back(path);
    // Unlike the rest of the script this acts on the real process: the working directory stays
    // changed after KuScriptReset. The path is recorded even when the change fails.
    return ::chdir(path.c_str()) == 0 ? 0 : -1;
}

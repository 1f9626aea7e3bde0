// The framework's process-wide state and its internal operations, shared by
// the rule files of window/ and by the tests that check the rules.
#pragma once

#include "KuMessages.h"
#include "KuSimpleWindow.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

constexpr int KU_KEY_QUEUE_CAPACITY = 256;
constexpr int KU_CHAR_QUEUE_CAPACITY = 256;
constexpr int KU_MOUSE_QUEUE_CAPACITY = 256;
constexpr int KU_TOUCH_POINT_CAPACITY = 64;
// WM_APP and WM_TIMER messages dispatched per KuProcessMessages call.
constexpr int KU_PUMP_COUNTED_LIMIT = 10;
// Pause made at process exit, before the key tables are released.
constexpr int KU_EXIT_PAUSE_MILLISECONDS = 100;

// The application's name until the program sets one (KuSetApplicationName).
constexpr const char *KU_DEFAULT_APPLICATION_NAME = "kusimplewindow";
// The caption a message box without one shows: the platform's default.
constexpr const char *KU_DEFAULT_BOX_CAPTION = "Error";

struct KuTouchPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A clipboard request and, once it came, its answer.
struct KuClipboardRequest {
    std::uint64_t id = 0;
    bool answered = false;
    std::string text;                // UTF-8
    std::uint64_t refusedBytes = 0;  // the text's size when it was over KU_CLIPBOARD_TEXT_LIMIT
    std::int64_t askedAt = 0;        // KuClockMilliseconds
};

// One queued input: a key code (with the modifiers held at its press), a
// character or a mouse event.
struct KuInputRecord {
    std::int32_t kind = KUINPUT_NONE;  // KUINPUT_KEY, KUINPUT_CHAR or KUINPUT_MOUSE
    std::uint64_t arrival = 0;         // from one counter across the kinds
    std::int32_t code = 0;             // key code or character
    std::uint8_t modifiers = 0;        // keys: KUMOD_ bits at the press
    KuMouseEvent mouse;
};
constexpr int KU_INPUT_QUEUE_CAPACITY = KU_KEY_QUEUE_CAPACITY + KU_CHAR_QUEUE_CAPACITY + KU_MOUSE_QUEUE_CAPACITY;

struct KuFrameworkState {
    // The window and its context.
    KuWindowHandle mainWindow = nullptr;
    KuDeviceContext deviceContext = nullptr;
    KuGlContext glContext = nullptr;
    KuPalette palette = nullptr;
    int doubleBuffered = 0;
    KuHooks hooks;
    std::string applicationName = KU_DEFAULT_APPLICATION_NAME;
    // Why the failure about to be reported happened (KuNoteFailureCause).
    std::string failureCause;
    // The whole scale k (1 to 4, KuScale.cpp): the client area is k times the
    // size the application sees and draws, every pixel of its frame a k x k
    // block. scaleFixed: set by ZENTAKU_SCALE, so the screen's dpi does not
    // change it. The texture the frame is enlarged from, and its size.
    int scale = 1;
    bool scaleFixed = false;
    unsigned scaleTexture = 0;
    int scaleTextureWid = 0, scaleTextureHei = 0;
    // The back buffer holds the frame last presented, at this client size
    // in device pixels (KuFrameKept).
    bool frameKept = false;
    int keptWid = 0, keptHei = 0;

    // KuClockMilliseconds and KuLapMilliseconds.
    std::int64_t clockLastTick = 0;
    std::int64_t clockCarry = 0;
    std::int64_t clockBase = 0;
    bool clockFirstCall = true;
    std::int64_t lapPrevious = 0;
    bool lapFirstCall = true;

    // Input queue: one first-in-first-out queue of records, oldest first,
    // each the key code, character or mouse event one message appended, with
    // its kind and arrival number (KuInputRecord). The records live in a ring
    // of inputRecords from inputFirst on; the counts per kind bound each kind
    // to its capacity, so the ring never overflows. The oldest record is the
    // next one KuNextInputKind names; KuNextKey, KuNextChar and
    // KuNextMouseEvent take the oldest of their kind.
    KuInputRecord inputRecords[KU_INPUT_QUEUE_CAPACITY] = {};
    int inputFirst = 0;
    int inputSize = 0;
    int keyCount = 0;
    int charCount = 0;
    int mouseCount = 0;
    int lastKeyModifiers = 0;
    std::uint64_t nextArrival = 0;
    // Whether the application reads each queue: set by its first KuNextKey,
    // KuNextChar or KuNextMouseEvent, all three by KuNextInputKind. Only a
    // queue with a reader holds platform input back while it is full.
    bool keyQueueRead = false;
    bool charQueueRead = false;
    bool mouseQueueRead = false;
    KuTouchPoint touchPoints[KU_TOUCH_POINT_CAPACITY] = {};
    int touchCount = 0;
    int redrawRequested = 0;
    bool pumpGuard = false;
    // Clipboard requests, oldest first; they come before every queued entry.
    std::deque<KuClipboardRequest> clipboardRequests;
    std::uint64_t nextClipboardRequest = 1;
};

KuFrameworkState &KuState();

// Shows a modal box, its caption and text also on standard error, and ends
// the process with exit code 1. The cause noted before it, if any, follows
// on standard error as "<application name>: <cause>".
[[noreturn]] void KuFatal(KuWindowHandle owner, const char *text, const char *caption);
// Notes why the operation under way fails (`cannot open display ":0"`), for
// the fatal failure that follows; a later note replaces an earlier one.
void KuNoteFailureCause(const std::string &cause);
// Ends the process: standard output flushed, the exit steps run.
[[noreturn]] void KuExit(int code);

// Chooses and sets the pixel format, prints the granted depth and stencil
// bits, and makes and selects the palette.
void QvSetPixelFormat(KuDeviceContext dc);
// A palette for palette-based formats, null otherwise.
KuPalette KuCreateRgbPalette(KuDeviceContext dc);
// The palette entries KuCreateRgbPalette makes for a format description.
std::vector<KuPaletteEntry> KuRgbPaletteEntries(const KuPixelFormatDescriptor &format);
void KuSetInitialGlState(KuWindowHandle window);
// Ends the process with a box that says so when the current context offers
// less than OpenGL 2.0, which the renderers need.
void KuRequireGl20(KuDeviceContext dc);
// WM_CREATE: device context, pixel format, OpenGL context, initial state.
KuLResult KuCreateContext(KuWindowHandle window);

// The scale (KuScale.cpp). A dpi as a whole scale: round(dpi / 96) within
// 1..4, 1 for an unknown dpi (0 or less).
int KuScaleOfDpi(int dpi);
// Sets the scale for a window opened with its corner at (x, y):
// ZENTAKU_SCALE (1 to 4) when set, else the dpi of the screen there.
void KuChooseScale(int x, int y);
// Device pixels as the application's units (floor of pixels / scale), for
// sizes, pointer positions and touch points.
int KuToUnits(int devicePixels);
// WM_DPICHANGED: the new dpi's scale (unless ZENTAKU_SCALE fixed it), and the
// window takes the rectangle the platform suggests.
KuLResult KuOnDpiChanged(KuWindowHandle window, KuWParam wParam, KuLParam lParam);
// At a scale above 1: the frame the application drew in the back buffer's
// bottom-left corner (its viewport in units), enlarged to the whole client
// area by nearest sampling, the OpenGL state left as it was.
void KuEnlargeFrame();

// The window procedure: life messages and input messages.
KuLResult KuWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam);
// Input part of the window procedure; false when the message is not an input message.
bool KuHandleInputMessage(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam, KuLResult &answer);

// Whether the pump may take a message from the platform's queue: false when
// the entries it would append (a key code, a character, a mouse event, the
// codes of its wheel notches or the units of its input-method result) do not
// fit a queue that the application reads. Such a message, and everything
// behind it, stays in the platform's queue until the application has made
// room; nothing typed is dropped. An entry list longer than a whole queue
// waits for that queue to be empty and then fills it, as the appends do.
bool KuMessageFitsQueues(const KuMessage &message);

// Queue appends; each drops the entry when its queue is full and otherwise
// gives it the next arrival number.
void KuAppendKey(std::int32_t keyCode);
void KuAppendChar(std::int32_t charCode);
void KuAppendMouseEvent(const KuMouseEvent &event);
// The newest queued mouse event, which a move may be folded into; null when
// none is queued.
KuMouseEvent *KuNewestMouseEvent();
// The queued records of a kind (KUINPUT_KEY, KUINPUT_CHAR, KUINPUT_MOUSE),
// oldest first; for the tests and the fuzzer.
std::vector<KuInputRecord> KuQueuedInputs(int kind);
// Empties the input queue.
void KuClearInputQueue();

// The contacts stored by the latest touch message.
int KuTouchPointCount();
KuTouchPoint KuTouchPointAt(int index);

// The back end's answer to clipboard request `id` (KuBackEndRequestClipboardText):
// the text as UTF-8, "" when there is none. An answer to a request that has
// timed out is dropped. A text over KU_CLIPBOARD_TEXT_LIMIT is answered ""
// with its size (as far as it is known) in refusedBytes.
void KuAnswerClipboardRequest(std::uint64_t id, const std::string &utf8, std::uint64_t refusedBytes = 0);
// Answers, without text, a request that has waited longer than
// KU_CLIPBOARD_ANSWER_MILLISECONDS.
void KuExpireClipboardRequests();
// True while the oldest clipboard request has no answer: nothing else may be
// taken before it.
bool KuClipboardAnswerAwaited();

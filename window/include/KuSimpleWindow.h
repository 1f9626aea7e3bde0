// KuSimpleWindow: one top-level window per process with a current OpenGL
// context, a message pump and the input queues that the application polls.
// All state is process-wide; everything runs on the thread that opens the
// window.
#pragma once

#include "KuKeyCode.h"

#include <cstdint>
#include <string>

// The request to open the window.
struct KuWindowOptions {
    int x = 0;  // screen position of the outer frame's top-left corner
    int y = 0;
    int width = 640;  // client area in pixels
    int height = 480;
    const char *title = nullptr;  // null: "Main Window"
    bool doubleBuffered = true;
    int showMode = 0;  // 0 normal, 1 maximised, 2 maximised without frame
};

// Optional hooks; each gets its userData unchanged. All empty at start.
struct KuHooks {
    bool (*onCloseRequest)(void *userData) = nullptr;   // false refuses the close
    bool (*onCreateContext)(void *userData) = nullptr;  // true: the framework makes no context
    void (*onWindowOpened)(void *userData) = nullptr;
    bool (*onPresent)(void *userData) = nullptr;  // true: the frame counts as presented
    void (*onPaint)(void *userData) = nullptr;
    void (*onPaintAfter)(void *userData) = nullptr;
    void (*onResize)(void *userData, unsigned width, unsigned height) = nullptr;
    void (*onBeforeMessages)(void *userData) = nullptr;
    void *userData = nullptr;
};

// Replaces all hooks at once; the current set is returned by KuGetHooks.
void KuSetHooks(const KuHooks &hooks);
const KuHooks &KuGetHooks();

enum KuMouseEventCode {
    KUMOUSE_NONE = 0,
    KUMOUSE_LDOWN = 1,
    KUMOUSE_LUP = 2,
    KUMOUSE_MDOWN = 3,
    KUMOUSE_MUP = 4,
    KUMOUSE_RDOWN = 5,
    KUMOUSE_RUP = 6,
    KUMOUSE_MOVE = 7
};

struct KuMouseEvent {
    std::int32_t type = KUMOUSE_NONE;
    std::int32_t lButton = 0;
    std::int32_t mButton = 0;
    std::int32_t rButton = 0;
    std::int32_t x = 0;  // client pixels
    std::int32_t y = 0;
    std::int32_t shift = 0;
    std::int32_t ctrl = 0;
};

// The program's name, which labels its window where the platform does that
// (on X11 the instance part of WM_CLASS, which desktops match with the
// program's desktop entry). Set before the window is opened; null or empty
// restores the default, "kusimplewindow".
void KuSetApplicationName(const char *name);

// Opens the window titled "Main Window", shown normally. Every failure ends
// the process with exit code 1 after a message box.
void KuCreateMainWindow(int x, int y, int width, int height, int useDoubleBuffer);
void KuCreateMainWindowFromOptions(const KuWindowOptions &options);

// Presents the frame drawn since the last call (double-buffered windows only).
void KuSwapBuffers();
// Whether the back buffer still holds, pixel for pixel, the frame the last
// KuSwapBuffers presented, so that the next frame may draw over it only what
// changed. False before the first frame, after the client size changed or a
// hook took the present, at a scale above 1, and wherever the platform does
// not keep the back buffer across a swap (or cannot say that it does).
bool KuFrameKept();
// Current client size; valid while the window exists.
void KuClientSize(int &width, int &height);
// The platform's handle of the window (the X window id on X11, the HWND on
// Windows), for asking the platform about it, such as whether it has the
// keyboard focus; 0 without a window or a platform window.
std::uint64_t KuNativeWindow();

// Sleeps for a positive number of milliseconds; returns at once otherwise.
void KuPause(int milliseconds);
// Waits until the window has a message to take (input, a repaint, a due
// timer) or the milliseconds have passed; 1 when something arrived, 0 when
// the time ran out. A value of 0 or less only looks. Entries already in the
// framework's queues do not end the wait: ask KuEventsPending first.
int KuWaitForMessages(int milliseconds);
// Milliseconds since the first call; keeps counting across 32-bit tick wraps.
std::int64_t KuClockMilliseconds();
// Milliseconds since the previous call (opening the window makes one call).
std::int64_t KuLapMilliseconds();
// Makes the executable's folder the working directory: 0, or -1 on failure.
int KuEnterProgramFolder();

// Dispatches pending window messages into the queues below. Each queue holds
// 256 entries. Input that does not fit a full queue waits in the platform's
// own queue (the X connection, the Win32 message queue), together with
// everything behind it, until the application has taken an entry, so nothing
// typed is lost however fast it comes; this holds for the queues the
// application reads (it has called KuNextKey, KuNextChar or KuNextMouseEvent
// for it, or KuNextInputKind, which names all three). A queue it never reads
// drops what does not fit, as do entries that reach the window procedure
// without the pump (a platform's modal loop, a message sent directly).
void KuProcessMessages();

// The queues that KuNextInputKind names.
enum KuInputKind {
    KUINPUT_NONE = 0,  // all three queues are empty
    KUINPUT_KEY = 1,
    KUINPUT_MOUSE = 2,
    KUINPUT_CHAR = 3,
    KUINPUT_CLIPBOARD = 4  // the answer to a clipboard request (KuNextClipboardText)
};
// The queue whose oldest entry arrived first of the oldest entries of the key,
// mouse and character queues: taking from it next keeps the three kinds in
// the order they arrived. Takes nothing.
int KuNextInputKind();
// Oldest key code, KUKEY_NULL when none.
int KuNextKey();
// The modifiers held when the key code last taken with KuNextKey was
// pressed: KUMOD_ bits, 0 after KUKEY_NULL.
enum KuKeyModifier { KUMOD_SHIFT = 1, KUMOD_CTRL = 2, KUMOD_ALT = 4 };
int KuLastKeyModifiers();
// Oldest character code (code-page code or UTF-16 code unit), 0 when none.
int KuNextChar();
// Oldest mouse event's type and buttons/position; KUMOUSE_NONE and the live
// cursor state when the queue is empty.
int KuNextMouseEvent(int &lButton, int &mButton, int &rButton, int &x, int &y);
// 1 once after each paint request, then 0.
int KuTakeRedrawRequest();
// 1 while the key, character or mouse queue holds an entry or a paint
// request waits to be taken; nothing is taken.
int KuEventsPending();
// 1 while the key is down and the framework's window is in front.
int KuIsKeyDown(int keyCode);

// Where pasted text comes from.
enum KuClipboardSource {
    KUCLIPBOARD_CLIPBOARD = 0,  // the clipboard
    KUCLIPBOARD_PRIMARY = 1     // X11's primary selection; the clipboard where there is none
};
// How long a clipboard request waits for the text before it counts as
// answered without any.
constexpr int KU_CLIPBOARD_ANSWER_MILLISECONDS = 2000;
// The longest text a clipboard request takes, in bytes of UTF-8 (1 MiB,
// more than any program typed into an FM-7): a longer text is refused, its
// transfer stopped as soon as its size shows, and the request answered
// without text (KuNextClipboardText's refusedBytes).
constexpr std::uint64_t KU_CLIPBOARD_TEXT_LIMIT = std::uint64_t(1) << 20;
// Asks the platform for the text on the clipboard (or the primary
// selection). Its answer is the next input entry: KuNextInputKind names
// KUINPUT_CLIPBOARD once the text has arrived, and names nothing until then,
// so entries queued before the request was made wait behind it and a paste
// is typed in its place among them. Requests are answered in the order made.
void KuRequestClipboardText(int source);
// The oldest answered request's text as UTF-8, removed; "" when the
// clipboard held no text, its owner did not answer in time, or no answer
// waits.
std::string KuNextClipboardText();
// The same, with the size in bytes of a text refused for being longer than
// KU_CLIPBOARD_TEXT_LIMIT in refusedBytes (at least the bytes that came
// before its transfer was stopped), 0 when the answer was not refused.
std::string KuNextClipboardText(std::uint64_t &refusedBytes);

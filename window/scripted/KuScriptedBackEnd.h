// Controls of the scripted back end, the platform stand-in the rule tests
// link against: messages posted by the test, settable cursor, key and button
// states, foreground flag, input-method result and touch records, and a record
// of what the framework asked of the platform.
#pragma once

#include "KuMessages.h"

#include <cstdint>
#include <string>
#include <vector>

// Back to the state at start: empty queue, default format, nothing recorded.
void KuScriptReset();

// Posts a message to the framework's window (the queue is first in, first out).
void KuScriptPostMessage(unsigned message, KuWParam wParam, KuLParam lParam);
// Posts WM_KEYDOWN (or WM_SYSKEYDOWN when lParam has the Alt bit and the key
// is not Ctrl-modified); its translation posts charCode as WM_CHAR (WM_SYSCHAR
// for a system key), nothing for charCode 0.
void KuScriptPostKey(int virtualKey, int charCode, KuLParam lParam = 1);
// Messages still waiting in the queue.
int KuScriptPendingMessages();
void KuScriptClearMessages();

void KuScriptSetCursor(int screenX, int screenY);
void KuScriptSetKeyDown(int virtualKey, bool down);
void KuScriptSetButtonDown(int virtualKey, bool down);
void KuScriptSetForeground(bool framework);
void KuScriptSetTickCount(std::uint32_t tick);
// The screen's dpi the platform reports (0 until set: it does not say).
void KuScriptSetScreenDpi(int dpi);
// Whether the platform says the back buffer keeps the frame last presented
// (false until set).
void KuScriptSetFramesKept(bool kept);

// Input method: whether the window has an input context, the result units and
// the byte length reported for them (negative: the query fails).
void KuScriptSetImeContext(bool available);
void KuScriptSetImeResult(const std::vector<std::uint16_t> &units, long byteLength);
int KuScriptImeContextsHeld();

// Clipboard: the text each source holds (UTF-8), and whether requests are
// answered. An answer comes while the pump takes its next message, as a
// platform's answer comes later than the request.
void KuScriptSetClipboardText(int source, const std::string &utf8);
void KuScriptSetClipboardAnswers(bool answers);

// Touch records handed out for the next WM_TOUCH, and whether fetching works.
void KuScriptSetTouchInputs(const std::vector<KuTouchInput> &records, bool fetchSucceeds);
int KuScriptTouchHandlesClosed();

// Platform failures and formats.
void KuScriptSetRegisterClassFails(bool fails);
void KuScriptSetCreateWindowFails(bool fails);
void KuScriptSetPixelFormats(const std::vector<KuPixelFormatDescriptor> &formats);
void KuScriptSetSetPixelFormatFails(bool fails);
// The OpenGL version text the context reports ("2.1 scripted" until set);
// null: none can be read.
void KuScriptSetGlVersion(const char *version);
void KuScriptSetExecutablePath(const std::string &path, bool readable);

// Frame added around the client area: left, top, right, bottom.
constexpr int KU_SCRIPT_FRAME_LEFT = 4;
constexpr int KU_SCRIPT_FRAME_TOP = 24;
constexpr int KU_SCRIPT_FRAME_RIGHT = 4;
constexpr int KU_SCRIPT_FRAME_BOTTOM = 4;

struct KuScriptMessageBox {
    KuWindowHandle owner = nullptr;
    std::string text;
    bool hasCaption = false;
    std::string caption;
};

struct KuScriptCreatedWindow {
    std::string className;
    std::string applicationName;
    std::string title;
    std::uint32_t style = 0;
    int x = 0;
    int y = 0;
    int outerWidth = 0;
    int outerHeight = 0;
};

// What the framework did on the platform.
struct KuScriptRecord {
    std::string registeredClass;
    std::uint32_t classStyle = 0;
    std::string iconName;
    KuScriptCreatedWindow created;
    unsigned touchFlags = 0;
    std::vector<int> showCommands;
    std::uint32_t styleWhenShown = 0;
    int updates = 0;
    KuPixelFormatDescriptor formatRequest;
    int formatSet = 0;
    int glContextsCreated = 0;
    int makeCurrentCalls = 0;
    int swaps = 0;
    std::vector<std::vector<KuPaletteEntry>> palettes;
    int paletteSelections = 0;
    int paletteRealizations = 0;
    std::vector<KuMessage> defaultHandled;  // messages given the default handling
    std::vector<KuMessage> dispatched;      // messages the pump dispatched
    std::vector<int> sleeps;
    std::vector<int> waits;  // the timeouts of the waits for a message
    std::vector<std::string> directoryChanges;
    std::vector<KuScriptMessageBox> messageBoxes;
    std::vector<int> clipboardRequests;  // the source of each request
};

KuScriptRecord &KuScriptRecorded();
// Called on every sleep, for checks made while the process exits.
void KuScriptSetSleepObserver(void (*observer)(int milliseconds));

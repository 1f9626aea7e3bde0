// KuBackEnd.h: what the framework's rules ask of a platform.
//
// How the seam works
// - The rules (KuMainWindow.cpp, KuWindowProc.cpp, KuInputMessages.cpp,
//   KuInputQueues.cpp, ...) are written once, over the Win32 message
//   vocabulary of KuMessages.h, and reach the platform only through the
//   functions below.
// - Each back end implements all of them; exactly one is linked into a
//   program: KuWin32*.cpp (Win32 + WGL, the real thing: messages pass
//   straight through), KuX11*.cpp (X11 + GLX) or KuScripted*.cpp (a platform
//   of test-controlled state). The last two have no Win32 underneath and
//   share the Win32 behaviour they emulate (system keys, key lParams, the
//   key state, character messages, the default window procedure) in
//   KuEmulatedWin32.cpp.
// - Everything runs on the window thread; the process has one window.
//
// The path of one key press, on X11
//   1. The application calls KuProcessMessages (KuInputQueues.cpp), which
//      asks KuBackEndPeekMessage for the next message (KuX11Pump.cpp).
//   2. The back end reads the X event and turns the KeyPress into
//      WM_KEYDOWN, or WM_SYSKEYDOWN for a system key, with Win32's lParam
//      (KuX11Events.cpp, KuX11Keys.cpp, KuEmulatedWin32.cpp), in its own
//      queue; taking it updates the key state as Win32 does.
//   3. The pump hands it to KuBackEndTranslateMessage, which puts the
//      characters the key types (KuX11Chars.cpp) in front of the back end's
//      queue as WM_CHAR / WM_SYSCHAR, and to KuBackEndDispatchMessage, which
//      calls KuWindowProc.
//   4. KuWindowProc (KuInputMessages.cpp) appends the key's code to the key
//      queue; the next pump round takes the WM_CHAR and appends the
//      character to the character queue, each with its arrival number.
//   5. The application takes them with KuNextInputKind, KuNextKey and
//      KuNextChar.
//   On Win32, steps 2 and 3 are the platform's own (PeekMessage,
//   TranslateMessage, DispatchMessage to the window class's procedure); in
//   the rule tests, step 2 is KuScriptPostKey.
#pragma once

#include "KuMessages.h"

#include <cstdint>
#include <string>
#include <vector>

// --- Window ---------------------------------------------------------------

// Registers the one window class. False when the platform refuses.
bool KuBackEndRegisterClass(const char *className, std::uint32_t classStyle, const char *iconName);

// Enlarges a client rectangle (inclusive corners as the rules compute them)
// to the outer rectangle of a window with this style and no menu.
void KuBackEndAdjustWindowRect(int &left, int &top, int &right, int &bottom, std::uint32_t style);

// Creates the window with its outer frame's top-left corner at (x, y).
// WM_CREATE reaches KuWindowProc before this returns. Null on failure. The
// application's name labels the window where the platform does that (X11's
// WM_CLASS, which desktops match with the program's desktop entry).
KuWindowHandle KuBackEndCreateWindow(const char *className, const char *applicationName, const char *title,
                                     std::uint32_t style, int x, int y, int outerWidth, int outerHeight);

void KuBackEndRegisterTouch(KuWindowHandle window, unsigned flags);
std::uint32_t KuBackEndGetStyle(KuWindowHandle window);
void KuBackEndSetStyle(KuWindowHandle window, std::uint32_t style);
void KuBackEndShowWindow(KuWindowHandle window, int showCommand);
// Sends WM_PAINT at once when the window needs painting.
void KuBackEndUpdateWindow(KuWindowHandle window);
void KuBackEndClientSize(KuWindowHandle window, int &width, int &height);
// The dpi of the screen at the point (x, y) of the desktop (X11: Xft.dpi of
// the screen's resource database; Win32: the monitor's effective dpi); 0
// when the platform does not say.
int KuBackEndScreenDpi(int x, int y);
// Moves and sizes the window's outer frame (WM_DPICHANGED's rectangle).
void KuBackEndSetWindowRect(KuWindowHandle window, int left, int top, int width, int height);
// The platform's own handle of the window (an X window id, an HWND), for
// code that asks the platform about it; 0 where there is none.
std::uint64_t KuBackEndNativeWindow(KuWindowHandle window);

// --- Device context, pixel format, palette, GL context ----------------------

KuDeviceContext KuBackEndGetDC(KuWindowHandle window);
// The 1-based index of the closest format, 0 when there is none.
int KuBackEndChoosePixelFormat(KuDeviceContext dc, const KuPixelFormatDescriptor &request);
bool KuBackEndSetPixelFormat(KuDeviceContext dc, int format, const KuPixelFormatDescriptor &request);
// The format currently set on the device context, 0 when none.
int KuBackEndGetPixelFormat(KuDeviceContext dc);
bool KuBackEndDescribePixelFormat(KuDeviceContext dc, int format, KuPixelFormatDescriptor &out);

KuPalette KuBackEndCreatePalette(const std::vector<KuPaletteEntry> &entries);
void KuBackEndSelectPalette(KuDeviceContext dc, KuPalette palette, bool background);
void KuBackEndRealizePalette(KuDeviceContext dc);

KuGlContext KuBackEndCreateGlContext(KuDeviceContext dc);
bool KuBackEndMakeCurrent(KuDeviceContext dc, KuGlContext context);
// The device context that is current for OpenGL (null when none).
KuDeviceContext KuBackEndCurrentDC();
// The version text of the current OpenGL context as the driver gives it
// (glGetString(GL_VERSION): "2.1 Mesa 22.3.6", "1.1.0"); null when none.
const char *KuBackEndGlVersion();
void KuBackEndSwapBuffers(KuDeviceContext dc);
// After KuBackEndSwapBuffers and before anything is drawn: whether the back
// buffer still holds the frame last presented. False whenever the platform
// does not say so.
bool KuBackEndFrameKept(KuDeviceContext dc);
// An OpenGL entry point beyond 1.1 (glUseProgram, glActiveTexture) of the
// current context; null when there is none.
void *KuBackEndGlProcAddress(const char *name);
// (OpenGL entry points are looked up by the renderer library itself, in
// glsl/QvGLSLEntryPoints.cpp: the framework offers no lookup of its own.)

// --- Messages ---------------------------------------------------------------

// Takes the next message of any window of this thread, removing it, when
// `fits` (null: every message) accepts it. A message it refuses stays where
// it is, first in line, with everything behind it; false then, as when the
// queue is empty. The key state follows the taken message.
bool KuBackEndPeekMessage(KuMessage &message, bool (*fits)(const KuMessage &message));
// Blocks until a message can be taken (or a timer is due), at most the
// milliseconds given; true when one can. 0 or less only looks.
bool KuBackEndWaitMessage(int milliseconds);
// Turns a key message just taken into character messages.
void KuBackEndTranslateMessage(const KuMessage &message);
// Hands a taken message to its window procedure and returns its answer.
KuLResult KuBackEndDispatchMessage(const KuMessage &message);
// The platform's default window procedure.
KuLResult KuBackEndDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam);

// --- Input state ----------------------------------------------------------

// Cursor position in the window's client coordinates.
void KuBackEndCursorPos(KuWindowHandle window, int &x, int &y);
// The window in front (with the input focus), null when none.
KuWindowHandle KuBackEndForegroundWindow();
// Key state as of the last message taken: true while the virtual key is down.
bool KuBackEndKeyDown(int virtualKey);
// Live state of a mouse button (KU_VK_LBUTTON, KU_VK_MBUTTON, KU_VK_RBUTTON).
bool KuBackEndButtonDown(int virtualKey);
void KuBackEndScreenToClient(KuWindowHandle window, int &x, int &y);

// Input-method context of the window (null when none), the composition's
// result string as UTF-16 code units (its byte length, negative on failure)
// and the release of the context.
void *KuBackEndImeGetContext(KuWindowHandle window);
long KuBackEndImeResultString(void *context, std::vector<std::uint16_t> &units);
void KuBackEndImeReleaseContext(KuWindowHandle window, void *context);

// The touch records of a WM_TOUCH message; false when they cannot be fetched.
bool KuBackEndGetTouchInputs(KuLParam handle, unsigned count, std::vector<KuTouchInput> &records);
void KuBackEndCloseTouchInputHandle(KuLParam handle);

// --- Clipboard ---------------------------------------------------------------

// Asks for the text of the clipboard (source: KUCLIPBOARD_*) for request
// `id`. The back end answers with KuAnswerClipboardRequest, at once or while
// it takes a later message, and answers every request at most once; answers
// may come in another order than the requests (the framework hands them to
// the application in the order asked).
void KuBackEndRequestClipboardText(KuWindowHandle window, int source, std::uint64_t id);

// --- Process services -------------------------------------------------------

// A modal box with the text and an OK button; a null caption leaves the
// platform's default caption.
void KuBackEndMessageBox(KuWindowHandle owner, const char *text, const char *caption);
std::uint32_t KuBackEndTickCount();
void KuBackEndSleep(int milliseconds);
// The full path of the running executable; false when it cannot be read.
bool KuBackEndExecutablePath(std::string &path);
int KuBackEndChangeDirectory(const std::string &path);

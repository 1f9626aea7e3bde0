// The Win32 + WGL back end: the real platform, messages passed straight
// through to the rules.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

#include <windows.h>
#include <imm.h>

#include <GL/gl.h>

#include <cstring>
#include <cstdlib>
#include <direct.h>
#include <string>

// Carries out the back-end functions as direct calls to Win32, WGL and the input-method API.
// KuBackEndPeekMessage takes a message into lastMessage, translation and dispatch hand that same
// record back to Windows, and Windows then calls WindowProcedure, which forwards to KuWindowProc.
// Handles pass through as untyped pointers and are cast back at each call. For drawing, the pixel
// format has to be set on the device context before a GL context is created from it, and that
// context made current before GL is asked anything. Pixel format descriptors are copied byte for
// byte, so their sizes must agree.
static_assert(sizeof(KuPixelFormatDescriptor) == sizeof(PIXELFORMATDESCRIPTOR),
              "our descriptor is laid out as the platform's");
// Parameters can carry pointers and handles, such as the touch handle in lParam; a narrower type
// would cut them short in a 64-bit build.
static_assert(sizeof(KuWParam) == sizeof(WPARAM) && sizeof(KuLParam) == sizeof(LPARAM),
              "message parameters have the platform's width");

namespace {

// Translation and dispatch ignore their argument and read this record, so both must come before
// the next peek overwrites it. It also keeps the time and cursor position, which MessageOf does
// not copy.
MSG lastMessage;  // the message taken last, for translation and dispatch

// Windows also calls this outside the pump: CreateWindowExA sends WM_CREATE before it has returned
// the handle, and sent messages arrive during a peek.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return LRESULT(KuWindowProc(window, message, KuWParam(wParam), KuLParam(lParam)));
}

// The system's text for GetLastError's code, with the code.
std::string LastErrorText()
{
    // Read before anything else, because a later system call may replace the thread's error code.
    const DWORD code = GetLastError();
    char text[256] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    // System texts end in a full stop and a line break. Code 5, "Access is denied.", comes out as
    // "Access is denied (5)"; a code without a text gives "error (5)".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return (message.empty() ? std::string("error") : message) + " (" + std::to_string(code) + ")";
}

HWND Hwnd(KuWindowHandle window)
{
    return static_cast<HWND>(window);
}

HDC Hdc(KuDeviceContext dc)
{
    return static_cast<HDC>(dc);
}

std::string Utf8(const std::wstring &wide)
{
    // A length of zero is an error to the conversion call, so empty text is answered here.
    if (wide.empty())
        return std::string();
    // The first call only measures, the second fills. The length is given explicitly, so no
    // terminating zero is counted: a single U+00E9 gives n = 2.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string &utf8)
{
    if (utf8.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &out[0], n);
    return out;
}

}  // namespace

bool KuBackEndRegisterClass(const char *className, std::uint32_t classStyle, const char *iconName)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, iconName);  // null without the resource: the default icon
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    // Registered through the ANSI function, so the window's WM_CHAR messages carry characters of
    // the ANSI code page. Registering the same name again fails.
    return RegisterClassA(&windowClass) != 0;
}

void KuBackEndAdjustWindowRect(int &left, int &top, int &right, int &bottom, std::uint32_t style)
{
    RECT rect{left, top, right, bottom};
    // Turns a client rectangle into the outer one; with a frame, left and top of a rectangle at 0,
    // 0 become negative, so the outer width is right minus left. FALSE: the class has no menu to
    // allow for.
    AdjustWindowRect(&rect, style, FALSE);
    left = rect.left;
    top = rect.top;
    right = rect.right;
    bottom = rect.bottom;
}

KuWindowHandle KuBackEndCreateWindow(const char *className, const char *, const char *title, std::uint32_t style, int x,
                                     int y, int outerWidth, int outerHeight)
{
    HWND window = CreateWindowExA(0, className, title, style, x, y, outerWidth, outerHeight, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // Noted at once, while GetLastError still holds this call's code.
    if (!window)
        KuNoteFailureCause("CreateWindowEx failed: " + LastErrorText());
    return window;
}

void KuBackEndRegisterTouch(KuWindowHandle window, unsigned flags)
{
    RegisterTouchWindow(Hwnd(window), flags);  // fails quietly without touch hardware
}

std::uint32_t KuBackEndGetStyle(KuWindowHandle window)
{
    return std::uint32_t(GetWindowLongA(Hwnd(window), GWL_STYLE));
}

void KuBackEndSetStyle(KuWindowHandle window, std::uint32_t style)
{
    // The cast keeps the bits: a style with the top bit set, as WS_POPUP has, is a negative LONG,
    // and KuBackEndGetStyle turns it back.
    SetWindowLongA(Hwnd(window), GWL_STYLE, LONG(style));
}

void KuBackEndShowWindow(KuWindowHandle window, int showCommand)
{
    ShowWindow(Hwnd(window), showCommand);
}

void KuBackEndUpdateWindow(KuWindowHandle window)
{
    // Sends WM_PAINT straight to WindowProcedure, past the queue, and only if part of the window
    // needs painting.
    UpdateWindow(Hwnd(window));
}

std::uint64_t KuBackEndNativeWindow(KuWindowHandle window)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(Hwnd(window)));
}

void KuBackEndClientSize(KuWindowHandle window, int &width, int &height)
{
    // Zeroed, so a failed query reports a size of 0 x 0.
    RECT rect{};
    GetClientRect(Hwnd(window), &rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

int KuBackEndScreenDpi(int x, int y)
{
    // The monitor's effective dpi (Windows 8.1 on, shcore.dll, looked up so
    // that the program still starts on Windows 7); else the system's, which
    // a dpi-aware program reads unscaled.
    using GetDpiForMonitorFunction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    if (const HMODULE shcore = LoadLibraryA("shcore.dll")) {
        const auto getDpiForMonitor = reinterpret_cast<GetDpiForMonitorFunction>(
            reinterpret_cast<void *>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT dpiX = 0, dpiY = 0;
        const HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTOPRIMARY);
        // Called before the library is freed, as the function pointer is not valid afterwards.
        const bool known =
            getDpiForMonitor && getDpiForMonitor(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY) == S_OK;
        FreeLibrary(shcore);
        if (known && dpiX > 0)
            return int(dpiX);
    }
    const HDC screen = GetDC(nullptr);
    // Without a screen device context the answer is 0, meaning that the dpi is not known.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi;
}

void KuBackEndSetWindowRect(KuWindowHandle window, int left, int top, int width, int height)
{
    // The two flags leave stacking order and activation alone, so the null window to insert after
    // is ignored. Width and height are those of the outer frame.
    SetWindowPos(Hwnd(window), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

KuDeviceContext KuBackEndGetDC(KuWindowHandle window)
{
    return GetDC(Hwnd(window));
}

int KuBackEndChoosePixelFormat(KuDeviceContext dc, const KuPixelFormatDescriptor &request)
{
    PIXELFORMATDESCRIPTOR pfd;
    std::memcpy(&pfd, &request, sizeof pfd);
    return ChoosePixelFormat(Hdc(dc), &pfd);
}

// Windows lets a window's pixel format be set only once; a later call with a different format
// fails.
bool KuBackEndSetPixelFormat(KuDeviceContext dc, int format, const KuPixelFormatDescriptor &request)
{
    PIXELFORMATDESCRIPTOR pfd;
    std::memcpy(&pfd, &request, sizeof pfd);
    return SetPixelFormat(Hdc(dc), format, &pfd) != FALSE;
}

int KuBackEndGetPixelFormat(KuDeviceContext dc)
{
    return GetPixelFormat(Hdc(dc));
}

bool KuBackEndDescribePixelFormat(KuDeviceContext dc, int format, KuPixelFormatDescriptor &out)
{
    PIXELFORMATDESCRIPTOR pfd{};
    // The result is the highest format number, or 0 on failure, so it is tested against 0; out
    // stays untouched then.
    if (DescribePixelFormat(Hdc(dc), format, sizeof pfd, &pfd) == 0)
        return false;
    std::memcpy(static_cast<void *>(&out), &pfd, sizeof out);
    return true;
}

KuPalette KuBackEndCreatePalette(const std::vector<KuPaletteEntry> &entries)
{
    // LOGPALETTE already contains one entry, so there is room for one more than needed: 256
    // entries get space for 257.
    const std::size_t bytes = sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY);
    LOGPALETTE *logical = static_cast<LOGPALETTE *>(std::calloc(1, bytes));
    if (!logical)
        return nullptr;
    logical->palVersion = 0x300;
    // The count field has 16 bits, so a palette may have at most 65535 entries.
    logical->palNumEntries = WORD(entries.size());
    PALETTEENTRY *out = logical->palPalEntry;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out[i].peRed = entries[i].red;
        out[i].peGreen = entries[i].green;
        out[i].peBlue = entries[i].blue;
        out[i].peFlags = entries[i].flags;
    }
    HPALETTE palette = CreatePalette(logical);
    // CreatePalette has made its own copy, so the block can go whether or not it succeeded.
    std::free(logical);
    return palette;
}

void KuBackEndSelectPalette(KuDeviceContext dc, KuPalette palette, bool background)
{
    SelectPalette(Hdc(dc), static_cast<HPALETTE>(palette), background ? TRUE : FALSE);
}

void KuBackEndRealizePalette(KuDeviceContext dc)
{
    // Acts on the palette selected into the device context, so KuBackEndSelectPalette comes first.
    RealizePalette(Hdc(dc));
}

KuGlContext KuBackEndCreateGlContext(KuDeviceContext dc)
{
    return wglCreateContext(Hdc(dc));
}

bool KuBackEndMakeCurrent(KuDeviceContext dc, KuGlContext context)
{
    // A null context releases the thread's current one.
    return wglMakeCurrent(Hdc(dc), static_cast<HGLRC>(context)) != FALSE;
}

const char *KuBackEndGlVersion()
{
    return wglGetCurrentContext() ? reinterpret_cast<const char *>(glGetString(GL_VERSION)) : nullptr;
}

KuDeviceContext KuBackEndCurrentDC()
{
    return wglGetCurrentDC();
}

void KuBackEndSwapBuffers(KuDeviceContext dc)
{
    SwapBuffers(Hdc(dc));
}

bool KuBackEndFrameKept(KuDeviceContext dc)
{
    // Only a format that copies the back buffer to the window promises to
    // keep it; exchanged or undefined, the next frame starts from nothing.
    // The format is set once per device context: asked once.
    static HDC asked = nullptr;
    static bool copies = false;
    // The answer is kept even when no format is set yet, which counts as not kept; the format must
    // therefore be set before the first question. Another device context is asked afresh.
    if (Hdc(dc) != asked) {
        PIXELFORMATDESCRIPTOR pfd{};
        const int format = GetPixelFormat(Hdc(dc));
        copies = format > 0 && DescribePixelFormat(Hdc(dc), format, sizeof pfd, &pfd) != 0 &&
                 (pfd.dwFlags & PFD_SWAP_COPY) != 0;
        asked = Hdc(dc);
    }
    return copies;
}

void *KuBackEndGlProcAddress(const char *name)
{
    // Needs a current context, and gives null for the OpenGL 1.1 functions, which opengl32.dll
    // exports itself.
    return reinterpret_cast<void *>(wglGetProcAddress(name));
}

namespace {

KuMessage MessageOf(const MSG &msg)
{
    KuMessage message;
    message.window = msg.hwnd;
    message.message = msg.message;
    message.wParam = KuWParam(msg.wParam);
    message.lParam = KuLParam(msg.lParam);
    return message;
}

}  // namespace

bool KuBackEndPeekMessage(KuMessage &message, bool (*fits)(const KuMessage &))
{
    // Looked at first and left in the queue when refused. Then taken by its
    // number: of the messages with that number the one looked at is first.
    MSG next;
    if (!PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE))
        return false;
    if (fits && !fits(MessageOf(next)))
        return false;
    // The range is a single number, WM_TIMER to WM_TIMER for example, so other kinds stay queued.
    // The message may be gone by now, since a peek also runs sent messages through
    // WindowProcedure; then nothing counts as taken.
    if (!PeekMessageA(&lastMessage, nullptr, next.message, next.message, PM_REMOVE))
        return false;
    message = MessageOf(lastMessage);
    return true;
}

bool KuBackEndWaitMessage(int milliseconds)
{
    // MWMO_INPUTAVAILABLE: messages an earlier peek has seen but left in the
    // queue (the pump's limit on timer messages leaves some) end the wait
    // too, not only new arrivals. QS_ALLINPUT covers input, posted and sent
    // messages, paints and timers.
    const DWORD result = MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(milliseconds), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // With no handles to wait for, this value means that input is there; a timeout or a failure
    // gives false. A timeout of -1 converts to INFINITE.
    return result == WAIT_OBJECT_0;
}

void KuBackEndTranslateMessage(const KuMessage &)
{
    // Posts WM_CHAR to the queue for a key that makes a character, so the character arrives with a
    // later peek.
    TranslateMessage(&lastMessage);
}

KuLResult KuBackEndDispatchMessage(const KuMessage &)
{
    return KuLResult(DispatchMessageA(&lastMessage));
}

KuLResult KuBackEndDefWindowProc(KuWindowHandle window, unsigned message, KuWParam wParam, KuLParam lParam)
{
    return KuLResult(DefWindowProcA(Hwnd(window), message, WPARAM(wParam), LPARAM(lParam)));
}

void KuBackEndCursorPos(KuWindowHandle window, int &x, int &y)
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(Hwnd(window), &point);
    x = point.x;
    y = point.y;
}

KuWindowHandle KuBackEndForegroundWindow()
{
    return GetForegroundWindow();
}

bool KuBackEndKeyDown(int virtualKey)
{
    // The key's state as of the last message taken from the queue, in step with the pump. The high
    // bit means down; the low bit is the toggle, as for Caps Lock.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

bool KuBackEndButtonDown(int virtualKey)
{
    // The state at this moment, whatever is still queued. It tells of the physical button, even if
    // the user has swapped left and right.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

void KuBackEndScreenToClient(KuWindowHandle window, int &x, int &y)
{
    POINT point{x, y};
    ScreenToClient(Hwnd(window), &point);
    x = point.x;
    y = point.y;
}

void *KuBackEndImeGetContext(KuWindowHandle window)
{
    return ImmGetContext(Hwnd(window));
}

long KuBackEndImeResultString(void *context, std::vector<std::uint16_t> &units)
{
    const HIMC imc = static_cast<HIMC>(context);
    // Asked without a buffer, the call gives the size in bytes. Zero or a negative error code goes
    // back to the caller with units unchanged.
    const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
    if (bytes <= 0)
        return bytes;
    // One unit more than the text: 6 bytes make 3 units and a spare zero. The resize below cuts
    // back to the 3 units read, or to none after an error.
    units.assign(std::size_t(bytes) / 2 + 1, 0);
    const LONG read = ImmGetCompositionStringW(imc, GCS_RESULTSTR, units.data(), DWORD(bytes));
    units.resize(read > 0 ? std::size_t(read) / 2 : 0);
    return read;
}

void KuBackEndImeReleaseContext(KuWindowHandle window, void *context)
{
    ImmReleaseContext(Hwnd(window), static_cast<HIMC>(context));
}

bool KuBackEndGetTouchInputs(KuLParam handle, unsigned count, std::vector<KuTouchInput> &records)
{
    std::vector<TOUCHINPUT> inputs(count);
    // No records asked for counts as success without a system call; a failed fetch returns false.
    // In both cases records keeps its old content.
    if (count == 0 ||
        !GetTouchInputInfo(reinterpret_cast<HTOUCHINPUT>(handle), count, inputs.data(), sizeof(TOUCHINPUT)))
        return count == 0;
    records.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        // Windows gives touch positions in hundredths of a pixel on the screen, and they are
        // passed on unscaled: 12345 is pixel 123.45.
        records[i].x = inputs[i].x;
        records[i].y = inputs[i].y;
        records[i].id = unsigned(inputs[i].dwID);
        records[i].flags = unsigned(inputs[i].dwFlags);
    }
    return true;
}

void KuBackEndCloseTouchInputHandle(KuLParam handle)
{
    CloseTouchInputHandle(reinterpret_cast<HTOUCHINPUT>(handle));
}

void KuBackEndMessageBox(KuWindowHandle owner, const char *text, const char *caption)
{
    // Runs its own message loop until it is closed, so WindowProcedure can be called again before
    // this returns.
    MessageBoxA(Hwnd(owner), text, caption, MB_OK);
}

std::uint32_t KuBackEndTickCount()
{
    // Wraps to 0 after about 49.7 days. Unsigned differences stay right across the wrap: from
    // 4294967290 to 4 is 10 ms.
    return std::uint32_t(GetTickCount());
}

void KuBackEndSleep(int milliseconds)
{
    Sleep(DWORD(milliseconds));
}

bool KuBackEndExecutablePath(std::string &path)
{
    // Grows the buffer until the whole path fits (the platform's limit is 32767).
    for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, &buffer[0], size);
        if (length == 0)
            return false;
        // A path that was cut short returns the full size, so only a smaller length proves it
        // complete. Sizes double from 260 up to 33280, which is above the platform's limit.
        if (length < size) {
            buffer.resize(length);
            path = Utf8(buffer);
            return true;
        }
    }
    return false;
}

int KuBackEndChangeDirectory(const std::string &path)
{
    // The wide call takes names outside the ANSI code page too. The directory changes for the
    // whole process, so relative paths resolve differently afterwards.
    return _wchdir(Wide(path).c_str()) == 0 ? 0 : -1;
}

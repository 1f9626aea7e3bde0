// The framework's message vocabulary: window messages, virtual keys, mouse-key
// bits and command codes, numbered exactly as on Win32 so that the Win32 back
// end passes messages straight through and the other back ends speak the same
// language. Defined here on our own; no platform header is involved.
#pragma once

#include <cstdint>

// Handles are opaque to the rule layer; each back end decides what they point at.
typedef void *KuWindowHandle;
typedef void *KuDeviceContext;
typedef void *KuGlContext;
typedef void *KuPalette;

typedef std::uintptr_t KuWParam;
typedef std::intptr_t KuLParam;
typedef std::intptr_t KuLResult;

// One message as taken from the platform's queue.
struct KuMessage {
    KuWindowHandle window = nullptr;
    unsigned message = 0;
    KuWParam wParam = 0;
    KuLParam lParam = 0;
};

// Window messages.
enum : unsigned {
    KU_WM_NULL = 0x0000,
    KU_WM_CREATE = 0x0001,
    KU_WM_DESTROY = 0x0002,
    KU_WM_SIZE = 0x0005,
    KU_WM_PAINT = 0x000F,
    KU_WM_CLOSE = 0x0010,
    KU_WM_ERASEBKGND = 0x0014,
    KU_WM_KEYDOWN = 0x0100,
    KU_WM_KEYUP = 0x0101,
    KU_WM_CHAR = 0x0102,
    KU_WM_SYSKEYDOWN = 0x0104,
    KU_WM_SYSKEYUP = 0x0105,
    KU_WM_SYSCHAR = 0x0106,
    KU_WM_IME_COMPOSITION = 0x010F,
    KU_WM_DPICHANGED = 0x02E0,
    KU_WM_COMMAND = 0x0111,
    KU_WM_SYSCOMMAND = 0x0112,
    KU_WM_TIMER = 0x0113,
    KU_WM_MOUSEMOVE = 0x0200,
    KU_WM_LBUTTONDOWN = 0x0201,
    KU_WM_LBUTTONUP = 0x0202,
    KU_WM_MBUTTONDOWN = 0x0207,
    KU_WM_MBUTTONUP = 0x0208,
    KU_WM_RBUTTONDOWN = 0x0204,
    KU_WM_RBUTTONUP = 0x0205,
    KU_WM_MOUSEWHEEL = 0x020A,
    KU_WM_TOUCH = 0x0240,
    KU_WM_IME_CHAR = 0x0286,
    KU_WM_QUERYNEWPALETTE = 0x030F,
    KU_WM_PALETTECHANGED = 0x0311,
    KU_WM_APP = 0x8000,
};

// Virtual keys the rules and the back ends name; the full key table lives in
// KuKeyCode.cpp.
enum : int {
    KU_VK_LBUTTON = 0x01,
    KU_VK_RBUTTON = 0x02,
    KU_VK_MBUTTON = 0x04,
    KU_VK_BACK = 0x08,
    KU_VK_TAB = 0x09,
    KU_VK_RETURN = 0x0D,
    KU_VK_SHIFT = 0x10,
    KU_VK_CONTROL = 0x11,
    KU_VK_MENU = 0x12,
    KU_VK_PAUSE = 0x13,
    KU_VK_CAPITAL = 0x14,
    KU_VK_KANA = 0x15,
    KU_VK_ESCAPE = 0x1B,
    KU_VK_CONVERT = 0x1C,
    KU_VK_NONCONVERT = 0x1D,
    KU_VK_SPACE = 0x20,
    KU_VK_PRIOR = 0x21,
    KU_VK_NEXT = 0x22,
    KU_VK_END = 0x23,
    KU_VK_HOME = 0x24,
    KU_VK_LEFT = 0x25,
    KU_VK_UP = 0x26,
    KU_VK_RIGHT = 0x27,
    KU_VK_DOWN = 0x28,
    KU_VK_INSERT = 0x2D,
    KU_VK_DELETE = 0x2E,
    KU_VK_NUMPAD0 = 0x60,
    KU_VK_MULTIPLY = 0x6A,
    KU_VK_ADD = 0x6B,
    KU_VK_SUBTRACT = 0x6D,
    KU_VK_DECIMAL = 0x6E,
    KU_VK_DIVIDE = 0x6F,
    KU_VK_F1 = 0x70,
    KU_VK_F4 = 0x73,
    KU_VK_F10 = 0x79,
    KU_VK_F12 = 0x7B,
    KU_VK_NUMLOCK = 0x90,
    KU_VK_SCROLL = 0x91,
    KU_VK_LSHIFT = 0xA0,
    KU_VK_RSHIFT = 0xA1,
    KU_VK_LCONTROL = 0xA2,
    KU_VK_RCONTROL = 0xA3,
    KU_VK_LMENU = 0xA4,
    KU_VK_RMENU = 0xA5,
    KU_VK_OEM_1 = 0xBA,
    KU_VK_OEM_PLUS = 0xBB,
    KU_VK_OEM_COMMA = 0xBC,
    KU_VK_OEM_MINUS = 0xBD,
    KU_VK_OEM_PERIOD = 0xBE,
    KU_VK_OEM_2 = 0xBF,
    KU_VK_OEM_3 = 0xC0,
    KU_VK_OEM_4 = 0xDB,
    KU_VK_OEM_5 = 0xDC,
    KU_VK_OEM_6 = 0xDD,
    KU_VK_OEM_7 = 0xDE,
    KU_VK_OEM_8 = 0xDF,
    KU_VK_OEM_102 = 0xE2,
};

// Mouse-key bits of the mouse messages' wParam.
enum : unsigned {
    KU_MK_LBUTTON = 0x0001,
    KU_MK_RBUTTON = 0x0002,
    KU_MK_SHIFT = 0x0004,
    KU_MK_CONTROL = 0x0008,
    KU_MK_MBUTTON = 0x0010,
};

// System commands (wParam of WM_SYSCOMMAND, low four bits reserved).
enum : unsigned {
    KU_SC_CLOSE = 0xF060,
    KU_SC_KEYMENU = 0xF100,
};

// Bit 29 of a key message's lParam: the Alt key was down.
constexpr KuLParam KU_KF_ALTDOWN_BIT = KuLParam(1) << 29;
// Bit 30: the key was already down (auto-repeat); bit 31: the key is being released.
constexpr KuLParam KU_KF_REPEAT_BIT = KuLParam(1) << 30;
constexpr KuLParam KU_KF_UP_BIT = KuLParam(std::uintptr_t(1) << 31);

// Bits 16-23 of a key message's lParam: the scan code; bit 24: an extended key
// (right Ctrl and Alt, keypad Enter, the arrow and editing blocks).
constexpr int KU_KF_SCANCODE_SHIFT = 16;
constexpr KuLParam KU_KF_EXTENDED_BIT = KuLParam(1) << 24;

// The two 16-bit halves of a message parameter, as Win32's LOWORD and HIWORD
// read them: unsigned.
constexpr unsigned KuLowWord(std::uintptr_t value)
{
    return unsigned(value & 0xFFFFu);
}
constexpr unsigned KuHighWord(std::uintptr_t value)
{
    return unsigned((value >> 16) & 0xFFFFu);
}
// A parameter made of two 16-bit halves (MAKELPARAM); each is cut to 16 bits.
constexpr KuLParam KuMakeLParam(unsigned low, unsigned high)
{
    return KuLParam((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr KuWParam KuMakeWParam(unsigned low, unsigned high)
{
    return KuWParam((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
// A point (x, y) or a size (width, height) as mouse and size messages carry
// it: x in the low half, y in the high half, negative values in two's
// complement.
constexpr KuLParam KuPointLParam(int x, int y)
{
    return KuMakeLParam(unsigned(x), unsigned(y));
}
// The wheel distance of WM_MOUSEWHEEL's wParam (high half, signed) in
// multiples of 120 per notch, with the mouse-key bits in the low half.
constexpr KuWParam KuWheelWParam(int delta, unsigned mouseKeys)
{
    return KuMakeWParam(mouseKeys, unsigned(delta));
}
constexpr int KuWheelDelta(KuWParam wParam)
{
    return std::int16_t(std::uint16_t(KuHighWord(wParam)));
}

// Input-method composition flags (lParam of WM_IME_COMPOSITION).
constexpr KuLParam KU_GCS_RESULTSTR = 0x0800;

// Touch: registration flag, record flags and the record the platform hands out.
constexpr unsigned KU_TWF_WANTPALM = 0x0002;
constexpr unsigned KU_TOUCHEVENTF_MOVE = 0x0001;
constexpr unsigned KU_TOUCHEVENTF_DOWN = 0x0002;
constexpr unsigned KU_TOUCHEVENTF_UP = 0x0004;

struct KuTouchInput {
    long x = 0;  // screen position in hundredths of a pixel
    long y = 0;
    unsigned id = 0;
    unsigned flags = 0;
};

// Window styles and show commands.
constexpr std::uint32_t KU_WS_OVERLAPPEDWINDOW_CLIP_VISIBLE = 0x12CF0000u;
constexpr std::uint32_t KU_WS_FRAME_BITS = 0x00CF0000u;  // caption, sysmenu, sizing frame, min/max boxes
constexpr std::uint32_t KU_WS_CAPTION = 0x00C00000u;
constexpr int KU_SW_SHOWNORMAL = 1;
constexpr int KU_SW_SHOWMAXIMIZED = 3;

// Window class style CS_OWNDC | CS_BYTEALIGNWINDOW.
constexpr std::uint32_t KU_CLASS_STYLE = 0x2020u;

// Pixel-format descriptor, laid out field for field as on Win32 (40 bytes).
struct KuPixelFormatDescriptor {
    std::uint16_t nSize = 0;
    std::uint16_t nVersion = 0;
    std::uint32_t dwFlags = 0;
    std::uint8_t iPixelType = 0;
    std::uint8_t cColorBits = 0;
    std::uint8_t cRedBits = 0;
    std::uint8_t cRedShift = 0;
    std::uint8_t cGreenBits = 0;
    std::uint8_t cGreenShift = 0;
    std::uint8_t cBlueBits = 0;
    std::uint8_t cBlueShift = 0;
    std::uint8_t cAlphaBits = 0;
    std::uint8_t cAlphaShift = 0;
    std::uint8_t cAccumBits = 0;
    std::uint8_t cAccumRedBits = 0;
    std::uint8_t cAccumGreenBits = 0;
    std::uint8_t cAccumBlueBits = 0;
    std::uint8_t cAccumAlphaBits = 0;
    std::uint8_t cDepthBits = 0;
    std::uint8_t cStencilBits = 0;
    std::uint8_t cAuxBuffers = 0;
    std::uint8_t iLayerType = 0;
    std::uint8_t bReserved = 0;
    std::uint32_t dwLayerMask = 0;
    std::uint32_t dwVisibleMask = 0;
    std::uint32_t dwDamageMask = 0;
};
static_assert(sizeof(KuPixelFormatDescriptor) == 40, "pixel-format descriptor is 40 bytes");

constexpr std::uint32_t KU_PFD_DOUBLEBUFFER = 0x01;
constexpr std::uint32_t KU_PFD_DRAW_TO_WINDOW = 0x04;
constexpr std::uint32_t KU_PFD_SUPPORT_OPENGL = 0x20;
constexpr std::uint32_t KU_PFD_GENERIC_FORMAT = 0x40;
constexpr std::uint32_t KU_PFD_NEED_PALETTE = 0x80;
constexpr std::uint32_t KU_PFD_GENERIC_ACCELERATED = 0x1000;
constexpr std::uint8_t KU_PFD_TYPE_RGBA = 0;
constexpr std::uint8_t KU_PFD_MAIN_PLANE = 0;

// One palette entry and a logical palette of version 0x300.
struct KuPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

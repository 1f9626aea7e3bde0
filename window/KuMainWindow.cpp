// Opening the window, its device context, pixel format, palette and OpenGL
// context, the initial drawing state and frame presentation.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"

#ifdef _WIN32
#include <windows.h>  // GL/gl.h needs its calling-convention macros
#endif
#include <GL/gl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char *const kClassName = "KuSimpleWindow_MainWindowClass";
const char *const kDefaultTitle = "Main Window";
const char *const kIconName = "MAINICON";

// A pixel format as a person reads it: "RGBA, 24 colour bits, 32 depth bits,
// 1 stencil bit, double-buffered, for a window, OpenGL".
std::string DescribeFormat(const KuPixelFormatDescriptor &f)
{
    // The number picks the word, so 1 gives "1 stencil bit" while 0 and 24 give "bits".
    const auto bits = [](int n, const char *what) {
        return std::to_string(n) + " " + what + (n == 1 ? " bit" : " bits");
    };
    std::string text = f.iPixelType == KU_PFD_TYPE_RGBA ? "RGBA" : "colour index";
    text += ", " + bits(f.cColorBits, "colour") + ", " + bits(f.cDepthBits, "depth") + ", " +
            bits(f.cStencilBits, "stencil");
    text += (f.dwFlags & KU_PFD_DOUBLEBUFFER) ? ", double-buffered" : ", single-buffered";
    if (f.dwFlags & KU_PFD_DRAW_TO_WINDOW)
        text += ", for a window";
    if (f.dwFlags & KU_PFD_SUPPORT_OPENGL)
        text += ", OpenGL";
    return text;
}

}  // namespace

// Leaves the title null and the show mode 0, which the options version turns into kDefaultTitle
// and an ordinary, framed, unmaximised window. Any nonzero useDoubleBuffer counts as
// double-buffered.
void KuCreateMainWindow(int x, int y, int width, int height, int useDoubleBuffer)
{
    KuWindowOptions options;
    options.x = x;
    options.y = y;
    options.width = width;
    options.height = height;
    options.title = nullptr;
    options.doubleBuffered = (useDoubleBuffer != 0);
    options.showMode = 0;
    KuCreateMainWindowFromOptions(options);
}

// Messages arrive while the platform creates the window, before s.mainWindow is assigned. Whatever
// their handling reads, such as s.doubleBuffered and s.scale, must therefore be set before
// KuBackEndCreateWindow is called.
void KuCreateMainWindowFromOptions(const KuWindowOptions &options)
{
    KuFrameworkState &s = KuState();
    // KuFatal ends the process through KuExit, so nothing below runs for a second window.
    if (s.mainWindow) {
        KuNoteFailureCause("the program opens its window a second time; it has one window");
        KuFatal(s.mainWindow, "Error! Window already exists.", "Error!");
    }

    if (KuBackEndRegisterClass(kClassName, KU_CLASS_STYLE, kIconName)) {
        // WM_CREATE, which arrives during creation, reads this.
        s.doubleBuffered = options.doubleBuffered ? 1 : 0;

        // The client area is the size asked for at the screen's scale.
        KuChooseScale(options.x, options.y);
        // Sizes in the options are in the application's units and are multiplied up to pixels
        // here: 800 x 600 at scale 2 asks for 1600 x 1200. The position is not multiplied.
        const int width = options.width * s.scale;
        const int height = options.height * s.scale;

        const std::uint32_t style = KU_WS_OVERLAPPEDWINDOW_CLIP_VISIBLE;
        int left = options.x;
        int top = options.y;
        // The right and bottom edges are inclusive, hence the -1 here and the +1 when the outer
        // size is taken. With x = 100 and width = 800 the edges are 100 and 899; a frame of 8 on
        // each side moves them to 92 and 907, giving an outer width of 816.
        int right = options.x + width - 1;
        int bottom = options.y + height - 1;
        KuBackEndAdjustWindowRect(left, top, right, bottom, style);
        const int outerWidth = right - left + 1;
        const int outerHeight = bottom - top + 1;

        const char *title = options.title ? options.title : kDefaultTitle;
        // The frame's top-left corner goes to (x, y), not to the enlarged corner.
        s.mainWindow = KuBackEndCreateWindow(kClassName, s.applicationName.c_str(), title, style, options.x, options.y,
                                             outerWidth, outerHeight);
        if (!s.mainWindow) {
            // The back end noted its own cause; this one stands when it did not.
            if (s.failureCause.empty())
                KuNoteFailureCause("the platform refused to create the window");
            KuFatal(nullptr, "Error! Could not open a window.", "Error!");
        }

        KuBackEndRegisterTouch(s.mainWindow, KU_TWF_WANTPALM);

        // Mode 2 is maximised without a frame, mode 1 maximised with it. The frame bits go before
        // the window is shown, so it never appears framed first.
        if (options.showMode == 2)
            KuBackEndSetStyle(s.mainWindow, KuBackEndGetStyle(s.mainWindow) & ~KU_WS_FRAME_BITS);
        const bool maximised = (options.showMode == 1 || options.showMode == 2);
        KuBackEndShowWindow(s.mainWindow, maximised ? KU_SW_SHOWMAXIMIZED : KU_SW_SHOWNORMAL);
        KuBackEndUpdateWindow(s.mainWindow);  // delivers the first WM_PAINT

        KuLapMilliseconds();  // the application's first lap starts now
    }
    if (s.hooks.onWindowOpened)
        s.hooks.onWindowOpened(s.hooks.userData);
}

// A hook that returns true takes over entirely: no device context, pixel format, context or
// version check happens here. Otherwise the order is fixed: the pixel format must be set before
// the context is created from it, and the context must be current before its version is read or
// any gl call is made.
KuLResult KuCreateContext(KuWindowHandle window)
{
    KuFrameworkState &s = KuState();
    if (s.hooks.onCreateContext && s.hooks.onCreateContext(s.hooks.userData))
        return 1;
    // The window handle is not stored yet: everything uses the message's handle.
    s.deviceContext = KuBackEndGetDC(window);
    QvSetPixelFormat(s.deviceContext);
    s.glContext = KuBackEndCreateGlContext(s.deviceContext);
    KuBackEndMakeCurrent(s.deviceContext, s.glContext);
    KuRequireGl20(s.deviceContext);
    // The pixel format is requested double-buffered in either case, and drawing would then go to
    // the back buffer by default. A single-buffered window never swaps, so its drawing is sent
    // straight to the front.
    if (!s.doubleBuffered)
        glDrawBuffer(GL_FRONT);
    KuSetInitialGlState(window);
    return 1;
}

// Sets the format nearest to the request, then creates a palette if that format needs one. Failure
// at either step of setting it ends the program.
void QvSetPixelFormat(KuDeviceContext dc)
{
    KuPixelFormatDescriptor request;
    request.nSize = sizeof(KuPixelFormatDescriptor);
    request.nVersion = 1;
    // Double buffering is asked for single-buffered windows too.
    request.dwFlags = KU_PFD_DRAW_TO_WINDOW | KU_PFD_SUPPORT_OPENGL | KU_PFD_DOUBLEBUFFER;
    request.iPixelType = KU_PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = 32;
    request.cStencilBits = 1;
    request.iLayerType = KU_PFD_MAIN_PLANE;

    const int format = KuBackEndChoosePixelFormat(dc, request);
    if (format == 0 || !KuBackEndSetPixelFormat(dc, format, request)) {
        KuNoteFailureCause(format == 0 ? "no pixel format near the one asked for: " + DescribeFormat(request)
                                       : "pixel format " + std::to_string(format) + ", the nearest to " +
                                             DescribeFormat(request) + ", could not be set");
        KuFatal(nullptr, "Error In QvSetPixelFormat.", nullptr);
    }

    // The nearest format may differ from the request, so the depth and stencil bits printed are
    // those actually obtained.
    KuPixelFormatDescriptor granted;
    KuBackEndDescribePixelFormat(dc, format, granted);
    std::printf("Depth Bits:   %d\n", granted.cDepthBits);
    std::printf("Stencil Bits: %d\n", granted.cStencilBits);
    std::fflush(stdout);

    KuFrameworkState &s = KuState();
    s.palette = KuCreateRgbPalette(dc);
    // Null is the normal result for a format that needs no palette. Realizing works on the palette
    // currently selected, so selecting comes first.
    if (s.palette) {
        KuBackEndSelectPalette(dc, s.palette, false);
        KuBackEndRealizePalette(dc);
    }
}

// Builds one entry for each possible pixel value by cutting the index into its colour fields and
// stretching each to 0..255. With 8 colour bits, red 3 at shift 0, green 3 at shift 3 and blue 2
// at shift 6, index 77 (binary 01 001 101) has fields 5, 1 and 1, giving red 182, green 36 and
// blue 85.
std::vector<KuPaletteEntry> KuRgbPaletteEntries(const KuPixelFormatDescriptor &format)
{
    std::vector<KuPaletteEntry> entries;
    if (format.cColorBits >= 31)
        return entries;  // no palette of 2^31 entries or more exists
    const unsigned count = 1u << format.cColorBits;
    entries.resize(count);
    auto channel = [](unsigned index, unsigned bits, unsigned shift) -> std::uint8_t {
        // A channel without bits would make max 0 and divide by it below.
        if (bits == 0)
            return 0;
        // Shifting a 32-bit value by 32 or more is undefined in C++, so both shifts are guarded.
        const unsigned max = (bits >= 32) ? 0xFFFFFFFFu : (1u << bits) - 1;
        const unsigned value = (shift >= 32 ? 0u : (index >> shift)) & max;
        // The product is taken in 64 bits because a wide field times 255 would overflow 32. A full
        // field gives exactly 255.
        return static_cast<std::uint8_t>(std::uint64_t(value) * 255 / max);
    };
    for (unsigned i = 0; i < count; ++i) {
        entries[i].red = channel(i, format.cRedBits, format.cRedShift);
        entries[i].green = channel(i, format.cGreenBits, format.cGreenShift);
        entries[i].blue = channel(i, format.cBlueBits, format.cBlueShift);
        entries[i].flags = 0;
    }
    return entries;
}

// Reads the format already set on dc, so it must run after KuBackEndSetPixelFormat. Null means
// that the format could not be read, needs no palette or has too many colours for one.
KuPalette KuCreateRgbPalette(KuDeviceContext dc)
{
    KuPixelFormatDescriptor format;
    if (!KuBackEndDescribePixelFormat(dc, KuBackEndGetPixelFormat(dc), format))
        return nullptr;
    if (!(format.dwFlags & KU_PFD_NEED_PALETTE))
        return nullptr;
    const std::vector<KuPaletteEntry> entries = KuRgbPaletteEntries(format);
    if (entries.empty())
        return nullptr;
    return KuBackEndCreatePalette(entries);
}

// Returns quietly for version 2.0 or later, and also when the version is unreadable but the format
// is not the unaccelerated generic one; otherwise ends the program. The context must be current.
void KuRequireGl20(KuDeviceContext dc)
{
    // The version text begins with "major.minor".
    long major = 0, minor = 0;
    const char *version = KuBackEndGlVersion();
    char *end = nullptr;
    // The digit test keeps out the leading spaces and signs strtol would accept. If it fails, end
    // stays null and the text counts as unreadable.
    if (version && std::isdigit(static_cast<unsigned char>(version[0])))
        major = std::strtol(version, &end, 10);
    // "1.4.0" reads as 1 and 4; a bare "4" has no point after it and is unreadable.
    const bool readable = end && end[0] == '.' && std::isdigit(static_cast<unsigned char>(end[1]));
    if (readable)
        minor = std::strtol(end + 1, nullptr, 10);
    if (!readable) {
        // Without a version to read, only Windows' generic format is known
        // for sure: its software renderer offers OpenGL 1.1.
        KuPixelFormatDescriptor format;
        if (!KuBackEndDescribePixelFormat(dc, KuBackEndGetPixelFormat(dc), format) ||
            !(format.dwFlags & KU_PFD_GENERIC_FORMAT) || (format.dwFlags & KU_PFD_GENERIC_ACCELERATED))
            return;
        major = 1, minor = 1;
    }
    // The major number alone decides; the minor one serves only the message.
    if (major >= 2)
        return;
    const char *renderer = version ? reinterpret_cast<const char *>(glGetString(GL_RENDERER)) : nullptr;
    KuNoteFailureCause(version ? std::string("the OpenGL context offers version \"") + version + "\"" +
                                     (renderer ? std::string(", renderer \"") + renderer + "\"" : std::string())
                               : std::string("the OpenGL context gives no version; its pixel format is Windows' "
                                             "generic one, which offers OpenGL 1.1"));
    char text[160];
    std::snprintf(text, sizeof text,
                  "This program needs OpenGL 2.0; this computer's graphics driver offers %ld.%ld. Install the "
                  "graphics card's driver.",
                  major, minor);
    KuFatal(nullptr, text, "Error!");
}

// Takes the handle as a parameter because s.mainWindow is still null when KuCreateContext calls
// it.
void KuSetInitialGlState(KuWindowHandle window)
{
    int w = 0;
    int h = 0;
    KuBackEndClientSize(window, w, h);
    w = KuToUnits(w);  // the application's size, as KuClientSize gives it
    h = KuToUnits(h);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClearDepth(1.0);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Coordinates start at 0 in the top-left corner and y grows downwards: a 640 x 480 area spans
    // 0..639 and 0..479.
    const float right = float(w) - 1.0f;
    const float bottom = float(h) - 1.0f;
    glOrtho(0.0, right, bottom, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_FLAT);
    glPointSize(1.0f);
    // Clears with the white and the depth set above, so those calls must come first.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3ub(0, 0, 0);
}

void KuSwapBuffers()
{
    KuFrameworkState &s = KuState();
    // Lowered first, so that a frame presented by the hook or enlarged below is never reported as
    // kept.
    s.frameKept = false;
    if (s.hooks.onPresent && s.hooks.onPresent(s.hooks.userData))
        return;
    if (!s.doubleBuffered) {
        KuNoteFailureCause("the window was opened single-buffered, so there is no back buffer to present");
        KuFatal(nullptr, "Error! KuSwapBuffers used in the single-buffered mode.", "Error!");
    }
    // Must precede the swap, as it works on the frame still waiting in the back buffer.
    if (s.scale > 1)
        KuEnlargeFrame();
    glFlush();
    KuBackEndSwapBuffers(KuBackEndCurrentDC());
    // At a scale above 1 the back buffer holds the enlarged frame, not the
    // one the application drew.
    if (s.scale == 1 && s.mainWindow) {
        // The size in pixels at this swap is what KuFrameKept later compares with.
        KuBackEndClientSize(s.mainWindow, s.keptWid, s.keptHei);
        s.frameKept = true;
    }
}

// True only when the last swap recorded a frame, the scale is still 1, the client area has the
// same size and the back end confirms it for the current device context. A window resized from 800
// x 600 to 801 x 600 since the swap gives false.
bool KuFrameKept()
{
    KuFrameworkState &s = KuState();
    if (!s.frameKept || !s.mainWindow || s.scale != 1)
        return false;
    int wid = 0, hei = 0;
    KuBackEndClientSize(s.mainWindow, wid, hei);
    const KuDeviceContext dc = KuBackEndCurrentDC();
    return wid == s.keptWid && hei == s.keptHei && dc && KuBackEndFrameKept(dc);
}

void KuClientSize(int &width, int &height)
{
    KuBackEndClientSize(KuState().mainWindow, width, height);
    width = KuToUnits(width);
    height = KuToUnits(height);
}

// Gives 0 while no window exists.
std::uint64_t KuNativeWindow()
{
    return KuState().mainWindow ? KuBackEndNativeWindow(KuState().mainWindow) : 0;
}

// Whether a swap keeps the back buffer: what lets a program draw over its
// last frame only what changed. GLX promises nothing by default (the back
// buffer is undefined after a swap), so the back buffer counts as kept only
// where the driver says so, or where the software rasterizers' own way of
// presenting (a copy of the back buffer into the window) was seen to keep it.
#include "KuBackEnd.h"
#include "KuX11State.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

#ifndef GLX_BACK_BUFFER_AGE_EXT
#define GLX_BACK_BUFFER_AGE_EXT 0x20F4
#endif
#ifndef GLX_SWAP_METHOD_OML
#define GLX_SWAP_METHOD_OML 0x8060
#define GLX_SWAP_COPY_OML 0x8062
#endif

namespace {

KuX11Backend &x11 = kuX11;

// How the current context tells whether a swap kept the back buffer.
enum class KeptWay {
    bufferAge,  // GLX_EXT_buffer_age: the new back buffer's age, 1 when it holds the frame just presented
    copySwap,   // the configuration's swap method copies
    looked,     // a software rasterizer: its first frame at each size is compared with the window
    never,
};

bool HasWord(const char *list, const char *word)
{
    const std::size_t n = std::strlen(word);
    for (const char *p = list ? std::strstr(list, word) : nullptr; p; p = std::strstr(p + 1, word)) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    }
    return false;
}

bool StartsWith(const char *text, const char *prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

KeptWay WayOf(const KuX11Window &w)
{
    if (HasWord(glXQueryExtensionsString(x11.display, x11.screen), "GLX_EXT_buffer_age"))
        return KeptWay::bufferAge;
    int method = 0;
    if (w.format > 0 && std::size_t(w.format) <= x11.configs.size() &&
        glXGetFBConfigAttrib(x11.display, x11.configs[std::size_t(w.format - 1)], GLX_SWAP_METHOD_OML, &method) ==
            Success &&
        method == GLX_SWAP_COPY_OML)
        return KeptWay::copySwap;
    // Mesa's software rasterizers present by copying the back buffer into
    // the window and leave it as it is; that is still looked at, once per
    // size, before it is relied on.
    const char *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    if (StartsWith(renderer, "llvmpipe") || StartsWith(renderer, "softpipe"))
        return KeptWay::looked;
    return KeptWay::never;
}

int Shift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The window's pixels as the server shows them against the back buffer's:
// equal only when every pixel of the client area is. A window that is not
// shown whole (covered, off the screen) shows other pixels, and is unequal.
bool BackBufferIsWindow(const KuX11Window &w)
{
    if (w.width <= 0 || w.height <= 0)
        return false;
    XImage *image = XGetImage(x11.display, w.xwin, 0, 0, unsigned(w.width), unsigned(w.height), AllPlanes, ZPixmap);
    x11.connectionUsed = true;
    if (!image)
        return false;
    bool same = image->red_mask && image->green_mask && image->blue_mask;
    std::vector<unsigned char> back;
    if (same) {
        back.resize(std::size_t(w.width) * std::size_t(w.height) * 4);
        GLint packAlignment = 4, readBuffer = GL_BACK;
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w.width, w.height, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        glReadBuffer(GLenum(readBuffer));
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    }
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    int shifts[3], tops[3];
    for (int c = 0; c < 3; ++c) {
        shifts[c] = Shift(masks[c]);
        tops[c] = int(masks[c] >> shifts[c]);
    }
    // The usual window, 8 bits a colour in 32-bit pixels, blue in the low
    // byte, is read straight from the image; any other through XGetPixel.
    const bool bytes = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && masks[0] == 0xff0000 &&
                       masks[1] == 0xff00 && masks[2] == 0xff;
    for (int y = 0; same && y < w.height; ++y) {
        // The back buffer's rows run from the bottom up.
        const unsigned char *row = back.data() + std::size_t(w.height - 1 - y) * std::size_t(w.width) * 4;
        if (bytes) {
            const unsigned char *shown = reinterpret_cast<const unsigned char *>(image->data) +
                                         std::size_t(y) * std::size_t(image->bytes_per_line);
            for (int x = 0; x < w.width; ++x) {
                const unsigned char *s = shown + x * 4;
                const unsigned char *b = row + x * 4;
                if (s[0] != b[2] || s[1] != b[1] || s[2] != b[0]) {
                    same = false;
                    break;
                }
            }
            continue;
        }
        for (int x = 0; same && x < w.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            for (int c = 0; c < 3 && same; ++c) {
                const int shown = int((pixel & masks[c]) >> shifts[c]);
                // The back buffer's byte brought to the window's depth.
                same = shown == (tops[c] == 255 ? row[x * 4 + c] : row[x * 4 + c] * tops[c] / 255);
            }
        }
    }
    XDestroyImage(image);
    return same;
}

GLXContext askedContext = nullptr;
KeptWay way = KeptWay::never;

KeptWay WayOfCurrentContext(const KuX11Window &w)
{
    const GLXContext context = glXGetCurrentContext();
    if (context != askedContext) {
        way = context ? WayOf(w) : KeptWay::never;
        askedContext = context;
    }
    return way;
}

// Whether the window was looked at, at its size, since that size's first
// frame; the look made now when not.
bool LookedAt(KuX11Window &w)
{
    if (w.exposedSincePresent)
        return false;  // the window may not show the frame: looked at after the next one
    if (w.keptCheckWidth != w.width || w.keptCheckHeight != w.height) {
        w.keptAtCheck = BackBufferIsWindow(w);
        w.keptCheckWidth = w.width;
        w.keptCheckHeight = w.height;
    }
    return w.keptAtCheck;
}

}  // namespace

void KuX11LookAtKeptFrame()
{
    KuX11Window &w = x11.window;
    if (!x11.windowExists || !x11.presented || w.oversized || w.exposedSincePresent || !glXGetCurrentContext() ||
        (w.keptCheckWidth == w.width && w.keptCheckHeight == w.height))
        return;
    if (WayOfCurrentContext(w) == KeptWay::looked)
        LookedAt(w);
}

bool KuBackEndFrameKept(KuDeviceContext dc)
{
    KuX11Window *w = KuX11WindowOf(dc);
    if (!w || !glXGetCurrentContext() || w->oversized || !x11.presented)
        return false;
    switch (WayOfCurrentContext(*w)) {
    case KeptWay::bufferAge: {
        unsigned age = 0;
        glXQueryDrawable(x11.display, w->xwin, GLX_BACK_BUFFER_AGE_EXT, &age);
        return age == 1;
    }
    case KeptWay::copySwap: return true;
    case KeptWay::looked: return LookedAt(*w);
    case KeptWay::never: break;
    }
    return false;
}

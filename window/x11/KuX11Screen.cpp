// What the X11 back end reads of the screen for the framework's scale, the
// window's placement when the scale changes, and GL entry points.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "KuX11State.h"

#include <GL/glx.h>

#include <cstdlib>
#include <cstring>

int KuX11XftDpi(const char *resources)
{
    // Lines "name:\tvalue"; the name may have blanks around it.
    for (const char *line = resources; line && *line;) {
        const char *end = std::strchr(line, '\n');
        const char *p = line;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (std::strncmp(p, "Xft.dpi", 7) == 0) {
            p += 7;
            while (*p == ' ' || *p == '\t')
                ++p;
            if (*p == ':') {
                char *after = nullptr;
                const double dpi = std::strtod(p + 1, &after);
                if (after != p + 1 && dpi > 0 && dpi < 100000)
                    return int(dpi + 0.5);
            }
        }
        line = end ? end + 1 : nullptr;
    }
    return 0;
}

void KuBackEndSetWindowRect(KuWindowHandle window, int left, int top, int width, int height)
{
    KuX11Window *w = KuX11WindowOf(window);
    if (!w || !w->xwin || width <= 0 || height <= 0)
        return;
    XMoveResizeWindow(kuX11.display, w->xwin, left, top, unsigned(width), unsigned(height));
}

void *KuBackEndGlProcAddress(const char *name)
{
    return reinterpret_cast<void *>(glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name)));
}

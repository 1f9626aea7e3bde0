// The converter program: opens the window, builds the panel and runs the
// main loop until ESC or "EXIT(ESC)". With no argument it opens the
// converter view; --kana-view starts in the kana view, --help prints the
// usage.
#include "ConverterProgram.h"
#include "KuSimpleWindow.h"
#include "QvGLSLBitmapFontRenderer.h"
#include "WindowSend.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The longest the idle loop sleeps without a message. Everything the program
// reacts to arrives as a message, so this only bounds how long a wake-up the
// platform failed to give can go unnoticed; four wake-ups a second cost
// next to nothing.
constexpr int IDLE_WAIT_CEILING_MILLISECONDS = 250;

// While typed input waits in the queues, a frame at most this often: a burst
// (a paste, an automation tool) is worked off at the speed of the conversion,
// not of drawing, and still shows its progress at about 60 frames a second.
// Once the queues are empty the frame comes at once, so a single key is shown
// as soon as ever.
constexpr std::int64_t BACKLOG_FRAME_INTERVAL_MILLISECONDS = 16;

const char *const USAGE = "Usage: zentaku [--kana-view]\n"
                          "       zentaku --help | --version\n"
                          "Type romaji; the window shows the PC keys that type its kana on a Fujitsu FM-7.\n"
                          "\n"
                          "  --kana-view  start in the kana view: each key with its kana, the committed\n"
                          "               text in kana, a SEND button (without it: the converter view)\n"
                          "  --help       print this and exit\n"
                          "  --version    print the version and exit\n"
                          "\n"
                          "Keys: F3 switches between the two views. F2 types the keys into the window\n"
                          "that has the focus after a 3 s countdown (F2 again or ESC cancels). Ctrl+V,\n"
                          "Shift+Insert or the middle button paste romaji or kana. BS takes back, ENTER\n"
                          "clears, ESC ends.\n";

}  // namespace

int main(int argc, char **argv)
{
    bool kanaView = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("zentaku " ZENTAKU_VERSION "\n", stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--kana-view") == 0) {
            kanaView = true;
            continue;
        }
        std::fprintf(stderr, "zentaku: unknown argument \"%s\"\n", argv[i]);
        std::fputs(USAGE, stderr);
        return 2;
    }
    KuSetApplicationName("zentaku");  // WM_CLASS, as the desktop entry names it
    KuCreateMainWindow(0, 0, 640, 480, 1);
    KuEnterProgramFolder();
    SetUpConverterRenderers();
    std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();
    if (kanaView)
        SetConverterView(*panel, ConverterView::Kana);
    WindowSend send;

    std::int64_t lastFrame = 0;
    bool renderersComplete = false;
    while (!panel->exitRequested) {
        KuProcessMessages();
        ProcessFrameInput(*panel);
        // A send under way takes its next step when it is due; the wait
        // below ends by then.
        const int sendDueMs = send.Step(*panel);
        // A repaint request is taken only when the panel itself needs no
        // redraw; otherwise it stays pending for the next iteration. Neither
        // is looked at while input waits and the last frame is recent: the
        // redraw stays due and comes with a later iteration.
        const bool frameDue = (KuNextInputKind() == KUINPUT_NONE && !PasteBeingTyped(*panel)) ||
                              KuClockMilliseconds() - lastFrame >= BACKLOG_FRAME_INTERVAL_MILLISECONDS;
        // A repaint the system asked for draws the whole panel: the pixels
        // the window lost may be anywhere.
        const bool repaint = frameDue && !panel->needRedraw && KuTakeRedrawRequest();
        if (frameDue && (panel->needRedraw || repaint)) {
            RedrawConverterWindow(*panel, repaint);
            lastFrame = KuClockMilliseconds();
            if (!renderersComplete) {
                // Once, after the first frame: the renderers the panel does
                // not draw with.
                CompleteConverterRenderers();
                renderersComplete = true;
            }
        }
        // Work left over runs at once: a queued key, mouse event or
        // character (one of each per iteration), the rest of a paste, a
        // redraw still due or a repaint request kept for the next iteration.
        // Only an idle program sleeps, until the window has a message.
        if (!panel->exitRequested && !panel->needRedraw && !PasteBeingTyped(*panel) && !KuEventsPending() &&
            sendDueMs != 0)
            KuWaitForMessages(sendDueMs < 0 ? IDLE_WAIT_CEILING_MILLISECONDS
                                            : std::min(sendDueMs, IDLE_WAIT_CEILING_MILLISECONDS));
    }

    QvGLSLDeleteDefaultBitmapFontRenderer();
    panel.reset();
    return 0;
}

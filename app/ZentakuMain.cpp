// The converter program: opens the window, builds the panel and runs the
// main loop until ESC or "EXIT(ESC)".
#include "ConverterProgram.h"
#include "KuSimpleWindow.h"
#include "QvGLSLBitmapFontRenderer.h"

namespace {

// The longest the idle loop sleeps without a message. Everything the program
// reacts to arrives as a message, so this only bounds how long a wake-up the
// platform failed to give can go unnoticed; four wake-ups a second cost
// next to nothing.
constexpr int IDLE_WAIT_CEILING_MILLISECONDS = 250;

}  // namespace

int main()
{
    KuSetApplicationName("zentaku");  // WM_CLASS, as the desktop entry names it
    KuCreateMainWindow(0, 0, 640, 480, 1);
    KuEnterProgramFolder();
    SetUpConverterRenderers();
    std::unique_ptr<ConverterPanel> panel = CreateConverterPanel();

    while (!panel->exitRequested) {
        KuProcessMessages();
        ProcessFrameInput(*panel);
        // A repaint request is taken only when the panel itself needs no
        // redraw; otherwise it stays pending for the next iteration.
        if (panel->needRedraw || KuTakeRedrawRequest())
            RedrawConverterWindow(*panel);
        // Work left over runs at once: a queued key, mouse event or
        // character (one of each per iteration), a redraw still due or a
        // repaint request kept for the next iteration. Only an idle program
        // sleeps, until the window has a message.
        if (!panel->exitRequested && !panel->needRedraw && !KuEventsPending())
            KuWaitForMessages(IDLE_WAIT_CEILING_MILLISECONDS);
    }

    QvGLSLDeleteDefaultBitmapFontRenderer();
    panel.reset();
    return 0;
}

// The converter program: opens the window, builds the panel and runs the
// polling loop until ESC or "EXIT(ESC)".
#include "ConverterProgram.h"
#include "KuSimpleWindow.h"
#include "QvGLSLBitmapFontRenderer.h"

int main()
{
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
        KuPause(1);
    }

    QvGLSLDeleteDefaultBitmapFontRenderer();
    panel.reset();
    return 0;
}

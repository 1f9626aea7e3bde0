// The converter program: opens the window, builds the panel and runs the
// polling loop until ESC or "EXIT(ESC)".
#include "ConverterPanel.h"
#include "Fm7KeyMap.h"
#include "KuSimpleWindow.h"
#include "QvGL.h"
#include "QvGLSLBitmapFontRenderer.h"
#include "QvGLSLRendererSet.h"

#include <memory>

namespace {

void RedrawPanel(ConverterPanel &panel)
{
    int w = 0, h = 0;
    KuClientSize(w, h);
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererSetViewportSize(font, w, h);
    QvGLSLBitmapFontRendererDeactivate(font);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, w, h);
    panel.Draw();
    KuSwapBuffers();
}

}  // namespace

int main()
{
    KuCreateMainWindow(0, 0, 640, 480, 1);
    KuEnterProgramFolder();

    QvGLSLCreateDefaultBitmapFontRenderer();
    QvGLSLRendererSetCreate();

    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererSetFontSize(font, 24, 20);
    QvGLSLBitmapFontRendererDeactivate(font);

    // The panel is large (the converter and 40 widget pointers); it lives on
    // the heap so that destroying it at the end releases every widget.
    auto panel = std::make_unique<ConverterPanel>();
    ResetFm7KeyMap(panel->converter.keyMap);
    MakeJaKeyboardMap(panel->converter.keyMap);
    BuildConverterPanel(*panel);

    while (!panel->exitRequested) {
        KuProcessMessages();
        ProcessFrameInput(*panel);
        if (panel->needRedraw || KuTakeRedrawRequest())
            RedrawPanel(*panel);
        KuPause(1);
    }

    QvGLSLDeleteDefaultBitmapFontRenderer();
    panel.reset();
    return 0;
}

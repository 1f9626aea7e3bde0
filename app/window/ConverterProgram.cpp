#include "ConverterProgram.h"

#include "Fm7KeyMap.h"
#include "KuSimpleWindow.h"
#include "QvGL.h"
#include "QvGLSLBitmapFontRenderer.h"
#include "QvGLSLConsole.h"
#include "QvGLSLRendererSet.h"

void SetUpConverterRenderers()
{
    QvGLSLCreateDefaultBitmapFontRenderer();
    // Of the shared set only the Plain 2D renderer, the one member the panel
    // draws with. Its console lines are kept back: CompleteConverterRenderers
    // builds the members before it and then writes them, so that the console
    // reads as one QvGLSLRendererSetCreate.
    QvGLSLConsoleKeep(true);
    QvGLSLRendererSetCreateSlots(QvGLSLRendererSetPlain2DSlot, QvGLSLRendererSetPlain2DSlot);
    QvGLSLConsoleKeep(false);

    // The height chooses the font; the width is not used.
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererSetFontSize(font, 24, 20);
    QvGLSLBitmapFontRendererDeactivate(font);
}

void CompleteConverterRenderers()
{
    QvGLSLRendererSetCreateSlots(1, QvGLSLRendererSetPlain2DSlot - 1);
    QvGLSLConsoleWriteKept();
    QvGLSLRendererSetCreateSlots(QvGLSLRendererSetPlain2DSlot + 1, QvGLSLRendererSetSlotCount);
    // The panel's texts, a rectangle a line from the next frame on.
    QvGLSLBitmapFontRendererBuildLines(QvGLSLDefaultBitmapFontRenderer());
}

std::unique_ptr<ConverterPanel> CreateConverterPanel()
{
    auto panel = std::make_unique<ConverterPanel>();
    ResetFm7KeyMap(panel->converter.keyMap);
    // No Refresh yet: the display slots are bound by BuildConverterPanel.
    MakeJaKeyboardMap(panel->converter.keyMap);
    BuildConverterPanel(*panel);
    return panel;
}

void RedrawConverterWindow(ConverterPanel &panel, bool whole)
{
    int w = 0, h = 0;
    KuClientSize(w, h);
    QvGLSLBitmapFontRenderer *font = QvGLSLDefaultBitmapFontRenderer();
    QvGLSLBitmapFontRendererActivate(font);
    QvGLSLBitmapFontRendererSetViewportSize(font, w, h);
    QvGLSLBitmapFontRendererDeactivate(font);
    glViewport(0, 0, w, h);
    // Where the last frame is still in the back buffer, only what changed
    // is drawn over it; otherwise the whole panel on a cleared buffer.
    if (whole || !KuFrameKept() || !panel.DrawChanges()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        panel.Draw();
    }
    KuSwapBuffers();
}

// The converter program's steps around its main loop, shared by the program
// and by the benchmark that measures its redraw.
#pragma once

#include "ConverterPanel.h"

#include <memory>

// Creates the default bitmap font renderer and, of the shared renderer set,
// the Plain 2D renderer (slot 9, all the panel draws with), then switches
// the font renderer to the 16 x 20 font. The Plain 2D renderer's console
// lines are kept back until CompleteConverterRenderers. Needs a current GL
// context.
void SetUpConverterRenderers();

// Creates the rest of the shared renderer set (slots 1 to 8 and 10 to 13),
// which nothing in the panel draws with, writing the kept lines in their
// place: the program calls it once, right after its first frame, so that the
// window shows without waiting for them. The console output is the same as
// of one QvGLSLRendererSetCreate before the panel.
void CompleteConverterRenderers();

// A new panel with the JA key map installed and all widgets built. It lives
// on the heap: destroying it releases every widget.
std::unique_ptr<ConverterPanel> CreateConverterPanel();

// One redraw: the font renderer's viewport set to the client size, the
// panel drawn and the frame presented. Where the back buffer still holds the
// last frame (KuFrameKept), only what changed is drawn over it
// (Tavik::Panel::DrawChanges); otherwise, and always when `whole` (a repaint
// the system asked for), the window is cleared and the whole panel drawn.
void RedrawConverterWindow(ConverterPanel &panel, bool whole = false);

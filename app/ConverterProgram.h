// The converter program's steps around its main loop, shared by the program
// and by the benchmark that measures its redraw.
#pragma once

#include "ConverterPanel.h"

#include <memory>

// Creates the default bitmap font renderer and the shared renderer set, then
// switches the font renderer to the 16 x 20 font. Needs a current GL context.
void SetUpConverterRenderers();

// A new panel with the JA key map installed and all widgets built. It lives
// on the heap: destroying it releases every widget.
std::unique_ptr<ConverterPanel> CreateConverterPanel();

// One redraw: the font renderer's viewport set to the client size, the
// window cleared, the panel drawn and the frame presented.
void RedrawConverterWindow(ConverterPanel &panel);

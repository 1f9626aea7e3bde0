// A fresh converter window on the scripted platform, set up as the program
// sets it up: the framework's state and the platform's script reset, the
// 640 x 480 window opened, the panel built with the JA keyboard's map. For
// the tests that drive the panel's input step without an X server.
#pragma once

#include "ConverterPanel.h"
#include "Fm7KeyMap.h"
#include "KuScriptedBackEnd.h"
#include "KuSimpleWindowInternal.h"

#include <memory>

inline std::unique_ptr<ConverterPanel> OpenScriptedPanel()
{
    KuState() = KuFrameworkState();
    KuScriptReset();
    KuCreateMainWindow(0, 0, 640, 480, 1);
    auto panel = std::make_unique<ConverterPanel>();
    ResetFm7KeyMap(panel->converter.keyMap);
    MakeJaKeyboardMap(panel->converter.keyMap);
    BuildConverterPanel(*panel);
    return panel;
}

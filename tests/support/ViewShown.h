// The window tests' picture of the panel and their check after each step:
// the converter window comes to show `view` (ZentakuSession::WaitForView,
// which waits for the picture), or the assertion fails naming the regions
// that differ.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PanelPicture.h"
#include "ZentakuSession.h"

// What the panel shows: the echo of the pending romaji, the committed line,
// the keystroke labels, the US box checked or the JA box, the kana line and
// the status line; the rest as a fresh panel shows it.
inline PanelView View(const std::string &echo, const std::string &committed, std::vector<std::string> keystrokes,
                      bool us = false, const std::string &kana = "", const std::string &status = "")
{
    PanelView view;
    view.echo = echo;
    view.committed = committed;
    view.keystrokes = std::move(keystrokes);
    view.usKeyboard = us;
    view.kana = kana;
    view.sendStatus = status;
    return view;
}

inline ::testing::AssertionResult Shows(ZentakuSession &program, const PanelView &view)
{
    const std::string differences = program.WaitForView(view);
    if (differences.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen differs:\n" << differences;
}

/*
 * Brings the converter up in a known state, builds the text to flood it with and decides when the
 * flood has been worked off. WithMarker ends the actions with a click that changes the two
 * keyboard boxes, and WaitForMarkedView compares only those boxes until they match, then the whole
 * picture once. The view passed to it must therefore include the marker.
 */
#include "FloodSession.h"

#include "ConverterPanel.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// After GoogleTest, whose headers use names that Xlib defines as macros
// (None, Bool).
#include "WindowDrawn.h"
#include "XDisplay.h"

#include <unistd.h>

bool TurnOffKeyRepeat()
{
    XDisplay display;
    if (!display)
        return false;
    XAutoRepeatOff(display);
    XSync(display, False);
    XKeyboardState state{};
    // Reads the setting back from the server, so the result tells what is in force and not merely
    // that the request was sent.
    XGetKeyboardControl(display, &state);
    return state.global_auto_repeat == AutoRepeatModeOff;
}

std::unique_ptr<ZentakuSession> StartProgram()
{
    auto program = std::make_unique<ZentakuSession>(std::vector<std::string>{"--kana-view"});
    if (!program->Open()) {
        ADD_FAILURE() << "no converter window";
        return nullptr;
    }
    const std::string differences = program->WaitForView({});
    if (!differences.empty()) {
        ADD_FAILURE() << "first picture:\n" << differences;
        return nullptr;
    }
    return program;
}

std::string CommittingStream(std::size_t size, std::uint32_t seed)
{
    const std::vector<std::string> words = {"kanji", "shinbun", "kyouto", "tsu", "kka", "ja",
                                            "fu",    "he",      "mu",     "kya", "ryo", "wo"};
    const std::vector<std::string> takenBack = {"K\b", "KA\b\b", "Ts\b\b", "N\b"};
    std::string text;
    // Stops only after a whole word and its BackSpaces, so the text can run a little past size but
    // never ends on a capital still to be taken back.
    while (text.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        text += words[(seed >> 16) % words.size()];
        if ((seed >> 8) % 3 == 0)
            text += takenBack[(seed >> 4) % takenBack.size()];
    }
    return text;
}

std::string WaitForMarkedView(ZentakuSession &program, const PanelView &view, std::chrono::seconds limit)
{
    const Picture expected = DrawPanelPicture(view, kConverterCredit);
    // True once both boxes match pixel for pixel; text that still differs does not delay it.
    const auto marked = [&expected](const Picture &actual) {
        for (const ScreenRegion &region : PanelRegions()) {
            if (region.name != "US Keyboard box" && region.name != "JA Keyboard box")
                continue;
            for (int y = region.top; y < region.bottom; ++y)
                for (int x = region.left; x < region.right; ++x)
                    if (PixelAt(actual, x, y) != PixelAt(expected, x, y))
                        return false;
        }
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + limit;
    WindowDrawn drawn(program.TopWindow());
    if (!drawn.Watching())
        return "the X server reports no drawing (no DAMAGE extension)";
    // Looks once before waiting, as the final picture may already be drawn; afterwards each
    // reported drawing brings one new look, until the limit passes.
    for (bool look = true; look; look = drawn.Wait(end)) {
        const Picture actual = program.Grab();
        if (marked(actual)) {
            const std::string differences = DescribeDifferences(actual, expected);
            // No second chance here: with the marker visible, a difference is a result and not a
            // picture still on its way.
            if (differences.empty())
                return "";
            const std::string path = ::testing::TempDir() + "zentaku-flood-" + std::to_string(getpid()) + ".ppm";
            WritePpm(actual, path);
            return differences + "(screen saved to " + path + ")";
        }
    }
    return "the end marker did not appear within " + std::to_string(limit.count()) + " s";
}

std::vector<UserAction> WithMarker(std::vector<UserAction> actions)
{
    actions.push_back({UserAction::kUsKeyboard});
    return actions;
}

#include "ExpectedView.h"

#include "Fm7KeyMap.h"
#include "RomajiConverter.h"

namespace {

// Keystroke slots from 0 up to the last one with text, as PanelView holds them.
PanelView Trimmed(PanelView view)
{
    while (!view.keystrokes.empty() && view.keystrokes.back().empty())
        view.keystrokes.pop_back();
    return view;
}

// Feeds the actions to a fresh converter with the JA map, calling seen after
// each with the view at that point.
template <typename Seen>
void Replay(const std::vector<UserAction> &actions, Seen seen)
{
    PanelView view;
    view.keystrokes.assign(KEYSTROKE_SLOT_COUNT, "");
    RomajiDisplaySlots slots;
    slots.echoText = [&view](const std::string &t) { view.echo = t; };
    slots.committedLine = [&view](const std::string &t) { view.committed = t; };
    for (int n = 0; n < KEYSTROKE_SLOT_COUNT; ++n)
        slots.keystrokeTexts[n] = [&view, n](const std::string &t) { view.keystrokes[n] = t; };
    RomajiConverter converter(slots);
    ResetFm7KeyMap(converter.keyMap);
    MakeJaKeyboardMap(converter.keyMap);
    for (const UserAction &action : actions) {
        switch (action.kind) {
        case UserAction::kChar: converter.TypeCharacter(static_cast<unsigned char>(action.ch)); break;
        case UserAction::kBackspace: converter.Backspace(); break;
        case UserAction::kEnter: converter.Clear(); break;
        case UserAction::kUsKeyboard:
            converter.SelectKeyboard(KeyboardLayout::US);
            view.usKeyboard = true;
            break;
        }
        seen(view);
    }
}

}  // namespace

std::vector<PanelView> ExpectedViews(const std::vector<UserAction> &actions)
{
    std::vector<PanelView> views;
    Replay(actions, [&views](const PanelView &view) { views.push_back(Trimmed(view)); });
    return views;
}

PanelView ExpectedView(const std::vector<UserAction> &actions)
{
    // Only the last view is kept: a long input would not fit a copy per step.
    std::size_t left = actions.size();
    PanelView last;
    Replay(actions, [&](const PanelView &view) {
        if (--left == 0)
            last = Trimmed(view);
    });
    return last;
}

std::vector<UserAction> Typing(const std::string &text)
{
    std::vector<UserAction> actions;
    for (char c : text) {
        if (c == '\n')
            actions.push_back({UserAction::kEnter});
        else if (c == '\b')
            actions.push_back({UserAction::kBackspace});
        else
            actions.push_back({UserAction::kChar, c});
    }
    return actions;
}

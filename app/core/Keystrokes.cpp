#include "Keystrokes.h"

const char *const KEYSTROKE_SHIFT_PREFIX = "Shift+";

std::string KeystrokeText(const Fm7KeyMap &map, const KeyStep &step)
{
    const char *label = GetFm7KeyLabel(map, step.fm7Key);
    // Absent and empty labels alike mean nothing to press; the shift flag of
    // such a step has no effect ("fu" has one).
    if (label == nullptr || label[0] == '\0')
        return std::string();
    if (step.shift)
        return KEYSTROKE_SHIFT_PREFIX + std::string(label);
    return label;
}

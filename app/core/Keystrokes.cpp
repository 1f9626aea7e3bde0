#include "Keystrokes.h"

const char *const KEYSTROKE_SHIFT_PREFIX = "Shift+";

bool IsKeystroke(const Fm7KeyMap &map, const KeyStep &step)
{
    // Absent and empty labels alike mean nothing to press; the shift flag of
    // such a step has no effect ("fu" has one).
    const char *label = GetFm7KeyLabel(map, step.fm7Key);
    return label != nullptr && label[0] != '\0';
}

std::string KeystrokeText(const Fm7KeyMap &map, const KeyStep &step)
{
    if (!IsKeystroke(map, step))
        return std::string();
    const char *label = GetFm7KeyLabel(map, step.fm7Key);
    if (step.shift)
        return KEYSTROKE_SHIFT_PREFIX + std::string(label);
    return label;
}

int KeystrokeCount(const Fm7KeyMap &map, const std::vector<RomajiEntry> &chunkEntries)
{
    int count = 0;
    for (const RomajiEntry &entry : chunkEntries)
        for (const KeyStep &step : entry.steps)
            count += IsKeystroke(map, step) ? 1 : 0;
    return count;
}

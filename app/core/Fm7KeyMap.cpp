/*
 * Builds the FM-7 key maps by resetting every entry and then laying table writes over it, with the
 * US map applying its differences on top of the JA entries.
 */
#include "Fm7KeyMap.h"

#include <cstddef>

#include "Fm7KeyMapData.h"

namespace {

// Later writes win, so the order of calls matters. Key numbers index the array unchecked and must
// lie in 0..100; labels are stored as pointers, not copied.
void Apply(Fm7KeyMap &map, const Fm7KeyMapWrite *writes, int count)
{
    for (int i = 0; i < count; ++i) {
        Fm7KeyMapEntry &entry = map[size_t(writes[i].fm7Key)];
        entry.pcKey = writes[i].pcKey;
        entry.label = writes[i].label;
    }
}

}  // namespace

void ResetFm7KeyMap(Fm7KeyMap &map)
{
    map.fill(Fm7KeyMapEntry{KUKEY_NULL, ""});
}

void MakeJaKeyboardMap(Fm7KeyMap &map)
{
    ResetFm7KeyMap(map);
    Apply(map, fm7JaKeyMapWrites, fm7JaKeyMapWriteCount);
}

void MakeUsKeyboardMap(Fm7KeyMap &map)
{
    ResetFm7KeyMap(map);
    Apply(map, fm7JaKeyMapWrites, fm7JaKeyMapWriteCount);
    Apply(map, fm7UsKeyMapDifferences, fm7UsKeyMapDifferenceCount);
}

const char *GetFm7KeyLabel(const Fm7KeyMap &map, int32_t keyNumber)
{
    // Taken as unsigned, so negative numbers land above 100 too.
    const uint32_t index = uint32_t(keyNumber);
    if (index >= uint32_t(FM7_KEY_COUNT))
        return nullptr;
    return map[index].label;
}

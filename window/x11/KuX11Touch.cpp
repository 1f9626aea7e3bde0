/*
 * Folds each touch change into the list of contacts held down and answers with a snapshot of them
 * all.
 */
#include "KuX11Touch.h"

std::vector<KuTouchInput> KuX11TouchContacts::Apply(Change change, unsigned id, double rootX, double rootY)
{
    std::size_t index = 0;
    while (index < contacts_.size() && contacts_[index].id != id)
        ++index;
    if (index == contacts_.size()) {
        // Also a contact that began before the window listened.
        KuTouchInput added;
        added.id = id;
        contacts_.push_back(added);
    }
    KuTouchInput &changed = contacts_[index];
    // Cut toward zero, not rounded: 12.345 pixels become 1234.
    changed.x = long(rootX * 100.0);
    changed.y = long(rootY * 100.0);

    // Copied before the erase below, so an ended contact still gets its up record this once.
    std::vector<KuTouchInput> records = contacts_;
    for (KuTouchInput &r : records)
        r.flags = KU_TOUCHEVENTF_MOVE;
    records[index].flags = change == Begin ? KU_TOUCHEVENTF_DOWN
                           : change == End ? KU_TOUCHEVENTF_UP
                                           : KU_TOUCHEVENTF_MOVE;
    if (change == End)
        contacts_.erase(contacts_.begin() + long(index));
    return records;
}

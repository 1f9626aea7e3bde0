// XInput 2.2 touch events as the records of WM_TOUCH messages.
#include "KuX11Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Record order is kept, and each record ends in a space that the expected strings must have too.
// Flags are compared for equality, so a record with further bits set shows as "?".
std::string Describe(const std::vector<KuTouchInput> &records)
{
    std::string out;
    for (const KuTouchInput &r : records) {
        const char *flag = r.flags == KU_TOUCHEVENTF_DOWN   ? "down"
                           : r.flags == KU_TOUCHEVENTF_UP   ? "up"
                           : r.flags == KU_TOUCHEVENTF_MOVE ? "move"
                                                            : "?";
        out += std::to_string(r.id) + ":" + flag + "@" + std::to_string(r.x) + "," + std::to_string(r.y) + " ";
    }
    return out;
}

TEST(X11TouchTest, RecordsHoldEveryContactDownWithTheChangedOneFlagged)
{
    struct Step {
        KuX11TouchContacts::Change change;
        unsigned id;
        double x, y;
        const char *records;
    };
    // Coordinates come out in hundredths of a pixel: 10.5 becomes 1050. Contacts keep the order in
    // which they arrived, not that of their ids, so 7 stays ahead of 3. Ending the unknown contact
    // 4 still reports it once, but leaves nothing behind for the next step.
    const Step steps[] = {
        {KuX11TouchContacts::Begin, 7, 10.5, 20.25, "7:down@1050,2025 "},
        {KuX11TouchContacts::Begin, 3, 100, 200, "7:move@1050,2025 3:down@10000,20000 "},
        {KuX11TouchContacts::Update, 7, 11, 21, "7:move@1100,2100 3:move@10000,20000 "},
        {KuX11TouchContacts::End, 7, 12, 22, "7:up@1200,2200 3:move@10000,20000 "},
        {KuX11TouchContacts::Update, 3, 101, 201, "3:move@10100,20100 "},
        // A contact that began before the window listened joins when it moves.
        {KuX11TouchContacts::Update, 9, 5, 5, "3:move@10100,20100 9:move@500,500 "},
        {KuX11TouchContacts::End, 3, 101, 201, "3:up@10100,20100 9:move@500,500 "},
        {KuX11TouchContacts::End, 9, 5, 5, "9:up@500,500 "},
        {KuX11TouchContacts::End, 4, 1, 1, "4:up@100,100 "},
        {KuX11TouchContacts::Begin, 1, 0, 0, "1:down@0,0 "},
    };
    // One object lives through all steps, so each expected string depends on the steps before it
    // and the rows cannot be reordered.
    KuX11TouchContacts contacts;
    for (const Step &s : steps)
        EXPECT_EQ(Describe(contacts.Apply(s.change, s.id, s.x, s.y)), s.records);
}

}  // namespace

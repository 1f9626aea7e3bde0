// Romaji still pending when the text it is typed in breaks off, run through
// each of the three places where that happens: a kana arriving as a
// character in the window (the pending romaji ends, the kana types itself),
// the end of a zentaku-keys input, and the window's SEND. A lone n commits
// as ん in all three; anything else is dropped before the kana, reported at
// the end of an input, and refuses SEND.
#include "ConverterPanel.h"
#include "KuScriptedBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "RunProgram.h"
#include "WindowSend.h"
#include "ScriptedPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The kana of every committed chunk, in order.
std::string CommittedKana(const RomajiConverter &converter)
{
    std::string kana;
    for (const RomajiEntry &entry : converter.chunkEntries())
        kana += entry.kana;
    return kana;
}

// A fresh converter window with `typed` typed into it.
std::unique_ptr<ConverterPanel> PanelWith(const std::string &typed)
{
    std::unique_ptr<ConverterPanel> panel = OpenScriptedPanel();
    for (char c : typed)
        panel->kanaInput.Type(panel->converter, c);
    return panel;
}

TEST(PendingRomaji, EndsTheSameWayInEachCaller)
{
    struct Case {
        const char *pending;     // typed after "ka"
        const char *beforeKana;  // committed once ア arrives after it
        bool reported;           // at the end of a zentaku-keys input, and by SEND, which refuses
        const char *afterSend;   // committed once SEND was pressed
    };
    const Case cases[] = {
        {"", "かあ", false, "か"}, {"n", "かんあ", false, "かん"}, {"N", "かんあ", false, "かん"},
        {"k", "かあ", true, "か"}, {"ky", "かあ", true, "か"},     {"sh", "かあ", true, "か"},
    };
    for (const Case &c : cases) {
        const std::string typed = std::string("ka") + c.pending;
        SCOPED_TRACE(typed);

        // A kana arriving as a character.
        {
            std::unique_ptr<ConverterPanel> panel = PanelWith(typed);
            panel->kanaInput.Type(panel->converter, 0x30A2);  // ア
            EXPECT_EQ(CommittedKana(panel->converter), c.beforeKana);
            EXPECT_EQ(panel->converter.inputBuffer(), "");
        }

        // The end of a zentaku-keys input.
        {
            const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, {typed}, "");
            const std::string problem =
                "zentaku-keys: \"" + typed + "\": \"" + c.pending + "\" is left pending (it matches no romaji)\n";
            EXPECT_EQ(r.err, c.reported ? problem : "");
            EXPECT_EQ(r.status, c.reported ? 1 : 0);
        }

        // SEND, taken by the window's loop.
        {
            std::unique_ptr<ConverterPanel> panel = PanelWith(typed);
            panel->needRedraw = false;  // the first frame is up
            WindowSend send;
            panel->sendRequested = true;
            send.Step(*panel);
            EXPECT_EQ(CommittedKana(panel->converter), c.afterSend);
            const std::string refusal = "\"" + std::string(c.pending) + "\" is pending: nothing sent";
            if (c.reported) {
                EXPECT_EQ(panel->statusText, refusal);
                EXPECT_EQ(panel->converter.inputBuffer(), c.pending) << "a refused send leaves the romaji as it was";
            } else {
                EXPECT_NE(panel->statusText, refusal);
                EXPECT_EQ(panel->converter.inputBuffer(), "");
            }
        }
    }
}

}  // namespace

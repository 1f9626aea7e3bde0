// Characters typed straight into the window of the Windows build under Wine,
// outside any input method, in the code pages a Windows user meets. The
// window is an ANSI window: in Japanese (932) a hiragana or a full-width
// letter reaches it as a lead and a trail byte, a half-width katakana as one
// byte; in Western (1252) é is one byte. They arrive at the converter as the
// characters they are, through the same kana input as an input method's text.
#include "WineLocales.h"
#include "ZentakuSession.h"
#include "ViewShown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodePageTyping, CharactersOfTheCodePageArriveAsTheyAre)
{
    if (!ZentakuUnderWine())
        GTEST_SKIP() << "the code pages are those of the Windows build";
    WineLocales locales;
    ASSERT_EQ(locales.Error(), "");
    const struct {
        const char *locale;
        std::string typed;
        PanelView view;
    } cases[] = {
        // か T, き G, ゃ Shift+7 (JA keyboard), と S: the double-byte
        // hiragana and the half-width katakana alike.
        {"ja_JP.UTF-8", u8"kaきゃｷｬto", View("", "ka kya kya to ", {"T", "G", "Shift+7", "G", "Shift+7", "S"})},
        // Full-width letters are double-byte characters of 932 too. (Each
        // case begins and ends with keys of the keyboard, here a blank,
        // which types nothing: Wine may miss the first key that xdotool maps
        // for a character, and the last one when the map is undone at once.)
        {"ja_JP.UTF-8", u8"kaｋａｎｊｉ ", View("", "ka ka n ji ", {"T", "T", "Y", "D", "@"})},
        // é is a character of 1252; it spells no romaji and is dropped,
        // taking nothing around it with it.
        {"en_US.UTF-8", u8"kaéki", View("", "ka ki ", {"T", "G"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ": " + c.typed);
        locales.Use(c.locale);
        ZentakuSession program;
        ASSERT_TRUE(program.Open());
        ASSERT_EQ(program.WaitForView({}), "");
        ASSERT_TRUE(program.Type(c.typed));
        EXPECT_EQ(program.WaitForView(c.view), "");
        ASSERT_TRUE(program.Key("Escape"));
        EXPECT_EQ(program.WaitExit(), 0);
    }
}

}  // namespace

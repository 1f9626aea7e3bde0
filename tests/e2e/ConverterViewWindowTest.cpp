// The window as it opens, in the converter view, read back from the screen
// and compared pixel by pixel with the converter's layout table drawn in the
// program's own font; F3 to the kana view and back; the command line.
#include "ZentakuSession.h"
#include "ViewShown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Typing, the US box, SEND's countdown and its cancel by ESC, ENTER and the
// EXIT button, each at the point the layout table gives it; the status strip
// stays blank until F2.
TEST(ConverterViewWindowTest, OpensOnTheConverterPanelAndWorksAsItSays)
{
    ZentakuSession program;
    ASSERT_TRUE(program.Open());
    ASSERT_FALSE(program.InKanaView());
    ASSERT_TRUE(Shows(program, View("", "", {})));
    ASSERT_TRUE(program.Type("kanji"));
    ASSERT_TRUE(Shows(program, View("", "ka n ji ", {"T", "Y", "D", "@"})));
    ASSERT_TRUE(program.Click(100, 410));  // the US box
    ASSERT_TRUE(Shows(program, View("", "ka n ji ", {"T", "Y", "D", "["}, true)));
    ASSERT_TRUE(program.Key("F2"));
    EXPECT_TRUE(Shows(program, View("", "ka n ji ", {"T", "Y", "D", "["}, true, "",
                                    "typing 4 keys in 3 s: click into the emulator")));
    // ESC ends the send, not the program.
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_TRUE(Shows(program, View("", "ka n ji ", {"T", "Y", "D", "["}, true, "", "cancelled: nothing sent")));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(Shows(program, View("", "", {}, true, "", "cancelled: nothing sent")));
    ASSERT_TRUE(program.Click(400, 444));  // EXIT(ESC)
    EXPECT_EQ(program.WaitExit(), 0);
}

// The converter goes on across the switch: what was typed in one view shows
// in the other, and BS in the kana view reopens a chunk typed before it.
TEST(ConverterViewWindowTest, F3SwitchesToTheKanaViewAndBackWithTheSameState)
{
    ZentakuSession program;
    ASSERT_TRUE(program.Open());
    ASSERT_TRUE(program.Type("kanji"));
    ASSERT_TRUE(Shows(program, View("", "ka n ji ", {"T", "Y", "D", "@"})));
    ASSERT_TRUE(program.SwitchView());
    ASSERT_TRUE(Shows(program, View("", "ka n ji ", {"T", "Y", "D", "@"})));
    ASSERT_TRUE(program.Type("ka"));
    ASSERT_TRUE(Shows(program, View("", "ka n ji ka ", {"T", "Y", "D", "@", "T"})));
    ASSERT_TRUE(program.Key("BackSpace"));
    ASSERT_TRUE(Shows(program, View("k", "ka n ji ", {"T", "Y", "D", "@"})));
    ASSERT_TRUE(program.SwitchView());
    ASSERT_TRUE(Shows(program, View("k", "ka n ji ", {"T", "Y", "D", "@"})));
    ASSERT_TRUE(program.Type("a"));
    EXPECT_TRUE(Shows(program, View("", "ka n ji ka ", {"T", "Y", "D", "@", "T"})));
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_EQ(program.WaitExit(), 0);
}

TEST(ConverterViewWindowTest, HelpAndUnknownArgumentsPrintTheUsage)
{
    ZentakuSession help({"--help"});
    EXPECT_EQ(help.WaitExit(), 0);
    EXPECT_NE(help.Out().find("Usage: zentaku [--kana-view]"), std::string::npos) << help.Out();
    EXPECT_NE(help.Out().find("F3"), std::string::npos) << help.Out();
    ZentakuSession unknown({"--kana"});
    EXPECT_EQ(unknown.WaitExit(), 2);
    EXPECT_NE(unknown.Err().find("unknown argument \"--kana\""), std::string::npos) << unknown.Err();
    EXPECT_NE(unknown.Err().find("Usage: zentaku"), std::string::npos) << unknown.Err();
    EXPECT_EQ(unknown.Out(), "");
    // On Windows too, through the parent's pipe: the program has no console.
    ZentakuSession version({"--version"});
    EXPECT_EQ(version.WaitExit(), 0);
    EXPECT_EQ(version.Out(), "zentaku " ZENTAKU_VERSION "\n");
}

}  // namespace

// Floods of input into the running converter, as fast as XTest and xdotool
// send them: the program takes at most one key code, one mouse event and one
// character per loop iteration, in the order they arrived, and keeps the rest
// in 256-entry queues; what does not fit waits on the X connection (or in the
// Win32 message queue under Wine) until there is room. These tests check that
// a flood of any length loses, doubles and reorders nothing, also while the
// program is stopped, that the program stays responsive through it, and that
// pointer moves collapse so the mouse queue never fills with them.
#include "ConverterPanel.h"
#include "ExpectedView.h"
#include "Fm7KeyMap.h"
#include "RomajiConverter.h"
#include "ProbeSession.h"
#include "XTestTyping.h"
#include "FloodSession.h"
#include "ZentakuSession.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// After GoogleTest, whose headers use names that Xlib defines as macros
// (None, Bool).
#include "WindowDrawn.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <thread>
#include <iterator>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kQueueCapacity = 256;
// Romaji that commit, that stay pending ("chi", digits, the mixed "Ka"), that
// keep their last character ("kk"), the n that waits for its follower, and
// capitals, each typed with its own Shift press: a key code without a
// character, so the key queue runs ahead of the character queue.
const std::vector<std::string> kWords = {"kanji", "shinbun", "kyouto", "tsu", "kka", "ja",  "fu",
                                         "he",    "mu",      "nn",     "kya", "ryo", "chi", "1",
                                         "wo",    "ppu",     "KANJI",  "KYA", "TSU", "Ka"};

// size characters of words picked by a fixed generator from seed, with a
// BackSpace ('\b') after about every fourth word.
std::string RomajiStream(std::size_t size, std::uint32_t seed)
{
    std::string text;
    while (text.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        text += kWords[(seed >> 16) % kWords.size()];
        if ((seed >> 8) % 4 == 0)
            text += '\b';
    }
    text.resize(size);
    return text;
}

// xdotool commands that type text: letters in runs, a BackSpace key for each
// '\b' and a Return for each '\n'. The words hold no blanks and never start
// with '-', so each run is one plain argument.
std::string TypingScript(const std::string &text)
{
    std::string script, run;
    const auto endRun = [&] {
        if (!run.empty())
            script += "type --delay 0 " + run + "\n";
        run.clear();
    };
    for (char c : text) {
        if (c == '\b' || c == '\n') {
            endRun();
            script += c == '\b' ? "key --delay 0 BackSpace\n" : "key --delay 0 Return\n";
        } else {
            run += c;
        }
    }
    endRun();
    return script;
}

// What typing text queues: key codes (one per key, one more for the Shift
// of a capital) and characters (one per key; BackSpace and Return give 8
// and 13).
std::size_t KeyCodesOf(const std::string &text)
{
    std::size_t codes = 0;
    for (char c : text)
        codes += (c >= 'A' && c <= 'Z') ? 2 : 1;
    return codes;
}

// Whether the window shows a and b alike: the text lines start 16 pixels in
// and show (640 - 16) / 16 = 39 characters of the 16 x 20 font, a keystroke
// slot of column c only (624 - 160 c) / 16. Whatever lies beyond the edge is
// left out; different visible texts draw different pixels.
bool LooksAlike(const PanelView &a, const PanelView &b)
{
    const auto cut = [](const std::string &text, std::size_t visible) { return text.substr(0, visible); };
    if (cut(a.echo, 39) != cut(b.echo, 39) || cut(a.committed, 39) != cut(b.committed, 39) ||
        a.usKeyboard != b.usKeyboard)
        return false;
    for (std::size_t n = 0; n < std::max(a.keystrokes.size(), b.keystrokes.size()); ++n) {
        const std::size_t visible = (624 - 160 * (n / 8)) / 16;
        const std::string ka = n < a.keystrokes.size() ? a.keystrokes[n] : "";
        const std::string kb = n < b.keystrokes.size() ? b.keystrokes[n] : "";
        if (cut(ka, visible) != cut(kb, visible))
            return false;
    }
    return true;
}

// Files of this test process, removed when the test ends: other runs of
// these tests (other build trees, other developers) share the temporary
// folder and would write the same names.
class TempFiles {
public:
    ~TempFiles()
    {
        for (const std::string &path : paths_)
            std::remove(path.c_str());
    }
    std::string Write(const std::string &name, const std::string &content)
    {
        const std::string path = ::testing::TempDir() + "zentaku-flood-" + std::to_string(getpid()) + "-" + name;
        std::ofstream(path, std::ios::binary) << content;
        paths_.push_back(path);
        return path;
    }

private:
    std::vector<std::string> paths_;
};

// xdotool commands chained in one run, one command per line of a script file
// (a command line would be too long for 10,000 moves).
bool XdoScript(TempFiles &files, const std::string &name, const std::string &script)
{
    return Xdo(files.Write(name, script));
}

// WaitForView with a longer limit: a burst of a few hundred entries is worked
// off one per loop iteration, each with a redraw, which on a loaded machine
// with software rendering can take longer than the session's own limit.
std::string WaitForViewPatiently(ZentakuSession &program, const PanelView &view)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    std::string differences;
    do
        differences = program.WaitForView(view);
    while (!differences.empty() && std::chrono::steady_clock::now() < end);
    return differences;
}

// The characters the converter holds: its committed chunks and its pending input.
std::size_t HeldCharacters(const RomajiConverter &converter)
{
    std::size_t held = converter.inputBuffer().size();
    for (const std::string &chunk : converter.committedChunks())
        held += chunk.size();
    return held;
}

// A flood of about `characters` characters, then BackSpaces that take it
// back to a few characters after its start. The flood begins with words that
// commit and a "Q", which is in no spelling: from there on everything stays
// pending, so the converter's pending input holds every character typed (and
// the list of chunks, which the panel walks on every keystroke, stays short).
// One entry lost or doubled anywhere in the flood moves the point where the
// BackSpaces stop, and with it the final picture.
std::vector<UserAction> UnwoundFlood(std::size_t characters, std::uint32_t seed)
{
    constexpr std::size_t kPendingLeft = 8;
    const std::string committed = CommittingStream(12, seed) + "Q";
    std::vector<UserAction> actions = Typing(committed + CommittingStream(characters, seed + 1));
    RomajiConverter converter;
    ResetFm7KeyMap(converter.keyMap);
    MakeJaKeyboardMap(converter.keyMap);
    std::size_t left = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const UserAction &action = actions[i];
        action.kind == UserAction::kChar ? converter.TypeCharacter(action.ch) : converter.Backspace();
        if (i + 1 == committed.size())
            left = HeldCharacters(converter) + kPendingLeft;
    }
    while (HeldCharacters(converter) > left) {
        converter.Backspace();
        actions.push_back({UserAction::kBackspace});
    }
    return actions;
}

// Stops the program as Ctrl+Z in its terminal does (SIGTSTP) and waits until
// the kernel shows it stopped; false when it never stops.
bool StopProgram(ZentakuSession &program)
{
    if (!program.Signal(SIGTSTP))
        return false;
    const std::string stat = "/proc/" + std::to_string(program.Pid()) + "/stat";
    for (auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10); std::this_thread::yield()) {
        std::ifstream in(stat);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::size_t name = text.rfind(')');  // the state follows the program's name
        if (name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'T')
            return true;
    }
    return false;
}

// Whether the X server lets a new client connect and answers its round trip
// within the limit: it does neither while another client holds a grab of it.
bool ServerAnswers(std::chrono::seconds limit)
{
    auto answered = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = answered->get_future();
    std::thread([answered] {
        Display *display = XOpenDisplay(nullptr);
        if (display) {
            XSync(display, False);
            XCloseDisplay(display);
        }
        answered->set_value(display != nullptr);
    }).detach();
    return answer.wait_for(limit) == std::future_status::ready && answer.get();
}

class FloodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TurnOffKeyRepeat());
        program = StartProgram();
        ASSERT_NE(program, nullptr);
    }

    // ESC still ends the program, with exit code 0, however much came before.
    void ExpectEscapeEndsTheProgram()
    {
        ASSERT_TRUE(program->Key("Escape"));
        EXPECT_EQ(program->WaitExit(), 0) << program->Err();
    }

    std::unique_ptr<ZentakuSession> program;
    TempFiles files;
};

// 100,000 keystrokes through XTest with no pause at all, far beyond the
// queues: the program shows exactly what the same keystrokes typed one by
// one give, and a key typed afterwards converts at once. Wine's X11 driver
// takes about 1,500 keystrokes a second, so under Wine the flood is 30,000
// keystrokes (still more than a hundred times the queues).
TEST_F(FloodTest, FullSpeedFloodLosesNothing)
{
    const std::size_t keystrokes = ZentakuUnderWine() ? 30000 : 100000;
    // The words come to about 57 % of the keystrokes, the BackSpaces that
    // take them back to the rest.
    const std::vector<UserAction> unwound = UnwoundFlood(keystrokes * 570 / 1000, 7);
    ASSERT_GE(unwound.size(), keystrokes);
    const std::vector<UserAction> flood = WithMarker(unwound);
    const PanelView expected = ExpectedView(flood);
    // The BackSpaces stop at a picture that one entry more or less changes.
    std::vector<UserAction> oneMore = unwound, oneLess = unwound;
    oneMore.push_back({UserAction::kBackspace});
    oneLess.pop_back();
    ASSERT_FALSE(LooksAlike(ExpectedView(WithMarker(oneMore)), expected));
    ASSERT_FALSE(LooksAlike(ExpectedView(WithMarker(oneLess)), expected));

    ASSERT_TRUE(XTestSend(flood, program->OriginX() + kUsBoxX, program->OriginY() + kBoxY));
    EXPECT_EQ(WaitForMarkedView(*program, expected, std::chrono::seconds(100)), "");

    ASSERT_TRUE(program->Key("Return"));
    ASSERT_TRUE(program->Type("kanji"));
    EXPECT_EQ(program->WaitForView(ExpectedView(WithMarker(Typing("\nkanji")))), "");
    ExpectEscapeEndsTheProgram();
}

// A program stopped for a moment (Ctrl+Z in its terminal, then fg) while
// "ka" is typed 200 times, then ENTER and "kyouto": once it runs again it
// takes everything, ENTER and "kyouto" included.
TEST_F(FloodTest, StalledProgramLosesNothing)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "ka";
    const std::vector<UserAction> typed = WithMarker(Typing(text + "\nkyouto"));
    ASSERT_TRUE(StopProgram(*program));
    const bool sent = XTestSend(typed, program->OriginX() + kUsBoxX, program->OriginY() + kBoxY);
    ASSERT_TRUE(program->Signal(SIGCONT));
    ASSERT_TRUE(sent);
    EXPECT_EQ(WaitForMarkedView(*program, ExpectedView(typed), std::chrono::seconds(60)), "");
    ExpectEscapeEndsTheProgram();
}

// Ctrl+Z while the program draws frame after frame, 200 times, each right
// after the server has seen a frame of it: each time the program is
// stopped, every other client of the X server is still served (the desktop
// goes on), and once it runs again nothing typed is lost. Typing goes on in
// pieces of 40 characters until the last stop, so that the program has keys
// to draw at every stop.
TEST_F(FloodTest, StopsWhileDrawingHoldNoOtherClientUp)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "the stops of a Windows program are Wine's";
    WindowDrawn drawn(program->TopWindow());
    ASSERT_TRUE(drawn.Watching());
    std::atomic<bool> typing{true};
    std::vector<UserAction> typed;
    auto sent = std::async(std::launch::async, [&] {
        for (std::uint32_t piece = 0; typing; ++piece) {
            const std::vector<UserAction> keys = Typing(RomajiStream(40, 500 + piece));
            if (!XTestSend(keys, 0, 0))
                return false;
            typed.insert(typed.end(), keys.begin(), keys.end());
        }
        return true;
    });
    struct EndTyping {
        std::atomic<bool> &typing;
        ~EndTyping() { typing = false; }
    } endTyping{typing};
    for (int stop = 0; stop < 200; ++stop) {
        ASSERT_TRUE(drawn.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(10))) << "stop " << stop;
        ASSERT_TRUE(StopProgram(*program)) << "stop " << stop;
        const bool answers = ServerAnswers(std::chrono::seconds(10));
        ASSERT_TRUE(program->Signal(SIGCONT));
        ASSERT_TRUE(answers) << "the server served nobody while the program was stopped, at stop " << stop;
    }
    typing = false;
    ASSERT_TRUE(sent.get());
    ASSERT_TRUE(XTestSend(WithMarker({}), program->OriginX() + kUsBoxX, program->OriginY() + kBoxY));
    EXPECT_EQ(WaitForMarkedView(*program, ExpectedView(WithMarker(typed)), std::chrono::seconds(60)), "");
    ExpectEscapeEndsTheProgram();
}

// Bursts that fit the queues lose nothing and keep their order, however fast
// they come: each burst is ENTER, 110 characters of words (capitals and
// BackSpaces among them), 80 BackSpaces and a final "q", sent without a
// pause, and its picture depends on every one of them, since the BackSpaces
// take the text back to a point that moves with any lost or reordered entry.
TEST_F(FloodTest, BurstsWithinTheQueueCapacityLoseNothing)
{
    constexpr int kBursts = 16, kChars = 110, kBackspaces = 80;
    PanelView previous;
    for (int burst = 0; burst < kBursts; ++burst) {
        // "q" is in no spelling and no word: it stays pending at the end of
        // the echo, so the burst's last picture shows it, and no earlier
        // state of the burst has it.
        const std::string text = "\n" + RomajiStream(kChars, 100 + burst) + std::string(kBackspaces, '\b') + "q";
        ASSERT_LE(KeyCodesOf(text), std::size_t(kQueueCapacity)) << "burst " << burst << " must fit the key queue";
        ASSERT_LE(text.size(), std::size_t(kQueueCapacity)) << "burst " << burst << " must fit the character queue";

        // The wait below proves that the whole burst was worked off only if
        // no earlier state, from the last burst's picture on, looks like the
        // burst's final one: a wait that matched early would move on with
        // entries still queued, and the next burst would overflow the queues.
        const std::vector<PanelView> states = ExpectedViews(Typing(text));
        const PanelView &expected = states.back();
        ASSERT_FALSE(LooksAlike(previous, expected)) << "burst " << burst << " would look like the one before";
        for (std::size_t i = 0; i + 1 < states.size(); ++i)
            ASSERT_FALSE(LooksAlike(states[i], expected))
                << "burst " << burst << " looks finished after " << i + 1 << " of its " << states.size() << " entries";

        ASSERT_TRUE(XdoScript(files, "burst.xdo", TypingScript(text)));
        ASSERT_EQ(WaitForViewPatiently(*program, expected), "") << "burst " << burst << ": " << text;
        previous = expected;
    }
    ExpectEscapeEndsTheProgram();
}

// 10,000 pointer moves between two reads of the mouse queue collapse into one
// event, with the buttons up and with the left button held: a click right
// behind the moves still reaches its box. Were the moves queued one by one,
// the queue would be full when the click came, and the click would be lost.
TEST_F(FloodTest, TenThousandPointerMovesCollapse)
{
    std::string wiggle;
    for (int i = 0; i < 10000; ++i)
        wiggle += i % 2 ? "mousemove_relative -- -7 -3\n" : "mousemove_relative -- 7 3\n";
    const std::string toUsBox = "mousemove_relative -- " + std::to_string(kUsBoxX - kJaBoxX) + " 0\n";
    const std::string toJaBox = "mousemove_relative -- " + std::to_string(kJaBoxX - kUsBoxX) + " 0\n";

    // Start on the JA box, which is on already: clicking it changes nothing.
    ASSERT_TRUE(program->Click(kJaBoxX, kBoxY));
    ASSERT_EQ(program->WaitForView({}), "");

    ASSERT_TRUE(XdoScript(files, "moves.xdo", wiggle + toUsBox + "click 1\n"));
    PanelView us;
    us.usKeyboard = true;
    EXPECT_EQ(WaitForViewPatiently(*program, us), "") << "the click behind 10,000 moves";

    // Pressed on the US box, dragged, released on the JA box: the release is
    // the click, and it lands on the JA box.
    ASSERT_TRUE(XdoScript(files, "drag.xdo", "mousedown 1\n" + wiggle + toJaBox + "mouseup 1\n"));
    EXPECT_EQ(WaitForViewPatiently(*program, {}), "") << "the release behind 10,000 moves with the button held";

    // The keyboard works as before.
    ASSERT_TRUE(program->Type("kanji"));
    EXPECT_EQ(program->WaitForView(ExpectedView(Typing("kanji"))), "");
    ExpectEscapeEndsTheProgram();
}

}  // namespace

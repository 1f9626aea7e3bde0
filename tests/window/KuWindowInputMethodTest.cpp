// The X11 back end with a real input method, as on most Linux desktops:
// ibus and fcitx5 with their XIM front ends on a private Xvfb. Keys typed
// through them reach the queues as they do without one, each press once and
// in order, also in a burst the method falls far behind on;
// the program outlives the input method's server and takes it up again
// when it comes back; an input method that cannot be opened leaves Xlib's
// built-in one, which composes dead keys.
#include "BackEndFixture.h"
#include "InputMethodServer.h"
#include "ProbeSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A desktop's UTF-8 locale, for the probe and the servers alike.
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        ASSERT_TRUE(StartPrivateDisplay()) << "could not start Xvfb";
    }
    void TearDown() override { StopPrivateDisplay(); }
};

const ::testing::Environment *const displayEnvironment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

using Kind = InputMethodServer::Kind;

struct KeysCase {
    const char *keys;  // xdotool key names
    std::vector<std::string> reported;
};

const std::string kShift = KeyLine(58, "SHIFT");
const std::string kCtrl = KeyLine(59, "CTRL");
const std::string kBs = KeyLine(55, "BS");

// Typing, BackSpace, capitals and a dead key (on a spare key code, so
// without a key line of its own) as the back end queues them without an
// input method: every press once, every character once.
const std::vector<KeysCase> kPlainTyping = {
    {"k y a BackSpace o",
     {KeyLine(22, "K"), "char 107", KeyLine(36, "Y"), "char 121", KeyLine(12, "A"), "char 97", kBs, "char 8",
      KeyLine(26, "O"), "char 111"}},
    {"shift+k shift+a BackSpace shift+e",
     {kShift, KeyLine(22, "K"), "char 75", kShift, KeyLine(12, "A"), "char 65", kBs, "char 8", kShift, KeyLine(16, "E"),
      "char 69"}},
    {"Return space Tab",
     {KeyLine(57, "ENTER"), "char 13", KeyLine(1, "SPACE"), "char 32", KeyLine(56, "TAB"), "char 9"}},
    {"dead_acute e", {KeyLine(16, "E"), "char 233"}},
};

// Ctrl+Shift+U, a code point in hexadecimal and space: ibus and fcitx5 commit
// the character (U+3042, hiragana a, 12354) as text of their own; Xlib's
// built-in method has no such entry and the keys type what they type alone.
const std::vector<std::string> kUnicodeKeys = {kCtrl,           kShift,          KeyLine(32, "U"), KeyLine(5, "3"),
                                               KeyLine(2, "0"), KeyLine(6, "4"), KeyLine(4, "2"),  KeyLine(1, "SPACE")};
const char *const kUnicodeEntry = "ctrl+shift+u 3 0 4 2 space";

std::vector<std::string> ThroughBuiltIn()
{
    return {kCtrl,           kShift,          KeyLine(32, "U"),    "char 21",       KeyLine(5, "3"),
            "char 51",       KeyLine(2, "0"), "char 48",           KeyLine(6, "4"), "char 52",
            KeyLine(4, "2"), "char 50",       KeyLine(1, "SPACE"), "char 32"};
}

class InputMethodTest : public BackEndTest {
protected:
    void TearDown() override
    {
        BackEndTest::TearDown();
        server.reset();
        unsetenv("XMODIFIERS");
        SetLayout("us");
    }

    // Starts the server and the probe with XMODIFIERS naming it. A probe
    // that never gets through its start (it opens the method in its first
    // pumps) is started once more, with a new server: under a full parallel
    // run a probe has once waited 30 s there on an fcitx5 just come up,
    // before any key was typed. Both starts failing fails the test.
    void OpenWith(Kind kind, bool keyboardEngine = true)
    {
        for (int attempt = 1; attempt <= 2; ++attempt) {
            server.reset(new InputMethodServer(kind));
            ASSERT_TRUE(server->Start(keyboardEngine)) << "the input method did not start";
            setenv("XMODIFIERS", server->Modifiers().c_str(), 1);
            // Waiting for messages between iterations, as the converter does:
            // a key the method keeps without an answer must end the wait too.
            probe.reset(new ProbeSession({"--wait", "60000"}));
            window = probe->FindWindow("KuProbe");
            ASSERT_NE(window, 0u) << "no window titled KuProbe";
            if (probe->Focus(window))
                return;
            std::fprintf(stderr, "the probe did not get through its start with the input method (start %d)\n", attempt);
            probe.reset();
        }
        FAIL() << "the probe did not get through its start with the input method, twice";
    }

    void ExpectReported(const std::vector<KeysCase> &cases)
    {
        for (const KeysCase &c : cases) {
            ASSERT_TRUE(Xdo(std::string("key --delay 20 ") + c.keys));
            EXPECT_EQ(WithoutKeyState(probe->UntilMarker()), c.reported) << c.keys;
        }
    }

    // The server commits the code point's character on its own time, after
    // keys typed later may have come through: the test waits for the
    // character itself, then finds nothing more before the marker.
    void ExpectUnicodeEntryCommitted()
    {
        ASSERT_TRUE(Xdo(std::string("key --delay 20 ") + kUnicodeEntry));
        std::vector<std::string> before;
        EXPECT_EQ(probe->WaitLine("char 12354", &before), "char 12354");
        std::vector<std::string> keys;
        for (const std::string &line : WithoutKeyState(before)) {
            if (line.compare(0, 4, "key ") == 0 || line.compare(0, 5, "char ") == 0)
                keys.push_back(line);
        }
        EXPECT_EQ(keys, kUnicodeKeys);
        EXPECT_EQ(probe->UntilMarker(), std::vector<std::string>());
    }

    std::unique_ptr<InputMethodServer> server;
};

class EachInputMethodTest : public InputMethodTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(EachInputMethodTest, EveryPressAndCharacterArrivesOnce)
{
    OpenWith(GetParam());
    ExpectReported(kPlainTyping);
    ExpectUnicodeEntryCommitted();
    // ESC after a dead key: the input method ends the composition with it,
    // and the key still reaches the queue, once.
    ASSERT_TRUE(Xdo("key --delay 20 dead_acute Escape"));
    EXPECT_EQ(probe->WaitExit(), 0);
    int escapes = 0;
    for (const std::string &line : probe->Lines())
        escapes += line.compare(0, 7, "key 38 ") == 0;
    EXPECT_EQ(escapes, 1);
}

// A burst at full speed, far more than the queues hold, then ENTER, BS and
// "sa": the method takes every key and gives most back long after the
// server delivered it, later keys taken meanwhile. Every key code and every
// character still comes out once and in the order typed, whatever the
// method holds, exactly as without an input method.
const std::string kBurstWords = "kanjiShinbunKYAtsuHe";

std::vector<std::string> KeysOfTyping(const std::string &text)
{
    std::vector<std::string> keys;
    for (char c : text) {
        const bool capital = c >= 'A' && c <= 'Z';
        if (capital)
            keys.push_back(kShift);
        const char letter = capital ? c : char(c - 'a' + 'A');
        const std::string name(1, letter);
        keys.push_back(KeyLine(12 + (letter - 'A'), name.c_str()));
    }
    return keys;
}

// Where two long sequences part: the index, and a few entries of each from there.
std::string Parting(const std::vector<std::string> &actual, const std::vector<std::string> &expected)
{
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    if (at == actual.size() && at == expected.size())
        return "";
    const auto from = [at](const std::vector<std::string> &v) {
        std::string text;
        for (std::size_t i = at; i < v.size() && i < at + 8; ++i)
            text += " [" + v[i] + "]";
        return text;
    };
    return "of " + std::to_string(expected.size()) + " expected, " + std::to_string(actual.size()) +
           " came; from entry " + std::to_string(at) + ": came" + from(actual) + ", expected" + from(expected);
}

void ExpectBurstInOrder(ProbeSession &probe)
{
    std::string burst;
    for (int i = 0; i < 150; ++i)
        burst += kBurstWords;  // 3,000 characters
    ASSERT_TRUE(Xdo("type --delay 0 " + burst));
    ASSERT_TRUE(Xdo("key --delay 0 Return BackSpace s a"));
    std::vector<std::string> expectedKeys = KeysOfTyping(burst);
    expectedKeys.insert(expectedKeys.end(), {KeyLine(57, "ENTER"), kBs, KeyLine(30, "S"), KeyLine(12, "A")});
    std::vector<std::string> expectedChars;
    for (char c : burst + "\r\bsa")
        expectedChars.push_back("char " + std::to_string(int(c)));
    // The probe reports what one pump queued as its key codes, then its
    // characters: each of the two sequences is compared whole.
    std::vector<std::string> keys, chars;
    for (const std::string &line : WithoutKeyState(probe.UntilMarker()))
        (line.compare(0, 4, "key ") == 0 ? keys : chars).push_back(line);
    EXPECT_EQ(Parting(keys, expectedKeys), "");
    EXPECT_EQ(Parting(chars, expectedChars), "");
    EXPECT_EQ(probe.UntilMarker(), std::vector<std::string>());
}

TEST_P(EachInputMethodTest, BurstKeepsItsOrder)
{
    OpenWith(GetParam());
    ExpectBurstInOrder(*probe);
}

// Text the method commits in the middle of a burst (a dead key and e make
// e-acute) belongs where its keys were typed: before the keys that came
// after them, which the method is still working through when it commits.
// fcitx5 sends the text before it answers for the next key. ibus does not
// keep that order itself: its text can come after the next key it gives
// back, and the back end cannot tell where it belongs.
TEST_F(InputMethodTest, CommittedTextKeepsItsPlaceInABurstThroughFcitx5)
{
    OpenWith(Kind::Fcitx5);
    // US International: the apostrophe key is a dead acute of its own (a
    // dead key xdotool put on a spare key code at full speed would reach
    // the method before the new key mapping does). Set once the method is
    // up: ibus sets its engine's layout when it turns the engine on.
    ASSERT_TRUE(SetLayout("us -variant intl"));
    // No capitals: fcitx5 sometimes composes a capital acute when a Shift
    // went up shortly before the dead key.
    const std::string word = "kanjishi";
    std::string script;
    std::vector<std::string> expectedKeys, expectedChars;
    for (int i = 0; i < 60; ++i) {
        script += "type --delay 0 " + word + "\nkey --delay 0 dead_acute e\n";
        for (const std::string &key : KeysOfTyping(word))
            expectedKeys.push_back(key);
        expectedKeys.push_back(KeyLine(79, "SINGLEQUOTE"));
        expectedKeys.push_back(KeyLine(16, "E"));
        for (char c : word)
            expectedChars.push_back("char " + std::to_string(int(c)));
        expectedChars.push_back("char 233");
    }
    script += "key --delay 0 Return\n";
    expectedKeys.push_back(KeyLine(57, "ENTER"));
    expectedChars.push_back("char 13");
    const std::string path = ::testing::TempDir() + "zentaku-im-burst-" + std::to_string(getpid()) + ".xdo";
    std::ofstream(path) << script;
    const bool typed = Xdo(path);
    std::remove(path.c_str());
    ASSERT_TRUE(typed);
    std::vector<std::string> keys, chars;
    for (const std::string &line : WithoutKeyState(probe->UntilMarker()))
        (line.compare(0, 4, "key ") == 0 ? keys : chars).push_back(line);
    EXPECT_EQ(Parting(keys, expectedKeys), "");
    EXPECT_EQ(Parting(chars, expectedChars), "");
    EXPECT_EQ(probe->UntilMarker(), std::vector<std::string>());
}

TEST_F(InputMethodTest, BurstKeepsItsOrderWithoutAnInputMethod)
{
    setenv("XMODIFIERS", "@im=none", 1);
    Open({"--wait", "60000"});
    ExpectBurstInOrder(*probe);
}

INSTANTIATE_TEST_SUITE_P(Servers, EachInputMethodTest, ::testing::Values(Kind::Ibus, Kind::Fcitx5),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             return ::testing::PrintToString(info.param);
                         });

// Without an engine, ibus gives every key back as it came and composes
// nothing: a dead key followed by e types e. Xlib's built-in method
// composes them to e-acute. Which of the two comes out tells which method
// the program uses.
const KeysCase kThroughIbusUnchanged = {"dead_acute e", {KeyLine(16, "E"), "char 101"}};

// A server that starts or comes back is taken up once the program sees its
// front end announced and opens it, which on a loaded machine can be a while
// after the server is up. Until then keys go through Xlib's method, each
// press still once. Types the telling dead key until it comes through ibus:
// the switch itself is the event waited for.
::testing::AssertionResult GoesThroughIbus(ProbeSession &probe)
{
    const std::vector<std::string> builtIn = {KeyLine(16, "E"), "char 233"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!Xdo(std::string("key --delay 20 ") + kThroughIbusUnchanged.keys))
            return ::testing::AssertionFailure() << "xdotool failed";
        const std::vector<std::string> reported = WithoutKeyState(probe.UntilMarker());
        if (reported == kThroughIbusUnchanged.reported)
            return ::testing::AssertionSuccess();
        if (reported != builtIn)
            return ::testing::AssertionFailure() << "neither method's keys: " << ::testing::PrintToString(reported);
    }
    return ::testing::AssertionFailure() << "the server was not taken up again";
}

TEST_F(InputMethodTest, RestartedServerIsTakenUpAgain)
{
    OpenWith(Kind::Ibus, false);
    ASSERT_TRUE(GoesThroughIbus(*probe));
    ExpectReported({kPlainTyping[0], kThroughIbusUnchanged});
    ASSERT_TRUE(server->Restart());
    ASSERT_TRUE(GoesThroughIbus(*probe));
    ExpectReported({kPlainTyping[0], kPlainTyping[1], kPlainTyping[2]});
}

TEST_F(InputMethodTest, LostServerLeavesTheBuiltInMethodUntilItComesBack)
{
    OpenWith(Kind::Ibus, false);
    ASSERT_TRUE(GoesThroughIbus(*probe));
    ExpectReported({kPlainTyping[0], kThroughIbusUnchanged});
    ASSERT_TRUE(server->KillFrontEnd());
    // Gone: the keys go on through Xlib's method, which composes the dead key.
    ExpectReported(kPlainTyping);
    ExpectReported({{kUnicodeEntry, ThroughBuiltIn()}});
    // Back: the keys go through ibus again.
    ASSERT_TRUE(server->Start(false));
    ASSERT_TRUE(GoesThroughIbus(*probe));
    ExpectReported({kPlainTyping[0], kPlainTyping[1]});
}

TEST_F(InputMethodTest, MissingMethodFallsBackToTheBuiltInOne)
{
    // US International: the apostrophe key is a dead acute. With no server
    // of the method XMODIFIERS names, Xlib's own method still composes:
    // dead acute + e is e-acute, dead acute + space the apostrophe itself.
    ASSERT_TRUE(SetLayout("us -variant intl"));
    setenv("XMODIFIERS", "@im=missing", 1);
    Open();
    const std::string quote = KeyLine(79, "SINGLEQUOTE");
    ExpectReported({
        {"dead_acute e", {quote, KeyLine(16, "E"), "char 233"}},
        {"n dead_acute space a",
         {KeyLine(25, "N"), "char 110", quote, KeyLine(1, "SPACE"), "char 39", KeyLine(12, "A"), "char 97"}},
    });
}

}  // namespace

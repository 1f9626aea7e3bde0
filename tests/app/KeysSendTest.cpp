// zentaku-keys --send against a real receiver: the window probe, focused on
// a private Xvfb, reports every key code that reaches the framework's queue.
// With ZENTAKU_PROBE_EXE and ZENTAKU_KEYS_EXE naming the Windows builds, the
// same cases run both under Wine (SendInput into the Win32 back end).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Fm7KeyMap.h"
#include "KuKeyCode.h"
#include "ProbeSession.h"
#include "RunProgram.h"

namespace {

class PrivateDisplay : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(StartPrivateDisplay()) << "could not start Xvfb"; }
    void TearDown() override { StopPrivateDisplay(); }
};

const ::testing::Environment *const privateDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

bool KeysUnderWine()
{
    const char *exe = std::getenv("ZENTAKU_KEYS_EXE");
    return exe && *exe;
}

// Runs zentaku-keys (under Wine when asked) with these arguments and this
// standard input.
ProgramResult Keys(const std::vector<std::string> &args, const std::string &input = "")
{
    if (!KeysUnderWine()) return RunProgram(ZENTAKU_KEYS_PATH, args, input);
    std::vector<std::string> wineArgs{std::getenv("ZENTAKU_KEYS_EXE")};
    wineArgs.insert(wineArgs.end(), args.begin(), args.end());
    return RunProgram(WINE_PATH, wineArgs, input);
}

// "Shift+9" -> the probe's key lines for Shift, then 9 with Shift held;
// "G" -> G alone. Names are the framework's key names.
std::vector<std::string> Expected(const std::string &keys)
{
    std::vector<std::string> lines;
    std::istringstream words(keys);
    for (std::string key; words >> key;) {
        if (key.compare(0, 6, "Shift+") == 0) {
            lines.push_back("SHIFT shift=1");
            lines.push_back(key.substr(6) + " shift=1");
        } else {
            lines.push_back(key + " shift=0");
        }
    }
    return lines;
}

// The probe's key lines as "NAME shift=S".
std::vector<std::string> Received(const std::vector<std::string> &reported)
{
    std::vector<std::string> keys;
    for (const std::string &line : reported) {
        if (line.compare(0, 4, "key ") != 0) continue;
        std::istringstream fields(line);
        std::string word, code, name, shift;
        fields >> word >> code >> name >> shift;
        keys.push_back(name + " " + shift);
    }
    return keys;
}

class SendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe.reset(new ProbeSession({}));
        const unsigned long window = probe->FindWindow("KuProbe");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(probe->Focus(window));
    }
    void TearDown() override
    {
        probe.reset();
        if (ProbeUnderWine()) std::system("wineserver -k >/dev/null 2>&1");
    }

    // Sends the inputs and returns the key lines the probe received.
    std::vector<std::string> Send(const std::vector<std::string> &args, ProgramResult *result = nullptr,
                                  const std::string &input = "")
    {
        std::vector<std::string> all{"--send", "--wait", "0", "--key-delay", "5"};
        all.insert(all.end(), args.begin(), args.end());
        const ProgramResult r = Keys(all, input);
        if (result) *result = r;
        return Received(probe->UntilMarker());
    }

    std::unique_ptr<ProbeSession> probe;
};

TEST_F(SendTest, TypesTheKeysOfEveryKeystrokeInOrder)
{
    // Expected keys read off the FM-7's JIS kana layout: ka = T, n = Y,
    // shi = D, the voiced mark = the key right of P (LBRACKET, "@" on a JA
    // and "[" on a US keyboard), small yo = Shift+9, u = 4, to = S, small
    // tsu = Shift+Z, ta = Q, ha = F, the semi-voiced mark = the next key
    // (RBRACKET), he = the key left of the yen key (PLUS), ro = the backslash
    // key of a US keymap, the long vowel = the yen key (BACKSLASH).
    struct Case {
        std::vector<std::string> args;
        std::string keys;
        std::string input = "";  // standard input, when there are no inputs among the arguments
    };
    const Case cases[] = {
        {{"kanji"}, "T Y D LBRACKET"},
        {{"kyouto"}, "G Shift+9 4 S"},
        {{"kka"}, "Shift+Z T"},
        {{"kanda"}, "T Y Q LBRACKET"},
        {{"pa", "he"}, "F RBRACKET PLUS"},
        {{"KYA", "-"}, "G Shift+7 BACKSLASH"},
        {{"ro"}, "BACKSLASH"},
        {{"--layout", "us", "kanji", "he"}, "T Y D LBRACKET PLUS"},
        // Kana typed directly, lines of standard input (a Windows program's
        // arguments come in the ANSI code page): ka = T, na = U; po = ho (the
        // minus key) and the semi-voiced mark; the small tsu of katakana =
        // Shift+Z.
        {{}, "T U MINUS RBRACKET Shift+Z", "かな\nぽ\nッ\n"},
    };
    for (const Case &c : cases) {
        ProgramResult r;
        EXPECT_EQ(Send(c.args, &r, c.input), Expected(c.keys)) << (c.args.empty() ? c.input : c.args.back());
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST_F(SendTest, NothingIsSentWhenAKeystrokeCannotBeTyped)
{
    struct Case {
        std::vector<std::string> args;
        const char *errHas;
    };
    const Case cases[] = {
        // The US keyboard has no key for mu's or ro's FM-7 key.
        {{"--layout", "us", "kanji", "mu"}, "\"Not Exist!(])\""},
        {{"--layout", "us", "ro", "ka"}, "\"Not Exist!(\")\""},
        {{"ka", "chy"}, "pending"},
    };
    for (const Case &c : cases) {
        ProgramResult r;
        EXPECT_EQ(Send(c.args, &r), std::vector<std::string>{}) << c.args.back();
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
    }
}

// What the converter shows is what is pressed: each shown keystroke's label
// is looked up in the same key map, and its PC key (with Shift where the
// label says "Shift+") is what the probe receives, in the same order.
TEST_F(SendTest, KeysSentAreTheKeysShown)
{
    const char *const words[] = {"kyouto", "shinbunn", "gakkou", "pyo", "nihongo", "daijoubu", "ryokou-"};
    for (const char *layout : {"ja", "us"}) {
        Fm7KeyMap map;
        if (std::string(layout) == "ja") {
            MakeJaKeyboardMap(map);
        } else {
            MakeUsKeyboardMap(map);
        }
        for (const char *word : words) {
            const ProgramResult shown = Keys({"--layout", layout, word});
            ASSERT_EQ(shown.status, 0) << word << shown.err;
            std::string keys;
            // The first line, without the carriage return of a Windows console.
            std::string line = shown.out.substr(0, shown.out.find('\n'));
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::istringstream labels(line);
            for (std::string label; std::getline(labels, label, '\t');) {
                const bool shift = label.compare(0, 6, "Shift+") == 0;
                if (shift) label.erase(0, 6);
                int pcKey = KUKEY_NULL;
                for (const Fm7KeyMapEntry &entry : map) {
                    if (entry.label && label == entry.label) {
                        pcKey = entry.pcKey;
                        break;
                    }
                }
                ASSERT_NE(pcKey, KUKEY_NULL) << label;
                keys += std::string(shift ? "Shift+" : "") + KuKeyName(pcKey) + " ";
            }
            EXPECT_EQ(Send({"--layout", layout, word}), Expected(keys)) << layout << " " << word;
        }
    }
}

// Starts zentaku-keys, interrupts it after `ms` as Ctrl-C would, and
// returns its exit status and standard error.
ProgramResult Interrupted(const std::vector<std::string> &args, int ms)
{
    char errName[] = "/tmp/zentaku-keys-err-XXXXXX";
    const int errFd = mkstemp(errName);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(errFd, 2);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        std::vector<char *> argv{const_cast<char *>(ZENTAKU_KEYS_PATH)};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    usleep(useconds_t(ms) * 1000);
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buffer[4096];
    for (ssize_t n; (n = pread(errFd, buffer, sizeof buffer, off_t(r.err.size()))) > 0;) r.err.append(buffer, size_t(n));
    close(errFd);
    std::remove(errName);
    return r;
}

TEST_F(SendTest, CtrlCStopsWithNothingHeld)
{
    if (KeysUnderWine()) GTEST_SKIP() << "a console's Ctrl-C does not reach a program under Wine as SIGINT";
    // During the wait: nothing at all is sent.
    const ProgramResult waiting = Interrupted({"--send", "--wait", "5", "kanji"}, 300);
    EXPECT_EQ(waiting.status, 130);
    EXPECT_NE(waiting.err.find("interrupted; nothing was sent"), std::string::npos) << waiting.err;
    EXPECT_EQ(Received(probe->UntilMarker()), std::vector<std::string>{});

    // While sending shifted keys (Shift down for 400 ms of each 800): it
    // stops part way, and Shift is not left down: a typed "a" is lower case.
    const ProgramResult sending =
        Interrupted({"--send", "--wait", "0", "--key-delay", "200", "kya", "kya", "kya", "kya", "kya"}, 1100);
    EXPECT_EQ(sending.status, 130);
    EXPECT_NE(sending.err.find("interrupted after "), std::string::npos) << sending.err;
    const std::vector<std::string> partial = Received(probe->UntilMarker());
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), Expected("G Shift+7 G Shift+7 G Shift+7 G Shift+7 G Shift+7").size());
    ASSERT_TRUE(Xdo("key a"));
    std::vector<std::string> after = probe->UntilMarker();
    EXPECT_EQ(Received(after), Expected("A"));
    EXPECT_NE(std::find(after.begin(), after.end(), "char 97"), after.end());
}

// The JA map gives the yen key's FM-7 key (35, the long vowel) and ろ (75)
// the same PC key code, but a JA keyboard has two keys there: the yen key
// by BackSpace and the "\ ろ" key by the right Shift. With a jp keymap each
// keystroke presses the key that carries its legend. The receiver is a
// plain Xlib window that reports X keycodes; the expected keysyms are those
// of xkeyboard-config's jp layouts.
TEST(SendJpKeymap, YenAndRoPressTheirOwnKeys)
{
    if (KeysUnderWine()) GTEST_SKIP() << "the keymap question is X11's";
    struct Case {
        const char *variant;
        const char *yenKey;  // level 0 and 1 of the key left of BackSpace
    };
    const Case cases[] = {{"", "backslash bar"}, {"-variant OADG109A", "yen bar"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variant);
        // Only this test's own server: StartPrivateDisplay set DISPLAY.
        ASSERT_EQ(std::system((std::string("setxkbmap -display \"$DISPLAY\" jp ") + c.variant).c_str()), 0);
        Display *display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display, window, KeyPressMask | ExposureMask);
        XMapWindow(display, window);
        for (XEvent e; XWindowEvent(display, window, ExposureMask, &e), e.type != Expose;) {}
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);

        const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, {"--send", "--wait", "0", "--key-delay", "5", "-", "ro", "-"}, "");
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> pressed;  // the keysyms of each key pressed
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        while (pressed.size() < 3 && (XPending(display) || poll(&p, 1, 2000) > 0)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type != KeyPress) continue;
            const KeyCode code = KeyCode(e.xkey.keycode);
            const char *level0 = XKeysymToString(XkbKeycodeToKeysym(display, code, 0, 0));
            const char *level1 = XKeysymToString(XkbKeycodeToKeysym(display, code, 0, 1));
            pressed.push_back(std::string(level0 ? level0 : "?") + " " + (level1 ? level1 : "?"));
        }
        EXPECT_EQ(pressed, (std::vector<std::string>{c.yenKey, "backslash underscore", c.yenKey}));
        XCloseDisplay(display);
    }
    std::system("setxkbmap -display \"$DISPLAY\" us");
}

TEST(SendFailures, NoDisplayIsAClearFailure)
{
    if (KeysUnderWine()) GTEST_SKIP() << "Wine itself needs the X server";
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    const ProgramResult none = RunProgram(ZENTAKU_KEYS_PATH, {"--send", "--wait", "0", "ka"}, "");
    setenv("DISPLAY", ":9999", 1);  // nothing listens there
    const ProgramResult gone = RunProgram(ZENTAKU_KEYS_PATH, {"--send", "--wait", "0", "ka"}, "");
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("DISPLAY is not set"), std::string::npos) << none.err;
    EXPECT_EQ(gone.status, 2);
    EXPECT_NE(gone.err.find("cannot open the X display \":9999\""), std::string::npos) << gone.err;
    // The conversion is written first, as without --send.
    EXPECT_EQ(none.out, "T\n");
}

TEST(SendFailures, ServerWithoutXTestIsAClearFailure)
{
    if (KeysUnderWine()) GTEST_SKIP() << "SendInput needs no extension";
    const std::string display = std::getenv("DISPLAY");
    char numberFile[] = "/tmp/zentaku-xvfb-XXXXXX";
    const int fd = mkstemp(numberFile);
    ASSERT_GE(fd, 0);
    // A server of its own with the extension switched off; its process id
    // and display number come back through the file.
    const std::string start = std::string("Xvfb -displayfd 3 -extension XTEST -nolisten tcp 3>") + numberFile +
                              " >/dev/null 2>&1 & echo $! >" + numberFile + ".pid";
    ASSERT_EQ(std::system(("sh -c '" + start + "'").c_str()), 0);
    std::string number;
    for (int i = 0; i < 100 && number.empty(); ++i) {
        std::system("sleep 0.05");
        FILE *f = std::fopen(numberFile, "r");
        char text[16] = {};
        if (f && std::fgets(text, sizeof text, f)) number = text;
        if (f) std::fclose(f);
        if (!number.empty() && number.back() != '\n') number.clear();
    }
    ASSERT_FALSE(number.empty()) << "no Xvfb";
    number.pop_back();
    setenv("DISPLAY", (":" + number).c_str(), 1);
    const ProgramResult r = RunProgram(ZENTAKU_KEYS_PATH, {"--send", "--wait", "0", "ka"}, "");
    setenv("DISPLAY", display.c_str(), 1);
    std::system((std::string("kill $(cat ") + numberFile + ".pid)").c_str());
    std::remove(numberFile);
    std::remove((std::string(numberFile) + ".pid").c_str());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no XTEST extension"), std::string::npos) << r.err;
}

}  // namespace

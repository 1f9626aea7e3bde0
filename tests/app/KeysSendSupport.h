// What the zentaku-keys --send tests share: running zentaku-keys (under Wine
// when asked), reading what the window probe received, a plain Xlib window
// that records the keys pressed in it, and a server of a test's own.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProbeSession.h"
#include "RunProgram.h"

// True when ZENTAKU_KEYS_EXE names the Windows build, which then runs under
// Wine.
bool KeysUnderWine();

// Runs zentaku-keys with these arguments and this standard input to its end.
ProgramResult Keys(const std::vector<std::string> &args, const std::string &input = "");

// The keystrokes among the probe's key lines: the keys other than Shift.
size_t KeystrokesReceived(const std::vector<std::string> &reported);

// zentaku-keys running beside the test, standard error read as it comes.
class KeysProcess {
public:
    explicit KeysProcess(const std::vector<std::string> &args);
    ~KeysProcess();
    KeysProcess(const KeysProcess &) = delete;
    KeysProcess &operator=(const KeysProcess &) = delete;

    // Waits until standard error holds `text`; false when the program ends
    // or a generous deadline passes first.
    bool WaitErr(const std::string &text);
    void Signal(int signal);
    // Waits for the end: the exit status and all of standard error.
    ProgramResult Finish();

private:
    bool ReadSome(int timeoutMs);

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string err_;
};

// The number N in "... after N of ..." in a message, -1 when there is none.
long CountAfter(const std::string &err);

// A plain Xlib window that records each key pressed in it as the X keyboard
// describes that key: its XKB key name (its place on the keyboard) and its
// unshifted and shifted keysyms.
class KeyReceiver {
public:
    explicit KeyReceiver(bool focus = true);
    ~KeyReceiver();
    bool Open() const { return display_ != nullptr; }
    void Focus();

    struct Press {
        std::string place, level0, level1;
    };

    // The keys pressed: until `count` have come or none for two seconds,
    // then any that follow within a tenth of a second.
    std::vector<Press> Presses(size_t count);
    // Presses F12 in it and returns the keys pressed before that F12.
    std::vector<Press> UntilMarker();

private:
    Press Describe(unsigned keycode);

    struct _XDisplay *display_ = nullptr;
    unsigned long window_ = 0;
};

// Sets the keymap of the test's own server: StartPrivateDisplay set DISPLAY.
bool SetKeymap(const std::string &layout);

// An Xvfb of a test's own, beside the private display, with extra
// arguments (StartXvfb); started when constructed, killed (SIGKILL) by Kill
// or when destroyed.
class ExtraServer {
public:
    explicit ExtraServer(const std::vector<std::string> &extra = {});
    ~ExtraServer();
    bool Started() const { return !display_.empty(); }
    const std::string &Display() const { return display_; }
    void Kill();

private:
    std::string display_;
    pid_t pid_ = -1;
};

// A window probe focused on the private display.
class SendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends the inputs and returns the key lines the probe received.
    std::vector<std::string> Send(const std::vector<std::string> &args, ProgramResult *result = nullptr,
                                  const std::string &input = "");

    // Gives the probe the focus back after it had gone elsewhere: a click
    // into it (which Wine needs to make it the active window again), then
    // the focus.
    bool RefocusProbe();

    std::unique_ptr<ProbeSession> probe;
    unsigned long probeWindow = 0;
};

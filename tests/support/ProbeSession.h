// A running kuwindow-probe and the X server it runs on, for the tests that
// drive the real back ends with xdotool.
//
// Native: the probe built with this test. With ZENTAKU_PROBE_EXE set to the
// cross-built kuwindow-probe.exe, the same tests run it under Wine.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// A private Xvfb for the whole test process, so that nothing else on a shared
// display takes the focus or the pointer.
bool StartPrivateDisplay();
// Starts another Xvfb with the private display's options and `extra` ones
// ("-extension", "XTEST" switches that extension off), waits until it takes
// connections and gives its display number. Its process id, or -1 when it
// does not start; the caller ends it. `screen` is the screen's size and depth.
pid_t StartXvfb(const std::vector<std::string> &extra, std::string &displayNumber,
                const std::string &screen = "1024x768x24");
// Ends an Xvfb that StartXvfb started and waits for it.
void StopXvfb(pid_t pid);
void StopPrivateDisplay();
// True when the probe runs under Wine.
bool ProbeUnderWine();

// Runs "xdotool ARGS" and reports whether it succeeded.
bool Xdo(const std::string &args);

// Keys typed into the probe as its key lines give them, "NAME shift=S":
// what keystrokes such as "Shift+9" and "G" must give (Shift, then 9 with
// Shift held; G alone; names are the framework's key names), and what the
// probe reported (Shift as held at each press).
std::vector<std::string> Expected(const std::string &keys);
std::vector<std::string> Received(const std::vector<std::string> &reported);

// How the probe's standard streams are set up. Normally standard output and
// error both go to the session; the others start it as a careless shell
// would: with one descriptor closed, or with standard output on a pipe whose
// reader is already gone (standard error still reaches the session).
enum class ProbeStreams { Normal, StdinClosed, StdoutClosed, StderrClosed, StdoutReaderGone };

// Sets the X keyboard layout of the private display ("de", "us -variant
// intl", "jp"); false when setxkbmap fails.
bool SetLayout(const std::string &layout);

class ProbeSession {
public:
    explicit ProbeSession(const std::vector<std::string> &args, ProbeStreams streams = ProbeStreams::Normal);
    ~ProbeSession();
    ProbeSession(const ProbeSession &) = delete;
    ProbeSession &operator=(const ProbeSession &) = delete;

    // Waits for a line starting with prefix and returns it ("" on timeout);
    // the lines before it are returned through skipped.
    std::string WaitLine(const std::string &prefix, std::vector<std::string> *skipped = nullptr);
    // The X window titled title, found with xdotool search (0 when the probe
    // ends first or none appears in time).
    unsigned long FindWindow(const std::string &title);
    // Gives the window the focus and waits for the probe to be ready.
    bool Focus(unsigned long window);
    // Sends F12 and returns the key, char and mouse lines reported before the
    // marker's cursor line (pointer moves left out), and that line.
    std::vector<std::string> UntilMarker(std::string *cursorLine = nullptr);
    // Waits for the probe to end; its exit code, or -1 when it does not end.
    int WaitExit();
    // Sends the probe a signal (SIGSTOP, SIGCONT); false when it has ended.
    bool Signal(int signal);
    // Everything the probe printed so far.
    const std::vector<std::string> &Lines() const { return lines_; }

private:
    bool ReadSome(int timeoutMs);

    int pid_ = -1;
    int fd_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool exited_ = false;
    int exitCode_ = -1;
};

/*
 * Starts the key-sending program and observes what arrives, either as text lines from a window
 * probe or as key events in a bare Xlib window. The program runs to its end through RunProgram, or
 * as a forked child whose standard error comes through a pipe, so that a test can act while it is
 * still running. SendTest joins the two sides: it focuses the probe first, then sends, then
 * collects the lines. Child processes, the pipe and the display connection belong to the objects
 * here, and a pid or descriptor of -1 means there is nothing left to release.
 */
#include "KeysSendSupport.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Generous: the first start of Wine in a fresh prefix is slow.
constexpr int kWaitMs = 30000;

// The steady clock keeps deadlines right when the system time is changed; only differences between
// two calls mean anything.
long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Element 0 is the file to execute. Under Wine that is Wine itself, and the Windows program
// becomes its first argument, ahead of the caller's.
std::vector<std::string> KeysCommand(const std::vector<std::string> &args)
{
    std::vector<std::string> command;
    if (KeysUnderWine()) {
        command.push_back(WINE_PATH);
        command.push_back(std::getenv("ZENTAKU_KEYS_EXE"));
    } else {
        command.push_back(ZENTAKU_KEYS_PATH);
    }
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

}  // namespace

bool KeysUnderWine()
{
    const char *exe = std::getenv("ZENTAKU_KEYS_EXE");
    return exe && *exe;
}

ProgramResult Keys(const std::vector<std::string> &args, const std::string &input)
{
    std::vector<std::string> command = KeysCommand(args);
    const std::string program = command.front();
    command.erase(command.begin());
    return RunProgram(program, command, input);
}

size_t KeystrokesReceived(const std::vector<std::string> &reported)
{
    size_t count = 0;
    // A line shorter than the prefix compares unequal and so counts: "SHIFT 1" adds 0, "T" adds 1.
    for (const std::string &key : Received(reported))
        count += key.compare(0, 6, "SHIFT ") != 0;
    return count;
}

long CountAfter(const std::string &err)
{
    const size_t at = err.find(" after ");
    if (at == std::string::npos)
        return -1;
    // Skips the 7 characters of " after ". With "interrupted after 3 of 10", strtol reads 3 and
    // stops at " of 10", which the check below requires; "after x of" leaves end at digits and
    // gives -1.
    const char *digits = err.c_str() + at + 7;
    char *end = nullptr;
    const long n = std::strtol(digits, &end, 10);
    return end != digits && std::strncmp(end, " of ", 4) == 0 ? n : -1;
}

KeysProcess::KeysProcess(const std::vector<std::string> &args)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::vector<std::string> command = KeysCommand(args);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        // Standard output is discarded, so Finish returns only the status and standard error.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        std::vector<char *> argv;
        // The pointers borrow from command, which has to stay unchanged until execv replaces the
        // process.
        for (const std::string &a : command)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit keeps the child from running the test program's
        // exit handlers and flushing its copied buffers.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the child's output.
    close(fds[1]);
    fd_ = fds[0];
}

KeysProcess::~KeysProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0)
        close(fd_);
}

// False means either a timeout or the end of the output; callers tell them apart by fd_, which is
// -1 only after the end.
bool KeysProcess::ReadSome(int timeoutMs)
{
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    err_.append(buffer, size_t(n));
    return true;
}

bool KeysProcess::WaitErr(const std::string &text)
{
    for (const long long start = NowMs(); NowMs() - start < kWaitMs;) {
        // Searched before the check for the end, so text in the last piece read is still found.
        if (err_.find(text) != std::string::npos)
            return true;
        if (fd_ < 0)
            return false;  // ended without saying it
        ReadSome(50);
    }
    return false;
}

void KeysProcess::Signal(int signal)
{
    if (pid_ > 0)
        kill(pid_, signal);
}

ProgramResult KeysProcess::Finish()
{
    ProgramResult r;
    // The pipe is drained before waitpid, since a child blocked on a full pipe would never exit.
    while (fd_ >= 0)
        ReadSome(kWaitMs);
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        // Keeps the destructor and Signal from hitting an unrelated process that has since
        // received the same pid.
        pid_ = -1;
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    r.err = err_;
    return r;
}

KeyReceiver::KeyReceiver(bool focus)
{
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr)
        return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(display_, window_, KeyPressMask | ExposureMask);
    XMapWindow(display_, window_);
    // X refuses the focus to a window that is not viewable, so the first Expose is awaited. Asking
    // for ExposureMask alone leaves any key presses queued.
    for (XEvent e; XWindowEvent(display_, window_, ExposureMask, &e), e.type != Expose;) {}
    if (focus)
        Focus();
    XSync(display_, False);
}

KeyReceiver::~KeyReceiver()
{
    if (display_)
        XCloseDisplay(display_);
}

void KeyReceiver::Focus()
{
    XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

KeyReceiver::Press KeyReceiver::Describe(unsigned keycode)
{
    XkbDescPtr xkb = XkbGetMap(display_, 0, XkbUseCoreKbd);
    XkbGetNames(display_, XkbKeyNamesMask, xkb);
    const KeyCode code = KeyCode(keycode);
    const char *level0 = XKeysymToString(XkbKeycodeToKeysym(display_, code, 0, 0));
    const char *level1 = XKeysymToString(XkbKeycodeToKeysym(display_, code, 0, 1));
    // A four-character name such as "AD12" fills the array with no terminating NUL, hence strnlen.
    // The name is copied before the description is freed.
    Press p{std::string(xkb->names->keys[code].name, strnlen(xkb->names->keys[code].name, XkbKeyNameLength)),
            level0 ? level0 : "?", level1 ? level1 : "?"};
    XkbFreeKeyboard(xkb, 0, True);
    return p;
}

std::vector<KeyReceiver::Press> KeyReceiver::Presses(size_t count)
{
    std::vector<Press> pressed;
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    // XPending comes first because events Xlib has already read into its queue no longer make the
    // socket readable. Each event restarts the wait.
    while (XPending(display_) || poll(&p, 1, pressed.size() < count ? 2000 : 100) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == KeyPress)
            pressed.push_back(Describe(e.xkey.keycode));
    }
    return pressed;
}

std::vector<KeyReceiver::Press> KeyReceiver::UntilMarker()
{
    Focus();
    // The server delivers key events in order, so once this F12 is read, every key sent earlier
    // has been read too: T, Y, F12 returns T and Y.
    std::system("xdotool key F12");
    std::vector<Press> pressed;
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    for (const long long start = NowMs(); NowMs() - start < kWaitMs;) {
        if (!XPending(display_)) {
            poll(&p, 1, 100);
            continue;
        }
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type != KeyPress)
            continue;
        if (XkbKeycodeToKeysym(display_, KeyCode(e.xkey.keycode), 0, 0) == XK_F12)
            break;
        pressed.push_back(Describe(e.xkey.keycode));
    }
    return pressed;
}

bool SetKeymap(const std::string &layout)
{
    // The layout goes in unquoted so that it can carry options, as in "jp -variant OADG109A".
    return std::system(("setxkbmap -display \"$DISPLAY\" " + layout).c_str()) == 0;
}

ExtraServer::ExtraServer(const std::vector<std::string> &extra)
{
    std::string number;
    pid_ = StartXvfb(extra, number);
    // On failure display_ stays empty, which is how Started tells.
    if (pid_ > 0)
        display_ = ":" + number;
}

ExtraServer::~ExtraServer()
{
    Kill();
}

void ExtraServer::Kill()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        // Makes a second call, such as the destructor's after an explicit Kill, do nothing.
        pid_ = -1;
    }
}

void SendTest::SetUp()
{
    probe.reset(new ProbeSession({}));
    probeWindow = probe->FindWindow("KuProbe");
    ASSERT_NE(probeWindow, 0u);
    ASSERT_TRUE(probe->Focus(probeWindow));
}

void SendTest::TearDown()
{
    // The probe is closed before the Wine server it runs on is stopped.
    probe.reset();
    if (ProbeUnderWine())
        std::system("wineserver -k >/dev/null 2>&1");
}

bool SendTest::RefocusProbe()
{
    const std::string window = std::to_string(probeWindow);
    return Xdo("mousemove --window " + window + " 100 100 click 1") && Xdo("windowfocus --sync " + window);
}

std::vector<std::string> SendTest::Send(const std::vector<std::string> &args, ProgramResult *result,
                                        const std::string &input)
{
    std::vector<std::string> all{"--send", "--wait", "0", "--key-delay", "5"};
    // The caller's arguments come last, so they may begin with further options such as "--layout".
    all.insert(all.end(), args.begin(), args.end());
    const ProgramResult r = Keys(all, input);
    if (result)
        *result = r;
    return Received(probe->UntilMarker());
}

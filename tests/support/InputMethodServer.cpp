#include "InputMethodServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWaitMs = 30000;

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// An X connection of the test's own that follows the root window's
// properties (XIM_SERVERS, where a front end announces itself).
class RootWatch {
public:
    RootWatch() : display_(XOpenDisplay(nullptr))
    {
        if (display_)
            XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    }
    ~RootWatch()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Display *display() const { return display_; }

    // The next event on the connection, waiting up to the deadline.
    bool Next(XEvent &event, long long deadline)
    {
        while (XPending(display_) == 0) {
            const long long left = deadline - NowMs();
            if (left <= 0)
                return false;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, int(left));
        }
        XNextEvent(display_, &event);
        return true;
    }

private:
    Display *display_;
};

std::string SelectionName(InputMethodServer::Kind kind)
{
    return kind == InputMethodServer::Kind::Ibus ? "@server=ibus" : "@server=fcitx";
}

int ignoredErrors = 0;
int CountError(Display *, XErrorEvent *)
{
    ++ignoredErrors;
    return 0;
}

// Waits for DestroyNotify of the window on the watch's connection; true at
// once when it is gone already.
bool WaitForDestroy(RootWatch &watch, Window window, long long deadline)
{
    Display *d = watch.display();
    XErrorHandler previous = XSetErrorHandler(CountError);
    ignoredErrors = 0;
    XSelectInput(d, window, StructureNotifyMask);
    XSync(d, False);
    XSetErrorHandler(previous);
    if (ignoredErrors > 0)
        return true;  // no such window any more
    XEvent event;
    while (watch.Next(event, deadline)) {
        if (event.type == DestroyNotify && event.xdestroywindow.window == window)
            return true;
    }
    return false;
}

// The first argument of process pid (the program as it was started).
std::string ProgramOf(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    std::string program;
    std::getline(in, program, '\0');
    return program;
}

// The processes whose environment has HOME=home: every process the server
// started, also those that left its process group and session (ibus
// restart starts the daemon afresh in a session of its own).
std::vector<int> ProcessesOfHome(const std::string &home)
{
    std::vector<int> pids;
    DIR *proc = opendir("/proc");
    if (!proc)
        return pids;
    const std::string wanted = "HOME=" + home;
    while (dirent *entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream in("/proc/" + std::string(entry->d_name) + "/environ");
        for (std::string variable; std::getline(in, variable, '\0');) {
            if (variable == wanted) {
                pids.push_back(pid);
                break;
            }
        }
    }
    closedir(proc);
    return pids;
}

// The server's process that runs `program` (its path ends so), or -1.
int FindProgram(const std::string &home, const std::string &program)
{
    for (int pid : ProcessesOfHome(home)) {
        const std::string first = ProgramOf(pid);
        if (first.size() >= program.size() &&
            first.compare(first.size() - program.size(), program.size(), program) == 0)
            return pid;
    }
    return -1;
}

// Ends every process the server started and waits until they are gone.
void EndAll(const std::string &home, int child)
{
    for (int pid : ProcessesOfHome(home))
        kill(pid, SIGTERM);
    if (child > 0)
        waitpid(child, nullptr, 0);
    for (const long long deadline = NowMs() + kWaitMs; NowMs() < deadline;) {
        const std::vector<int> left = ProcessesOfHome(home);
        if (left.empty())
            return;
        // Zombies of processes whose parent has gone are reaped by init; a
        // process that ignores SIGTERM is killed.
        for (int pid : left)
            kill(pid, NowMs() + kWaitMs / 2 > deadline ? SIGKILL : SIGTERM);
        pollfd none{-1, 0, 0};
        poll(&none, 0, 20);  // nothing to wait on: the processes are not ours to wait for
    }
}

}  // namespace

InputMethodServer::InputMethodServer(Kind kind) : kind_(kind)
{
    char folder[] = "/tmp/zentaku-im-XXXXXX";
    if (mkdtemp(folder))
        home_ = folder;
}

InputMethodServer::~InputMethodServer()
{
    if (!home_.empty()) {
        EndAll(home_, pid_);
        std::system(("rm -rf '" + home_ + "'").c_str());
    }
}

std::string InputMethodServer::Modifiers() const
{
    return kind_ == Kind::Ibus ? "@im=ibus" : "@im=fcitx";
}

unsigned long InputMethodServer::Owner() const
{
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return 0;
    const Window owner = XGetSelectionOwner(d, XInternAtom(d, SelectionName(kind_).c_str(), False));
    XCloseDisplay(d);
    return owner;
}

namespace {

// Waits for the first change of XIM_SERVERS on the watch's connection at
// which a window other than `old` owns the selection.
bool WaitForFrontEnd(RootWatch &watch, const std::string &selection, Window old, int pid, long long deadline)
{
    Display *d = watch.display();
    const Atom servers = XInternAtom(d, "XIM_SERVERS", False);
    const Atom wanted = XInternAtom(d, selection.c_str(), False);
    XEvent event;
    while (watch.Next(event, deadline)) {
        if (event.type != PropertyNotify || event.xproperty.atom != servers ||
            event.xproperty.state != PropertyNewValue)
            continue;
        const Window owner = XGetSelectionOwner(d, wanted);
        if (owner != None && owner != old)
            return true;
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid)
            return false;  // the server ended
    }
    return false;
}

}  // namespace

bool InputMethodServer::Start(bool keyboardEngine)
{
    if (home_.empty())
        return false;
    RootWatch watch;  // before the server can announce itself
    if (!watch.display())
        return false;
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        const int log = open((home_ + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(log, 1);
        dup2(log, 2);
        setenv("HOME", home_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_CACHE_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XMODIFIERS");
        setenv("NO_AT_BRIDGE", "1", 1);    // no accessibility bus
        setenv("GTK_USE_PORTAL", "0", 1);  // no desktop portal
        // The session outlives the server, as a desktop's does: ibus
        // restart ends the daemon and starts a new one in the same session.
        const char *keepSession = "\"$@\" & exec sleep infinity";
        if (kind_ == Kind::Ibus)
            execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c", keepSession, "sh", "ibus-daemon", "--xim",
                   "--panel=disable", "--daemonize=no", static_cast<char *>(nullptr));
        else
            execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c", keepSession, "sh", "fcitx5", "--disable",
                   "all", "--enable", "xim,xcb,keyboard,unicode,dbus", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid_ < 0)
        return false;
    setpgid(pid_, pid_);
    if (!WaitForFrontEnd(watch, SelectionName(kind_), None, pid_, NowMs() + kWaitMs))
        return false;
    return kind_ != Kind::Ibus || !keyboardEngine || IbusReady();
}

bool InputMethodServer::IbusReady() const
{
    // ibus passes keys through untouched until an engine is on; the simple
    // keyboard engine composes dead keys. Ctrl+Shift+U code points are its
    // emoji extension's, ready once that has its name on the ibus bus.
    return Ibus("engine xkb:us::eng") &&
           std::system(("HOME='" + home_ + "' gdbus wait --address \"$(HOME='" + home_ +
                        "' ibus address)\" --timeout 30 org.freedesktop.IBus.Panel.Extension.Emoji >/dev/null 2>&1")
                           .c_str()) == 0;
}

bool InputMethodServer::Ibus(const std::string &args) const
{
    return std::system(("HOME='" + home_ + "' ibus " + args + " >/dev/null 2>&1").c_str()) == 0;
}

bool InputMethodServer::KillFrontEnd()
{
    const Window owner = Owner();
    const int frontEnd = FindProgram(home_, kind_ == Kind::Ibus ? "ibus-x11" : "fcitx5");
    if (owner == None || frontEnd <= 0)
        return false;
    RootWatch watch;
    kill(frontEnd, SIGKILL);
    if (!WaitForDestroy(watch, owner, NowMs() + kWaitMs))
        return false;
    // What is left of the server goes too.
    EndAll(home_, pid_);
    pid_ = -1;
    return true;
}

bool InputMethodServer::Restart()
{
    const Window old = Owner();
    RootWatch watch;
    if (old == None || !Ibus("restart"))
        return false;
    const long long deadline = NowMs() + kWaitMs;
    // The new front end may announce itself before the old one's window
    // goes, or after. Once it has gone, any owner is the new one (whose
    // window may well have the old one's number: the X server gives a new
    // client a free slot, the old one's among them).
    if (!WaitForDestroy(watch, old, deadline))
        return false;
    return Owner() != None || WaitForFrontEnd(watch, SelectionName(kind_), None, -1, deadline);
}

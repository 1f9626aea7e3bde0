#include "ProbeSession.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef KU_PROBE_PATH
#error "KU_PROBE_PATH names the native probe"
#endif

namespace {

// Generous bounds: the first start of Wine in a fresh prefix is slow.
constexpr int kWaitMs = 30000;

pid_t xvfbPid = -1;

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool DisplayAnswers()
{
    return std::system("xdpyinfo >/dev/null 2>&1") == 0;
}

std::string Capture(const std::string &command)
{
    std::string out;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

}  // namespace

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

std::vector<std::string> Received(const std::vector<std::string> &reported)
{
    std::vector<std::string> keys;
    for (const std::string &line : reported) {
        if (line.compare(0, 4, "key ") != 0)
            continue;
        // Shift as held at the press, not as it was when the probe got round
        // to the key: a busy probe takes several keys in one pump.
        std::istringstream fields(line);
        std::string word, code, name;
        fields >> word >> code >> name;
        const size_t at = line.find(" pressshift=");
        const std::string held = at == std::string::npos ? "?" : line.substr(at + 12, 1);
        keys.push_back(name + " shift=" + held);
    }
    return keys;
}

bool ProbeUnderWine()
{
    const char *exe = std::getenv("ZENTAKU_PROBE_EXE");
    return exe && *exe;
}

pid_t StartXvfb(const std::vector<std::string> &extra, std::string &displayNumber, const std::string &screen)
{
    // Xvfb picks a free display number itself and writes it to the pipe once
    // it takes connections. Its key repeat is off (-r): on a loaded machine
    // xdotool can stall between a press and its release long enough for the
    // server to repeat the key. It does not reset when its last client leaves
    // (-noreset), so a program started right after another has ended never
    // meets a server mid-reset.
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    std::vector<std::string> args = {
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-r", "-noreset"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (long long start = NowMs(); NowMs() - start < 10000 && number.find('\n') == std::string::npos;) {
        if (poll(&p, 1, 100) > 0) {
            char c[16];
            const ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0)
                break;
            number.append(c, std::size_t(n));
        }
    }
    close(fds[0]);
    if (pid < 0 || number.find('\n') == std::string::npos) {
        if (pid > 0)
            StopXvfb(pid);
        return -1;
    }
    number.erase(number.find('\n'));
    displayNumber = number;
    return pid;
}

bool StartPrivateDisplay()
{
    std::string number;
    const pid_t pid = StartXvfb({}, number);
    if (pid < 0)
        return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    xvfbPid = pid;
    return DisplayAnswers();
}

void StopPrivateDisplay()
{
    if (ProbeUnderWine())
        std::system("wineserver -k >/dev/null 2>&1");  // its processes hold the display
    if (xvfbPid > 0) {
        StopXvfb(xvfbPid);
        xvfbPid = -1;
    }
}

void StopXvfb(pid_t pid)
{
    // Seen once: a SIGTERM that came as Xvfb went to sleep was left
    // unanswered, and the test hung in the wait. The server is told to
    // end, and killed when it has not ended 5 s later; its end is waited
    // for through a process descriptor.
    kill(pid, SIGTERM);
    const int ended = int(syscall(SYS_pidfd_open, pid, 0));
    if (ended >= 0) {
        pollfd watch{ended, POLLIN, 0};
        if (poll(&watch, 1, 5000) == 0)
            kill(pid, SIGKILL);
        close(ended);
    }
    waitpid(pid, nullptr, 0);
}

bool Xdo(const std::string &args)
{
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

bool SetLayout(const std::string &layout)
{
    // DISPLAY names the private server here: nothing else is touched.
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    return std::system(("setxkbmap -display '" + std::string(display) + "' " + layout + " >/dev/null 2>&1").c_str()) ==
           0;
}

ProbeSession::ProbeSession(const std::vector<std::string> &args, ProbeStreams streams)
{
    std::vector<std::string> argv;
    if (ProbeUnderWine()) {
        argv.push_back("wine");
        argv.push_back(std::getenv("ZENTAKU_PROBE_EXE"));
    } else {
        argv.push_back(KU_PROBE_PATH);
    }
    argv.insert(argv.end(), args.begin(), args.end());
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    int orphanFds[2] = {-1, -1};
    if (streams == ProbeStreams::StdoutReaderGone && pipe(orphanFds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        switch (streams) {
        case ProbeStreams::Normal: break;
        case ProbeStreams::StdinClosed: close(0); break;
        case ProbeStreams::StdoutClosed: close(1); break;
        case ProbeStreams::StderrClosed: close(2); break;
        case ProbeStreams::StdoutReaderGone:
            dup2(orphanFds[1], 1);
            close(orphanFds[0]);
            close(orphanFds[1]);
            break;
        }
        std::vector<char *> cargs;
        for (std::string &a : argv)
            cargs.push_back(&a[0]);
        cargs.push_back(nullptr);
        execvp(cargs[0], cargs.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (orphanFds[0] >= 0) {
        close(orphanFds[0]);  // the reader is gone before the probe writes
        close(orphanFds[1]);
    }
    fd_ = pipeFds[0];
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

ProbeSession::~ProbeSession()
{
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0)
        close(fd_);
}

bool ProbeSession::ReadSome(int timeoutMs)
{
    if (fd_ < 0)
        return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    partial_.append(buffer, std::size_t(n));
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        std::string line = partial_.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(line);
        partial_.erase(0, end + 1);
    }
    return true;
}

std::string ProbeSession::WaitLine(const std::string &prefix, std::vector<std::string> *skipped)
{
    for (long long start = NowMs(); NowMs() - start < kWaitMs;) {
        while (next_ < lines_.size()) {
            const std::string &line = lines_[next_++];
            if (line.compare(0, prefix.size(), prefix) == 0)
                return line;
            if (skipped)
                skipped->push_back(line);
        }
        ReadSome(50);
    }
    return "";
}

unsigned long ProbeSession::FindWindow(const std::string &title)
{
    // Searched again until it appears: a search fails when another client's
    // window vanishes under it, and the probe may end before it opens one.
    for (long long start = NowMs(); NowMs() - start < kWaitMs;) {
        const std::string out = Capture("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
        if (const unsigned long window = std::strtoul(out.c_str(), nullptr, 10))
            return window;
        int status = 0;
        if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (exited_)
            return 0;
        ReadSome(50);
    }
    return 0;
}

bool ProbeSession::Focus(unsigned long window)
{
    if (window == 0 || WaitLine("ready").empty())
        return false;
    return Xdo("windowfocus --sync " + std::to_string(window));
}

std::vector<std::string> ProbeSession::UntilMarker(std::string *cursorLine)
{
    Xdo("key F12");
    std::vector<std::string> skipped;
    const std::string cursor = WaitLine("cursor", &skipped);
    if (cursorLine)
        *cursorLine = cursor;
    std::vector<std::string> reported;
    for (const std::string &line : skipped) {
        if (line.compare(0, 8, "mouse 7 ") == 0 || line.compare(0, 7, "key 50 ") == 0 || line == "redraw")
            continue;
        if (line.compare(0, 4, "key ") == 0 || line.compare(0, 5, "char ") == 0 || line.compare(0, 6, "mouse ") == 0)
            reported.push_back(line);
    }
    return reported;
}

bool ProbeSession::Signal(int signal)
{
    return pid_ > 0 && !exited_ && kill(pid_, signal) == 0;
}

int ProbeSession::WaitExit()
{
    if (pid_ <= 0)
        return -1;
    if (exited_) {
        while (ReadSome(0)) {}
        return exitCode_;
    }
    for (long long start = NowMs(); NowMs() - start < kWaitMs;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            while (ReadSome(0)) {}
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_;
        }
        ReadSome(20);
    }
    return -1;
}

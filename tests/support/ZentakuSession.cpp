#include "ZentakuSession.h"

#include "ConverterPanel.h"
#include "ProbeSession.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef ZENTAKU_PATH
#error "ZENTAKU_PATH names the native program"
#endif

namespace {

// The window framework's default caption, which the program keeps.
const char *const kWindowTitle = "Main Window";

// Generous: Wine is slow to start a program.
int WaitLimitMs()
{
    return ZentakuUnderWine() ? 30000 : 10000;
}

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Windows of other clients (Wine's among them) come and go while the tree is
// searched; a request about one that is gone fails and must not end the test.
int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

class XConnection {
public:
    XConnection() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXError); }
    ~XConnection()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;
    Display *get() const { return display_; }

private:
    Display *display_;
};

bool HasTitle(Display *display, Window window, const char *title)
{
    char *name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = std::string(name) == title;
    XFree(name);
    return same;
}

std::vector<Window> Children(Display *display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> list;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        list.assign(children, children + count);
        if (children)
            XFree(children);
    }
    return list;
}

// The mapped window of the client area's size at or below window: the
// titled window itself natively; under Wine the frame may hold the client
// area as a child.
Window ClientWindowBelow(Display *display, Window window, int scale)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable)
        return 0;
    if (a.width == kClientWid * scale && a.height == kClientHei * scale)
        return window;
    for (Window child : Children(display, window))
        if (Window found = ClientWindowBelow(display, child, scale))
            return found;
    return 0;
}

// The titled top-level window and its client area, searched through the
// whole tree (Wine may put its own windows in between).
bool FindClientArea(Display *display, Window from, int scale, Window &top, Window &client)
{
    for (Window child : Children(display, from)) {
        if (HasTitle(display, child, kWindowTitle) && (client = ClientWindowBelow(display, child, scale))) {
            top = child;
            return true;
        }
        if (FindClientArea(display, child, scale, top, client))
            return true;
    }
    return false;
}

int ShiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    const unsigned long max = mask >> ShiftOf(mask);
    return std::uint8_t(max ? ((pixel & mask) >> ShiftOf(mask)) * 255 / max : 0);
}

}  // namespace

bool ZentakuUnderWine()
{
    const char *exe = std::getenv("ZENTAKU_EXE");
    return exe && *exe;
}

ZentakuSession::ZentakuSession(std::vector<std::string> arguments, int closedDescriptor, int scale) : scale_(scale)
{
    std::vector<std::string> argv;
    if (ZentakuUnderWine())
        argv = {"wine", std::getenv("ZENTAKU_EXE")};
    else
        argv = {ZENTAKU_PATH};
    for (const std::string &argument : arguments) {
        argv.push_back(argument);
        kanaView_ = kanaView_ || argument == "--kana-view";
    }
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0)
        return;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    if (closedDescriptor >= 0)
        posix_spawn_file_actions_addclose(&actions, closedDescriptor);
    std::vector<char *> cargs;
    for (std::string &a : argv)
        cargs.push_back(&a[0]);
    cargs.push_back(nullptr);
    // A process group of its own: SIGTSTP stops the program wherever the
    // tests run. In a group whose every parent is outside the session (a
    // test run left behind by the shell that started it), the kernel
    // would drop the stop signals of job control.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, cargs[0], &actions, &attributes, cargs.data(), environ) == 0)
        pid_ = pid;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
    for (int fd : {outFd_, errFd_})
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

ZentakuSession::~ZentakuSession()
{
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {outFd_, errFd_})
        if (fd >= 0)
            close(fd);
}

void ZentakuSession::ReadOutput(int timeoutMs)
{
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (outFd_ < 0 || poll(fds, 2, timeoutMs) <= 0)
        return;
    std::string *targets[2] = {&out_, &err_};
    for (int i = 0; i < 2; ++i) {
        char buffer[4096];
        for (ssize_t n; (n = read(fds[i].fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t k = 0; k < n; ++k)
                if (buffer[k] != '\r')  // Windows console line ends
                    targets[i]->push_back(buffer[k]);
    }
}

bool ZentakuSession::Open()
{
    XConnection x;
    if (!x.get() || pid_ <= 0)
        return false;
    for (long long start = NowMs(); NowMs() - start < WaitLimitMs() && !Ended();) {
        Window top = 0, client = 0;
        if (FindClientArea(x.get(), DefaultRootWindow(x.get()), scale_, top, client)) {
            Window child = 0;
            XTranslateCoordinates(x.get(), client, DefaultRootWindow(x.get()), 0, 0, &originX_, &originY_, &child);
            window_ = top;
            return Xdo("windowfocus --sync " + std::to_string(window_));
        }
        ReadOutput(50);
    }
    return false;
}

// Keys go at a brisk typist's steady pace, 10 ms apart (the flood tests
// type at full speed). A character the keyboard has no key for is typed by
// xdotool through a key it remaps for the moment: those go 30 ms apart, so
// that the program has read the new mapping before the next remap.
bool ZentakuSession::Key(const std::string &keys)
{
    return Xdo("key --delay 10 " + keys);
}

bool ZentakuSession::Type(const std::string &text)
{
    const bool onlyAscii = std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
    return Xdo(std::string("type --delay ") + (onlyAscii ? "10" : "30") + " '" + text + "'");
}

bool ZentakuSession::Click(int x, int y, int button)
{
    // No --sync: it waits for a motion, and there is none when the pointer
    // is already there. The server keeps the motion and the click in order.
    return Xdo("mousemove " + std::to_string(originX_ + x * scale_) + " " + std::to_string(originY_ + y * scale_) +
               " click " + std::to_string(button));
}

bool ZentakuSession::CloseByWindowManager()
{
    XConnection x;
    if (!x.get() || window_ == 0)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(x.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x.get(), window_, False, NoEventMask, &event) != 0;
    XFlush(x.get());
    return sent;
}

std::string ZentakuSession::WindowClassInstance()
{
    XConnection x;
    std::string instance;
    XClassHint hint{};
    if (x.get() && window_ != 0 && XGetClassHint(x.get(), window_, &hint)) {
        instance = hint.res_name ? hint.res_name : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return instance;
}

namespace {

Picture GrabArea(Display *display, unsigned long drawable, int x, int y, int wid, int hei)
{
    Picture picture;
    XImage *image = XGetImage(display, drawable, x, y, unsigned(wid), unsigned(hei), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture = MakePicture(wid, hei, Rgb{});
    for (int row = 0; row < hei; ++row)
        for (int column = 0; column < wid; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            picture.pixels[std::size_t(row) * std::size_t(wid) + std::size_t(column)] = {
                Channel(pixel, image->red_mask), Channel(pixel, image->green_mask), Channel(pixel, image->blue_mask)};
        }
    XDestroyImage(image);
    return picture;
}

}  // namespace

Picture GrabClientArea(Display *display, unsigned long drawable, int x, int y)
{
    return GrabArea(display, drawable, x, y, kClientWid, kClientHei);
}

bool ReduceScaled(const Picture &grabbed, int scale, Picture &reduced, std::string &fault)
{
    if (grabbed.wid != kClientWid * scale || grabbed.hei != kClientHei * scale) {
        fault = "the grab is " + std::to_string(grabbed.wid) + " x " + std::to_string(grabbed.hei);
        return false;
    }
    reduced = MakePicture(kClientWid, kClientHei, Rgb{});
    for (int y = 0; y < kClientHei; ++y)
        for (int x = 0; x < kClientWid; ++x) {
            const Rgb corner = PixelAt(grabbed, x * scale, y * scale);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (PixelAt(grabbed, x * scale + dx, y * scale + dy) != corner) {
                        fault = "the block of pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is not of one colour";
                        return false;
                    }
            reduced.pixels[std::size_t(y) * kClientWid + std::size_t(x)] = corner;
        }
    return true;
}

Picture ZentakuSession::Grab()
{
    XConnection x;
    if (!x.get())
        return Picture();
    // From the root window: what is on the screen, whoever draws it.
    return GrabArea(x.get(), DefaultRootWindow(x.get()), originX_, originY_, kClientWid * scale_, kClientHei * scale_);
}

bool ZentakuSession::WaitErr(const std::string &text)
{
    for (long long start = NowMs(); NowMs() - start < WaitLimitMs(); ReadOutput(30)) {
        if (err_.find(text) != std::string::npos)
            return true;
    }
    return err_.find(text) != std::string::npos;
}

bool ZentakuSession::SwitchView()
{
    if (!Key("F3"))
        return false;
    kanaView_ = !kanaView_;
    return true;
}

std::string ZentakuSession::WaitForView(const PanelView &view)
{
    const Picture expected =
        kanaView_ ? DrawPanelPicture(view, kConverterCredit) : DrawConverterViewPicture(view, kConverterCredit);
    const std::vector<ScreenRegion> &regions = kanaView_ ? PanelRegions() : ConverterViewRegions();
    Picture actual;
    std::string differences;
    for (long long start = NowMs(); NowMs() - start < WaitLimitMs();) {
        actual = Grab();
        // At a scale, exactly the picture enlarged: every block one pixel of it.
        Picture reduced;
        std::string fault;
        if (scale_ == 1 || ReduceScaled(actual, scale_, reduced, fault))
            differences = DescribeDifferences(scale_ == 1 ? actual : reduced, expected, regions);
        else
            differences = fault + "\n";
        if (differences.empty())
            return "";
        ReadOutput(30);
    }
    // Named after the test, so that tests running side by side keep their own.
    std::string path = ::testing::TempDir() + "zentaku-screen.ppm";
    if (const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info())
        path = ::testing::TempDir() + "zentaku-" + test->test_suite_name() + "." + test->name() + ".ppm";
    WritePpm(actual, path);
    return differences + "(screen saved to " + path + ")";
}

bool ZentakuSession::Ended()
{
    int status = 0;
    if (!exited_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        ReadOutput(0);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return exited_;
}

bool ZentakuSession::Signal(int signal)
{
    return pid_ > 0 && !Ended() && kill(pid_, signal) == 0;
}

int ZentakuSession::WaitExit()
{
    if (pid_ <= 0)
        return -1;
    for (long long start = NowMs(); NowMs() - start < WaitLimitMs(); ReadOutput(20))
        if (Ended())
            return exitCode_;
    return -1;
}

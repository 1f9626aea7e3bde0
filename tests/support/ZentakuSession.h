// A running converter program on the test's private X server, driven like a
// user would: keys and clicks through xdotool, the screen read back from the
// X server, the console output and the exit code collected.
//
// Native: the zentaku built with this test. With ZENTAKU_EXE naming the
// cross-built zentaku.exe, the same session runs it under Wine.
#pragma once

#include "PanelPicture.h"
#include "Repeat.h"

#include <string>
#include <vector>

// True when the program runs under Wine.
bool ZentakuUnderWine();

struct _XDisplay;  // Xlib's Display, without Xlib's macros in every test

// The converter's client area as the X server holds it: kClientWid x
// kClientHei pixels of `drawable` from (x, y) (an empty picture when they
// cannot be read).
Picture GrabClientArea(_XDisplay *display, unsigned long drawable, int x, int y);

// A client area grabbed at scale k (scale * kClientWid x scale * kClientHei)
// as the picture at scale 1 it enlarges: one pixel per k x k block. False,
// with the first block that is not of one colour named in `fault`, when the
// grab is not such an enlargement.
bool ReduceScaled(const Picture &grabbed, int scale, Picture &reduced, std::string &fault);

class ZentakuSession {
public:
    // arguments: the program's command line after its name ({"--kana-view"}
    // starts it in the kana view). closedDescriptor: 1 or 2 starts the
    // program with that standard stream closed (as `zentaku >&-` does); -1
    // with both on pipes.
    // scale: the window's scale on this screen; its client area is that many
    // times 640 x 480, and Click, Grab and WaitForView count in its units.
    explicit ZentakuSession(std::vector<std::string> arguments = {}, int closedDescriptor = -1, int scale = 1);
    ~ZentakuSession();
    ZentakuSession(const ZentakuSession &) = delete;
    ZentakuSession &operator=(const ZentakuSession &) = delete;

    // Waits for the window, finds its 640 x 480 client area on the screen and
    // gives the window the focus. False when there is no such window in time.
    bool Open();

    // The top-level window (after Open).
    unsigned long TopWindow() const { return window_; }
    // Where the client area's top-left corner is on the screen (after Open).
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }

    // Keys as xdotool names them ("Return", "BackSpace", "Escape").
    bool Key(const std::string &keys);
    // Types text character by character.
    bool Type(const std::string &text);
    // A click with the given button at a point of the client area, in the
    // program's units: at a scale, at that point's enlarged position.
    bool Click(int x, int y, int button = 1);
    // What a window manager sends when the user clicks the close box.
    bool CloseByWindowManager();
    // The instance part of the window's WM_CLASS (after Open), "" when it has none.
    std::string WindowClassInstance();

    // The client area as it is on the screen now (at a scale above 1, every
    // device pixel).
    Picture Grab();
    // Presses F3, which switches the program between its two views; the
    // views WaitForView draws follow.
    bool SwitchView();
    bool InKanaView() const { return kanaView_; }

    // Waits until the screen shows view, drawn as the view the program is in
    // draws it. Returns "" when it does, otherwise the regions that still
    // differ (the last picture goes to a file named in the text).
    std::string WaitForView(const PanelView &view);

    // The program's process (under Wine, the process Wine started it in).
    int Pid() const { return pid_; }

    // Sends a signal to the program (SIGSTOP and SIGCONT stall and resume it).
    bool Signal(int signal);

    // Waits until standard error holds text; false when it does not in time.
    bool WaitErr(const std::string &text);

    // Waits for the program to end; its exit code, or -1 when it does not end.
    int WaitExit();
    // What the program wrote so far, carriage returns removed.
    const std::string &Out() const { return out_; }
    const std::string &Err() const { return err_; }

private:
    void ReadOutput(int timeoutMs);
    // Whether the program has ended, collecting its exit code when it has.
    bool Ended();

    int pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    std::string out_, err_;
    unsigned long window_ = 0;       // the top-level window, for the focus and the close
    int originX_ = 0, originY_ = 0;  // the client area's corner on the screen
    int scale_ = 1;
    bool kanaView_ = false;  // which view the program shows
};

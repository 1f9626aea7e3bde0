// A real input-method server (ibus or fcitx5, with its XIM front end) on the
// private X display, in a D-Bus session and a home folder of its own, for
// the tests of key input through an input method.
#pragma once

#include <ostream>
#include <string>

class InputMethodServer {
public:
    enum class Kind { Ibus, Fcitx5 };

    explicit InputMethodServer(Kind kind);
    ~InputMethodServer();
    InputMethodServer(const InputMethodServer &) = delete;
    InputMethodServer &operator=(const InputMethodServer &) = delete;

    // Starts the server and waits until its XIM front end has announced
    // itself on the display. For ibus with keyboardEngine, its keyboard
    // engine is then turned on; without, ibus gives every key back as it
    // came (and composes nothing).
    bool Start(bool keyboardEngine = true);
    // What XMODIFIERS names the server by ("@im=ibus").
    std::string Modifiers() const;
    // The window that owns the server's XIM selection (0 while none does).
    unsigned long Owner() const;
    // Ends the XIM front end's process and waits until the X server has
    // closed its connection (the selection has no owner any more).
    bool KillFrontEnd();
    // "ibus restart": waits until the old front end is gone and a new one
    // has announced itself (with no engine on).
    bool Restart();
    // Runs the ibus command line against this server ("engine NAME").
    bool Ibus(const std::string &args) const;

private:
    // Turns the keyboard engine on and waits for ibus' emoji extension.
    bool IbusReady() const;

    Kind kind_;
    std::string home_;
    int pid_ = -1;  // the D-Bus session, leader of the server's process group
};

inline void PrintTo(InputMethodServer::Kind kind, std::ostream *out)
{
    *out << (kind == InputMethodServer::Kind::Ibus ? "ibus" : "fcitx5");
}

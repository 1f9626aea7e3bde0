// SEND in the converter window: the keystrokes of every committed chunk
// typed into whatever window has the keyboard focus, by the same job as
// zentaku-keys --send, stepped from the window's main loop so that the
// window stays responsive; its countdown, progress and outcome on the
// panel's status line.
#pragma once

#include <memory>
#include <string>

#include "ConverterPanel.h"
#include "SendJob.h"

class WindowSend {
public:
    WindowSend();
    ~WindowSend();

    // Takes the panel's send requests (SEND clicked, F2, ESC while sending),
    // steps the job and shows where it is. Returns how many milliseconds
    // until it wants to be called again, -1 when no send is under way.
    int Step(ConverterPanel &panel);

    bool Active() const { return job_ != nullptr; }

private:
    bool EndPendingRomaji(ConverterPanel &panel);
    void Start(ConverterPanel &panel, SendClock::time_point now);
    void Show(ConverterPanel &panel, const std::string &text);
    std::string Outcome() const;

    std::unique_ptr<SendJob> job_;
    bool checked_ = false;  // whether keys can be sent at all, looked at once after the first frame
    std::string note_;      // a warning shown beside the progress
    std::string waiting_;   // which held modifiers the job waits for
    // A send cancelled by the focus coming back to the window ends before
    // the click that brought the focus is read; a SEND press read until
    // then is that click, not a new send.
    SendClock::time_point returnPressUntil_{};
};

// The keystrokes of every committed chunk, in order, or "" and an empty
// list with the reason in `problem` when one of them has no key on the
// keyboard in force ("Not Exist!").
std::vector<SendKeystroke> CommittedKeystrokes(const RomajiConverter &converter, std::string &problem);

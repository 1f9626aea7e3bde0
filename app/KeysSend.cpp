#include "KeysSend.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "KeySender.h"
#include "Keystrokes.h"
#include "KuKeyCode.h"

namespace {

// The FM-7 keys that the JA key map puts on a key code shared with another
// FM-7 key, though a JA keyboard has a key of its own for each: the long
// vowel (the yen key, which shares KUKEY_BACKSLASH with ろ), ろ (the "\ ろ"
// key right of "/") and む (the "]" key right of ":", which shares
// KUKEY_RBRACKET with the semi-voiced mark on the key right of "@").
constexpr int32_t FM7_KEY_YEN = 35;
constexpr int32_t FM7_KEY_MU = 63;
constexpr int32_t FM7_KEY_RO = 75;

JaKey JaKeyOf(const SendKeystroke &k)
{
    if (k.pcKey == KUKEY_BACKSLASH && k.fm7Key == FM7_KEY_YEN)
        return JaKey::Yen;
    if (k.pcKey == KUKEY_BACKSLASH && k.fm7Key == FM7_KEY_RO)
        return JaKey::Ro;
    if (k.pcKey == KUKEY_RBRACKET && k.fm7Key == FM7_KEY_MU)
        return JaKey::BracketRight;
    return JaKey::Other;
}

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int)
{
    interrupted = 1;
}

std::string Describe(const SendKeystroke &k)
{
    std::string text = k.shift ? std::string(KEYSTROKE_SHIFT_PREFIX) + k.label : std::string(k.label);
    const char *name = KuKeyName(k.pcKey);
    return "\"" + text + "\" (PC key " + (name ? name : "?") + ")";
}

// Sleeps `ms`, in short steps so that Ctrl-C is noticed at once. False when
// interrupted.
bool Pause(long ms)
{
    using clock = std::chrono::steady_clock;
    const clock::time_point end = clock::now() + std::chrono::milliseconds(ms);
    while (!interrupted) {
        const clock::time_point now = clock::now();
        if (now >= end)
            return true;
        std::this_thread::sleep_for(std::min<clock::duration>(end - now, std::chrono::milliseconds(20)));
    }
    return false;
}

// Counts the wait down on standard error, one number per second.
bool CountDown(double seconds, size_t count)
{
    if (seconds <= 0)
        return !interrupted;
    std::fprintf(stderr, "zentaku-keys: typing %zu keystroke%s into the focused window in", count,
                 count == 1 ? "" : "s");
    long remaining = long(std::ceil(seconds * 1000));
    bool done = true;
    while (remaining > 0) {
        const long second = (remaining + 999) / 1000;
        std::fprintf(stderr, " %ld", second);
        std::fflush(stderr);
        const long step = remaining - (second - 1) * 1000;
        if (!Pause(step)) {
            done = false;
            break;
        }
        remaining -= step;
    }
    std::fputc('\n', stderr);
    return done;
}

PcKeyPress PressOf(const SendKeystroke &k)
{
    PcKeyPress press;
    press.virtualKey = KuKeyToVirtualKey(k.pcKey);
    press.jaKey = JaKeyOf(k);
    press.shift = k.shift;
    return press;
}

}  // namespace

int SendKeystrokes(const std::vector<SendKeystroke> &keystrokes, const SendTiming &timing)
{
    std::string error;
    std::unique_ptr<KeySender> sender = OpenKeySender(error);
    if (!sender) {
        std::fprintf(stderr, "zentaku-keys: %s; nothing was sent\n", error.c_str());
        return 2;
    }
    std::vector<PcKeyPress> presses;
    presses.reserve(keystrokes.size());
    for (size_t i = 0; i < keystrokes.size(); ++i) {
        presses.push_back(PressOf(keystrokes[i]));
        if (!sender->Find(presses.back())) {
            std::fprintf(
                stderr,
                "zentaku-keys: keystroke %zu, %s, has no key in the current keyboard layout; nothing was sent\n", i + 1,
                Describe(keystrokes[i]).c_str());
            return 1;
        }
    }

    interrupted = 0;
    void (*previous)(int) = std::signal(SIGINT, OnInterrupt);
    int status = 0;
    size_t sent = 0;
    if (!CountDown(timing.waitSeconds, keystrokes.size())) {
        std::fprintf(stderr, "zentaku-keys: interrupted; nothing was sent\n");
        status = 130;
    }
    for (; status == 0 && sent < presses.size(); ++sent) {
        const PcKeyPress &press = presses[sent];
        bool shiftDown = false, keyDown = false, refused = false;
        // Each event waits its delay before the next, so that an emulator
        // that scans the keyboard sees every state.
        auto step = [&](bool ok, bool &held, bool down) {
            if (!ok) {
                refused = true;
                return false;
            }
            held = down;
            sender->Flush();
            return Pause(timing.keyDelayMs);
        };
        bool go = true;
        if (press.shift)
            go = step(sender->Shift(true), shiftDown, true);
        if (go)
            go = step(sender->Key(press, true), keyDown, true);
        if (go)
            go = step(sender->Key(press, false), keyDown, false);
        if (go && press.shift)
            go = step(sender->Shift(false), shiftDown, false);
        if (go)
            continue;
        // Interrupted or refused in the middle: nothing stays held.
        if (keyDown)
            sender->Key(press, false);
        if (shiftDown)
            sender->Shift(false);
        sender->Flush();
        if (refused) {
            std::fprintf(stderr, "zentaku-keys: the system refused the key input at keystroke %zu of %zu, %s\n",
                         sent + 1, presses.size(), Describe(keystrokes[sent]).c_str());
            status = 2;
        } else {
            std::fprintf(stderr, "zentaku-keys: interrupted after %zu of %zu keystrokes\n", sent, presses.size());
            status = 130;
        }
        break;
    }
    sender->Flush();
    std::signal(SIGINT, previous);
    return status;
}

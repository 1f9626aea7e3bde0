// Pasting into the converter window from another client: a small selection
// owner of the test's own holds the CLIPBOARD and PRIMARY selections (long
// texts sent in pieces, as owners do with INCR), and the window must type
// what it holds in the place of the paste among the keys typed around it.
// Under Wine the same owner serves the Windows clipboard, which Wine keeps
// in step with the X CLIPBOARD selection; Windows has no primary selection,
// so there the middle button pastes the clipboard.
#include "Fm7KanaOracle.h"
#include "ProbeSession.h"
#include "ZentakuSession.h"
#include "ViewShown.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The most text a paste takes: 1 MiB.
constexpr size_t KU_PASTE_LIMIT_BYTES = size_t(1) << 20;

// Texts longer than this go in pieces of this size.
constexpr size_t kPieceBytes = 1000;

struct Piecewise {
    Atom property;
    std::string text;
    size_t sent = 0;
    bool done = false;
};

// How the owner answers.
enum class Owner {
    Prompt,
    // Without UTF8_STRING: STRING (Latin-1) only, as old clients do.
    Latin1Only,
    // Asked for CLIPBOARD, it answers nothing until it has been asked for
    // PRIMARY twice; then it answers those requests first (late), and the
    // second PRIMARY request once the requestor has taken the late answers.
    ClipboardLate,
    // The first request is answered a second after it came, every later one
    // at once.
    FirstLate,
    // Every text in one property, however long, without INCR.
    Whole,
    // INCR pieces of the text, over and over, without end.
    Endless,
};

// How long Owner::FirstLate keeps its first answer.
constexpr int kFirstLateMs = 1000;

// The owner's loop, in a child process with a connection of its own.
[[noreturn]] void Serve(const std::string &clipboardText, const std::string &primaryText, Owner how, int readyFd)
{
    const bool utf8Offered = how != Owner::Latin1Only;
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        _exit(2);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom targets = XInternAtom(d, "TARGETS", False);
    const Atom incr = XInternAtom(d, "INCR", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    XSetSelectionOwner(d, XA_PRIMARY, w, CurrentTime);
    XSync(d, False);
    if (XGetSelectionOwner(d, clipboard) != w || XGetSelectionOwner(d, XA_PRIMARY) != w)
        _exit(3);
    if (write(readyFd, "r", 1) != 1)
        _exit(4);
    close(readyFd);
    std::map<Window, Piecewise> transfers;
    std::vector<XSelectionRequestEvent> held;
    int primaryAsked = 0;
    std::vector<Atom> lateUntaken;  // properties of late answers not yet deleted
    XSelectionRequestEvent afterLate{};
    const auto answerRequest = [&](const XSelectionRequestEvent &r) {
        {
            const std::string &text = r.selection == XA_PRIMARY ? primaryText : clipboardText;
            const Atom property = r.property != None ? r.property : r.target;
            XSelectionEvent answer{};
            answer.type = SelectionNotify;
            answer.requestor = r.requestor;
            answer.selection = r.selection;
            answer.target = r.target;
            answer.time = r.time;
            answer.property = property;
            if (r.target == targets) {
                const Atom offered[] = {targets, utf8Offered ? utf8 : XA_STRING};
                XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(offered), 2);
            } else if (!utf8Offered && r.target == XA_STRING) {
                XChangeProperty(d, r.requestor, property, XA_STRING, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(text.data()), int(text.size()));
            } else if (!utf8Offered) {
                answer.property = None;
            } else if (r.target == utf8 && how != Owner::Whole &&
                       (text.size() > kPieceBytes || how == Owner::Endless)) {
                XSelectInput(d, r.requestor, PropertyChangeMask);
                const long size = long(text.size());
                XChangeProperty(d, r.requestor, property, incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(&size), 1);
                transfers[r.requestor] = {property, text, 0, false};
            } else if (r.target == utf8) {
                XChangeProperty(d, r.requestor, property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(text.data()), int(text.size()));
            } else {
                answer.property = None;
            }
            XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent *>(&answer));
            XFlush(d);
        }
    };
    bool firstAsked = false;
    timespec firstAt{};
    for (;;) {
        if (how == Owner::FirstLate && !held.empty()) {
            // The first answer goes out when its time has come, or as soon as
            // nothing else is there to read.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long waited = (now.tv_sec - firstAt.tv_sec) * 1000 + (now.tv_nsec - firstAt.tv_nsec) / 1000000;
            pollfd connection{ConnectionNumber(d), POLLIN, 0};
            if (waited >= kFirstLateMs || (XPending(d) == 0 && poll(&connection, 1, int(kFirstLateMs - waited)) == 0)) {
                answerRequest(held.front());
                held.clear();
            }
            if (XPending(d) == 0)
                continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionRequest) {
            const XSelectionRequestEvent &r = e.xselectionrequest;
            if (how == Owner::FirstLate && !firstAsked) {
                firstAsked = true;
                clock_gettime(CLOCK_MONOTONIC, &firstAt);
                held.push_back(r);
                continue;
            }
            if (how == Owner::ClipboardLate && r.selection == clipboard) {
                held.push_back(r);
                continue;
            }
            if (how == Owner::ClipboardLate && r.selection == XA_PRIMARY && ++primaryAsked == 2 && !held.empty()) {
                XSelectInput(d, r.requestor, PropertyChangeMask);
                for (const XSelectionRequestEvent &late : held) {
                    answerRequest(late);
                    lateUntaken.push_back(late.property);
                }
                held.clear();
                afterLate = r;
                continue;
            }
            answerRequest(r);
        } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete && !lateUntaken.empty() &&
                   e.xproperty.window == afterLate.requestor) {
            lateUntaken.erase(std::remove(lateUntaken.begin(), lateUntaken.end(), e.xproperty.atom), lateUntaken.end());
            if (lateUntaken.empty())
                answerRequest(afterLate);
        } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
            auto found = transfers.find(e.xproperty.window);
            if (found == transfers.end() || found->second.property != e.xproperty.atom)
                continue;
            // The requestor took the last piece: the next one, and an empty
            // piece after the last.
            Piecewise &t = found->second;
            if (how == Owner::Endless)
                t.sent = 0;
            const size_t n = std::min(kPieceBytes, t.text.size() - t.sent);
            XChangeProperty(d, e.xproperty.window, t.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(t.text.data() + t.sent), int(n));
            t.sent += n;
            if (n == 0)
                transfers.erase(found);
            XFlush(d);
        } else if (e.type == SelectionClear) {
            _exit(0);
        }
    }
}

class SelectionOwner {
public:
    SelectionOwner(const std::string &clipboardText, const std::string &primaryText, Owner how = Owner::Prompt)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            Serve(clipboardText, primaryText, how, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ready_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }
    ~SelectionOwner()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    SelectionOwner(const SelectionOwner &) = delete;
    SelectionOwner &operator=(const SelectionOwner &) = delete;
    bool Ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Romaji and kana mixed, with blanks and line breaks that the paste skips,
// typed after "ka" and followed by "ki", in either view.
TEST(PasteTest, EachWayToPasteTypesItsSelectionInItsPlace)
{
    const std::string clipboard = "にゃん gyouza\n、";
    const std::string primary = "ﾀﾞ\tshi";
    const PanelView pastedClipboard = View(
        "", "ka nya nn gyo u za , ki ", {"T", "I", "Shift+7", "Y", "G", "@", "Shift+9", "4", "X", "@", "Shift+,", "G"});
    const PanelView pastedPrimary = View("", "ka da shi ki ", {"T", "Q", "@", "D", "G"});
    const struct {
        const char *what;
        const char *keys;  // xdotool commands between "ka" and "ki"
        bool primary;
    } cases[] = {
        {"Ctrl+V", "key ctrl+v", false},
        {"Shift+Insert", "key shift+Insert", false},
        {"middle button", "click 2", true},
    };
    SelectionOwner owner(clipboard, primary);
    ASSERT_TRUE(owner.Ready());
    // In both views; the pointer over the window, away from every widget,
    // for the middle click.
    const struct {
        std::vector<std::string> arguments;
        int awayX, awayY;
    } views[] = {{{}, 636, 475}, {{"--kana-view"}, 320, 460}};
    for (const auto &v : views) {
        SCOPED_TRACE(v.arguments.empty() ? "converter view" : "kana view");
        auto program = std::make_unique<ZentakuSession>(v.arguments);
        ASSERT_TRUE(program->Open());
        ASSERT_TRUE(Shows(*program, {}));
        ASSERT_TRUE(program->Click(v.awayX, v.awayY, 1));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(program->Key("Return"));
            ASSERT_TRUE(program->Type("ka"));
            ASSERT_TRUE(Xdo(c.keys));
            ASSERT_TRUE(program->Type("ki"));
            const bool primary = c.primary && !ZentakuUnderWine();
            EXPECT_TRUE(Shows(*program, primary ? pastedPrimary : pastedClipboard));
        }
    }
}

// Far more than the window's queues hold, sent by the owner in pieces.
TEST(PasteTest, ALongTextIsTypedWhole)
{
    const int count = 3000;
    SelectionOwner owner(Repeat("か", count), "");
    ASSERT_TRUE(owner.Ready());
    auto program = std::make_unique<ZentakuSession>(std::vector<std::string>{"--kana-view"});
    ASSERT_TRUE(program->Open());
    ASSERT_TRUE(Shows(*program, {}));
    ASSERT_TRUE(program->Key("ctrl+v"));
    ASSERT_TRUE(program->Type("ki"));
    PanelView typed =
        View("", Repeat("ka ", count) + "ki ", std::vector<std::string>(32, "T"), false, Repeat("カ", count) + "キ");
    typed.keystrokeTotal = count + 1;
    EXPECT_TRUE(Shows(*program, typed));
}

// CPU time the process has used so far, in clock ticks (user and system).
long CpuTicks(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's name, which is in parentheses.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

// A paste whose answer is slow, then a burst of pastes at full speed, far
// more key codes than the key queue holds: every paste is typed, the
// program waits for the slow answer asleep instead of spinning, and ESC
// after the burst is answered at once.
TEST(PasteTest, ABurstOfPastesBehindASlowAnswerIsTypedWhole)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "the Windows clipboard is Wine's, which waits for the X owner itself, with a deadline of "
                        "its own";
    const int bursts[] = {140, 300};
    for (const int count : bursts) {
        SCOPED_TRACE(std::to_string(count) + " Ctrl+V after the slow one");
        SelectionOwner owner("ka", "", Owner::FirstLate);
        ASSERT_TRUE(owner.Ready());
        auto program = std::make_unique<ZentakuSession>();
        ASSERT_TRUE(program->Open());
        ASSERT_TRUE(Shows(*program, {}));
        const long ticksBefore = ZentakuUnderWine() ? 0 : CpuTicks(program->Pid());
        ASSERT_TRUE(Xdo("key --delay 0 --repeat " + std::to_string(count + 1) + " ctrl+v"));
        ASSERT_TRUE(program->Type("ki"));
        EXPECT_TRUE(Shows(*program, View("", Repeat("ka ", count + 1) + "ki ", std::vector<std::string>(32, "T"), false,
                                         Repeat("カ", count + 1) + "キ")));
        if (!ZentakuUnderWine()) {
            // A second of waiting for the slow answer; a program spinning
            // through it would have used about as much CPU time.
            const long used = CpuTicks(program->Pid()) - ticksBefore;
            EXPECT_LT(used, sysconf(_SC_CLK_TCK) * kFirstLateMs / 1000 / 2) << "clock ticks used";
        }
        const auto escAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(program->Key("Escape"));
        EXPECT_EQ(program->WaitExit(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - escAt, std::chrono::seconds(1));
    }
}

// A memory figure of the process from /proc (VmRSS, VmHWM: the peak), in kB.
long MemoryKb(int pid, const std::string &name)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

// Texts over the paste limit of 1 MiB, in pieces or in one property, and a
// transfer that never ends: each is refused with the status line, in either
// view, costs the program no memory to speak of, types nothing (the keys
// after it still come) and leaves ESC working at once.
TEST(PasteTest, ATextOverTheLimitIsRefusedWithTheStatusLine)
{
    const std::string mib = Repeat("kakikukeko", 1 << 17).substr(0, 1 << 20);
    const struct {
        const char *what;
        std::string text;
        Owner how;
        bool kanaView;
        const char *status;
        // Under Wine the Windows clipboard is Wine's, which reads an INCR
        // transfer whole before the program sees any of it.
        bool incremental;
    } cases[] = {
        {"100 MB in pieces", Repeat(mib, 100), Owner::Prompt, false,
         "clipboard text of 100 MB is over 1 MB: nothing pasted", true},
        {"2 MB in one property", Repeat(mib, 2), Owner::Whole, false,
         "clipboard text of 2 MB is over 1 MB: nothing pasted", false},
        {"2 MB in one property, kana view", Repeat(mib, 2), Owner::Whole, true,
         "clipboard text of 2 MB is over 1 MB:\nnothing pasted", false},
        // Refused once 1 MiB and the piece that goes over it have come.
        {"pieces without end", Repeat("ka", kPieceBytes / 2), Owner::Endless, false,
         "clipboard text of 1.1 MB is over 1 MB: nothing pasted", true},
    };
    for (const auto &c : cases) {
        if (c.incremental && ZentakuUnderWine())
            continue;
        SCOPED_TRACE(c.what);
        SelectionOwner owner(c.text, "", c.how);
        ASSERT_TRUE(owner.Ready());
        auto program = std::make_unique<ZentakuSession>(c.kanaView ? std::vector<std::string>{"--kana-view"}
                                                                   : std::vector<std::string>{});
        ASSERT_TRUE(program->Open());
        ASSERT_TRUE(Shows(*program, {}));
        const long residentBefore = ZentakuUnderWine() ? 0 : MemoryKb(program->Pid(), "VmRSS");
        ASSERT_TRUE(program->Key("ctrl+v"));
        ASSERT_TRUE(program->Type("ki"));
        PanelView refused = View("", "ki ", {"G"});
        refused.sendStatus = c.status;
        EXPECT_TRUE(Shows(*program, refused));
        if (!ZentakuUnderWine()) {
            EXPECT_LT(MemoryKb(program->Pid(), "VmHWM") - residentBefore, 100 * 1024) << "kB more at the peak";
        }
        const auto escAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(program->Key("Escape"));
        EXPECT_EQ(program->WaitExit(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - escAt, std::chrono::seconds(1));
    }
}

// A paste of 1 MiB, then SEND: the countdown shows each of its three
// seconds in full, however long the keystrokes of the paste took to build.
TEST(PasteTest, SendAfterAPasteAtTheLimitCountsDownInFull)
{
    // ja = じゃ: D, the key right of P ("@" on the JA keyboard) and Shift+7,
    // three keystrokes for two bytes.
    const int times = int(KU_PASTE_LIMIT_BYTES / 2);
    const std::string keys = std::to_string(3 * times) + " keys";
    SelectionOwner owner(Repeat("ja", times), "");
    ASSERT_TRUE(owner.Ready());
    auto program = std::make_unique<ZentakuSession>();
    ASSERT_TRUE(program->Open());
    ASSERT_TRUE(Shows(*program, {}));
    std::vector<std::string> shown;
    for (int i = 0; i < 10; ++i)
        shown.insert(shown.end(), {"D", "@", "Shift+7"});
    shown.insert(shown.end(), {"D", "@"});
    // The window shows the start of the committed line, and the count of
    // keys says that all of them came.
    PanelView view = View("", Repeat("ja ", 100), shown);
    ASSERT_TRUE(program->Key("ctrl+v"));
    ASSERT_TRUE(program->Key("F2"));
    for (const char *left : {"3", "2", "1"}) {
        SCOPED_TRACE(std::string(left) + " s left");
        view.sendStatus = "typing " + keys + " in " + left + " s: click into the emulator";
        ASSERT_TRUE(Shows(*program, view));
    }
    // Nobody clicked into another window: the send ends refused.
    view.sendStatus = "the focus is on Zentaku: nothing sent";
    EXPECT_TRUE(Shows(*program, view));
}

// An empty clipboard: the paste types nothing and the keys after it still
// come.
TEST(PasteTest, AnEmptyClipboardTypesNothing)
{
    SelectionOwner owner("", "");
    ASSERT_TRUE(owner.Ready());
    auto program = std::make_unique<ZentakuSession>(std::vector<std::string>{"--kana-view"});
    ASSERT_TRUE(program->Open());
    ASSERT_TRUE(Shows(*program, {}));
    ASSERT_TRUE(program->Type("ka"));
    ASSERT_TRUE(program->Key("ctrl+v"));
    ASSERT_TRUE(program->Type("ki"));
    EXPECT_TRUE(Shows(*program, View("", "ka ki ", {"T", "G"})));
}

// An owner that offers Latin-1 text only: the letters come through, the
// character beyond ASCII (é) spells nothing and is dropped.
TEST(PasteTest, LatinOneTextFromAnOlderOwnerIsTyped)
{
    SelectionOwner owner("kya\xE9 ni", "", Owner::Latin1Only);
    ASSERT_TRUE(owner.Ready());
    auto program = std::make_unique<ZentakuSession>(std::vector<std::string>{"--kana-view"});
    ASSERT_TRUE(program->Open());
    ASSERT_TRUE(Shows(*program, {}));
    ASSERT_TRUE(program->Key("ctrl+v"));
    EXPECT_TRUE(Shows(*program, View("", "kya ni ", {"G", "Shift+7", "I"})));
}

// Malformed UTF-8 in a paste: the broken sequence is dropped and the
// character after it, ASCII or kana, is typed as it would be without it.
TEST(PasteTest, MalformedBytesLoseNoCharacterAfterThem)
{
    const PanelView kiKu = View("", "ki ku ", {"G", "H"});
    const PanelView kiKa = View("", "ki ka ", {"G", "T"});
    const struct {
        const char *what;
        std::string text;
        const PanelView &shows;
    } cases[] = {
        {"a two-byte lead, then ASCII", "ki\xC3ku", kiKu},
        {"a three-byte sequence cut short, then ASCII", "ki\xE3\x81ku", kiKu},
        {"a four-byte sequence cut short, then ASCII", "ki\xF0\x9F\x98ku", kiKu},
        {"a two-byte lead, then a kana", "ki\xC3\xE3\x81\x8B", kiKa},
        {"a three-byte sequence cut short, then a kana", "ki\xE3\x81\xE3\x81\x8B", kiKa},
        {"a stray continuation byte, then ASCII", "ki\x80ku", kiKu},
        {"a byte never in UTF-8, then a kana", "ki\xFF\xE3\x81\x8B", kiKa},
    };
    auto program = std::make_unique<ZentakuSession>();
    ASSERT_TRUE(program->Open());
    ASSERT_TRUE(Shows(*program, {}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SelectionOwner owner(c.text, "");
        ASSERT_TRUE(owner.Ready());
        ASSERT_TRUE(program->Key("Return"));
        ASSERT_TRUE(program->Key("ctrl+v"));
        EXPECT_TRUE(Shows(*program, c.shows));
    }
}

// An owner that answers a paste late, after the window has given up on it
// (the keys typed after it then come): a paste made while the first still
// waited is asked for and typed all the same, and the late answer, when it
// comes, is not taken for the paste asked for last.
TEST(PasteTest, AnAnswerThatComesLateIsNotTakenForAnotherPaste)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "the Windows clipboard is Wine's, which asks the X owner itself";
    SelectionOwner owner("mo", "da", Owner::ClipboardLate);
    ASSERT_TRUE(owner.Ready());
    auto program = std::make_unique<ZentakuSession>(std::vector<std::string>{"--kana-view"});
    ASSERT_TRUE(program->Open());
    ASSERT_TRUE(Shows(*program, {}));
    // The pointer over the window, away from every widget, for the clicks.
    ASSERT_TRUE(program->Click(320, 460, 1));
    ASSERT_TRUE(program->Type("ka"));
    ASSERT_TRUE(program->Key("ctrl+v"));
    ASSERT_TRUE(Xdo("click 2"));
    ASSERT_TRUE(program->Type("ki"));
    // The clipboard paste, given up on, types nothing; the primary one,
    // answered at once, types its da (ta = Q and the voiced mark).
    ASSERT_TRUE(Shows(*program, View("", "ka da ki ", {"T", "Q", "@", "G"})));
    // The second primary paste brings the clipboard's late answer first.
    ASSERT_TRUE(Xdo("click 2"));
    ASSERT_TRUE(program->Type("ku"));
    EXPECT_TRUE(Shows(*program, View("", "ka da ki da ku ", {"T", "Q", "@", "G", "Q", "@", "H"})));
}

// Kanji in a paste are read into kana (MeCab with IPADIC): 「東京駅」 types
// 「トウキョウエキ」, its keys from the FM-7 kana layout, and the status line
// names the readings. The Windows build reads them with the kanji zip unpacked
// beside it (KanjiReading.OnWindowsWithTheKanjiZip).
TEST(PasteTest, KanjiInAPasteAreReadIntoKana)
{
    if (ZentakuUnderWine())
        GTEST_SKIP() << "the Windows build reads kanji with the kanji zip, tested by zentaku-keys.exe";
    SelectionOwner owner("「東京駅」", "");
    ASSERT_TRUE(owner.Ready());
    PanelView read = View("", "[ to u kyo u e ki ] ", {"Shift+[", "S", "4", "G", "Shift+9", "4", "5", "G", "Shift+]"},
                          false, "「トウキョウエキ」");
    const std::string readings = fm7oracle::JisX0201Of("トウキョウ") + " " + fm7oracle::JisX0201Of("エキ");
    // The converter view shows the romaji and the keys; the kana view also
    // the kana line, and its status line has room for two lines.
    for (const bool kanaView : {false, true}) {
        SCOPED_TRACE(kanaView ? "kana view" : "converter view");
        auto program = std::make_unique<ZentakuSession>(kanaView ? std::vector<std::string>{"--kana-view"}
                                                                 : std::vector<std::string>{});
        ASSERT_TRUE(program->Open());
        ASSERT_TRUE(Shows(*program, {}));
        ASSERT_TRUE(program->Key("ctrl+v"));
        read.sendStatus = "Kanji read as: " + readings;
        EXPECT_TRUE(Shows(*program, read));
    }
}

// With MeCab hidden from the program, the kanji of a paste are dropped as
// any character the FM-7 cannot type, and the status line says what to
// install.
TEST(PasteTest, WithoutMecabKanjiAreDroppedAndTheStatusSaysHowToRead)
{
    setenv("ZENTAKU_MECAB_LIBRARY", "/nonexistent/libmecab.so.2", 1);
    SelectionOwner owner("東京de", "");
    ASSERT_TRUE(owner.Ready());
    auto program = std::make_unique<ZentakuSession>();
    ASSERT_TRUE(program->Open());
    ASSERT_TRUE(Shows(*program, {}));
    ASSERT_TRUE(program->Key("ctrl+v"));
    PanelView dropped = View("", "de ", {"W", "@"});
    dropped.sendStatus = ZentakuUnderWine()
                             ? "Kanji dropped: to read them, unpack the kanji zip into the program's folder"
                             : "Kanji dropped: to read them, apt-get install libmecab2 mecab-ipadic-utf8";
    EXPECT_TRUE(Shows(*program, dropped));
    unsetenv("ZENTAKU_MECAB_LIBRARY");
}

}  // namespace

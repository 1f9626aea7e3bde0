// The Windows build of zentaku-keys under Wine with the code pages a Windows
// user meets, Western (1252, console 437) and Japanese (932): kana typed as
// an argument, through a pipe or into a console arrive whole, and the console
// shows the katakana. Wine takes its code pages from the locale; the two
// locales are made with localedef into a folder of the test's own.
//
// Runs when ZENTAKU_KEYS_EXE names zentaku-keys.exe and
// ZENTAKU_CONSOLE_HOST_EXE the console-host.exe of the same build; the
// console host runs the program in a console of its own, types into it and
// reads the console's screen back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "WineLocales.h"

namespace {

// "kanjiかな" on a JA keyboard: か is the T key, ん Y, じ is し (D) and the
// voicing mark (@), な U.
const std::string KEYS = "T\tY\tD\t@\tT\tU";
const std::string KATAKANA = "カンジカナ";
const std::string INPUT = "kanjiかな";

enum class Source { Argument, Pipe, Console };

struct Case {
    const char *what;
    Source source;
    bool consoleOutput;  // else standard output is a file or pipe
};

struct CodePage {
    const char *locale;
    std::string ansi, console;  // the code pages Wine gives for it
};

std::string Env(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::string WithoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Runs of blanks as one tab, as the keys line reads with its tabs expanded.
std::string Squeezed(const std::string &line)
{
    std::string out;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != '\t')
                out += '\t';
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// What console-host reported: the code pages, the screen's lines, the exit,
// and everything Wine printed, for a failure's message.
struct ConsoleRun {
    std::string codePages;
    std::vector<std::string> screen;
    std::string exit;
    std::string raw;
    bool Shows(const std::string &line) const
    {
        for (const std::string &s : screen)
            if (Squeezed(s) == line)
                return true;
        return false;
    }
};

ConsoleRun Parse(const std::string &report)
{
    ConsoleRun run;
    bool inScreen = false;
    for (const std::string &line : Lines(WithoutCarriageReturns(report))) {
        if (line.rfind("codepages ", 0) == 0) {
            run.codePages = line.substr(10);
        } else if (line == "screen") {
            inScreen = true;
        } else if (line.rfind("exit ", 0) == 0) {
            run.exit = line.substr(5);
            inScreen = false;
        } else if (inScreen) {
            run.screen.push_back(line);
        }
    }
    return run;
}

class WindowsConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        keysExe_ = Env("ZENTAKU_KEYS_EXE");
        hostExe_ = Env("ZENTAKU_CONSOLE_HOST_EXE");
        if (keysExe_.empty() || hostExe_.empty())
            GTEST_SKIP() << "ZENTAKU_KEYS_EXE and ZENTAKU_CONSOLE_HOST_EXE name the Windows build";
        locales_ = std::make_unique<WineLocales>();
        ASSERT_EQ(locales_->Error(), "");
    }

    void TearDown() override { locales_.reset(); }

    // The Wine session runs in this locale from here on.
    void UseLocale(const char *locale) { locales_->Use(locale); }

    ProgramResult Wine(const std::vector<std::string> &args, const std::string &input = "")
    {
        std::vector<std::string> all{"wine"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram("/usr/bin/env", all, input);
    }

    // console-host with these arguments. A host that never reports its code
    // pages never got a console of its own from Wine, so the program under
    // test was not started; that start is tried once more.
    ConsoleRun Host(const std::vector<std::string> &hostArgs)
    {
        std::vector<std::string> args{hostExe_};
        args.insert(args.end(), hostArgs.begin(), hostArgs.end());
        std::string earlier;
        for (int attempt = 0;; ++attempt) {
            const ProgramResult r = Wine(args);
            ConsoleRun run = Parse(r.out);
            run.raw = earlier + "status " + std::to_string(r.status) + "\nout:\n" + r.out + "err:\n" + r.err;
            if (!run.codePages.empty() || attempt == 1)
                return run;
            earlier = "first start, without a console: " + run.raw + "\n";
            std::fprintf(stderr, "console-host did not get a console; starting it once more\n%s", earlier.c_str());
        }
    }

    std::string keysExe_, hostExe_;
    std::unique_ptr<WineLocales> locales_;
};

TEST_F(WindowsConsole, KanaInAndOutInEachCodePage)
{
    const CodePage codePages[] = {{"en_US.UTF-8", "1252", "437"}, {"ja_JP.UTF-8", "932", "932"}};
    const Case cases[] = {
        {"argument, output to a pipe", Source::Argument, false},
        {"argument, output to the console", Source::Argument, true},
        {"piped input, output to a pipe", Source::Pipe, false},
        {"piped input, output to the console", Source::Pipe, true},
        {"console input, output to the console", Source::Console, true},
        {"console input, output to a file", Source::Console, false},
    };
    const std::string inputFile = locales_->Folder() + "/input.txt", outputFile = locales_->Folder() + "/output.txt";
    std::ofstream(inputFile, std::ios::binary) << INPUT << "\n";
    for (const CodePage &cp : codePages) {
        UseLocale(cp.locale);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(cp.locale) + ": " + c.what);
            std::vector<std::string> args{"--kana"};
            if (c.source == Source::Argument)
                args.push_back(INPUT);
            if (c.source != Source::Console && !c.consoleOutput) {
                // No console at all: bytes in, UTF-8 bytes out.
                std::vector<std::string> direct{keysExe_};
                direct.insert(direct.end(), args.begin(), args.end());
                const ProgramResult r = Wine(direct, c.source == Source::Pipe ? INPUT + "\n" : "");
                EXPECT_EQ(WithoutCarriageReturns(r.out), KEYS + "\n" + KATAKANA + "\n");
                EXPECT_EQ(r.status, 0) << r.err;
                continue;
            }
            std::vector<std::string> host;
            if (c.source == Source::Pipe)
                host.insert(host.end(), {"--stdin", "Z:" + inputFile});
            if (c.source == Source::Console)  // the line, then Ctrl+Z on a line of its own
                host.insert(host.end(), {"--type", INPUT + "\n\x1a\n"});
            if (!c.consoleOutput) {
                std::remove(outputFile.c_str());
                host.insert(host.end(), {"--stdout", "Z:" + outputFile});
            }
            host.push_back("--");
            host.push_back(keysExe_);
            host.insert(host.end(), args.begin(), args.end());
            const ConsoleRun run = Host(host);
            ASSERT_EQ(run.codePages.substr(0, run.codePages.find(' ')), cp.ansi) << run.raw;
            EXPECT_EQ(run.codePages.substr(run.codePages.rfind(' ') + 1), cp.console);
            EXPECT_EQ(run.exit, "0") << run.raw;
            if (c.consoleOutput) {
                EXPECT_TRUE(run.Shows(KEYS)) << run.raw;
                EXPECT_TRUE(run.Shows(KATAKANA)) << run.raw;
            } else {
                std::ifstream in(outputFile, std::ios::binary);
                const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                EXPECT_EQ(WithoutCarriageReturns(out), KEYS + "\n" + KATAKANA + "\n");
            }
        }
        // A usage error on the console: its help text holds kana too.
        const ConsoleRun usage = Host({"--", keysExe_, "--no-such-option"});
        EXPECT_EQ(usage.exit, "2") << usage.raw;
        EXPECT_TRUE(usage.Shows("typed\tas\tthey\tare:\t\"kanjiかな\".")) << usage.raw;
    }
}

}  // namespace

namespace {

// What a Windows user's tools write: a file in UTF-16LE after its mark
// (Notepad's "Unicode", PowerShell 5's `>`), redirected into the program or
// read from the console host's file, converts as its UTF-8 copy; /? is the
// help, --version one line.
TEST_F(WindowsConsole, Utf16FilesHelpAndVersion)
{
    std::string utf16 = "\xff\xfe";
    for (char16_t u : std::u16string(u"kanji\u304B\u306A\r\n"))
        utf16 += {char(u & 0xFF), char(u >> 8)};
    const std::string inputFile = locales_->Folder() + "/utf16.txt";
    std::ofstream(inputFile, std::ios::binary) << utf16;
    for (const char *locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        UseLocale(locale);
        const ProgramResult piped = Wine({keysExe_, "--kana"}, utf16);
        EXPECT_EQ(WithoutCarriageReturns(piped.out), KEYS + "\n" + KATAKANA + "\n") << piped.err;
        EXPECT_EQ(piped.status, 0);
        const ConsoleRun run = Host({"--stdin", "Z:" + inputFile, "--", keysExe_, "--kana"});
        EXPECT_EQ(run.exit, "0") << run.raw;
        EXPECT_TRUE(run.Shows(KEYS)) << run.raw;
        EXPECT_TRUE(run.Shows(KATAKANA)) << run.raw;
    }
    const ProgramResult help = Wine({keysExe_, "/?"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(WithoutCarriageReturns(help.out).rfind("usage: zentaku-keys ", 0), 0u) << help.out;
    const ProgramResult version = Wine({keysExe_, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(WithoutCarriageReturns(version.out), "zentaku-keys " ZENTAKU_VERSION "\n");
}

// zentaku.exe is a Windows program with no console of its own: started from
// a console with nothing redirected, it writes into that console; with its
// output redirected, into the file. (Runs when ZENTAKU_EXE names it.)
TEST_F(WindowsConsole, WindowProgramWritesIntoTheConsoleItWasStartedFrom)
{
    const std::string windowExe = Env("ZENTAKU_EXE");
    if (windowExe.empty())
        GTEST_SKIP() << "ZENTAKU_EXE names the Windows build's zentaku.exe";
    const std::string want = "zentaku " ZENTAKU_VERSION;
    // Given the console's handles, as console-host gives a console program;
    // and given none, as a shell starts a Windows program: then it attaches
    // to its parent's console.
    for (bool handles : {true, false}) {
        SCOPED_TRACE(handles ? "with the console's handles" : "with no handles");
        std::vector<std::string> args;
        if (!handles)
            args.push_back("--no-handles");
        args.insert(args.end(), {"--", windowExe, "--version"});
        const ConsoleRun console = Host(args);
        EXPECT_EQ(console.exit, "0") << console.raw;
        EXPECT_TRUE(console.Shows(Squeezed(want))) << console.raw;
    }
    const std::string outputFile = locales_->Folder() + "/version.txt";
    const ConsoleRun redirected = Host({"--stdout", "Z:" + outputFile, "--", windowExe, "--version"});
    EXPECT_EQ(redirected.exit, "0") << redirected.raw;
    EXPECT_FALSE(redirected.Shows(Squeezed(want))) << redirected.raw;
    std::ifstream in(outputFile, std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(WithoutCarriageReturns(out), want + "\n");
}

}  // namespace

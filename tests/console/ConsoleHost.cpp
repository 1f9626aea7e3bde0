// Runs a console program in a console of its own, as a user's console window
// does, types into that console and reports what the console shows.
//
//   console-host [--type TEXT] [--stdin FILE] [--stdout FILE] [--no-handles] -- PROGRAM [ARG...]
//
// --type puts TEXT into the console's input as key presses (a line feed in it
// is the Enter key, U+001A is Ctrl+Z); --stdin and --stdout give the program
// a file instead of the console for that stream. Standard error always goes
// to the console. --no-handles starts the program with no standard handles
// and nothing inherited, as a shell starts a Windows (GUI) program, which
// then has no console unless it attaches to this one. Reports on its own standard output, in UTF-8:
//   "codepages ANSI OEM CONSOLE-OUTPUT"
//   "screen" and then every line of the console up to the last that is not blank
//   "exit N", the program's exit status (or "exit timeout")
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

HANDLE report = INVALID_HANDLE_VALUE;

void Report(const std::wstring &text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
    bytes += '\n';
    DWORD written = 0;
    WriteFile(report, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

int Fail(const std::wstring &text)
{
    Report(L"console-host: " + text);
    return 125;
}

// One argument quoted as the C runtime's command-line parser reads it back.
std::wstring Quote(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

HANDLE Inheritable(const wchar_t *path, bool write)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
}

KEY_EVENT_RECORD Key(wchar_t c, bool down)
{
    KEY_EVENT_RECORD key = {};
    key.bKeyDown = down;
    key.wRepeatCount = 1;
    if (c == L'\n') {
        key.wVirtualKeyCode = VK_RETURN;
        key.uChar.UnicodeChar = L'\r';
    } else {
        key.wVirtualKeyCode = c == 0x1A ? 'Z' : 0;
        key.dwControlKeyState = c == 0x1A ? LEFT_CTRL_PRESSED : 0;
        key.uChar.UnicodeChar = c;
    }
    key.wVirtualScanCode = WORD(MapVirtualKeyW(key.wVirtualKeyCode, 0));
    return key;
}

bool Type(HANDLE input, const std::wstring &text)
{
    std::vector<INPUT_RECORD> records;
    for (wchar_t c : text) {
        for (bool down : {true, false}) {
            INPUT_RECORD r = {};
            r.EventType = KEY_EVENT;
            r.Event.KeyEvent = Key(c, down);
            records.push_back(r);
        }
    }
    DWORD written = 0;
    return records.empty() ||
           (WriteConsoleInputW(input, records.data(), DWORD(records.size()), &written) && written == records.size());
}

void ReportScreen(HANDLE output)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) {
        Report(L"console-host: no screen buffer");
        return;
    }
    std::vector<std::wstring> lines;
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        std::wstring row(size_t(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(output, row.data(), DWORD(row.size()), COORD{0, y}, &read);
        row.resize(read);
        row.erase(row.find_last_not_of(L' ') + 1);
        lines.push_back(row);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    Report(L"screen");
    for (const std::wstring &line : lines)
        Report(line);
}

}  // namespace

int main()
{
    report = GetStdHandle(STD_OUTPUT_HANDLE);
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring typed, inPath, outPath, command;
    bool noHandles = false;
    int i = 1;
    for (; i < argc && std::wstring(argv[i]) != L"--"; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--no-handles") {
            noHandles = true;
            continue;
        }
        if (i + 1 >= argc)
            return Fail(L"no value for " + arg);
        (arg == L"--type" ? typed : arg == L"--stdin" ? inPath : outPath) = argv[++i];
    }
    for (++i; i < argc; ++i)
        command += (command.empty() ? L"" : L" ") + Quote(argv[i]);
    if (command.empty())
        return Fail(
            L"usage: console-host [--type TEXT] [--stdin FILE] [--stdout FILE] [--no-handles] -- PROGRAM [ARG...]");

    // A console of our own, whatever this process was started with.
    FreeConsole();
    if (!AllocConsole())
        return Fail(L"cannot make a console");
    HANDLE conIn = Inheritable(L"CONIN$", false);
    HANDLE conOut = Inheritable(L"CONOUT$", false);
    if (conIn == INVALID_HANDLE_VALUE || conOut == INVALID_HANDLE_VALUE)
        return Fail(L"cannot open the console");
    Report(L"codepages " + std::to_wstring(GetACP()) + L" " + std::to_wstring(GetOEMCP()) + L" " +
           std::to_wstring(GetConsoleOutputCP()));
    if (!Type(conIn, typed))
        return Fail(L"cannot type into the console");

    HANDLE in = inPath.empty() ? conIn : Inheritable(inPath.c_str(), false);
    HANDLE out = outPath.empty() ? conOut : Inheritable(outPath.c_str(), true);
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE)
        return Fail(L"cannot open " + (in == INVALID_HANDLE_VALUE ? inPath : outPath));
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    if (!noHandles) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = in;
        si.hStdOutput = out;
        si.hStdError = conOut;
    }
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, noHandles ? FALSE : TRUE,
                        noHandles ? DETACHED_PROCESS : 0, nullptr, nullptr, &si, &pi))
        return Fail(L"cannot start " + command);
    // A bound for a program that hangs, far beyond what it takes.
    const bool ended = WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0;
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    if (out != conOut)
        CloseHandle(out);
    ReportScreen(conOut);
    Report(ended ? L"exit " + std::to_wstring(status) : L"exit timeout");
    if (!ended)
        TerminateProcess(pi.hProcess, 125);
    return 0;
}

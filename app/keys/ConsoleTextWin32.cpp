// The console text calls on Windows. The arguments come from the UTF-16
// command line. A console is read with ReadConsoleW and written with
// WriteConsoleW, the text converted from and to UTF-8, so kana show and
// arrive whole whatever the console's code page; any other handle (a file, a
// pipe, the null device) is read and written as UTF-8 bytes.
#include "ConsoleText.h"

#include <windows.h>

#include <shellapi.h>

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Utf16.h"

namespace {

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// A console that standard output or error writes to.
struct ConsoleOutput {
    bool checked = false;
    HANDLE handle = nullptr;  // null: not a console
    Utf8ToUtf16 converter;
};
ConsoleOutput outputs[2];  // standard output, standard error

ConsoleOutput *ConsoleOf(std::FILE *stream)
{
    const int fd = stream == stdout ? 1 : stream == stderr ? 2 : -1;
    if (fd < 0)
        return nullptr;
    ConsoleOutput &output = outputs[fd - 1];
    if (!output.checked) {
        output.checked = true;
        const HANDLE handle = HandleOf(fd);
        output.handle = IsConsole(handle) ? handle : nullptr;
    }
    return output.handle ? &output : nullptr;
}

// Standard input when it is a console: what one ReadConsoleW gave, as
// UTF-8, handed out in pieces of the caller's size.
struct ConsoleInput {
    bool checked = false;
    HANDLE handle = nullptr;  // null: not a console
    Utf16ToUtf8 converter;
    std::string text;
    size_t served = 0;
    bool carriageReturn = false;  // a "\r" waiting to see whether "\n" follows
    bool ended = false;           // Ctrl+Z was typed, or the console gave nothing
} input;

// Reads one console line (or as much of it as fits) into input.text.
bool ReadConsoleText()
{
    wchar_t units[4096];
    DWORD count = 0;
    if (!ReadConsoleW(input.handle, units, DWORD(std::size(units)), &count, nullptr))
        return false;
    std::u16string text;
    for (DWORD i = 0; i < count && !input.ended; ++i) {
        const char16_t u = char16_t(units[i]);
        // Ctrl+Z ends the input, as the C runtime's text mode has it.
        if (u == 0x1A) {
            input.ended = true;
            break;
        }
        // The console ends a line with "\r\n"; a pipe's line ends in "\n".
        if (input.carriageReturn && u != u'\n')
            text += u'\r';
        input.carriageReturn = u == u'\r';
        if (!input.carriageReturn)
            text += u;
    }
    if (count == 0)
        input.ended = true;
    if (input.ended && input.carriageReturn)
        text += u'\r';
    input.converter.Convert(text.data(), text.size(), input.text);
    if (input.ended)
        input.converter.Finish(input.text);
    return true;
}

}  // namespace

void ConsoleTextArguments(int &argc, char **&argv)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return;  // the arguments of the code page, which is all there is
    static std::vector<std::string> texts;
    static std::vector<char *> pointers;
    for (int i = 0; i < count; ++i)
        texts.push_back(Utf8OfUtf16(reinterpret_cast<const char16_t *>(wide[i])));
    LocalFree(wide);
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

bool ConsoleTextIsTerminal(int fd)
{
    return IsConsole(HandleOf(fd));
}

long ConsoleTextRead(char *buffer, size_t size)
{
    if (!input.checked) {
        input.checked = true;
        const HANDLE handle = HandleOf(0);
        input.handle = IsConsole(handle) ? handle : nullptr;
    }
    if (input.handle == nullptr)
        return _read(0, buffer, unsigned(std::min<size_t>(size, INT_MAX)));
    while (input.served == input.text.size()) {
        input.text.clear();
        input.served = 0;
        if (input.ended)
            return 0;
        if (!ReadConsoleText()) {
            errno = EIO;
            return -1;
        }
    }
    const size_t n = std::min(size, input.text.size() - input.served);
    std::memcpy(buffer, input.text.data() + input.served, n);
    input.served += n;
    return long(n);
}

void ConsoleTextWrite(std::FILE *stream, const char *bytes, size_t size)
{
    if (size == 0)  // an empty buffer's bytes may be null, which fwrite does not take
        return;
    ConsoleOutput *console = ConsoleOf(stream);
    if (console == nullptr) {
        std::fwrite(bytes, 1, size, stream);
        return;
    }
    std::fflush(stream);
    std::u16string units;
    console->converter.Convert(bytes, size, units);
    // "\r\n" for each line feed, as text-mode output writes it.
    std::wstring text;
    text.reserve(units.size());
    for (char16_t u : units) {
        if (u == u'\n')
            text += L'\r';
        text += wchar_t(u);
    }
    for (size_t done = 0; done < text.size();) {
        DWORD written = 0;
        const DWORD count = DWORD(std::min<size_t>(text.size() - done, 8192));
        if (!WriteConsoleW(console->handle, text.data() + done, count, &written, nullptr) || written == 0) {
            // A console that takes no UTF-16 gets the bytes, and a broken
            // one leaves its error on the stream.
            if (done == 0) {
                std::fwrite(bytes, 1, size, stream);
                std::fflush(stream);
            }
            return;
        }
        done += written;
    }
}

void ConsoleTextPut(std::FILE *stream, const char *text)
{
    ConsoleTextWrite(stream, text, std::strlen(text));
}

std::string SystemErrorText(int error)
{
    char text[256] = "";
    if (strerror_s(text, sizeof text, error) != 0)
        return "error " + std::to_string(error);
    return text;
}

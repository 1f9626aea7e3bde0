// The console text calls where the terminal speaks the program's UTF-8: the
// plain byte calls.
#include "ConsoleText.h"

#include <cstring>
#include <unistd.h>

void ConsoleTextArguments(int &, char **&) {}

bool ConsoleTextIsTerminal(int fd)
{
    return isatty(fd) != 0;
}

long ConsoleTextRead(char *buffer, size_t size)
{
    return long(read(0, buffer, size));
}

void ConsoleTextWrite(std::FILE *stream, const char *bytes, size_t size)
{
    if (size > 0)  // an empty buffer's bytes may be null, which fwrite does not take
        std::fwrite(bytes, 1, size, stream);
}

void ConsoleTextPut(std::FILE *stream, const char *text)
{
    std::fputs(text, stream);
}

std::string SystemErrorText(int error)
{
    return std::strerror(error);
}

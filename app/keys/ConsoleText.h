// The command line's text in and out. The program's text is UTF-8
// everywhere; on Windows a console speaks UTF-16, so there the arguments come
// from the UTF-16 command line, a console is read and written in UTF-16 and
// the text converted, while files and pipes carry the UTF-8 bytes unchanged.
// Elsewhere these are the plain byte calls.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Replaces `argc` and `argv` with the program's arguments in UTF-8, kept for
// the life of the process (Windows); elsewhere leaves them as they are.
void ConsoleTextArguments(int &argc, char **&argv);

// True when standard output is a terminal (a console on Windows).
bool ConsoleTextIsTerminal(int fd);

// Reads at most `size` bytes of standard input, as read(2) does: the number
// of bytes, 0 at the end of the input, -1 with errno set on an error.
long ConsoleTextRead(char *buffer, size_t size);

// Writes `size` bytes of UTF-8 to `stream` (standard output or error), after
// whatever the stream's own buffer holds. Errors show in ferror(stream).
void ConsoleTextWrite(std::FILE *stream, const char *bytes, size_t size);
// The same for a zero-terminated text.
void ConsoleTextPut(std::FILE *stream, const char *text);

// The system's description of the errno value `error`.
std::string SystemErrorText(int error);

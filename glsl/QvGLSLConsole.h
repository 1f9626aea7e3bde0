// The renderer library's console lines (build reports, attribute lines,
// location reports, lookup failures), written at once or kept back for a
// while and then written in their order.
//
// A program that builds a renderer ahead of others it would otherwise build
// first keeps that renderer's lines back, builds the others, then writes the
// kept lines: the console reads as if they had been built in order.
#pragma once

#include <cstdio>

// Writes a line (or any text) to standard output or standard error, or keeps
// it while keeping is on.
void QvGLSLConsolePrintf(std::FILE *stream, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Turns keeping on or off. Lines kept stay kept when it is turned off.
void QvGLSLConsoleKeep(bool keep);

// Writes the kept lines, in their order, each to its own stream, and forgets
// them.
void QvGLSLConsoleWriteKept();

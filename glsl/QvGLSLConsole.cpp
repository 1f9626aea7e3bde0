/*
 * Formats console text and either writes it to its stream at once or, while keeping is on, appends
 * it with its stream to a list that a later call writes out in order and empties.
 */
#include "QvGLSLConsole.h"

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

namespace {

bool keeping = false;
std::vector<std::pair<std::FILE *, std::string>> kept;

}  // namespace

void QvGLSLConsolePrintf(std::FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    if (!keeping) {
        std::vfprintf(stream, format, args);
        va_end(args);
        return;
    }
    va_list again;
    // The measuring pass uses up args, so the pass that writes the text needs a copy of its own,
    // taken before it.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    // One char more than measured, for the terminator vsnprintf writes; the resize below drops it
    // again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, again);
    va_end(again);
    text.resize(static_cast<std::size_t>(length));
    kept.emplace_back(stream, std::move(text));
}

void QvGLSLConsoleKeep(bool keep)
{
    keeping = keep;
}

void QvGLSLConsoleWriteKept()
{
    for (const auto &line : kept)
        std::fputs(line.second.c_str(), line.first);
    kept.clear();
    kept.shrink_to_fit();
}

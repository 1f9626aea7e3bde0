// UTF-8 to UTF-16 and back, for text that crosses a UTF-16 interface (the
// Windows console and command line) in pieces.
#pragma once

#include <cstddef>
#include <string>

#include "Utf8.h"

// UTF-16 code units to UTF-8. A high surrogate at the end of one piece waits
// for its low surrogate in the next; an unpaired surrogate becomes U+FFFD.
class Utf16ToUtf8 {
public:
    // Appends the UTF-8 of `units` to `out`.
    void Convert(const char16_t *units, size_t count, std::string &out);
    // The text ends here: a waiting high surrogate becomes U+FFFD.
    void Finish(std::string &out);

private:
    char16_t high_ = 0;  // a high surrogate waiting for its low one
};

// UTF-8 bytes to UTF-16 code units. A sequence cut at the end of one piece
// waits for the rest in the next; a sequence that is not valid UTF-8 becomes
// U+FFFD.
class Utf8ToUtf16 {
public:
    // Appends the UTF-16 of `bytes` to `out`.
    void Convert(const char *bytes, size_t count, std::u16string &out);

private:
    Utf8Decoder decoder_;
};

// A whole UTF-16 text as UTF-8.
std::string Utf8OfUtf16(const std::u16string &text);

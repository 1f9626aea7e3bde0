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

// UTF-16 bytes, little- or big-endian (a file or pipe that began with the
// byte-order mark FF FE or FE FF, as Notepad's "Unicode" and PowerShell 5's
// `>` write), as UTF-8, in pieces cut anywhere. Unlike Utf16ToUtf8 it takes
// nothing that is not UTF-16: an unpaired surrogate, or a unit cut off by the
// end, stops it and says where, counted as its line and the byte in that
// line (from 1; the mark belongs to line 1).
class Utf16BytesToUtf8 {
public:
    explicit Utf16BytesToUtf8(bool bigEndian) : bigEndian_(bigEndian) {}
    // Appends the UTF-8 of `bytes` to `out`. False at the first fault, with
    // the UTF-8 of everything before it appended.
    bool Convert(const char *bytes, size_t count, std::string &out);
    // The bytes end here: false when a unit or a pair is left open.
    bool Finish();

    // Where the fault is: the line (from 1) and the byte in it (from 1).
    long long FaultLine() const { return faultLine_; }
    unsigned long long FaultByte() const { return faultByte_; }

private:
    bool Fault(unsigned long long unitStart);

    bool bigEndian_;
    int pendingByte_ = -1;              // the first byte of a unit, waiting for its second
    char16_t high_ = 0;                 // a high surrogate waiting for its low one
    unsigned long long highStart_ = 0;  // its first byte in the line
    long long line_ = 1;
    unsigned long long inLine_ = 0;  // bytes of the line so far
    long long faultLine_ = 0;
    unsigned long long faultByte_ = 0;
};

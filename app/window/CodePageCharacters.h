// The character queue's codes as the characters they are. On Windows the
// window is an ANSI window: a key typed outside the input method arrives as
// a character of the system's ANSI code page, a double-byte character
// (Japanese 932: hiragana, full-width forms) as its lead byte and then its
// trail byte, each a character message of its own; the input method's text
// arrives as UTF-16 code units (all above 0xFF but ASCII). Elsewhere the
// codes are already Unicode.
#pragma once

#include <cstdint>

class CodePageCharacters {
public:
    CodePageCharacters();

    // Takes the next code of the queue. Returns the character it completes,
    // or 0 when it completes none: a lead byte waits for the next code, which
    // is its trail byte (the pair is one character); a lead byte followed by
    // anything else is dropped and that code taken on its own. A byte the
    // code page has no character for is dropped.
    int32_t Take(int32_t code);

private:
    unsigned codePage_ = 0;
    int lead_ = -1;  // the lead byte waiting for its trail, -1 for none
};

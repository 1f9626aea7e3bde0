// Strict UTF-8 decoding, for text that arrives as bytes (command-line
// arguments, lines of standard input) but is typed as character codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Strict UTF-8 decoding one byte at a time, for text that arrives in pieces
// (standard input). The same rules as DecodeUtf8.
class Utf8Decoder {
public:
    enum class Result { More, Code, Bad };
    // Takes the next byte: More while a sequence is incomplete, Code with
    // the code point in `code` when one is complete, Bad when the sequence
    // that this byte leads, continues or breaks off is not valid. After Bad
    // the decoder starts afresh.
    Result Feed(uint8_t byte, int32_t &code);
    // True between the lead byte of a sequence and its last byte: text that
    // ends here ends in a truncated sequence.
    bool InSequence() const { return need_ > 0; }

private:
    int need_ = 0;  // continuation bytes still to come
    uint32_t code_ = 0;
    uint32_t lowest_ = 0;  // smallest value the sequence's length may encode
};

// Decodes `bytes` into code points. Rejects stray continuation bytes,
// truncated sequences, overlong forms, surrogates (U+D800..U+DFFF) and values
// above U+10FFFF: then returns false with the offset of the first byte of the
// bad sequence in `*badOffset` (when given) and `codes` holding what was
// decoded before it.
bool DecodeUtf8(const std::string &bytes, std::vector<int32_t> &codes, size_t *badOffset = nullptr);

// `code` (0..U+10FFFF, not a surrogate) as UTF-8.
std::string EncodeUtf8(int32_t code);

// Strict UTF-8 decoding, for text that arrives as bytes (command-line
// arguments, lines of standard input) but is typed as character codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decodes `bytes` into code points. Rejects stray continuation bytes,
// truncated sequences, overlong forms, surrogates (U+D800..U+DFFF) and values
// above U+10FFFF: then returns false with the offset of the first byte of the
// bad sequence in `*badOffset` (when given) and `codes` holding what was
// decoded before it.
bool DecodeUtf8(const std::string &bytes, std::vector<int32_t> &codes, size_t *badOffset = nullptr);

// `code` (0..U+10FFFF, not a surrogate) as UTF-8.
std::string EncodeUtf8(int32_t code);

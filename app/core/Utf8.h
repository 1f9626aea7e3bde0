// Strict UTF-8 decoding, for text that arrives as bytes (command-line
// arguments, lines of standard input) but is typed as character codes: the
// tree's one decoder (window/include/KuUtf8.h) under the converter's names.
#pragma once

#include "KuUtf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Strict UTF-8 decoding one byte at a time, for text that arrives in pieces
// (standard input). The same rules as DecodeUtf8.
using Utf8Decoder = KuUtf8Decoder;

// Decodes `bytes` into code points. Rejects stray continuation bytes,
// truncated sequences, overlong forms, surrogates (U+D800..U+DFFF) and values
// above U+10FFFF: then returns false with the offset of the first byte of the
// bad sequence in `*badOffset` (when given) and `codes` holding what was
// decoded before it.
inline bool DecodeUtf8(const std::string &bytes, std::vector<int32_t> &codes, size_t *badOffset = nullptr)
{
    return KuDecodeUtf8(bytes, codes, badOffset);
}

// `code` (0..U+10FFFF, not a surrogate) as UTF-8.
inline std::string EncodeUtf8(int32_t code)
{
    return KuEncodeUtf8(code);
}

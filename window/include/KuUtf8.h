// Strict UTF-8, the one decoder of the whole tree: for the window's
// input-method text and for the converter's command-line arguments and
// standard input. Rejects stray continuation bytes, truncated sequences,
// overlong forms, surrogates (U+D800..U+DFFF) and values above U+10FFFF.
// Header-only and free of any library, so that every folder can use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decoding one byte at a time, for text that arrives in pieces.
class KuUtf8Decoder {
public:
    enum class Result { More, Code, Bad };
    // Takes the next byte: More while a sequence is incomplete, Code with
    // the code point in `code` when one is complete, Bad when the sequence
    // that this byte leads, continues or breaks off is not valid. After Bad
    // the decoder starts afresh.
    Result Feed(std::uint8_t byte, std::int32_t &code)
    {
        if (need_ == 0) {
            if (byte < 0x80) {
                code = std::int32_t(byte);
                return Result::Code;
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                need_ = 1, code_ = byte & 0x1Fu, lowest_ = 0x80;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                need_ = 2, code_ = byte & 0x0Fu, lowest_ = 0x800;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                need_ = 3, code_ = byte & 0x07u, lowest_ = 0x10000;
            } else {
                // 0x80..0xC1 (continuation or overlong two-byte lead), 0xF5..0xFF
                return Result::Bad;
            }
            return Result::More;
        }
        if ((byte & 0xC0) != 0x80) {
            need_ = 0;
            return Result::Bad;
        }
        code_ = (code_ << 6) | (byte & 0x3Fu);
        if (--need_ > 0)
            return Result::More;
        if (code_ < lowest_ || code_ > 0x10FFFF || (code_ >= 0xD800 && code_ <= 0xDFFF))
            return Result::Bad;
        code = std::int32_t(code_);
        return Result::Code;
    }
    // True between the lead byte of a sequence and its last byte: text that
    // ends here ends in a truncated sequence.
    bool InSequence() const { return need_ > 0; }

private:
    int need_ = 0;  // continuation bytes still to come
    std::uint32_t code_ = 0;
    std::uint32_t lowest_ = 0;  // smallest value the sequence's length may encode
};

// Decodes `bytes` into code points. On the first bad sequence returns false
// with the offset of its first byte in `*badOffset` (when given) and `codes`
// holding what was decoded before it.
inline bool KuDecodeUtf8(const std::string &bytes, std::vector<std::int32_t> &codes, std::size_t *badOffset = nullptr)
{
    codes.clear();
    KuUtf8Decoder decoder;
    std::size_t start = 0;  // first byte of the sequence being decoded
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!decoder.InSequence())
            start = i;
        std::int32_t code = 0;
        const KuUtf8Decoder::Result result = decoder.Feed(std::uint8_t(bytes[i]), code);
        if (result == KuUtf8Decoder::Result::Bad) {
            if (badOffset)
                *badOffset = start;
            return false;
        }
        if (result == KuUtf8Decoder::Result::Code)
            codes.push_back(code);
    }
    if (decoder.InSequence()) {
        if (badOffset)
            *badOffset = start;
        return false;
    }
    return true;
}

// The valid characters of `bytes`, each bad sequence left out; a byte that
// breaks off a sequence begins the next one.
inline std::vector<std::int32_t> KuDecodeUtf8Skipping(const std::string &bytes)
{
    std::vector<std::int32_t> codes;
    KuUtf8Decoder decoder;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool inSequence = decoder.InSequence();
        std::int32_t code = 0;
        const std::uint8_t byte = std::uint8_t(bytes[i]);
        KuUtf8Decoder::Result result = decoder.Feed(byte, code);
        if (result == KuUtf8Decoder::Result::Bad && inSequence && (byte & 0xC0) != 0x80)
            result = decoder.Feed(byte, code);
        if (result == KuUtf8Decoder::Result::Code)
            codes.push_back(code);
    }
    return codes;
}

// `code` (0..U+10FFFF, not a surrogate) as UTF-8.
inline std::string KuEncodeUtf8(std::int32_t code)
{
    const std::uint32_t c = std::uint32_t(code);
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

/*
 * Decodes UTF-8 through a state machine that takes one byte per Feed, and encodes code points
 * back. A lead byte sets how many continuation bytes must follow and the lowest value that length
 * may encode; the last one triggers the range checks. DecodeUtf8 runs a whole string through one
 * decoder and stops at the first bad sequence.
 */
#include "Utf8.h"

Utf8Decoder::Result Utf8Decoder::Feed(uint8_t byte, int32_t &code)
{
    if (need_ == 0) {
        if (byte < 0x80) {
            code = int32_t(byte);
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
    // The byte that breaks a sequence is not decoded here, even if it is a valid lead: the caller
    // has to feed it again.
    if ((byte & 0xC0) != 0x80) {
        need_ = 0;
        return Result::Bad;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    code_ = (code_ << 6) | (byte & 0x3Fu);
    if (--need_ > 0)
        return Result::More;
    // Some overlong forms pass the lead byte test: E0 80 80 yields 0, below the 0x800 that three
    // bytes must reach.
    if (code_ < lowest_ || code_ > 0x10FFFF || (code_ >= 0xD800 && code_ <= 0xDFFF))
        return Result::Bad;
    code = int32_t(code_);
    return Result::Code;
}

bool DecodeUtf8(const std::string &bytes, std::vector<int32_t> &codes, size_t *badOffset)
{
    codes.clear();
    Utf8Decoder decoder;
    size_t start = 0;  // first byte of the sequence being decoded
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (!decoder.InSequence())
            start = i;
        int32_t code = 0;
        const Utf8Decoder::Result result = decoder.Feed(uint8_t(bytes[i]), code);
        if (result == Utf8Decoder::Result::Bad) {
            if (badOffset)
                *badOffset = start;
            return false;
        }
        if (result == Utf8Decoder::Result::Code)
            codes.push_back(code);
    }
    // The string ended inside a character, so the offset reported is that of its lead byte.
    if (decoder.InSequence()) {
        if (badOffset)
            *badOffset = start;
        return false;
    }
    return true;
}

std::string EncodeUtf8(int32_t code)
{
    const uint32_t c = uint32_t(code);
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+3042 splits into 3, 1 and 2, giving E3 81 82.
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

#include "Utf8.h"

bool DecodeUtf8(const std::string &bytes, std::vector<int32_t> &codes, size_t *badOffset)
{
    codes.clear();
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const uint32_t lead = uint8_t(bytes[i]);
        int length;
        uint32_t code;
        uint32_t lowest;  // smallest value this length may encode
        if (lead < 0x80) {
            codes.push_back(int32_t(lead));
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, lowest = 0x10000;
        } else {
            // 0x80..0xC1 (continuation or overlong two-byte lead), 0xF5..0xFF
            if (badOffset) *badOffset = i;
            return false;
        }
        if (n - i < size_t(length)) {
            if (badOffset) *badOffset = i;
            return false;
        }
        for (int k = 1; k < length; ++k) {
            const uint32_t next = uint8_t(bytes[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                if (badOffset) *badOffset = i;
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            if (badOffset) *badOffset = i;
            return false;
        }
        codes.push_back(int32_t(code));
        i += size_t(length);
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

#include "Utf16.h"

namespace {

constexpr int32_t REPLACEMENT = 0xFFFD;

bool IsHigh(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendUtf16(int32_t code, std::u16string &out)
{
    if (code < 0x10000) {
        out += char16_t(code);
    } else {
        out += char16_t(0xD800 + ((code - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
}

}  // namespace

void Utf16ToUtf8::Convert(const char16_t *units, size_t count, std::string &out)
{
    for (size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        if (high_ != 0) {
            const char16_t high = high_;
            high_ = 0;
            if (IsLow(u)) {
                out += EncodeUtf8(0x10000 + ((int32_t(high) - 0xD800) << 10) + (int32_t(u) - 0xDC00));
                continue;
            }
            out += EncodeUtf8(REPLACEMENT);
        }
        if (IsHigh(u))
            high_ = u;
        else
            out += EncodeUtf8(IsLow(u) ? REPLACEMENT : int32_t(u));
    }
}

void Utf16ToUtf8::Finish(std::string &out)
{
    if (high_ != 0)
        out += EncodeUtf8(REPLACEMENT);
    high_ = 0;
}

void Utf8ToUtf16::Convert(const char *bytes, size_t count, std::u16string &out)
{
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = uint8_t(bytes[i]);
        const bool inSequence = decoder_.InSequence();
        int32_t code = 0;
        switch (decoder_.Feed(byte, code)) {
        case Utf8Decoder::Result::More: break;
        case Utf8Decoder::Result::Code: AppendUtf16(code, out); break;
        case Utf8Decoder::Result::Bad:
            AppendUtf16(REPLACEMENT, out);
            // A byte that broke off a sequence may begin the next character.
            if (inSequence && (byte & 0xC0) != 0x80)
                --i;
            break;
        }
    }
}

std::string Utf8OfUtf16(const std::u16string &text)
{
    Utf16ToUtf8 converter;
    std::string out;
    converter.Convert(text.data(), text.size(), out);
    converter.Finish(out);
    return out;
}

bool Utf16BytesToUtf8::Fault(unsigned long long unitStart)
{
    faultLine_ = line_;
    faultByte_ = unitStart + 1;
    return false;
}

bool Utf16BytesToUtf8::Convert(const char *bytes, size_t count, std::string &out)
{
    for (size_t i = 0; i < count; ++i) {
        const int byte = uint8_t(bytes[i]);
        ++inLine_;
        if (pendingByte_ < 0) {
            pendingByte_ = byte;
            continue;
        }
        const char16_t u = bigEndian_ ? char16_t(pendingByte_ << 8 | byte) : char16_t(byte << 8 | pendingByte_);
        pendingByte_ = -1;
        const unsigned long long start = inLine_ - 2;
        if (high_ != 0) {
            if (!IsLow(u))
                return Fault(highStart_);
            out += EncodeUtf8(0x10000 + ((int32_t(high_) - 0xD800) << 10) + (int32_t(u) - 0xDC00));
            high_ = 0;
            continue;
        }
        if (IsHigh(u)) {
            high_ = u;
            highStart_ = start;
            continue;
        }
        if (IsLow(u))
            return Fault(start);
        out += EncodeUtf8(u);
        if (u == u'\n') {
            ++line_;
            inLine_ = 0;
        }
    }
    return true;
}

bool Utf16BytesToUtf8::Finish()
{
    if (high_ != 0)
        return Fault(highStart_);
    if (pendingByte_ >= 0)
        return Fault(inLine_ - 1);
    return true;
}

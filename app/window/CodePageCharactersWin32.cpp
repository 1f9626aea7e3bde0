// The ANSI window's character codes decoded through the system's ANSI code
// page: 1252 é is U+00E9, 932's lead and trail bytes of き are U+304D, its
// single-byte katakana 0xA1..0xDF are U+FF61..U+FF9F.
#include "CodePageCharacters.h"

#include <windows.h>

namespace {

// The character of `count` code-page bytes, or 0 when they are none.
int32_t Decode(unsigned codePage, const char *bytes, int count)
{
    wchar_t wide[2] = {};
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, wide, 2);
    return n == 1 ? int32_t(wide[0]) : 0;
}

}  // namespace

CodePageCharacters::CodePageCharacters() : codePage_(GetACP()) {}

int32_t CodePageCharacters::Take(int32_t code)
{
    // An input method's UTF-16 code unit, or ASCII, which every ANSI code
    // page holds as it is.
    const bool byte = code >= 0x80 && code <= 0xFF;
    if (lead_ >= 0) {
        const char pair[2] = {char(lead_), char(code)};
        lead_ = -1;
        if (byte || (code >= 0x40 && code < 0x80)) {
            if (const int32_t character = Decode(codePage_, pair, 2))
                return character;
        }
        // Not a trail byte of that lead: the lead is dropped.
    }
    if (!byte)
        return code;
    if (IsDBCSLeadByteEx(codePage_, BYTE(code))) {
        lead_ = code;
        return 0;
    }
    const char single = char(code);
    return Decode(codePage_, &single, 1);
}

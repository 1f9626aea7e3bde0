// Clipboard requests on Win32: the clipboard's CF_UNICODETEXT, read at once.
// Windows has no primary selection; the middle button's paste reads the
// clipboard too.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "KuUtf8.h"

#include <windows.h>

namespace {

// The text's characters up to its terminating zero, each to `take`.
template <typename Take>
void EachCharacter(const wchar_t *units, size_t count, Take take)
{
    for (size_t i = 0; i < count && units[i] != 0; ++i) {
        std::uint32_t c = std::uint16_t(units[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (std::uint16_t(units[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            continue;  // a lone surrogate stands for nothing
        }
        take(c);
    }
}

// The UTF-8 size of the text, counted before anything is copied, so that a
// text over the limit costs no memory of ours.
std::uint64_t Utf8Size(const wchar_t *units, size_t count)
{
    std::uint64_t size = 0;
    EachCharacter(units, count, [&](std::uint32_t c) { size += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; });
    return size;
}

std::string Utf8FromUtf16(const wchar_t *units, size_t count)
{
    std::string out;
    EachCharacter(units, count, [&](std::uint32_t c) { out += KuEncodeUtf8(std::int32_t(c)); });
    return out;
}

}  // namespace

void KuBackEndRequestClipboardText(KuWindowHandle window, int, std::uint64_t id)
{
    std::string text;
    std::uint64_t refusedBytes = 0;
    if (OpenClipboard(static_cast<HWND>(window))) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const wchar_t *units = static_cast<const wchar_t *>(GlobalLock(data))) {
                const size_t count = GlobalSize(data) / sizeof(wchar_t);
                const std::uint64_t size = Utf8Size(units, count);
                if (size > KU_CLIPBOARD_TEXT_LIMIT)
                    refusedBytes = size;
                else
                    text = Utf8FromUtf16(units, count);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    KuAnswerClipboardRequest(id, text, refusedBytes);
}

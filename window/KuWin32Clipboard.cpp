// Clipboard requests on Win32: the clipboard's CF_UNICODETEXT, read at once.
// Windows has no primary selection; the middle button's paste reads the
// clipboard too.
#include "KuBackEnd.h"
#include "KuSimpleWindowInternal.h"
#include "KuUtf8.h"

#include <windows.h>

namespace {

std::string Utf8FromUtf16(const wchar_t *units, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count && units[i] != 0; ++i) {
        std::uint32_t c = std::uint16_t(units[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (std::uint16_t(units[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            continue;  // a lone surrogate stands for nothing
        }
        out += KuEncodeUtf8(std::int32_t(c));
    }
    return out;
}

}  // namespace

void KuBackEndRequestClipboardText(KuWindowHandle window, int, std::uint64_t id)
{
    std::string text;
    if (OpenClipboard(static_cast<HWND>(window))) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const wchar_t *units = static_cast<const wchar_t *>(GlobalLock(data))) {
                text = Utf8FromUtf16(units, GlobalSize(data) / sizeof(wchar_t));
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    KuAnswerClipboardRequest(id, text);
}

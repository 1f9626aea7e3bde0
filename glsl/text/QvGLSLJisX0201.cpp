// UTF-8 kana to the JIS X 0201 codes the bitmap fonts draw.
#include "QvGLSLJisX0201.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr unsigned char kReplacement = '?';
constexpr unsigned char kVoicedMark = 0xDE;      // ﾞ
constexpr unsigned char kSemiVoicedMark = 0xDF;  // ﾟ

// Reads one character of `s` at `i` and moves `i` past it. Returns false for
// a malformed sequence, and then moves `i` past its longest well-formed
// beginning (at least the first byte), as the Unicode standard recommends
// for replacing such sequences.
bool NextCodePoint(const std::string &s, size_t &i, uint32_t &code)
{
    const unsigned char lead = static_cast<unsigned char>(s[i++]);
    int need = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) {
        code = lead;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return false;  // a continuation byte, C0, C1 or F5-FF
    }
    for (int k = 0; k < need; ++k, low = 0x80, high = 0xBF) {
        if (i >= s.size())
            return false;
        const unsigned char next = static_cast<unsigned char>(s[i]);
        if (next < low || next > high)
            return false;
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return true;
}

// The half-width katakana 0xA1-0xDF in order, each as the hiragana or the
// full-width sign it stands for.
const char16_t kHalfWidthAsHiragana[] =
    u"。「」、・をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
    u"まみむめもやゆよらりるれろわん゛゜";
static_assert(sizeof(kHalfWidthAsHiragana) / sizeof(char16_t) == 0xDF - 0xA1 + 2, "one entry per code, then NUL");

// The code of a hiragana or full-width sign that has one of its own; 0 if none.
unsigned char CodeOf(uint32_t hiragana)
{
    for (size_t k = 0; kHalfWidthAsHiragana[k] != 0; ++k) {
        if (kHalfWidthAsHiragana[k] == hiragana)
            return static_cast<unsigned char>(0xA1 + k);
    }
    return 0;
}

// A kana written with a mark, and the plain kana under it.
struct MarkedKana {
    char16_t marked, plain;
    unsigned char mark;
};

const MarkedKana kMarkedKana[] = {
    {u'が', u'か', kVoicedMark},     {u'ぎ', u'き', kVoicedMark},     {u'ぐ', u'く', kVoicedMark},
    {u'げ', u'け', kVoicedMark},     {u'ご', u'こ', kVoicedMark},     {u'ざ', u'さ', kVoicedMark},
    {u'じ', u'し', kVoicedMark},     {u'ず', u'す', kVoicedMark},     {u'ぜ', u'せ', kVoicedMark},
    {u'ぞ', u'そ', kVoicedMark},     {u'だ', u'た', kVoicedMark},     {u'ぢ', u'ち', kVoicedMark},
    {u'づ', u'つ', kVoicedMark},     {u'で', u'て', kVoicedMark},     {u'ど', u'と', kVoicedMark},
    {u'ば', u'は', kVoicedMark},     {u'び', u'ひ', kVoicedMark},     {u'ぶ', u'ふ', kVoicedMark},
    {u'べ', u'へ', kVoicedMark},     {u'ぼ', u'ほ', kVoicedMark},     {u'ゔ', u'う', kVoicedMark},
    {u'ぱ', u'は', kSemiVoicedMark}, {u'ぴ', u'ひ', kSemiVoicedMark}, {u'ぷ', u'ふ', kSemiVoicedMark},
    {u'ぺ', u'へ', kSemiVoicedMark}, {u'ぽ', u'ほ', kSemiVoicedMark},
};

// Small kana with no half-width form, and the full-size kana shown for them.
const char16_t kSmallWithoutForm[][2] = {{u'ゎ', u'わ'}, {u'ゕ', u'か'}, {u'ゖ', u'け'}};

// Appends the codes of one character.
void Append(uint32_t code, std::string &out)
{
    unsigned char mark = 0;
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    if (code >= 0xFF61 && code <= 0xFF9F) {
        out += static_cast<char>(0xA1 + (code - 0xFF61));
        return;
    }
    if (code >= 0xFF01 && code <= 0xFF5E) {
        out += static_cast<char>(code - 0xFF01 + 0x21);  // full-width ASCII
        return;
    }
    switch (code) {
    case 0x3000: out += ' '; return;    // ideographic space
    case 0x3099: code = 0x309B; break;  // combining marks as the spacing ones
    case 0x309A: code = 0x309C; break;
    case 0x30F7: code = u'わ', mark = kVoicedMark; break;  // ヷ, a katakana with no hiragana
    case 0x30FA: code = u'を', mark = kVoicedMark; break;  // ヺ
    default: break;
    }
    if (code >= 0x30A1 && code <= 0x30F6)
        code -= 0x60;  // katakana as hiragana
    if (const unsigned char own = CodeOf(code)) {
        out += static_cast<char>(own);
        if (mark != 0)
            out += static_cast<char>(mark);
        return;
    }
    for (const MarkedKana &kana : kMarkedKana) {
        if (kana.marked == code) {
            out += static_cast<char>(CodeOf(kana.plain));
            out += static_cast<char>(kana.mark);
            return;
        }
    }
    for (const auto &small : kSmallWithoutForm) {
        if (small[0] == code) {
            out += static_cast<char>(CodeOf(small[1]));
            return;
        }
    }
    out += static_cast<char>(kReplacement);
}

}  // namespace

std::string QvGLSLJisX0201FromUtf8(const std::string &utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t code = 0;
        if (NextCodePoint(utf8, i, code))
            Append(code, out);
        else
            out += static_cast<char>(kReplacement);
    }
    return out;
}

// What the FM-7 keyboard and a Japanese PC keyboard carry, written from the
// keyboards themselves and not from the program's tables: the JIS kana
// layout by FM-7 key number, how voiced kana are typed, and the legend of
// the Japanese PC key that carries each kana.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "RomajiTable.h"
#include "Utf8.h"

namespace fm7oracle {

struct KanaKey {
    int key;
    const char *kana;     // unshifted
    const char *shifted;  // "" when shift types no other kana
};

// The JIS kana legends of the FM-7 keyboard.
inline const std::vector<KanaKey> &Layout()
{
    static const std::vector<KanaKey> keys = {
        {23, "わ", "を"}, {24, "ぬ", ""},   {25, "ふ", ""},   {26, "あ", "ぁ"}, {27, "う", "ぅ"}, {28, "え", "ぇ"},
        {29, "お", "ぉ"}, {30, "や", "ゃ"}, {31, "ゆ", "ゅ"}, {32, "よ", "ょ"}, {33, "ほ", ""},   {34, "へ", ""},
        {35, "ー", ""},   {38, "た", ""},   {39, "て", ""},   {40, "い", "ぃ"}, {41, "す", ""},   {42, "か", ""},
        {43, "ん", ""},   {44, "な", ""},   {45, "に", ""},   {46, "ら", ""},   {47, "せ", ""},   {48, "゛", ""},
        {49, "゜", "「"}, {52, "ち", ""},   {53, "と", ""},   {54, "し", ""},   {55, "は", ""},   {56, "き", ""},
        {57, "く", ""},   {58, "ま", ""},   {59, "の", ""},   {60, "り", ""},   {61, "れ", ""},   {62, "け", ""},
        {63, "む", "」"}, {65, "つ", "っ"}, {66, "さ", ""},   {67, "そ", ""},   {68, "ひ", ""},   {69, "こ", ""},
        {70, "み", ""},   {71, "も", ""},   {72, "ね", "、"}, {73, "る", "。"}, {74, "め", "・"}, {75, "ろ", ""},
    };
    return keys;
}

constexpr int VOICED_MARK_KEY = 48;
constexpr int SEMI_VOICED_MARK_KEY = 49;

// Voiced kana are typed as their plain kana and ゛, semi-voiced ones as
// their plain kana and ゜: pairs of (marked, plain).
inline const std::map<std::string, std::string> &Voiced()
{
    static const std::map<std::string, std::string> pairs = {
        {"が", "か"}, {"ぎ", "き"}, {"ぐ", "く"}, {"げ", "け"}, {"ご", "こ"}, {"ざ", "さ"}, {"じ", "し"},
        {"ず", "す"}, {"ぜ", "せ"}, {"ぞ", "そ"}, {"だ", "た"}, {"ぢ", "ち"}, {"づ", "つ"}, {"で", "て"},
        {"ど", "と"}, {"ば", "は"}, {"び", "ひ"}, {"ぶ", "ふ"}, {"べ", "へ"}, {"ぼ", "ほ"}, {"ゔ", "う"},
    };
    return pairs;
}

inline const std::map<std::string, std::string> &SemiVoiced()
{
    static const std::map<std::string, std::string> pairs = {
        {"ぱ", "は"}, {"ぴ", "ひ"}, {"ぷ", "ふ"}, {"ぺ", "へ"}, {"ぽ", "ほ"},
    };
    return pairs;
}

// The one keystroke that types `kana` directly; false when no key carries it.
inline bool KeyOf(const std::string &kana, KeyStep &step)
{
    for (const KanaKey &k : Layout()) {
        if (kana == k.kana) {
            step = {k.key, false};
            return true;
        }
        if (kana == k.shifted) {
            step = {k.key, true};
            return true;
        }
    }
    return false;
}

// A code point up to U+FFFF as UTF-8, all that a kana needs.
inline std::string Utf8Of(int32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    return out;
}

// The keystrokes that type the kana text `kana` on the FM-7, character by
// character; `ok` is false when a character cannot be typed.
inline std::vector<KeyStep> StepsOf(const std::string &kana, bool &ok)
{
    std::vector<KeyStep> steps;
    std::vector<int32_t> codes;
    ok = DecodeUtf8(kana, codes) && !codes.empty();
    for (size_t i = 0; ok && i < codes.size(); ++i) {
        const std::string utf8 = Utf8Of(codes[i]);
        KeyStep step;
        if (KeyOf(utf8, step)) {
            steps.push_back(step);
        } else if (Voiced().count(utf8) && KeyOf(Voiced().at(utf8), step)) {
            steps.push_back(step);
            steps.push_back({VOICED_MARK_KEY, false});
        } else if (SemiVoiced().count(utf8) && KeyOf(SemiVoiced().at(utf8), step)) {
            steps.push_back(step);
            steps.push_back({SEMI_VOICED_MARK_KEY, false});
        } else {
            ok = false;
        }
    }
    return steps;
}

// The JIS kana legends of a Japanese PC keyboard: the kana and the legend of
// the key that carries it. The key maps spell two legends their own way:
// ¥ as "\(YEN)" and the backslash key of ろ as "\"(\)".
inline const std::map<std::string, std::string> &JaLegends()
{
    static const std::map<std::string, std::string> legends = {
        {"ぬ", "1"}, {"ふ", "2"}, {"あ", "3"}, {"う", "4"}, {"え", "5"}, {"お", "6"},       {"や", "7"},
        {"ゆ", "8"}, {"よ", "9"}, {"わ", "0"}, {"ほ", "-"}, {"へ", "^"}, {"ー", "\\(YEN)"}, {"た", "Q"},
        {"て", "W"}, {"い", "E"}, {"す", "R"}, {"か", "T"}, {"ん", "Y"}, {"な", "U"},       {"に", "I"},
        {"ら", "O"}, {"せ", "P"}, {"゛", "@"}, {"゜", "["}, {"ち", "A"}, {"と", "S"},       {"し", "D"},
        {"は", "F"}, {"き", "G"}, {"く", "H"}, {"ま", "J"}, {"の", "K"}, {"り", "L"},       {"れ", ";"},
        {"け", ":"}, {"む", "]"}, {"つ", "Z"}, {"さ", "X"}, {"そ", "C"}, {"ひ", "V"},       {"こ", "B"},
        {"み", "N"}, {"も", "M"}, {"ね", ","}, {"る", "."}, {"め", "/"}, {"ろ", "\"(\\)"},
    };
    return legends;
}

// The legends of a US PC keyboard where they differ from the Japanese one
// at the same place; the keys a US keyboard lacks are "Not Exist!(...)".
inline std::string UsLegendOf(const std::string &jaLegend)
{
    static const std::map<std::string, std::string> differences = {
        {"^", "="},
        {"\\(YEN)", "\\"},
        {"@", "["},
        {"[", "]"},
        {":", "'"},
        {"]", "Not Exist!(])"},
        {"\"(\\)", "Not Exist!(\")"},
    };
    const auto found = differences.find(jaLegend);
    return found == differences.end() ? jaLegend : found->second;
}

// The kana that a keystroke label ("I", "Shift+7", "\\(YEN)") presses on the
// FM-7 with the JA or the US PC keyboard, in hiragana; "" when no key with
// that legend carries a kana.
inline std::string KanaOfKeystroke(const std::string &label, bool us)
{
    const std::string shift = "Shift+";
    const bool shifted = label.rfind(shift, 0) == 0 && label.size() > shift.size();
    const std::string legend = shifted ? label.substr(shift.size()) : label;
    for (const auto &kanaLegend : JaLegends()) {
        if ((us ? UsLegendOf(kanaLegend.second) : kanaLegend.second) != legend)
            continue;
        for (const KanaKey &k : Layout()) {
            if (kanaLegend.first == k.kana)
                return shifted ? k.shifted : k.kana;
        }
    }
    return "";
}

// Kana as the FM-7 shows them: the codes 0xA1-0xDF of JIS X 0201, in the
// order of its table (the half-width katakana U+FF61-U+FF9F follow the same
// order). A voiced kana takes two cells, its plain kana and ﾞ (ﾟ for a
// semi-voiced one). Hiragana, katakana and half-width katakana are read; ASCII passes.
inline std::string JisX0201Of(const std::string &text)
{
    static const char *const order = "。「」、・をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたち"
                                     "つてとなにぬねのはひふへほまみむめもやゆよらりるれろわん゛゜";
    std::vector<int32_t> table, codes;
    DecodeUtf8(order, table);
    DecodeUtf8(text, codes);
    std::string out;
    const auto cell = [&](const std::string &kana) {
        std::vector<int32_t> one;
        DecodeUtf8(kana, one);
        for (size_t i = 0; i < table.size(); ++i)
            if (!one.empty() && table[i] == one[0])
                return char(0xA1 + i);
        return '?';
    };
    for (int32_t code : codes) {
        if (code >= 0x30A1 && code <= 0x30F6)
            code -= 0x60;  // katakana as the hiragana of the tables above
        const std::string utf8 = Utf8Of(code);
        if (code < 0x80)
            out += char(code);
        else if (code >= 0xFF61 && code <= 0xFF9F)
            out += char(0xA1 + (code - 0xFF61));
        else if (Voiced().count(utf8))
            out += std::string(1, cell(Voiced().at(utf8))) + cell("゛");
        else if (SemiVoiced().count(utf8))
            out += std::string(1, cell(SemiVoiced().at(utf8))) + cell("゜");
        else
            out += cell(utf8);
    }
    return out;
}

// A keystroke label as the window shows it, with its kana after a blank.
inline std::string LabelWithKana(const std::string &label, bool us)
{
    const std::string kana = KanaOfKeystroke(label, us);
    return kana.empty() ? label : label + " " + JisX0201Of(kana);
}

// Keystrokes as text for a comparison that shows where two lists differ:
// "45 30S " for に then shifted ゃ.
inline std::string Describe(const std::vector<KeyStep> &steps)
{
    std::string out;
    for (const KeyStep &s : steps)
        out += std::to_string(s.fm7Key) + (s.shift ? "S " : " ");
    return out;
}

}  // namespace fm7oracle

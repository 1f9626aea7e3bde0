/*
 * Translates between kana characters and FM-7 keystrokes, and turns kana text into katakana.
 * Incoming characters first go through KanaPlainForm, which folds hiragana, katakana and
 * half-width forms into one code, so the tables need only that form. Fm7KanaKeySteps then looks
 * for a key in the layout and splits a marked kana into plain kana and mark only when no single
 * key carries it. KatakanaOf works the other way and joins loose marks to the kana before them.
 * The tables are built at first use and stay constant afterwards.
 */
#include "Fm7Kana.h"

#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "Fm7KeyMapData.h"
#include "Utf8.h"

namespace {

std::vector<int32_t> Codes(const char *utf8)
{
    std::vector<int32_t> codes;
    DecodeUtf8(utf8, codes);
    return codes;
}

// Half-width katakana U+FF61..U+FF9D in order, as the hiragana (or
// punctuation) each one stands for.
const std::vector<int32_t> &HalfWidthForms()
{
    static const std::vector<int32_t> forms =
        Codes(u8"。「」、・をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたち"
              u8"つてとなにぬねのはひふへほまみむめもやゆよらりるれろわん");
    return forms;
}

// Kana written with a voicing mark, each beside the plain kana it marks.
struct MarkedKana {
    // Parallel lists: marked[i] is plain[i] with its mark, so both must keep the same length and
    // order.
    std::vector<int32_t> marked, plain;
};

const MarkedKana &Voiced()
{
    static const MarkedKana kana{Codes(u8"がぎぐげござじずぜぞだぢづでどばびぶべぼゔ"),
                                 Codes(u8"かきくけこさしすせそたちつてとはひふへほう")};
    return kana;
}

const MarkedKana &SemiVoiced()
{
    static const MarkedKana kana{Codes(u8"ぱぴぷぺぽ"), Codes(u8"はひふへほ")};
    return kana;
}

}  // namespace

int32_t KanaPlainForm(int32_t code)
{
    if (code >= 0x3041 && code <= 0x3096)
        return code;  // hiragana
    // The katakana block repeats the hiragana order 0x60 higher: カ (U+30AB) becomes か (U+304B).
    if (code >= 0x30A1 && code <= 0x30F6)
        return code - 0x60;  // katakana
    switch (code) {
    case 0x3001:
    case 0x3002:
    case 0x300C:
    case 0x300D:
    case 0x30FB:
    case 0x30FC: return code;  // 、。「」・ー
    case 0x3099:
    case 0x309B:
    case 0xFF9E: return KANA_VOICED_MARK;
    case 0x309A:
    case 0x309C:
    case 0xFF9F: return KANA_SEMI_VOICED_MARK;
    default: break;
    }
    // The switch has already taken U+FF9E and U+FF9F, so the index stays within 0..60; ｶ (U+FF76)
    // gives index 21, which is か.
    if (code >= 0xFF61 && code <= 0xFF9D)
        return HalfWidthForms()[size_t(code - 0xFF61)];
    return 0;
}

namespace {

// The keyboard's kana layout read once both ways: the key (and shift) of
// every kana it carries, and the kana of every key. Every lookup of the
// layout goes through here.
struct KanaLayout {
    std::unordered_map<int32_t, KeyStep> keyOfKana;
    std::map<std::pair<int, bool>, std::string> kanaOfKey;
};

const KanaLayout &Layout()
{
    static const KanaLayout layout = [] {
        KanaLayout l;
        for (int i = 0; i < fm7KanaKeyCount; ++i) {
            const Fm7KanaKey &key = fm7KanaKeys[i];
            for (const bool shift : {false, true}) {
                const char *kana = shift ? key.shiftedKana : key.kana;
                if (kana == nullptr)
                    continue;
                l.kanaOfKey.emplace(std::make_pair(key.fm7Key, shift), kana);
                // Text of several characters stays out of keyOfKana, which is searched by a single
                // code. Codes go in exactly as the key table writes them, so KeyOf finds only kana
                // that are listed there in plain form.
                const std::vector<int32_t> codes = Codes(kana);
                // The first key that carries a kana types it.
                if (codes.size() == 1)
                    l.keyOfKana.emplace(codes[0], KeyStep{key.fm7Key, shift});
            }
        }
        return l;
    }();
    return layout;
}

// The one FM-7 key that carries `plain`.
bool KeyOf(int32_t plain, KeyStep &step)
{
    const auto &keys = Layout().keyOfKana;
    const auto found = keys.find(plain);
    if (found == keys.end())
        return false;
    step = found->second;
    return true;
}

// The plain kana under a voiced or semi-voiced one, with its mark.
bool Unmarked(int32_t kana, int32_t &plain, int32_t &mark)
{
    for (const MarkedKana *table : {&Voiced(), &SemiVoiced()}) {
        for (size_t i = 0; i < table->marked.size(); ++i) {
            if (table->marked[i] != kana)
                continue;
            plain = table->plain[i];
            // Comparing addresses works because Voiced() returns the same static object on every
            // call.
            mark = table == &Voiced() ? KANA_VOICED_MARK : KANA_SEMI_VOICED_MARK;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Fm7KanaOfStep(const KeyStep &step)
{
    const auto &kana = Layout().kanaOfKey;
    const auto found = kana.find(std::make_pair(step.fm7Key, step.shift));
    return found == kana.end() ? std::string() : found->second;
}

int32_t KanaWithMark(int32_t plain, int32_t mark)
{
    // Any mark other than KANA_VOICED_MARK selects the semi-voiced table, so callers pass marks
    // already normalized by KanaPlainForm.
    const MarkedKana &table = mark == KANA_VOICED_MARK ? Voiced() : SemiVoiced();
    for (size_t i = 0; i < table.plain.size(); ++i) {
        if (table.plain[i] == plain)
            return table.marked[i];
    }
    return 0;
}

namespace {

int32_t Katakana(int32_t plain)
{
    return plain >= 0x3041 && plain <= 0x3096 ? plain + 0x60 : plain;
}

int32_t Hiragana(int32_t kana)
{
    return kana >= 0x30A1 && kana <= 0x30F6 ? kana - 0x60 : kana;
}

}  // namespace

bool Fm7KanaKeySteps(int32_t code, std::vector<KeyStep> &steps)
{
    const int32_t plain = KanaPlainForm(code);
    if (plain == 0)
        return false;
    KeyStep step;
    if (KeyOf(plain, step)) {
        steps.push_back(step);
        return true;
    }
    int32_t unmarked = 0, mark = 0;
    KeyStep markStep;
    // All three lookups must succeed before anything is appended, which keeps `steps` untouched on
    // failure. For が they yield か and ゛, then the key of each.
    if (!Unmarked(plain, unmarked, mark) || !KeyOf(unmarked, step) || !KeyOf(mark, markStep))
        return false;
    steps.push_back(step);
    steps.push_back(markStep);
    return true;
}

bool IsKanaVoicingMark(int32_t code)
{
    const int32_t plain = KanaPlainForm(code);
    return plain == KANA_VOICED_MARK || plain == KANA_SEMI_VOICED_MARK;
}

std::string KatakanaOf(const std::string &text)
{
    std::vector<int32_t> codes;
    // Text that does not decode comes back unchanged, not partly converted.
    if (!DecodeUtf8(text, codes))
        return text;
    std::vector<int32_t> shown;
    for (int32_t code : codes) {
        const int32_t plain = KanaPlainForm(code);
        if ((plain == KANA_VOICED_MARK || plain == KANA_SEMI_VOICED_MARK) && !shown.empty()) {
            // `shown` already holds katakana while the mark tables are in hiragana, hence the way
            // there and back: for ｶﾞ, カ becomes か, joins to が and replaces the カ as ガ. A mark that
            // does not fit, as after ン or a second ゛, gives 0 and is kept as a character of its
            // own.
            const int32_t marked = KanaWithMark(Hiragana(shown.back()), plain);
            if (marked != 0) {
                shown.back() = Katakana(marked);
                continue;
            }
        }
        shown.push_back(plain != 0 ? Katakana(plain) : code);
    }
    std::string out;
    for (int32_t code : shown)
        out += EncodeUtf8(code);
    return out;
}

/*
 * Turns kana characters into FM-7 key steps, and kana text into katakana. Both paths first pass a
 * code through KanaPlainForm, so the tables behind them need only hiragana, punctuation and the
 * two full-width marks. Typing then looks for one key that carries the kana and, failing that,
 * splits it into a plain kana and a mark; display goes the other way and joins a mark to the kana
 * before it. The tables are built on first use and only read afterwards.
 */
#include "Fm7Kana.h"

#include <cstring>

#include "Fm7KeyMapData.h"
#include "Utf8.h"

namespace {

constexpr int32_t VOICED_MARK = 0x309B;       // ゛
constexpr int32_t SEMI_VOICED_MARK = 0x309C;  // ゜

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
    // Parallel lists: marked[i] is plain[i] with the mark, so both need the same length and order.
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
    // Katakana lies 0x60 above hiragana: ガ (0x30AC) becomes が (0x304C).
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
    case 0xFF9E: return VOICED_MARK;
    case 0x309A:
    case 0x309C:
    case 0xFF9F: return SEMI_VOICED_MARK;
    default: break;
    }
    // The half-width marks 0xFF9E and 0xFF9F lie just past this range and were answered above. The
    // offset indexes the table: ｶ (0xFF76) is entry 21, か.
    if (code >= 0xFF61 && code <= 0xFF9D)
        return HalfWidthForms()[size_t(code - 0xFF61)];
    return 0;
}

namespace {

// The one FM-7 key that carries `plain`, from the keyboard's kana layout.
bool KeyOfInLayout(int32_t plain, KeyStep &step)
{
    const std::string utf8 = EncodeUtf8(plain);
    for (int i = 0; i < fm7KanaKeyCount; ++i) {
        const Fm7KanaKey &key = fm7KanaKeys[i];
        if (key.kana != nullptr && utf8 == key.kana) {
            step = {key.fm7Key, false};
            return true;
        }
        if (key.shiftedKana != nullptr && utf8 == key.shiftedKana) {
            step = {key.fm7Key, true};
            return true;
        }
    }
    return false;
}

// The same, looked up once for every code of the kana block U+3000..U+30FF,
// where all of the layout's kana are.
bool KeyOf(int32_t plain, KeyStep &step)
{
    struct Found {
        KeyStep step;
        bool carried = false;
    };
    // Built on the first call by scanning the layout for all 256 codes; later calls for this block
    // only index it.
    static const std::vector<Found> block = [] {
        std::vector<Found> found(0x100);
        for (int32_t code = 0; code < 0x100; ++code)
            found[size_t(code)].carried = KeyOfInLayout(0x3000 + code, found[size_t(code)].step);
        return found;
    }();
    if (plain < 0x3000 || plain > 0x30FF)
        return KeyOfInLayout(plain, step);
    const Found &found = block[size_t(plain - 0x3000)];
    if (found.carried)
        step = found.step;
    return found.carried;
}

// The plain kana under a voiced or semi-voiced one, with its mark.
bool Unmarked(int32_t kana, int32_t &plain, int32_t &mark)
{
    // Undoes KanaWithMark: a match at index i gives the plain kana at i, and the table it was
    // found in tells the mark.
    for (const MarkedKana *table : {&Voiced(), &SemiVoiced()}) {
        for (size_t i = 0; i < table->marked.size(); ++i) {
            if (table->marked[i] != kana)
                continue;
            plain = table->plain[i];
            mark = table == &Voiced() ? VOICED_MARK : SEMI_VOICED_MARK;
            return true;
        }
    }
    return false;
}

}  // namespace

int32_t KanaWithMark(int32_t plain, int32_t mark)
{
    // Any `mark` other than U+309B selects the semi-voiced table, so half-width and combining
    // marks must go through KanaPlainForm first.
    const MarkedKana &table = mark == VOICED_MARK ? Voiced() : SemiVoiced();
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
    // Both keys are found before either step is appended, so a failure leaves `steps` as it was.
    if (!Unmarked(plain, unmarked, mark) || !KeyOf(unmarked, step) || !KeyOf(mark, markStep))
        return false;
    steps.push_back(step);
    steps.push_back(markStep);
    return true;
}

bool IsKanaVoicingMark(int32_t code)
{
    const int32_t plain = KanaPlainForm(code);
    return plain == VOICED_MARK || plain == SEMI_VOICED_MARK;
}

std::string KatakanaOf(const std::string &text)
{
    std::vector<int32_t> codes;
    if (!DecodeUtf8(text, codes))
        return text;
    std::vector<int32_t> shown;
    for (int32_t code : codes) {
        const int32_t plain = KanaPlainForm(code);
        if ((plain == VOICED_MARK || plain == SEMI_VOICED_MARK) && !shown.empty()) {
            // `shown` already holds katakana while the tables hold hiragana, hence the way there
            // and back. For ｶﾞ, カ (0x30AB) turns back into か (0x304B), takes ゛ to give が (0x304C)
            // and is stored as ガ (0x30AC). A second ゛ finds no entry for が and stays a character
            // of its own.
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

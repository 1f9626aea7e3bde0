// Kana typed directly: every kana character against the FM-7's kana layout.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Fm7Kana.h"
#include "Fm7KanaOracle.h"
#include "Fm7KeyMapData.h"
#include "Utf8.h"

namespace {

using fm7oracle::Describe;
using fm7oracle::Utf8Of;

int32_t CodeOf(const std::string &utf8)
{
    std::vector<int32_t> codes;
    EXPECT_TRUE(DecodeUtf8(utf8, codes) && codes.size() == 1) << utf8;
    return codes.empty() ? 0 : codes[0];
}

// The program's own kana layout, key by key against the keyboard's.
TEST(Fm7Kana, LayoutIsTheKeyboardsKeyByKey)
{
    int written = 0;
    for (const fm7oracle::KanaKey &k : fm7oracle::Layout()) {
        const Fm7KanaKey *found = nullptr;
        for (int i = 0; i < fm7KanaKeyCount; ++i) {
            if (fm7KanaKeys[i].fm7Key == k.key)
                found = &fm7KanaKeys[i];
        }
        ASSERT_NE(found, nullptr) << "key " << k.key;
        ++written;
        ASSERT_NE(found->kana, nullptr) << "key " << k.key;
        EXPECT_STREQ(found->kana, k.kana) << "key " << k.key;
        if (k.shifted[0] == '\0') {
            EXPECT_EQ(found->shiftedKana, nullptr) << "key " << k.key;
        } else {
            ASSERT_NE(found->shiftedKana, nullptr) << "key " << k.key;
            EXPECT_STREQ(found->shiftedKana, k.shifted) << "key " << k.key;
        }
    }
    EXPECT_EQ(fm7KanaKeyCount, written) << "keys with kana that the keyboard does not have";
}

// The kana a key step shows: the keyboard's legend of every key, with and
// without shift, and nothing for a key or a shift without kana.
TEST(Fm7Kana, EachKeyStepShowsTheKeyboardsLegend)
{
    std::map<int, const fm7oracle::KanaKey *> byKey;
    for (const fm7oracle::KanaKey &k : fm7oracle::Layout())
        byKey[k.key] = &k;
    for (int key = 0; key <= 100; ++key) {
        const auto found = byKey.find(key);
        EXPECT_EQ(Fm7KanaOfStep({key, false}), found == byKey.end() ? "" : found->second->kana) << "key " << key;
        EXPECT_EQ(Fm7KanaOfStep({key, true}), found == byKey.end() ? "" : found->second->shifted)
            << "key " << key << " with shift";
    }
}

// Every hiragana and katakana character: typable exactly when the keyboard
// types it, and then with the keyboard's keys.
TEST(Fm7Kana, EveryHiraganaAndKatakanaAgreesWithTheKeyboard)
{
    int typable = 0;
    for (int32_t hiragana = 0x3041; hiragana <= 0x3096; ++hiragana) {
        bool ok = false;
        const std::vector<KeyStep> want = fm7oracle::StepsOf(Utf8Of(hiragana), ok);
        for (int32_t code : {hiragana, hiragana + 0x60}) {  // the katakana is 0x60 higher
            std::vector<KeyStep> got;
            EXPECT_EQ(Fm7KanaKeySteps(code, got), ok) << Utf8Of(code);
            EXPECT_EQ(Describe(got), Describe(want)) << Utf8Of(code);
        }
        typable += ok;
    }
    // All but ゐ ゑ ゎ ゕ ゖ.
    EXPECT_EQ(typable, 0x3096 - 0x3041 + 1 - 5);
}

TEST(Fm7Kana, HalfWidthKatakanaAndPunctuation)
{
    const std::string half = "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
    const std::string full = "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフ"
                             "ヘホマミムメモヤユヨラリルレロワン゛゜";
    std::vector<int32_t> halfCodes, fullCodes;
    ASSERT_TRUE(DecodeUtf8(half, halfCodes));
    ASSERT_TRUE(DecodeUtf8(full, fullCodes));
    ASSERT_EQ(halfCodes.size(), fullCodes.size());
    ASSERT_EQ(halfCodes.front(), 0xFF61);
    ASSERT_EQ(halfCodes.back(), 0xFF9F);
    for (size_t i = 0; i < halfCodes.size(); ++i) {
        const int32_t f = fullCodes[i];
        const std::string hiragana = Utf8Of(f >= 0x30A1 && f <= 0x30F6 ? f - 0x60 : f);
        bool ok = false;
        const std::vector<KeyStep> want = fm7oracle::StepsOf(hiragana, ok);
        ASSERT_TRUE(ok) << hiragana;
        std::vector<KeyStep> got;
        EXPECT_TRUE(Fm7KanaKeySteps(halfCodes[i], got)) << Utf8Of(halfCodes[i]);
        EXPECT_EQ(Describe(got), Describe(want)) << Utf8Of(halfCodes[i]);
        EXPECT_EQ(KatakanaOf(Utf8Of(halfCodes[i])), Utf8Of(f));
    }
}

TEST(Fm7Kana, MarksAndCharactersThatAreNoFm7Kana)
{
    // The combining voicing marks type the mark keys too.
    struct Case {
        int32_t code;
        bool typable;
        std::vector<KeyStep> steps;
    };
    const Case cases[] = {
        {0x3099, true, {{48, false}}},  // combining ゛
        {0x309A, true, {{49, false}}},  // combining ゜
        {0x30F7, false, {}},            // ヷ
        {0x30FA, false, {}},            // ヺ
        {0x309F, false, {}},            // ゟ
        {0x30FF, false, {}},            // ヿ
        {0x3000, false, {}},            // ideographic space
        {0x6F22, false, {}},            // 漢
        {'a', false, {}},
        {0xFF41, false, {}},  // full-width a
        {0xFF60, false, {}},  // the code before the half-width forms
        {0xFFA0, false, {}},  // the code after them
        {-1, false, {}},
    };
    for (const Case &c : cases) {
        std::vector<KeyStep> got = {{1, true}};
        EXPECT_EQ(Fm7KanaKeySteps(c.code, got), c.typable) << std::hex << c.code;
        std::vector<KeyStep> want = {{1, true}};
        want.insert(want.end(), c.steps.begin(), c.steps.end());
        EXPECT_EQ(Describe(got), Describe(want)) << std::hex << c.code;  // only appended to
    }
    EXPECT_TRUE(IsKanaVoicingMark(CodeOf("゛")));
    EXPECT_TRUE(IsKanaVoicingMark(CodeOf("ﾟ")));
    EXPECT_FALSE(IsKanaVoicingMark(CodeOf("が")));
}

TEST(Fm7Kana, KatakanaAsTheFm7ShowsThem)
{
    const std::pair<const char *, const char *> cases[] = {
        {"きゃ", "キャ"},     {"ｶﾞｷﾞ", "ガギ"},   {"か゛", "ガ"},   {"ﾊﾟﾋﾟ", "パピ"}, {"ｳﾞ", "ヴ"},
        {"か\u3099", "ガ"},   {"゛", "゛"},       {"aﾞ", "a゛"},    {"ガ゛", "ガ゛"}, {"ﾏﾞ", "マ゛"},
        {"ー、。", "ー、。"}, {"kanji", "kanji"}, {"漢字", "漢字"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KatakanaOf(c.first), c.second) << c.first;
    // Text that is not UTF-8 comes back as it is.
    EXPECT_EQ(KatakanaOf("\xff\xe3\x81"), "\xff\xe3\x81");
}

}  // namespace

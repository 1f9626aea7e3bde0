// Kana arriving as characters: each kana the FM-7 can type has one spelling
// in the table, and typing it types that kana's keys. The keys expected come
// from the FM-7's kana layout (Fm7KanaOracle.h), not from the table.
#include "Fm7KanaOracle.h"
#include "KanaInput.h"
#include "KanaSpelling.h"
#include "Keystrokes.h"
#include "RomajiConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The keys of everything committed so far.
std::vector<KeyStep> CommittedSteps(const RomajiConverter &converter)
{
    std::vector<KeyStep> steps;
    for (const RomajiEntry &entry : converter.chunkEntries())
        for (const KeyStep &step : entry.steps)
            if (step.fm7Key != 0)
                steps.push_back(step);
    return steps;
}

RomajiConverter Fresh()
{
    RomajiConverter converter;
    ResetFm7KeyMap(converter.keyMap);
    MakeJaKeyboardMap(converter.keyMap);
    return converter;
}

std::vector<int32_t> Codes(const std::string &utf8)
{
    std::vector<int32_t> codes;
    EXPECT_TRUE(DecodeUtf8(utf8, codes)) << utf8;
    return codes;
}

// Every kana on the FM-7's keys, voiced and semi-voiced ones, and the small
// ya/yu/yo after each kana of the i row that takes them.
std::vector<std::string> TypableKana()
{
    std::vector<std::string> kana;
    for (const fm7oracle::KanaKey &k : fm7oracle::Layout()) {
        if (std::string(k.kana) != "゛" && std::string(k.kana) != "゜")
            kana.push_back(k.kana);
        if (*k.shifted)
            kana.push_back(k.shifted);
    }
    for (const auto &pair : fm7oracle::Voiced())
        kana.push_back(pair.first);
    for (const auto &pair : fm7oracle::SemiVoiced())
        kana.push_back(pair.first);
    for (const char *i : {"き", "し", "ち", "に", "ひ", "み", "り", "ぎ", "じ", "び", "ぴ"})
        for (const char *small : {"ゃ", "ゅ", "ょ"})
            kana.push_back(std::string(i) + small);
    return kana;
}

TEST(KanaSpellingTest, EveryTypableKanaHasOneSpellingThatTypesItsKeys)
{
    for (const std::string &kana : TypableKana()) {
        SCOPED_TRACE(kana);
        const char *romaji = KanaSpelling(kana);
        ASSERT_NE(romaji, nullptr);
        RomajiConverter converter = Fresh();
        for (const char *c = romaji; *c; ++c)
            converter.TypeCharacter(*c);
        // Committed as one whole chunk, nothing left pending.
        EXPECT_EQ(converter.committedChunks(), std::vector<std::string>{romaji});
        EXPECT_EQ(converter.inputBuffer(), "");
        bool ok = false;
        const std::vector<KeyStep> expected = fm7oracle::StepsOf(kana, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(fm7oracle::Describe(CommittedSteps(converter)), fm7oracle::Describe(expected)) << romaji;
    }
}

TEST(KanaSpellingTest, TheUsualSpellingIsChosenAndUntypableKanaHaveNone)
{
    const struct {
        const char *kana, *romaji;
    } cases[] = {
        {"ん", "nn"}, {"っ", "xtu"}, {"ー", "-"},  {"、", ","}, {"。", "."},  {"きゃ", "kya"},
        {"ぁ", "xa"}, {"ゃ", "xya"}, {"し", "si"}, {"・", "/"}, {"を", "wo"}, {"ゔ", "vu"},
    };
    for (const auto &c : cases) {
        ASSERT_NE(KanaSpelling(c.kana), nullptr) << c.kana;
        EXPECT_STREQ(KanaSpelling(c.kana), c.romaji) << c.kana;
    }
    for (const char *kana : {"ゐ", "ゑ", "ゎ", "ゕ", "漢", "a", ""})
        EXPECT_EQ(KanaSpelling(kana), nullptr) << kana;
}

// Kana typed one character at a time, in any of their forms, end as the
// romaji of the same text does; a pasted text ends the same.
TEST(KanaInputTest, KanaInEveryFormTypeAsTheirRomaji)
{
    const struct {
        const char *what, *text, *romaji;
    } cases[] = {
        {"hiragana", "にゃんぎょうざ、", "nyanngyouza,"},
        {"katakana", "ニャンギョウザ。", "nyanngyouza."},
        {"half-width, marks as keys", "ﾆｬﾝｷﾞｮｳｻﾞ｡", "nyanngyouza."},
        {"combining marks", "か\u3099は\u309Aう\u3099ぁ", "gapava"},
        {"small kana alone and after a kana that does not take them", "ゃあゃっ", "xyaaxyaxtu"},
        {"romaji and kana mixed: a lone n before a kana is ん", "kanジshinぶん", "kannzishinnbunn"},
        {"undrawable kana, blanks and marks on nothing are dropped", "ゐ カ ゛゛ ゛キ\nャ", "gakya"},
        {"a voiced kana then its small kana", "ﾃﾞｨﾌｧ", "dhifa"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RomajiConverter romaji = Fresh();
        for (const char *p = c.romaji; *p; ++p)
            romaji.TypeCharacter(*p);

        RomajiConverter typed = Fresh();
        KanaInput input;
        for (int32_t code : Codes(c.text))
            input.Type(typed, code);
        EXPECT_EQ(typed.committedChunks(), romaji.committedChunks()) << "typed";
        EXPECT_EQ(typed.inputBuffer(), romaji.inputBuffer()) << "typed";

        RomajiConverter pasted = Fresh();
        KanaInput pasteInput;
        pasteInput.TypeText(pasted, Codes(c.text));
        EXPECT_EQ(pasted.committedChunks(), romaji.committedChunks()) << "pasted";
        EXPECT_EQ(pasted.inputBuffer(), romaji.inputBuffer()) << "pasted";
    }
}

// A paste that starts with the small kana of a kana typed just before it
// joins that kana; BS after a joined kana takes back its romaji as typed.
TEST(KanaInputTest, JoinsReachAcrossAPasteAndBackspaceWorksOnTheSpelling)
{
    RomajiConverter converter = Fresh();
    KanaInput input;
    input.Type(converter, 0x30C6);               // テ
    input.TypeText(converter, Codes("゛ィャ"));  // デ, then ディ, then a small ャ alone
    EXPECT_EQ(converter.committedChunks(), (std::vector<std::string>{"dhi", "xya"}));
    converter.Backspace();
    EXPECT_EQ(converter.inputBuffer(), "xy");
    input.Forget();
    input.Type(converter, 'a');
    EXPECT_EQ(converter.committedChunks(), (std::vector<std::string>{"dhi", "xya"}));
}

TEST(KanaInputTest, PastedTextDecodesPastMalformedBytes)
{
    EXPECT_EQ(CodesOfText("k\xE3\x81\xA1\xFF"
                          "a\xE3\x81"),
              (std::vector<int32_t>{'k', 0x3061, 'a'}));
}

}  // namespace

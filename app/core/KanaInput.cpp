#include "KanaInput.h"

#include <cstring>

#include "Fm7Kana.h"
#include "KanaSpelling.h"
#include "Utf8.h"

namespace {

// A kana arriving as a character ends the romaji pending before it, as an
// input method commits its text when a kana comes: a lone "n" commits as ん,
// and any other pending romaji is dropped, so that the kana's spelling
// starts afresh instead of continuing it ("k" then ア would otherwise give
// カ, a kana the user never typed).
void EndPendingRomaji(RomajiConverter &converter)
{
    converter.EndPending(PendingRest::Drop);
}

// Types a kana's spelling after ending the romaji pending before it.
void TypeSpelling(RomajiConverter &converter, const char *romaji)
{
    EndPendingRomaji(converter);
    for (const char *c = romaji; *c != '\0'; ++c)
        converter.TypeCharacter(int32_t(*c));
}

}  // namespace

void KanaInput::Type(RomajiConverter &converter, int32_t code)
{
    const int32_t kana = KanaPlainForm(code);
    if (kana == 0) {
        if (RomajiCharacter(code) != 0) {
            lastKana_.clear();
            converter.TypeCharacter(code);
        }
        return;
    }
    if (!lastKana_.empty()) {
        const std::string joined = JoinedKana(lastKana_, kana);
        if (!joined.empty()) {
            // The last spelling was typed as a whole after the characters
            // before it, so as many BS take exactly it back.
            for (size_t i = std::strlen(KanaSpelling(lastKana_)); i > 0; --i)
                converter.Backspace();
            TypeSpelling(converter, KanaSpelling(joined));
            lastKana_ = joined;
            return;
        }
    }
    const std::string alone = EncodeUtf8(kana);
    if (const char *romaji = KanaSpelling(alone)) {
        TypeSpelling(converter, romaji);
        lastKana_ = alone;
    }
}

void KanaInput::TypeText(RomajiConverter &converter, const std::vector<int32_t> &codes)
{
    // Kana that join the one typed before the text take it back, as Type does.
    size_t i = 0;
    for (; i < codes.size() && !lastKana_.empty(); ++i) {
        const int32_t kana = KanaPlainForm(codes[i]);
        if (kana == 0 && RomajiCharacter(codes[i]) == 0)
            continue;  // dropped, and no break of a pair
        if (kana == 0 || JoinedKana(lastKana_, kana).empty())
            break;
        Type(converter, codes[i]);
    }

    // The rest looks ahead instead of taking spellings back: a kana waits
    // in `held` until the next kana shows whether the two join. The slots
    // are unbound meanwhile, so that no character writes the display (each
    // write copies the whole committed line); one Refresh shows the end.
    RomajiDisplaySlots shown = std::move(converter.slots);
    converter.slots = RomajiDisplaySlots();
    std::string held = lastKana_;
    bool heldTyped = true;  // the held kana is already in the converter
    const auto flush = [&] {
        if (!held.empty() && !heldTyped)
            TypeSpelling(converter, KanaSpelling(held));
        heldTyped = true;
    };
    for (; i < codes.size(); ++i) {
        const int32_t kana = KanaPlainForm(codes[i]);
        if (kana == 0) {
            if (RomajiCharacter(codes[i]) != 0) {
                flush();
                held.clear();
                converter.TypeCharacter(codes[i]);
            }
            continue;
        }
        if (!held.empty() && !heldTyped) {
            const std::string joined = JoinedKana(held, kana);
            if (!joined.empty()) {
                held = joined;
                continue;
            }
        }
        const std::string alone = EncodeUtf8(kana);
        if (KanaSpelling(alone)) {
            flush();
            held = alone;
            heldTyped = false;
        }
    }
    flush();
    lastKana_ = held;
    converter.slots = std::move(shown);
    converter.Refresh();
}

std::vector<int32_t> CodesOfText(const std::string &utf8)
{
    return KuDecodeUtf8Skipping(utf8);
}

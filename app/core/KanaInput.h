// Characters on their way to the romaji converter: romaji passes as it is,
// and a kana is typed as the table's own spelling of it (KanaSpelling), so
// the converter, its display and BS treat it exactly as typed romaji.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RomajiConverter.h"

class KanaInput {
public:
    // Types one character. A kana that joins the kana typed just before it
    // (a small kana after キ, a voicing mark after カ) takes that one back
    // and types the pair's spelling: キ then ャ give "kya", カ then ゛ give
    // "ga". Kana the table does not type are dropped, as are characters
    // that spell no romaji; neither breaks a pair. The romaji pending before
    // a kana ends first: a lone "n" or "N" commits as ん, anything else
    // pending is dropped, so the kana types itself and nothing more.
    void Type(RomajiConverter &converter, int32_t code);

    // Types a whole text (a paste) character by character, with the same
    // result as Type for each of them, but writes the converter's display
    // once, at the end: a long text costs no redraw per character.
    void TypeText(RomajiConverter &converter, const std::vector<int32_t> &codes);

    // Something else reached the converter (BS, a clear, a new layout): the
    // last kana typed can no longer be taken back.
    void Forget() { lastKana_.clear(); }

private:
    // The kana typed last, in table form, while nothing else followed it.
    std::string lastKana_;
};

// UTF-8 text (a paste) as character codes; a malformed sequence is skipped
// and decoding goes on after it, with the byte that broke it off read again
// as the start of the next character.
std::vector<int32_t> CodesOfText(const std::string &utf8);

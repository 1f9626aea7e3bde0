// Kanji read into kana. The FM-7 types kana only, so text written in kanji
// and kana mixed is split into words by MeCab with the IPADIC dictionary,
// and each word that holds a kanji becomes its dictionary reading, in
// katakana as it is written (は as ハ, not as it is pronounced). Every other
// word (kana, romaji, digits, punctuation, Latin words) passes through
// unchanged, and so does a word the dictionary does not know: its kanji are
// then reported by whoever types the text, as any character the FM-7 cannot
// type. A reading can be wrong (names, rare words), so the words read are
// handed back to be shown.
//
// MeCab (libmecab.so.2 with Debian's UTF-8 IPADIC; on Windows libmecab-2.dll
// with the dictionary in ipadic\, both beside the program) is loaded when
// reading is first asked for, and the tagger is built once per process; nothing links the library, so without
// it everything else works as before. ZENTAKU_MECAB_LIBRARY names another
// library file to load instead; one that does not load (an empty value, a
// path that is not there) is the same as no MeCab.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One word read: as it was written, and the reading put in its place.
struct ReadWord {
    std::string written;
    std::string reading;
};

// What a user does to get reading: the apt-get install line, or on Windows
// the kanji zip (MeCab's DLL and the UTF-8 IPADIC) unpacked beside the
// programs.
extern const char *const kKanjiReadingInstall;

// True when `code` is a kanji: a CJK ideograph (the unified ideographs and
// their extensions, the compatibility ideographs) or the marks written as
// part of kanji words (々, 〆, 〇).
bool IsKanji(int32_t code);

// True when the UTF-8 `text` holds a kanji.
bool HasKanji(const std::string &text);

// True when reading works: MeCab and its UTF-8 IPADIC load (the first call
// loads them). Otherwise false with `error` saying what is missing and the
// apt-get install line that brings it.
bool KanjiReaderAvailable(std::string &error);

// `text` (UTF-8) with every word that holds a kanji replaced by its
// reading; each such word and its reading appended to `words` when given.
// Text without kanji, and any text when reading is not available, is
// returned as it is.
std::string ReadKanji(const std::string &text, std::vector<ReadWord> *words = nullptr);

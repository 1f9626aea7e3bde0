// Kanji in what reaches the window, read into kana before they are typed
// (KanjiReader.h): a paste is read whole when it is taken (ReadForWindow),
// and the characters of an input-method result, which arrive together, are
// held from the first kanji until no character waits behind them and then
// read as one text, so that 東京 is read as a word and not as 東 and 京
// apart. The status line names the readings used. Without MeCab the kanji
// are dropped as any character the FM-7 cannot type, and the status line
// says how to get reading.
#pragma once

#include <cstdint>
#include <string>

struct ConverterPanel;

struct WindowReading {
    std::string held;  // UTF-8: a kanji and what arrived after it
};

// A typed character (from the keyboard or an input method).
void TypeWindowCharacter(ConverterPanel &panel, int32_t code);
// Reads and types what is held; called before any other input is handled
// and once no character waits.
void EndWindowReading(ConverterPanel &panel);

// `text` with its kanji read, for the window; `status` gets what the status
// line says about it: "Kanji read as: ﾄｳｷｮｳ ｴｷ" (the readings in the bitmap
// fonts' katakana), how many kanji were not known, or without MeCab the
// hint to install it; "" when `text` holds no kanji.
std::string ReadForWindow(const std::string &text, std::string &status);

/*
 * Routes each typed character either straight to the panel's kana input or, from the first kanji
 * on when a reader is available, into a buffer. A non-empty buffer is itself the sign that holding
 * is under way. Ending the hold converts the buffer as one text, types the result and reports the
 * readings.
 */
#include "WindowReading.h"

#include "ConverterPanel.h"
#include "KanaInput.h"
#include "KanjiReader.h"
#include "QvGLSLJisX0201.h"
#include "Utf8.h"

#include <vector>

namespace {

// Held characters are read once this many bytes wait, whatever follows.
constexpr size_t HELD_LIMIT = 1 << 16;

bool ReadingAvailable()
{
    std::string error;
    return KanjiReaderAvailable(error);
}

void ShowStatus(ConverterPanel &panel, const std::string &text)
{
    // An empty text leaves the line as it was, so input without kanji does not wipe an earlier
    // message.
    if (!text.empty())
        SetStatusLine(panel, text);
}

size_t KanjiCount(const std::string &text)
{
    size_t n = 0;
    for (int32_t code : CodesOfText(text))
        n += IsKanji(code) ? 1 : 0;
    return n;
}

}  // namespace

std::string ReadForWindow(const std::string &text, std::string &status)
{
    status.clear();
    if (!HasKanji(text))
        return text;
    if (!ReadingAvailable()) {
        status = std::string("Kanji dropped: to read them, ") + kKanjiReadingInstall;
        return text;
    }
    std::vector<ReadWord> words;
    const std::string read = ReadKanji(text, &words);
    // Kanji without a reading remain in the result, so two left there give "2 kanji not in the
    // dictionary, dropped. ".
    const size_t unknown = KanjiCount(read);
    if (unknown > 0)
        status = std::to_string(unknown) + " kanji not in the dictionary, dropped. ";
    if (!words.empty()) {
        status += "Kanji read as:";
        for (const ReadWord &w : words)
            status += " " + QvGLSLJisX0201FromUtf8(w.reading);
    }
    return read;
}

void TypeWindowCharacter(ConverterPanel &panel, int32_t code)
{
    WindowReading &r = panel.reading;
    // Kana and romaji queue here too, or they would overtake the kanji before them.
    if (!r.held.empty()) {
        r.held += EncodeUtf8(code);
        if (r.held.size() >= HELD_LIMIT)
            EndWindowReading(panel);
        return;
    }
    if (IsKanji(code)) {
        if (ReadingAvailable()) {
            r.held = EncodeUtf8(code);
            return;
        }
        // Only the status is wanted here; the kanji itself still goes on to Type below.
        std::string status;
        ReadForWindow(EncodeUtf8(code), status);
        ShowStatus(panel, status);
    }
    panel.kanaInput.Type(panel.converter, code);
}

void EndWindowReading(ConverterPanel &panel)
{
    WindowReading &r = panel.reading;
    if (r.held.empty())
        return;
    const std::string held = std::move(r.held);
    // A moved-from string has no guaranteed content, and leftovers would keep the hold open.
    r.held.clear();
    std::string status;
    const std::string read = ReadForWindow(held, status);
    panel.kanaInput.TypeText(panel.converter, CodesOfText(read));
    ShowStatus(panel, status);
}

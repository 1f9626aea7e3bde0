// zentaku-keys' typing: each input (an argument or a line of standard input)
// is typed as an input method would, and the keys of its chunks written as
// they commit. The rules for where romaji ends are those of a line that is
// known whole: a lone "n" with nothing that can continue it becomes ん; a
// kana, a blank after "n", a character that cannot be typed and the end of
// the input end the romaji before them; text that can never spell romaji is
// reported a character at a time and typing goes on after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KeyboardLayout.h"
#include "KanjiReader.h"
#include "Send.h"
#include "RomajiConverter.h"

struct KeysOptions {
    KeyboardLayout layout = KeyboardLayout::JA;
    bool chunks = false;
    bool kana = false;
    bool help = false;
    bool version = false;
    bool send = false;
    bool read = false;  // kanji read into kana first (KanjiReader.h)
    bool timingGiven = false;
    SendTiming timing;
    std::vector<std::string> inputs;
};

// Bytes as a message can show them: controls, and with `asciiOnly` or in
// text that is not valid UTF-8 every byte from 0x80 on, as \xNN.
std::string Printable(const std::string &text, bool asciiOnly);

// "zentaku-keys: " + text on standard error. On a terminal (standard output
// or standard error) it is written at once, after everything written to
// standard output before it; otherwise messages are gathered and written in
// blocks, so that an input with a problem costs no more writes than one
// without.
void Message(const std::string &text, const std::string &more = std::string());
// Writes the messages gathered so far.
void FlushMessages();

// Text kept for a message, cut at LIMIT bytes ("..." marks the cut).
struct MessageText {
    std::string text;
    bool cut = false;
    void Clear() { text.clear(), cut = false; }
    void Add(const char *bytes, size_t n)
    {
        if (n == 0 || cut)
            return;
        if (text.size() + n > LIMIT) {
            Cut(bytes, n);
        } else if (n == 1) {
            text.push_back(*bytes);
        } else {
            text.append(bytes, n);
        }
    }
    static constexpr size_t LIMIT = 1 << 20;
    // The text up to LIMIT, ended before a character that is cut off there.
    void Cut(const char *bytes, size_t n);
    // The text, cut at `limit` bytes (on a character's first byte) when shorter.
    std::string Show(bool asciiOnly, size_t limit = std::string::npos) const;
};

// A growing byte buffer for the output, with a cheap append of short texts.
class OutputText {
public:
    static constexpr size_t SHORT = 16;
    // A text of at most SHORT bytes, kept padded so that it is copied whole,
    // also from its second byte.
    struct Short {
        char bytes[SHORT + 1] = {};
        size_t length = 0;
        bool fits = false;  // the text is this short
    };
    // `text` as a Short: fits when it is short enough.
    static Short ShortOf(const std::string &text)
    {
        Short s;
        if (text.size() <= SHORT) {
            std::memcpy(s.bytes, text.data(), text.size());
            s.length = text.size();
            s.fits = true;
        }
        return s;
    }

    size_t size() const { return size_; }
    const char *data() const { return bytes_; }
    void clear() { size_ = 0; }
    void resize(size_t n) { size_ = n < size_ ? n : size_; }
    void Append(const char *text, size_t n)
    {
        if (n == 0)
            return;  // `text` may then be null, which memcpy does not take
        Reserve(n);
        std::memcpy(bytes_ + size_, text, n);
        size_ += n;
    }
    // `text` from its byte `from` (0 or 1) on.
    void Append(const Short &text, size_t from = 0)
    {
        Reserve(SHORT);
        std::memcpy(bytes_ + size_, text.bytes + from, SHORT);  // a fixed size: one move
        size_ += text.length - from;
    }
    OutputText &operator+=(const std::string &text)
    {
        Append(text.data(), text.size());
        return *this;
    }
    OutputText &operator+=(char c)
    {
        Reserve(1);
        bytes_[size_++] = c;
        return *this;
    }

private:
    void Reserve(size_t n)
    {
        if (capacity_ - size_ < n) {
            storage_.resize(2 * (size_ + n) + 256);
            bytes_ = storage_.data();
            capacity_ = storage_.size();
        }
    }
    std::vector<char> storage_;
    char *bytes_ = nullptr;  // storage_'s
    size_t capacity_ = 0;
    size_t size_ = 0;
};

class InputTyper {
public:
    explicit InputTyper(const KeysOptions &options);

    void Begin();
    // Types one character of the input.
    void Type(int32_t code);
    // Types the ASCII characters of the input at `bytes`, at most `n`, up to
    // the first line feed or byte from 0x80 on; returns how many it typed.
    size_t TypeAscii(const char *bytes, size_t n);
    // The input ends here: writes its last line and reports its problems,
    // quoting the input, which is `input` followed by the `restLength` bytes
    // at `rest`. False when it had any.
    bool End(const MessageText &input, const char *rest = nullptr, size_t restLength = 0);
    // The current input is abandoned (invalid UTF-8): what it held back is
    // not written; the inputs before it are.
    void Abandon();
    // Writes the output of the inputs that have ended.
    void Finish() { Write(); }

    bool interactive = false;  // standard output is a terminal
    std::vector<SendKeystroke> keystrokes;
    // The first keystroke that the layout has no key for, for --send.
    std::string missing;

private:
    // With --read (Reading.cpp): the input's text is gathered and read
    // a piece at a time, at a blank or punctuation once a piece is long, so
    // that memory stays small; the words read are named when it ends.
    void Gather(const char *bytes, size_t n, bool boundary);
    void ReadGathered();
    void EndReading();
    bool reading_ = false;  // gathering, not typing
    std::string gathered_;
    MessageText readText_;  // what was typed, for the messages
    std::vector<ReadWord> readWords_;
    size_t readWordCount_ = 0;

    struct Fed {
        char byte;
        long long character;  // its place in the input
    };
    inline void Feed(char byte, long long character);
    // Feed for the printable ASCII bytes at `bytes` (at most `n`) that
    // follow character_, up to the first other byte; returns their number.
    size_t FeedRun(const char *bytes, size_t n);
    void PassOver();
    void EndRomaji();
    void LoneN(char n);
    void TypeKana(int32_t code);
    void FlushKana();
    void EmitChunk(const TakenChunk &chunk);
    // When the output is the keys alone and the chunk's keys are short:
    // appends them (the first key of a line without its tab) and returns
    // true; otherwise false, and the chunk goes through EmitChunk.
    bool AppendShortKeys(const TakenChunk &chunk);
    void Emit(const char *text, size_t textLength, const std::string &kana, const KeyStep *steps, size_t stepCount);
    const std::string &KatakanaOfEntry(const RomajiEntry &entry)
    {
        return entryKatakana_[size_t(&entry - romajiTable)];
    }
    const std::string &KeysOfEntry(const RomajiEntry &entry) { return entryKeys_[size_t(&entry - romajiTable)]; }
    void Problem(std::string text);
    void Collect(const char *chunk, size_t chunkLength, const KeyStep &step, const std::string &text);
    void Write();

    const KeysOptions &options_;
    bool keysOnly_;  // the output is the keys alone (no --chunks, --kana or --send)
    RomajiConverter converter_;
    const RomajiEntry *nn_ = nullptr;  // the table's "nn", which a lone "n" commits as
    // The places in the input of the last romaji characters fed, a ring: the
    // input buffer holds the newest of them.
    static constexpr size_t FED_RING = 16;  // a power of two above the longest romaji
    long long fed_[FED_RING] = {};
    size_t fedCount_ = 0;
    // Keystroke texts of the layout by key number and shift, made once.
    std::vector<std::string> keyTexts_;
    // Each entry's kana in katakana (with --kana), and its keystroke texts,
    // each after a tab.
    std::vector<std::string> entryKatakana_;
    std::vector<std::string> entryKeys_;
    std::vector<OutputText::Short> entryShortKeys_;  // the same, where it is short
    std::vector<OutputText::Short> entryShortKatakana_;
    // With --chunks or --send, each entry's chunk as the committed line
    // shows it, typed in small letters [0] and in capitals [1].
    std::vector<std::string> entryChunks_[2];
    std::vector<KeyStep> kanaSteps_;
    bool firstKey_ = true;
    // Output not yet written: the lines of inputs that have ended, from
    // lineStart_ on the current input's.
    OutputText held_;
    size_t lineStart_ = 0;
    // The --kana line, written after the keys' line: held whole.
    OutputText kanaLine_;
    std::vector<std::string> problems_;
    size_t problemCount_ = 0;
    long long character_ = 0;  // of the input, counting characters, not bytes
    // The last kana typed, while a voicing mark may join it.
    struct {
        std::string text;  // as typed
        std::string kana;  // in katakana
        std::vector<KeyStep> steps;
    } kana_;
    bool hasKana_ = false;
};

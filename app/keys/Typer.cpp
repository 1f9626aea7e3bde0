#include "Typer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "ConsoleText.h"
#include "Fm7Kana.h"
#include "Keystrokes.h"
#include "Utf8.h"

namespace {

// Output of one input held back until the input ends, so that an input
// found to be invalid UTF-8 writes nothing; past this it is written early.
constexpr size_t HELD_OUTPUT_LIMIT = 1 << 20;
// Output of ended inputs written once it reaches this size (on a terminal,
// each input's as it ends).
constexpr size_t OUTPUT_BLOCK = 1 << 16;
// Messages after an input's first quote at most this much of it.
constexpr size_t REPEATED_QUOTE_LIMIT = 1 << 10;
// Problems of one input reported one by one; beyond, only their number.
constexpr size_t PROBLEM_LIMIT = 1000;
// Gathered messages written once they reach this size.
constexpr size_t MESSAGE_BLOCK = 1 << 16;

std::string gatheredMessages;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How to write a Hepburn long vowel (ō, ô and their capitals) in romaji,
// or "" for any other character.
std::string LongVowelHint(int32_t code)
{
    struct Vowel {
        int32_t macron, circumflex;  // the small letters; a capital is 1 (macron) or 0x20 lower
        const char *spellings[3];
    };
    static const Vowel vowels[] = {
        {0x0101, 0x00E2, {"aa", "a-", nullptr}}, {0x012B, 0x00EE, {"ii", "i-", nullptr}},
        {0x016B, 0x00FB, {"uu", "u-", nullptr}}, {0x0113, 0x00EA, {"ei", "ee", "e-"}},
        {0x014D, 0x00F4, {"ou", "oo", "o-"}},
    };
    for (const Vowel &v : vowels) {
        const bool capital = code == v.macron - 1 || code == v.circumflex - 0x20;
        if (!capital && code != v.macron && code != v.circumflex)
            continue;
        // Capitals are written in capitals: mixed case spells nothing.
        std::string hint = "; write " + EncodeUtf8(code) + " as ";
        const int count = v.spellings[2] ? 3 : 2;
        for (int i = 0; i < count; ++i) {
            std::string spelling = v.spellings[i];
            for (char &c : spelling)
                c = capital && c >= 'a' && c <= 'z' ? char(c - 32) : c;
            hint += (i == 0 ? "" : i == count - 1 ? " or " : ", ") + spelling;
        }
        return hint;
    }
    return std::string();
}

bool MessagesAtOnce()
{
    static const bool atOnce = ConsoleTextIsTerminal(1) || ConsoleTextIsTerminal(2);
    return atOnce;
}

}  // namespace

namespace {

// Appends Printable of the `n` bytes at `text` to `out`.
void AppendPrintable(std::string &out, const char *text, size_t n, bool asciiOnly)
{
    // Printable ASCII, most of what a message quotes, shows as it is.
    if (std::all_of(text, text + n, [](char c) { return c >= ' ' && c < 0x7F; })) {
        out.append(text, n);
        return;
    }
    bool valid = true;
    if (!asciiOnly) {
        Utf8Decoder decoder;
        int32_t code = 0;
        for (size_t i = 0; i < n && valid; ++i)
            valid = decoder.Feed(uint8_t(text[i]), code) != Utf8Decoder::Result::Bad;
        valid = valid && !decoder.InSequence();
    }
    asciiOnly = asciiOnly || !valid;
    out.reserve(out.size() + n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F || (asciiOnly && b >= 0x80)) {
            static const char digits[] = "0123456789abcdef";
            const char hex[4] = {'\\', 'x', digits[b >> 4], digits[b & 15]};
            out.append(hex, 4);
        } else {
            out += char(b);
        }
    }
}

// Appends MessageText::Show of the `size` bytes at `text` (`cut`: cut off
// at the input's limit) to `out`.
void AppendShown(std::string &out, const char *text, size_t size, bool cut, bool asciiOnly, size_t limit)
{
    if (size <= limit) {
        AppendPrintable(out, text, size, asciiOnly);
        if (cut)
            out += "...";
        return;
    }
    size_t end = limit;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    AppendPrintable(out, text, end, asciiOnly);
    out += "...";
}

// The quote that begins a message about an input: the input as
// AppendShown shows it, in double quotes, then ": ".
std::string Quote(const char *text, size_t size, bool cut, size_t limit)
{
    std::string quote;
    quote.reserve(std::min(size, limit) + 8);
    quote += '"';
    AppendShown(quote, text, size, cut, false, limit);
    quote += "\": ";
    return quote;
}

}  // namespace

std::string Printable(const std::string &text, bool asciiOnly)
{
    std::string out;
    AppendPrintable(out, text.data(), text.size(), asciiOnly);
    return out;
}

void Message(const std::string &text, const std::string &more)
{
    gatheredMessages += "zentaku-keys: ";
    gatheredMessages += text;
    gatheredMessages += more;
    gatheredMessages += '\n';
    if (MessagesAtOnce()) {
        std::fflush(stdout);
        FlushMessages();
    } else if (gatheredMessages.size() >= MESSAGE_BLOCK) {
        FlushMessages();
    }
}

void FlushMessages()
{
    ConsoleTextWrite(stderr, gatheredMessages.data(), gatheredMessages.size());
    gatheredMessages.clear();
}

void MessageText::Cut(const char *bytes, size_t n)
{
    text.append(bytes, std::min(n, LIMIT - text.size()));
    cut = true;
    // Back to the lead byte of the last character; drop it if it is short.
    size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && (uint8_t(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return;
    const uint8_t b = uint8_t(text[lead - 1]);
    const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (text.size() - (lead - 1) < length)
        text.resize(lead - 1);
}

std::string MessageText::Show(bool asciiOnly, size_t limit) const
{
    std::string out;
    AppendShown(out, text.data(), text.size(), cut, asciiOnly, limit);
    return out;
}

InputTyper::InputTyper(const KeysOptions &options)
    : reading_(options.read), options_(options), keysOnly_(!options.chunks && !options.kana && !options.send)
{
    converter_.SelectKeyboard(options.layout);
    nn_ = MatchRomaji("nn", 2).entry;
    for (int32_t key = 0; key < FM7_KEY_COUNT; ++key) {
        for (bool shift : {false, true})
            keyTexts_.push_back(KeystrokeText(converter_.keyMap, KeyStep{key, shift}));
    }
    entryKatakana_.resize(ROMAJI_TABLE_SIZE);
    entryKeys_.resize(ROMAJI_TABLE_SIZE);
    entryShortKeys_.resize(ROMAJI_TABLE_SIZE);
    if (options.kana)
        entryShortKatakana_.resize(ROMAJI_TABLE_SIZE);
    for (std::vector<std::string> &texts : entryChunks_)
        texts.resize(ROMAJI_TABLE_SIZE);
    for (size_t i = 0; i < size_t(ROMAJI_TABLE_SIZE); ++i) {
        const RomajiEntry &entry = romajiTable[i];
        if (options.kana)
            entryKatakana_[i] = KatakanaOf(entry.kana);
        if (options.chunks || options.send) {
            for (bool capitals : {false, true}) {
                const TakenChunk taken{&entry, capitals};
                entryChunks_[capitals][i] = CommittedChunkText(TakenChunkText(taken), entry);
            }
        }
        for (const KeyStep &step : entry.steps) {
            if (step.fm7Key < 0 || step.fm7Key >= FM7_KEY_COUNT)
                continue;
            const std::string &key = keyTexts_[size_t(step.fm7Key) * 2 + step.shift];
            if (!key.empty())
                entryKeys_[i] += '\t' + key;
        }
        entryShortKeys_[i] = OutputText::ShortOf(entryKeys_[i]);
        if (options.kana)
            entryShortKatakana_[i] = OutputText::ShortOf(entryKatakana_[i]);
    }
}

void InputTyper::Abandon()
{
    held_.resize(lineStart_);
    Write();
}

void InputTyper::Begin()
{
    converter_.ClearInput();
    firstKey_ = true;
    lineStart_ = held_.size();
    kanaLine_.clear();
    problems_.clear();
    problemCount_ = 0;
    character_ = 0;
    hasKana_ = false;
    gathered_.clear();
    readText_.Clear();
    readWords_.clear();
    readWordCount_ = 0;
}

void InputTyper::Type(int32_t code)
{
    if (reading_) {
        const std::string bytes = EncodeUtf8(code);
        Gather(bytes.data(), bytes.size(), !IsKanji(code) && (code < 0x3040 || code > 0x30FF));
        return;
    }
    ++character_;
    if (code == ' ' || code == '\t' || code == '\r' || code == 0x3000) {
        // A blank is not typed, and romaji goes on across it ("k a" is か),
        // but it ends a lone "n": "hon hon" is ホンホン.
        if (converter_.PendingIsLoneN())
            EndRomaji();
        return;
    }
    if (const int32_t ascii = RomajiCharacter(code)) {
        FlushKana();
        Feed(char(ascii), character_);
        return;
    }
    // Anything else ends the romaji before it.
    EndRomaji();
    kanaSteps_.clear();
    if (Fm7KanaKeySteps(code, kanaSteps_)) {
        TypeKana(code);
        return;
    }
    char unicode[16];
    std::snprintf(unicode, sizeof unicode, "U+%04X", unsigned(code));
    std::string text = "character ";
    text.reserve(96);
    text += std::to_string(character_);
    text += " \"";
    const std::string utf8 = EncodeUtf8(code);
    AppendPrintable(text, utf8.data(), utf8.size(), false);
    text += "\" (";
    text += unicode;
    text += ") cannot be typed on the FM-7";
    text += LongVowelHint(code);
    Problem(std::move(text));
}

void InputTyper::Feed(char byte, long long character)
{
    fed_[fedCount_++ % FED_RING] = character;
    const TypedRomaji typed = converter_.TypeAndTake(byte);
    for (int i = 0; i < typed.count; ++i)
        EmitChunk(typed.chunks[i]);
    if (typed.stuck)
        PassOver();
}

void InputTyper::PassOver()
{
    // The pending text can never commit. Before this character it could, so
    // it is at most an entry's length, the newest of the characters fed.
    const std::string &buffer = converter_.inputBuffer();
    const size_t n = buffer.size();
    Fed pending[FED_RING] = {};
    for (size_t i = 0; i < n && i < FED_RING; ++i)
        pending[i] = Fed{buffer[i], fed_[(fedCount_ - n + i) % FED_RING]};
    converter_.ClearInput();
    if (n == 2 && (pending[0].byte == 'n' || pending[0].byte == 'N') && !IsLetter(pending[1].byte) && nn_) {
        // Nothing can continue this "n" ("hon1", "n!"): it is ん.
        LoneN(pending[0].byte);
    } else {
        // Its first character spells nothing here: it is passed over, and
        // the rest is typed again from there, as input methods pass such
        // letters through ("ka10kana", "lsshita").
        std::string text = "character ";
        text.reserve(64);
        text += std::to_string(pending[0].character);
        text += " \"";
        AppendPrintable(text, &pending[0].byte, 1, false);
        text += "\" spells no romaji here; passed over";
        Problem(std::move(text));
    }
    for (size_t i = 1; i < n; ++i)
        Feed(pending[i].byte, pending[i].character);
}

size_t InputTyper::TypeAscii(const char *bytes, size_t n)
{
    auto ends = [](char c) { return c == '\n' || uint8_t(c) >= 0x80; };
    if (reading_) {
        size_t end = 0;
        while (end < n && !ends(bytes[end]))
            ++end;
        Gather(bytes, end, true);
        return end;
    }
    size_t i = 0;
    while (i < n) {
        const char c = bytes[i];
        if (c > ' ' && c < 0x7F) {
            // Printable ASCII is romaji: what Type does for it, a run at a time.
            if (hasKana_)
                FlushKana();
            i += FeedRun(bytes + i, n - i);
        } else if (ends(c)) {
            break;
        } else {
            Type(int32_t(c));
            ++i;
        }
    }
    return i;
}

inline bool InputTyper::AppendShortKeys(const TakenChunk &chunk)
{
    const OutputText::Short &shortKeys = entryShortKeys_[size_t(chunk.entry - romajiTable)];
    if (!keysOnly_ || !shortKeys.fits)
        return false;
    // The first key of the line has no tab before it.
    const size_t tab = firstKey_ && shortKeys.length > 0 ? 1 : 0;
    held_.Append(shortKeys, tab);
    firstKey_ = firstKey_ && shortKeys.length == 0;
    if (held_.size() > lineStart_ + HELD_OUTPUT_LIMIT)
        Write();
    return true;
}

size_t InputTyper::FeedRun(const char *bytes, size_t n)
{
    size_t fed = 0;
    for (;;) {
        const RomajiConverter::TypedRun run = converter_.TypeRun(bytes + fed, n - fed, [this](const TakenChunk &chunk) {
            // Most of all output is short keys alone, appended here without a call.
            if (!AppendShortKeys(chunk))
                EmitChunk(chunk);
        });
        // Where each byte typed stands in the input, as Feed keeps it.
        for (size_t k = run.typed > FED_RING ? run.typed - FED_RING : 0; k < run.typed; ++k)
            fed_[(fedCount_ + k) % FED_RING] = character_ + (long long)(k) + 1;
        fedCount_ += run.typed;
        character_ += (long long)(run.typed);
        fed += run.typed;
        if (!run.stuck)
            return fed;
        PassOver();
    }
}

bool InputTyper::End(const MessageText &given, const char *rest, size_t restLength)
{
    if (options_.read) {
        // The messages quote the text typed, the kana read in place of the kanji.
        EndReading();
        rest = nullptr, restLength = 0;
    }
    EndRomaji();
    FlushKana();
    // The line of all keys, or the empty line after the chunks' lines.
    held_ += '\n';
    if (options_.kana && !options_.chunks) {
        held_.Append(kanaLine_.data(), kanaLine_.size());
        held_ += '\n';
    }
    lineStart_ = held_.size();
    if (interactive) {
        Write();
        std::fflush(stdout);
    } else if (held_.size() >= OUTPUT_BLOCK) {
        Write();
    }
    if (problemCount_ > problems_.size())
        problems_.push_back("and " + std::to_string(problemCount_ - problems_.size()) + " more problems");
    // The first message quotes the input whole (up to its limit); the rest
    // of a long one quote its beginning, so that a long line with many
    // problems does not repeat it for each.
    if (problems_.empty())
        return true;
    // The text quoted: the input as given, then the rest (with --read the
    // text typed); when nothing was given, the rest alone, as it is.
    const char *quoted = rest;
    size_t quotedSize = restLength;
    bool quotedCut = false;
    MessageText joined;
    if (options_.read || !given.text.empty() || given.cut || restLength > MessageText::LIMIT) {
        joined = options_.read ? readText_ : given;
        joined.Add(rest, restLength);
        quoted = joined.text.data();
        quotedSize = joined.text.size();
        quotedCut = joined.cut;
    }
    const std::string whole = Quote(quoted, quotedSize, quotedCut, std::string::npos);
    const std::string cut =
        quotedSize > REPEATED_QUOTE_LIMIT ? Quote(quoted, quotedSize, quotedCut, REPEATED_QUOTE_LIMIT) : std::string();
    for (size_t i = 0; i < problems_.size(); ++i)
        Message(i == 0 || cut.empty() ? whole : cut, problems_[i]);
    return problemCount_ == 0;
}

void InputTyper::EndRomaji()
{
    if (converter_.inputBuffer().empty())
        return;
    const std::string pending = converter_.inputBuffer();
    TypedRomaji taken;
    const PendingEnd end = converter_.EndPending(PendingRest::Drop, &taken);
    if (end == PendingEnd::LoneN) {
        LoneN(pending[0]);  // the chunk taken is the table's "nn", shown as typed
    } else if (end == PendingEnd::Dropped) {
        std::string text = "\"";
        text.reserve(pending.size() + 48);
        AppendPrintable(text, pending.data(), pending.size(), true);
        text += "\" is left pending (it matches no romaji)";
        Problem(std::move(text));
    }
}

// A lone "n" commits as the table's "nn" (ん), shown as typed.
void InputTyper::LoneN(char n)
{
    Emit(&n, 1, options_.kana ? KatakanaOfEntry(*nn_) : std::string(), nn_->steps, std::size(nn_->steps));
}

void InputTyper::TypeKana(int32_t code)
{
    const std::string utf8 = EncodeUtf8(code);
    // A voicing mark joins the kana before it when the two make one kana
    // (ｶﾞ is ガ); that kana waits here until the next character.
    if (hasKana_ && IsKanaVoicingMark(code) && kana_.steps.size() == 1) {
        const std::string joined = KatakanaOf(kana_.text + utf8);
        std::vector<int32_t> joinedCodes;
        if (DecodeUtf8(joined, joinedCodes) && joinedCodes.size() == 1) {
            kana_.text += utf8;
            kana_.kana = joined;
            kana_.steps.insert(kana_.steps.end(), kanaSteps_.begin(), kanaSteps_.end());
            return;
        }
    }
    FlushKana();
    kana_.text = utf8;
    if (options_.kana)
        kana_.kana = KatakanaOf(utf8);
    kana_.steps = kanaSteps_;
    hasKana_ = true;
}

void InputTyper::FlushKana()
{
    if (!hasKana_)
        return;
    hasKana_ = false;
    Emit(kana_.text.data(), kana_.text.size(), kana_.kana, kana_.steps.data(), kana_.steps.size());
}

void InputTyper::EmitChunk(const TakenChunk &chunk)
{
    if (AppendShortKeys(chunk))
        return;
    const size_t index = size_t(chunk.entry - romajiTable);
    // As the committed line shows it: a keep-last chunk without its last
    // character ("kk" shows as "k").
    const RomajiEntry &entry = *chunk.entry;
    const std::string &text = entryChunks_[chunk.capitals][index];
    static const std::string none;
    if (options_.send) {
        Emit(text.data(), text.size(), options_.kana ? KatakanaOfEntry(entry) : none, entry.steps,
             std::size(entry.steps));
        return;
    }
    // What Emit writes, from texts made once per entry.
    const std::string &keys = entryKeys_[index];
    const bool isShort = entryShortKeys_[index].fits;
    if (options_.chunks) {
        held_ += text;
        if (options_.kana) {
            held_ += '\t';
            held_ += KatakanaOfEntry(entry);
        }
        if (isShort) {
            held_.Append(entryShortKeys_[index]);
        } else {
            held_ += keys;
        }
        held_ += '\n';
    } else {
        if (options_.kana) {
            const OutputText::Short &katakana = entryShortKatakana_[index];
            if (katakana.fits) {
                kanaLine_.Append(katakana);
            } else {
                kanaLine_ += KatakanaOfEntry(entry);
            }
        }
        // The first key of the line has no tab before it.
        const size_t tab = firstKey_ && !keys.empty() ? 1 : 0;
        if (isShort) {
            held_.Append(entryShortKeys_[index], tab);
        } else {
            held_.Append(keys.data() + tab, keys.size() - tab);
        }
        firstKey_ = firstKey_ && keys.empty();
    }
    if (held_.size() > lineStart_ + HELD_OUTPUT_LIMIT)
        Write();
}

void InputTyper::Emit(const char *text, size_t textLength, const std::string &kana, const KeyStep *steps,
                      size_t stepCount)
{
    if (options_.chunks) {
        held_.Append(text, textLength);
        if (options_.kana) {
            held_ += '\t';
            held_ += kana;
        }
    } else if (options_.kana) {
        kanaLine_ += kana;
    }
    for (size_t i = 0; i < stepCount; ++i) {
        const KeyStep &step = steps[i];
        if (step.fm7Key < 0 || step.fm7Key >= FM7_KEY_COUNT)
            continue;
        const std::string &key = keyTexts_[size_t(step.fm7Key) * 2 + step.shift];
        if (key.empty())
            continue;
        if (options_.chunks || !firstKey_)
            held_ += '\t';
        held_ += key;
        firstKey_ = false;
        if (options_.send)
            Collect(text, textLength, step, key);
    }
    if (options_.chunks)
        held_ += '\n';
    if (held_.size() > lineStart_ + HELD_OUTPUT_LIMIT)
        Write();
}

void InputTyper::Problem(std::string text)
{
    if (++problemCount_ <= PROBLEM_LIMIT)
        problems_.push_back(std::move(text));
}

void InputTyper::Collect(const char *chunk, size_t chunkLength, const KeyStep &step, const std::string &text)
{
    SendKeystroke k;
    if (!SendKeystrokeOf(converter_.keyMap, step, k)) {
        if (missing.empty()) {
            missing = "\"" + Printable(std::string(chunk, chunkLength), false) + "\" needs the keystroke \"" + text +
                      "\", which the " + (options_.layout == KeyboardLayout::US ? "US" : "JA") +
                      " keyboard does not have";
        }
        return;
    }
    keystrokes.push_back(k);
}

void InputTyper::Write()
{
    ConsoleTextWrite(stdout, held_.data(), held_.size());
    held_.clear();
    lineStart_ = 0;
}

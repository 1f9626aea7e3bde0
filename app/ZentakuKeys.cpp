// zentaku-keys: the romaji converter on the command line. Each input (an
// argument, or a line of standard input) is typed into a fresh converter,
// kana in it typed directly; the output lists the PC keys for all of its
// committed chunks. With --send the keys are also pressed in the window that
// has the keyboard focus.
//
// Input is read and converted as it arrives and each chunk's keys are
// written as it commits, so memory stays small whatever the length of a
// line. Standard output is fully buffered unless it is a terminal, where
// each input's line is written as soon as it is complete.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "ConsoleText.h"
#include "Fm7Kana.h"
#include "KeysSend.h"
#include "Keystrokes.h"
#include "RomajiConverter.h"
#include "Utf8.h"

namespace {

const char USAGE[] = "usage: zentaku-keys [--layout ja|us] [--chunks] [--kana] [ROMAJI ...]\n"
                     "       zentaku-keys --send [--layout ja|us] [--wait SECONDS] [--key-delay MS] [ROMAJI ...]\n"
                     "Shows which PC keys type the kana of each ROMAJI on a Fujitsu FM-7.\n"
                     "ROMAJI may hold kana too (hiragana, katakana, half-width katakana),\n"
                     "typed as they are: \"kanjiかな\".\n"
                     "Without ROMAJI arguments, each line of standard input is one input.\n"
                     "  --layout ja|us   the PC keyboard: JA (the default) or US\n"
                     "  --chunks         one line per committed chunk: the chunk, then its keys;\n"
                     "                   an empty line after each input\n"
                     "  --kana           the kana typed, in katakana: a line after each input's\n"
                     "                   keys, or with --chunks a column after each chunk\n"
                     "  --send           also press the keys, in order, in the window that has the\n"
                     "                   keyboard focus (the emulator's); nothing else is pressed\n"
                     "  --wait SECONDS   with --send: time to click into that window first (3)\n"
                     "  --key-delay MS   with --send: pause after each key press and release (30)\n"
                     "  --help           show this help\n"
                     "  --               all further arguments are ROMAJI, even if they begin with -\n"
                     "Output: one line per input, the keys of all its keystrokes separated by tabs.\n"
                     "Exit status: 0 done, 1 an input was left pending or holds a character the\n"
                     "FM-7 cannot type, or a key to send does not exist, 2 bad usage, invalid\n"
                     "UTF-8, unreadable input or no way to send keys.\n";

// Longest text a message quotes of an input or of its pending part; longer
// ones are cut there, marked "...".
constexpr size_t MESSAGE_TEXT_LIMIT = 1 << 20;
// Output of one input held back until the input ends, so that an input
// found to be invalid UTF-8 writes nothing; past this it is written early.
constexpr size_t HELD_OUTPUT_LIMIT = 1 << 20;
// Problems of one input reported one by one; beyond, only their number.
constexpr size_t PROBLEM_LIMIT = 1000;

struct Options {
    KeyboardLayout layout = KeyboardLayout::JA;
    bool chunks = false;
    bool kana = false;
    bool help = false;
    bool send = false;
    bool timingGiven = false;
    SendTiming timing;
    std::vector<std::string> inputs;
};

// Bytes as a message can show them: controls, and with `asciiOnly` or in
// text that is not valid UTF-8 every byte from 0x80 on, as \xNN.
std::string Printable(const std::string &text, bool asciiOnly)
{
    std::vector<int32_t> codes;
    if (!DecodeUtf8(text, codes))
        asciiOnly = true;
    std::string out;
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || (asciiOnly && b >= 0x80)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// A message on standard error, after everything written to standard output
// before it.
void Message(const std::string &text)
{
    std::fflush(stdout);
    ConsoleTextPut(stderr, ("zentaku-keys: " + text + "\n").c_str());
}

int UsageError(const std::string &message)
{
    Message(message);
    ConsoleTextPut(stderr, USAGE);
    return 2;
}

bool ParseNumber(const std::string &text, double low, double high, bool integer, double &value)
{
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ')
        return false;
    char *end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(v >= low && v <= high))
        return false;
    if (integer && text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = v;
    return true;
}

// Returns an empty string on success, else the message for a usage error.
std::string ParseArguments(int argc, char **argv, Options &options)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value of an option given as "--name VALUE" or "--name=VALUE".
        std::string value;
        auto valued = [&](const std::string &name, const char *values, std::string &error) {
            if (arg == name) {
                if (i + 1 >= argc) {
                    error = name + " needs a value" + values;
                    return false;
                }
                value = argv[++i];
                return true;
            }
            if (arg.compare(0, name.size() + 1, name + "=") == 0) {
                value = arg.substr(name.size() + 1);
                return true;
            }
            return false;
        };
        std::string error;
        // A lone "-" is the long-vowel romaji, not an option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--chunks") {
            options.chunks = true;
        } else if (arg == "--kana") {
            options.kana = true;
        } else if (arg == "--send") {
            options.send = true;
        } else if (valued("--layout", ": ja or us", error)) {
            if (value == "ja") {
                options.layout = KeyboardLayout::JA;
            } else if (value == "us") {
                options.layout = KeyboardLayout::US;
            } else {
                return "unknown layout \"" + Printable(value, false) + "\" (use ja or us)";
            }
        } else if (valued("--wait", "", error)) {
            if (!ParseNumber(value, 0, 3600, false, options.timing.waitSeconds))
                return "--wait takes seconds from 0 to 3600, not \"" + Printable(value, false) + "\"";
            options.timingGiven = true;
        } else if (valued("--key-delay", "", error)) {
            double ms = 0;
            if (!ParseNumber(value, 0, 10000, true, ms))
                return "--key-delay takes whole milliseconds from 0 to 10000, not \"" + Printable(value, false) + "\"";
            options.timing.keyDelayMs = int(ms);
            options.timingGiven = true;
        } else if (!error.empty()) {
            return error;
        } else {
            return "unknown option \"" + Printable(arg, false) + "\"";
        }
    }
    if (options.timingGiven && !options.send)
        return "--wait and --key-delay go with --send";
    return std::string();
}

// Text kept for a message, cut at MESSAGE_TEXT_LIMIT bytes.
struct MessageText {
    std::string text;
    bool cut = false;
    void Clear() { text.clear(), cut = false; }
    void Add(const char *bytes, size_t n)
    {
        if (text.size() + n > MESSAGE_TEXT_LIMIT) {
            cut = true;
        } else if (n == 1) {
            text.push_back(*bytes);
        } else {
            text.append(bytes, n);
        }
    }
    std::string Show(bool asciiOnly) const { return Printable(text, asciiOnly) + (cut ? "..." : ""); }
};

// One committed piece of an input: a romaji chunk, or a kana typed directly.
struct TypedChunk {
    std::string text;  // as the committed line shows it
    std::string kana;  // in katakana, as the FM-7 shows it
    std::vector<KeyStep> steps;
    bool typedAsKana = false;
};

// Types one input after another and writes the keys of each chunk as it
// commits. Printable ASCII (and its full-width forms) goes through the
// romaji converter; a kana the FM-7 can type is typed as its keystrokes
// directly, ending the romaji before it. Blanks, tabs and carriage returns
// are skipped. Everything else, and romaji left pending before a kana or at
// the end, is reported when the input ends. With --send it also collects the
// keystrokes.
class InputTyper {
public:
    explicit InputTyper(const Options &options) : options_(options) { converter_.SelectKeyboard(options.layout); }

    void Begin()
    {
        converter_.Clear();
        overflow_.Clear();
        dead_ = false;
        firstKey_ = true;
        held_.clear();
        kanaLine_.clear();
        problems_.clear();
        problemCount_ = 0;
        character_ = 0;
        hasKana_ = false;
    }

    void Type(int32_t code)
    {
        ++character_;
        if (code == ' ' || code == '\t' || code == '\r' || code == 0x3000)
            return;
        std::vector<KeyStep> steps;
        if (const int32_t ascii = RomajiCharacter(code)) {
            TypeRomaji(ascii);
        } else if (Fm7KanaKeySteps(code, steps)) {
            EndRomaji();
            TypeKana(code, steps);
        } else {
            char unicode[16];
            std::snprintf(unicode, sizeof unicode, "U+%04X", unsigned(code));
            Problem("character " + std::to_string(character_) + " \"" + Printable(EncodeUtf8(code), false) + "\" (" +
                    unicode + ") cannot be typed on the FM-7");
        }
    }

    // The input ends here: writes its last line and reports its problems.
    // False when it had any.
    bool End(const MessageText &input)
    {
        EndRomaji();
        FlushKana();
        // The line of all keys, or the empty line after the chunks' lines.
        held_ += '\n';
        if (options_.kana && !options_.chunks)
            held_ += kanaLine_ + '\n';
        Write();
        if (interactive)
            std::fflush(stdout);
        if (problemCount_ > problems_.size())
            problems_.push_back("and " + std::to_string(problemCount_ - problems_.size()) + " more problems");
        for (const std::string &problem : problems_)
            Message("\"" + input.Show(false) + "\": " + problem);
        return problemCount_ == 0;
    }

    // The current input is abandoned (invalid UTF-8): what it held back is
    // not written.
    void Abandon() { held_.clear(); }

    bool interactive = false;  // standard output is a terminal
    std::vector<SendKeystroke> keystrokes;
    // The first keystroke that the layout has no key for, for --send.
    std::string missing;

private:
    void TypeRomaji(int32_t code)
    {
        FlushKana();
        if (dead_) {
            // Past the longest romaji the buffer can never commit: the rest
            // only lengthens the pending text, kept for the message.
            const char byte = char(code);
            overflow_.Add(&byte, 1);
            return;
        }
        converter_.TypeWithoutDisplay(code);
        if (!converter_.committedChunks().empty())
            TakeChunks();
        dead_ = converter_.inputBuffer().size() > LongestRomaji();
    }

    // Romaji left in the buffer ends as a problem; the next starts afresh.
    void EndRomaji()
    {
        if (converter_.inputBuffer().empty())
            return;
        MessageText pending;
        pending.Add(converter_.inputBuffer().data(), converter_.inputBuffer().size());
        pending.text += overflow_.text;
        pending.cut = overflow_.cut;
        Problem("\"" + pending.Show(true) + "\" is left pending (it matches no romaji)");
        converter_.Clear();
        overflow_.Clear();
        dead_ = false;
    }

    void TypeKana(int32_t code, const std::vector<KeyStep> &steps)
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
                kana_.steps.insert(kana_.steps.end(), steps.begin(), steps.end());
                return;
            }
        }
        FlushKana();
        kana_.text = utf8;
        kana_.kana = KatakanaOf(utf8);
        kana_.steps = steps;
        kana_.typedAsKana = true;
        hasKana_ = true;
    }

    void FlushKana()
    {
        if (!hasKana_)
            return;
        hasKana_ = false;
        Emit(kana_.text, kana_.kana, kana_.steps.data(), kana_.steps.size());
    }

    void TakeChunks()
    {
        const std::vector<std::string> &chunks = converter_.committedChunks();
        const std::vector<RomajiEntry> &entries = converter_.chunkEntries();
        static const std::string none;
        for (size_t i = 0; i < chunks.size(); ++i) {
            const RomajiEntry &entry = entries[i];
            // What only some outputs show is only made for them.
            const bool text = options_.chunks || options_.send;
            Emit(text ? CommittedChunkText(chunks[i], entry) : none, options_.kana ? KatakanaOf(entry.kana) : none,
                 entry.steps, std::size(entry.steps));
        }
        converter_.DropCommittedChunks();
    }

    void Emit(const std::string &text, const std::string &kana, const KeyStep *steps, size_t stepCount)
    {
        if (options_.chunks) {
            held_ += text;
            if (options_.kana)
                held_ += '\t' + kana;
        } else if (options_.kana) {
            kanaLine_ += kana;
        }
        for (size_t i = 0; i < stepCount; ++i) {
            const std::string key = KeystrokeText(converter_.keyMap, steps[i]);
            if (key.empty())
                continue;
            if (options_.chunks || !firstKey_)
                held_ += '\t';
            held_ += key;
            firstKey_ = false;
            if (options_.send)
                Collect(text, steps[i], key);
        }
        if (options_.chunks)
            held_ += '\n';
        if (held_.size() > HELD_OUTPUT_LIMIT)
            Write();
    }

    void Problem(const std::string &text)
    {
        if (++problemCount_ <= PROBLEM_LIMIT)
            problems_.push_back(text);
    }

    void Collect(const std::string &chunk, const KeyStep &step, const std::string &text)
    {
        const Fm7KeyMapEntry &entry = converter_.keyMap[size_t(step.fm7Key)];
        const bool exists = entry.pcKey != KUKEY_NULL && std::strncmp(entry.label, "Not Exist!", 10) != 0;
        if (!exists) {
            if (missing.empty()) {
                missing = "\"" + Printable(chunk, false) + "\" needs the keystroke \"" + text + "\", which the " +
                          (options_.layout == KeyboardLayout::US ? "US" : "JA") + " keyboard does not have";
            }
            return;
        }
        SendKeystroke k;
        k.fm7Key = step.fm7Key;
        k.pcKey = entry.pcKey;
        k.shift = step.shift;
        k.label = entry.label;
        keystrokes.push_back(k);
    }

    void Write()
    {
        ConsoleTextWrite(stdout, held_.data(), held_.size());
        held_.clear();
    }

    const Options &options_;
    RomajiConverter converter_;
    bool dead_ = false;
    MessageText overflow_;
    bool firstKey_ = true;
    std::string held_;
    // The --kana line, written after the keys' line: held whole.
    std::string kanaLine_;
    std::vector<std::string> problems_;
    size_t problemCount_ = 0;
    long long character_ = 0;  // of the input, counting characters, not bytes
    TypedChunk kana_;          // the last kana typed, while a voicing mark may join it
    bool hasKana_ = false;
};

// Reads standard input line by line, in blocks, and types each line.
// Returns the exit status so far (0, 1) or 2 for an input error.
int TypeStandardInput(InputTyper &typer, bool &allCommitted)
{
    static char block[1 << 16];
    Utf8Decoder decoder;
    MessageText line;
    long long lineNumber = 1;
    unsigned long long offset = 0, start = 0;  // in the line: this byte, the sequence's first
    char sequence[4];                          // the bytes of the character being decoded
    size_t sequenceLength = 0;
    bool lineOpen = false;
    for (;;) {
        // A plain read returns what is there, so that a terminal's line is
        // answered before the next one is typed.
        const long n = ConsoleTextRead(block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            typer.Abandon();
            Message(std::string("cannot read standard input: ") + SystemErrorText(error));
            return 2;
        }
        if (n == 0)
            break;
        for (size_t i = 0; i < size_t(n); ++i) {
            if (!lineOpen) {
                typer.Begin();
                line.Clear();
                decoder = Utf8Decoder();
                offset = 0;
                lineOpen = true;
            }
            const char c = block[i];
            if (c == '\n' && !decoder.InSequence()) {
                allCommitted &= typer.End(line);
                lineOpen = false;
                ++lineNumber;
                continue;
            }
            if (!decoder.InSequence() && uint8_t(c) < 0x80) {
                // ASCII, nearly all of a romaji text: one byte, one character.
                ++offset;
                line.Add(&c, 1);
                typer.Type(int32_t(c));
                continue;
            }
            if (!decoder.InSequence())
                start = offset, sequenceLength = 0;
            if (sequenceLength < sizeof sequence)
                sequence[sequenceLength++] = c;
            int32_t code = 0;
            const Utf8Decoder::Result result = decoder.Feed(uint8_t(c), code);
            if (result == Utf8Decoder::Result::Bad) {
                typer.Abandon();
                return UsageError("line " + std::to_string(lineNumber) +
                                  " of standard input is not valid UTF-8 (at byte " + std::to_string(start + 1) + ")");
            }
            ++offset;
            if (result == Utf8Decoder::Result::Code) {
                // The message quotes whole characters only.
                line.Add(sequence, sequenceLength);
                typer.Type(code);
            }
        }
    }
    if (lineOpen) {
        if (decoder.InSequence()) {
            typer.Abandon();
            return UsageError("line " + std::to_string(lineNumber) + " of standard input is not valid UTF-8 (at byte " +
                              std::to_string(start + 1) + ")");
        }
        allCommitted &= typer.End(line);
    }
    return 0;
}

int Run(int argc, char **argv)
{
    Options options;
    const std::string error = ParseArguments(argc, argv, options);
    if (!error.empty())
        return UsageError(error);
    if (options.help) {
        ConsoleTextPut(stdout, USAGE);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }

    // Arguments are checked before any output, so a bad one prints nothing else.
    std::vector<std::vector<int32_t>> argumentCodes(options.inputs.size());
    for (size_t i = 0; i < options.inputs.size(); ++i) {
        size_t bad = 0;
        if (!DecodeUtf8(options.inputs[i], argumentCodes[i], &bad)) {
            return UsageError("argument \"" + Printable(options.inputs[i], false) + "\" is not valid UTF-8 (at byte " +
                              std::to_string(bad + 1) + ")");
        }
    }

    InputTyper typer(options);
    typer.interactive = ConsoleTextIsTerminal(1);
    // One write per buffer's worth, except on a terminal (see End).
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    bool allCommitted = true;
    if (!options.inputs.empty()) {
        for (size_t i = 0; i < options.inputs.size(); ++i) {
            typer.Begin();
            for (int32_t code : argumentCodes[i])
                typer.Type(code);
            MessageText input;
            input.Add(options.inputs[i].data(), options.inputs[i].size());
            allCommitted &= typer.End(input);
        }
    } else {
        const int status = TypeStandardInput(typer, allCommitted);
        if (status != 0)
            return status;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Message("cannot write the output");
        return 2;
    }
    if (!options.send)
        return allCommitted ? 0 : 1;

    if (!allCommitted) {
        Message("input is left pending; nothing was sent");
        return 1;
    }
    if (!typer.missing.empty()) {
        Message(typer.missing + "; nothing was sent");
        return 1;
    }
    return SendKeystrokes(typer.keystrokes, options.timing);
}

}  // namespace

int main(int argc, char **argv)
{
    ConsoleTextArguments(argc, argv);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc &) {
        Message("out of memory");
        return 2;
    }
}

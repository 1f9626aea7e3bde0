// zentaku-keys: the romaji converter on the command line. Each input (an
// argument, or a line of standard input) is typed into a fresh converter,
// kana in it typed directly; the output lists the PC keys for all of its
// committed chunks (Typer.h has the rules for where romaji ends). With
// --send the keys are also pressed in the window that has the keyboard focus.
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
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ConsoleText.h"
#include "Send.h"
#include "Typer.h"
#include "Utf16.h"
#include "Utf8.h"

namespace {

constexpr int32_t BYTE_ORDER_MARK = 0xFEFF;

// On Windows /? asks for the help, as it does of Windows' own commands.
#ifdef _WIN32
constexpr bool WINDOWS_HELP = true;
#else
constexpr bool WINDOWS_HELP = false;
#endif

const char USAGE[] = "usage: zentaku-keys [--layout ja|us] [--chunks] [--kana] [ROMAJI ...]\n"
                     "       zentaku-keys --send [--layout ja|us] [--wait SECONDS] [--key-delay MS] [ROMAJI ...]\n"
                     "Shows which PC keys type the kana of each ROMAJI on a Fujitsu FM-7.\n"
                     "ROMAJI may hold kana too (hiragana, katakana, half-width katakana),\n"
                     u8"typed as they are: \"kanjiかな\".\n"
                     "Without ROMAJI arguments, each line of standard input is one input.\n"
                     "  --layout ja|us   the PC keyboard: JA (the default) or US\n"
                     "  --chunks         one line per committed chunk: the chunk, then its keys;\n"
                     "                   an empty line after each input\n"
                     "  --kana           the kana typed, in katakana: a line after each input's\n"
                     "                   keys, or with --chunks a column after each chunk\n"
                     "  --read           read kanji into kana first, with MeCab and its IPADIC\n"
                     "                   dictionary; each input's words read and their readings\n"
                     "                   on standard error (a reading can be wrong: check them)\n"
                     "  --send           also press the keys, in order, in the window that has the\n"
                     "                   keyboard focus (the emulator's); nothing else is pressed\n"
                     "  --wait SECONDS   with --send: time to click into that window first (3)\n"
                     "  --key-delay MS   with --send: pause after each key press and release (30)\n"
                     "  --help           show this help (on Windows also /?)\n"
                     "  --version        show the version\n"
                     "  --               all further arguments are ROMAJI, even if they begin with -\n"
                     "Output: one line per input, the keys of all its keystrokes separated by tabs.\n"
                     "Romaji ends where an input method commits it: a lone n at the end of an\n"
                     u8"input, or before a blank, a kana or a character that is no romaji, is ん;\n"
                     "a kana, a character the FM-7 cannot type and the end of the input end the\n"
                     "romaji before them; text that spells no romaji is reported a character at\n"
                     "a time and typing goes on after it.\n"
                     "Exit status: 0 done, 1 an input was left pending, held text that spells no\n"
                     "romaji or a character the FM-7 cannot type, or a key to send does not exist,\n"
                     "2 bad usage, invalid UTF-8 or UTF-16, unreadable input, no way to send\n"
                     "keys or, with --read, no way to read kanji, 130 --send interrupted by\n"
                     "Ctrl-C.\n"
                     "Input beginning with a UTF-16 byte-order mark is read as UTF-16.\n";

int UsageError(const std::string &message)
{
    Message(message);
    FlushMessages();
    ConsoleTextPut(stderr, USAGE);
    return 2;
}

// Input that is not text: its one line, and where to find the usage, which
// would only push that line off the screen.
int InputError(const std::string &message)
{
    Message(message);
    FlushMessages();
    ConsoleTextPut(stderr, "try --help\n");
    return 2;
}

// Standard input as UTF-8 text: the bytes as they are, or, when they begin
// with a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian),
// converted from UTF-16.
class StandardInput {
public:
    enum : long { END = 0, READ_ERROR = -1, NOT_UTF16 = -2 };

    // The next piece of text in `data`: its length, END, READ_ERROR (errno
    // set) or NOT_UTF16 (where: FaultLine, FaultByte), which comes after the
    // text before the fault.
    long Next(const char *&data)
    {
        if (fault_) {
            fault_ = false;
            return NOT_UTF16;
        }
        long n = Read(raw_, sizeof raw_);
        if (!started_) {
            started_ = true;
            // A mark's first byte is no UTF-8 lead, so only then is a second
            // byte waited for: a terminal's empty line is answered at once.
            while (n == 1 && (uint8_t(raw_[0]) == 0xFF || uint8_t(raw_[0]) == 0xFE)) {
                const long more = Read(raw_ + 1, sizeof raw_ - 1);
                if (more <= 0)
                    break;
                n += more;
            }
            if (n >= 2 && ((uint8_t(raw_[0]) == 0xFF && uint8_t(raw_[1]) == 0xFE) ||
                           (uint8_t(raw_[0]) == 0xFE && uint8_t(raw_[1]) == 0xFF))) {
                // The mark comes through as U+FEFF, which the text's
                // reading drops as it does UTF-8's mark.
                utf16_.reset(new Utf16BytesToUtf8(uint8_t(raw_[0]) == 0xFE));
            }
        }
        if (n <= 0 || !utf16_) {
            data = raw_;
            if (n == 0 && utf16_ && !utf16_->Finish())
                return NOT_UTF16;
            return n;
        }
        return Converted(n, data);
    }

    long long FaultLine() const { return utf16_ ? utf16_->FaultLine() : 0; }
    unsigned long long FaultByte() const { return utf16_ ? utf16_->FaultByte() : 0; }

private:
    static long Read(char *buffer, size_t size)
    {
        for (;;) {
            const long n = ConsoleTextRead(buffer, size);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    long Converted(long n, const char *&data)
    {
        text_.clear();
        fault_ = !utf16_->Convert(raw_, size_t(n), text_);
        if (text_.empty() && fault_) {
            fault_ = false;
            return NOT_UTF16;
        }
        data = text_.data();
        // Never END for a piece that converted to nothing (a cut pair).
        if (text_.empty())
            return Next(data);
        return long(text_.size());
    }

    static char raw_[1 << 16];
    bool started_ = false, fault_ = false;
    std::unique_ptr<Utf16BytesToUtf8> utf16_;
    std::string text_;
};

char StandardInput::raw_[1 << 16];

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
std::string ParseArguments(int argc, char **argv, KeysOptions &options)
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
        if (optionsEnded || ((arg.size() < 2 || arg[0] != '-') && !(WINDOWS_HELP && arg == "/?"))) {
            options.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || (WINDOWS_HELP && arg == "/?")) {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--chunks") {
            options.chunks = true;
        } else if (arg == "--kana") {
            options.kana = true;
        } else if (arg == "--read") {
            options.read = true;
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

// Reads standard input line by line, in blocks, and types each line.
// Returns the exit status so far (0, 1) or 2 for an input error.
int TypeStandardInput(InputTyper &typer, bool &allCommitted)
{
    StandardInput input;
    const char *block = nullptr;
    Utf8Decoder decoder;
    MessageText line;
    long long lineNumber = 1;
    unsigned long long offset = 0, start = 0;  // in the line: this byte, the sequence's first
    char sequence[4];                          // the bytes of the character being decoded
    size_t sequenceLength = 0;
    bool lineOpen = false;
    // The line's text is kept for its messages: what earlier blocks held of
    // it in `line`, the rest from `lineBegin` in this block.
    size_t lineBegin = 0;
    for (;;) {
        // A plain read returns what is there, so that a terminal's line is
        // answered before the next one is typed.
        const long n = input.Next(block);
        if (n == StandardInput::NOT_UTF16) {
            typer.Abandon();
            return InputError("line " + std::to_string(input.FaultLine()) +
                              " of standard input is not valid UTF-16 (at byte " + std::to_string(input.FaultByte()) +
                              ")");
        }
        if (n < 0) {
            const int error = errno;
            typer.Abandon();
            Message(std::string("cannot read standard input: ") + SystemErrorText(error));
            return 2;
        }
        if (n == 0)
            break;
        lineBegin = 0;
        for (size_t i = 0; i < size_t(n); ++i) {
            if (!lineOpen) {
                typer.Begin();
                line.Clear();
                lineBegin = i;
                decoder = Utf8Decoder();
                offset = 0;
                lineOpen = true;
            }
            const char c = block[i];
            if (c == '\n' && !decoder.InSequence()) {
                allCommitted &= typer.End(line, block + lineBegin, i - lineBegin);
                lineOpen = false;
                ++lineNumber;
                continue;
            }
            if (!decoder.InSequence() && uint8_t(c) < 0x80) {
                // ASCII, nearly all of a romaji text: one byte, one
                // character, typed a run at a time up to the line's end.
                const size_t typed = typer.TypeAscii(block + i, size_t(n) - i);
                offset += typed;
                i += typed - 1;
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
                return InputError("line " + std::to_string(lineNumber) +
                                  " of standard input is not valid UTF-8 (at byte " + std::to_string(start + 1) + ")");
            }
            ++offset;
            if (result == Utf8Decoder::Result::Code) {
                // A byte-order mark that begins the input is no character of
                // it, nor of the text its messages quote.
                if (code == BYTE_ORDER_MARK && lineNumber == 1 && start == 0) {
                    line.Clear();
                    lineBegin = i + 1;
                    continue;
                }
                typer.Type(code);
            }
        }
        if (lineOpen)
            line.Add(block + lineBegin, size_t(n) - lineBegin);
    }
    if (lineOpen) {
        if (decoder.InSequence()) {
            typer.Abandon();
            return InputError("line " + std::to_string(lineNumber) + " of standard input is not valid UTF-8 (at byte " +
                              std::to_string(start + 1) + ")");
        }
        allCommitted &= typer.End(line);
    }
    return 0;
}

int Run(int argc, char **argv)
{
    KeysOptions options;
    const std::string error = ParseArguments(argc, argv, options);
    if (!error.empty())
        return UsageError(error);
    if (options.help) {
        ConsoleTextPut(stdout, USAGE);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (options.version) {
        ConsoleTextPut(stdout, "zentaku-keys " ZENTAKU_VERSION "\n");
        return std::fflush(stdout) == 0 ? 0 : 2;
    }

    // Arguments are checked before any output, so a bad one prints nothing else.
    std::vector<std::vector<int32_t>> argumentCodes(options.inputs.size());
    for (size_t i = 0; i < options.inputs.size(); ++i) {
        size_t bad = 0;
        if (!DecodeUtf8(options.inputs[i], argumentCodes[i], &bad)) {
            return InputError("argument \"" + Printable(options.inputs[i], false) + "\" is not valid UTF-8 (at byte " +
                              std::to_string(bad + 1) + ")");
        }
    }

    if (options.read) {
        std::string why;
        if (!KanjiReaderAvailable(why)) {
            Message(why);
            return 2;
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
            // A byte-order mark that begins an argument is no character of it.
            const std::vector<int32_t> &codes = argumentCodes[i];
            const bool mark = !codes.empty() && codes[0] == BYTE_ORDER_MARK;
            for (size_t c = mark ? 1 : 0; c < codes.size(); ++c)
                typer.Type(codes[c]);
            MessageText input;
            const size_t skip = mark ? EncodeUtf8(BYTE_ORDER_MARK).size() : 0;
            input.Add(options.inputs[i].data() + skip, options.inputs[i].size() - skip);
            allCommitted &= typer.End(input);
        }
    } else {
        const int status = TypeStandardInput(typer, allCommitted);
        if (status != 0)
            return status;
    }
    typer.Finish();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Message("cannot write the output");
        return 2;
    }
    if (!options.send)
        return allCommitted ? 0 : 1;

    if (!allCommitted) {
        Message("an input could not be typed whole; nothing was sent");
        return 1;
    }
    if (!typer.missing.empty()) {
        Message(typer.missing + "; nothing was sent");
        return 1;
    }
    FlushMessages();
    return SendKeystrokes(typer.keystrokes, options.timing);
}

}  // namespace

int main(int argc, char **argv)
{
    ConsoleTextArguments(argc, argv);
    int status = 2;
    try {
        status = Run(argc, argv);
    } catch (const std::bad_alloc &) {
        FlushMessages();
        ConsoleTextPut(stderr, "zentaku-keys: out of memory\n");
    }
    FlushMessages();
    return status;
}

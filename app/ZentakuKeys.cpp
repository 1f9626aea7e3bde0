// zentaku-keys: the romaji converter on the command line. Each input (an
// argument, or a line of standard input) is typed into a fresh converter;
// the output lists the PC keys for all of its committed chunks.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Keystrokes.h"
#include "RomajiConverter.h"
#include "Utf8.h"

namespace {

const char USAGE[] =
    "usage: zentaku-keys [--layout ja|us] [--chunks] [ROMAJI ...]\n"
    "Shows which PC keys type the kana of each ROMAJI on a Fujitsu FM-7.\n"
    "Without ROMAJI arguments, each line of standard input is one input.\n"
    "  --layout ja|us  the PC keyboard: JA (the default) or US\n"
    "  --chunks        one line per committed chunk: the chunk, then its keys;\n"
    "                  an empty line after each input\n"
    "  --help          show this help\n"
    "  --              all further arguments are ROMAJI, even if they begin with -\n"
    "Output: one line per input, the keys of all its keystrokes separated by tabs.\n"
    "Exit status: 0 done, 1 an input was left pending or held a character that spells\n"
    "no romaji, 2 bad usage or invalid UTF-8.\n";

struct Options {
    KeyboardLayout layout = KeyboardLayout::JA;
    bool chunks = false;
    bool help = false;
    std::vector<std::string> inputs;
};

// Bytes as a message can show them: controls, and with `asciiOnly` or in
// text that is not valid UTF-8 every byte from 0x80 on, as \xNN.
std::string Printable(const std::string &text, bool asciiOnly)
{
    std::vector<int32_t> codes;
    if (!DecodeUtf8(text, codes)) asciiOnly = true;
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

int UsageError(const std::string &message)
{
    std::cout.flush();
    std::cerr << "zentaku-keys: " << message << "\n" << USAGE;
    return 2;
}

// Returns an empty string on success, else the message for a usage error.
std::string ParseArguments(int argc, char **argv, Options &options)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is the long-vowel romaji, not an option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--chunks") {
            options.chunks = true;
        } else if (arg == "--layout" || arg.compare(0, 9, "--layout=") == 0) {
            std::string value;
            if (arg == "--layout") {
                if (i + 1 >= argc) return "--layout needs a value: ja or us";
                value = argv[++i];
            } else {
                value = arg.substr(9);
            }
            if (value == "ja") {
                options.layout = KeyboardLayout::JA;
            } else if (value == "us") {
                options.layout = KeyboardLayout::US;
            } else {
                return "unknown layout \"" + Printable(value, false) + "\" (use ja or us)";
            }
        } else {
            return "unknown option \"" + Printable(arg, false) + "\"";
        }
    }
    return std::string();
}

// Types one input and prints its keystrokes. Returns false when part of the
// input is left pending.
bool ConvertOne(const std::string &input, const std::vector<int32_t> &codes, const Options &options)
{
    RomajiConverter converter;
    converter.SelectKeyboard(options.layout);
    // Blanks and controls are not typed; any other character that is no
    // printable ASCII (nor a full-width form of it) spells nothing and is
    // reported rather than dropped unseen.
    bool typable = true;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] > 32 && RomajiCharacter(codes[i]) == 0) {
            char unit[16];
            std::snprintf(unit, sizeof unit, "U+%04X", unsigned(codes[i]));
            std::cout.flush();
            std::cerr << "zentaku-keys: \"" << Printable(input, false) << "\": character " << i + 1 << ", " << unit
                      << ", spells no romaji\n";
            typable = false;
        }
        converter.TypeCharacter(codes[i]);
    }

    const std::vector<RomajiEntry> &entries = converter.chunkEntries();
    std::vector<std::string> lines(options.chunks ? entries.size() : 1);
    for (size_t i = 0; options.chunks && i < entries.size(); ++i) {
        lines[i] = CommittedChunkText(converter.committedChunks()[i], entries[i]);
    }
    bool first = true;
    ForEachKeystroke(converter.keyMap, entries, [&](size_t chunk, const std::string &text) {
        std::string &line = lines[options.chunks ? chunk : 0];
        if (options.chunks || !first) line += '\t';
        line += text;
        first = false;
        return true;
    });
    for (const std::string &line : lines) std::cout << line << '\n';
    if (options.chunks) std::cout << '\n';

    if (converter.inputBuffer().empty()) return typable;
    std::cout.flush();
    std::cerr << "zentaku-keys: \"" << Printable(input, false) << "\": \""
              << Printable(converter.inputBuffer(), true)
              << "\" is left pending (it matches no romaji)\n";
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    const std::string error = ParseArguments(argc, argv, options);
    if (!error.empty()) return UsageError(error);
    if (options.help) {
        std::cout << USAGE;
        return 0;
    }

    // Arguments are checked before any output, so a bad one prints nothing else.
    std::vector<std::vector<int32_t>> argumentCodes(options.inputs.size());
    for (size_t i = 0; i < options.inputs.size(); ++i) {
        size_t bad = 0;
        if (!DecodeUtf8(options.inputs[i], argumentCodes[i], &bad)) {
            return UsageError("argument \"" + Printable(options.inputs[i], false) +
                              "\" is not valid UTF-8 (at byte " + std::to_string(bad + 1) + ")");
        }
    }

    bool allCommitted = true;
    if (!options.inputs.empty()) {
        for (size_t i = 0; i < options.inputs.size(); ++i) {
            allCommitted &= ConvertOne(options.inputs[i], argumentCodes[i], options);
        }
    } else {
        std::string line;
        std::vector<int32_t> codes;
        for (long lineNumber = 1; std::getline(std::cin, line); ++lineNumber) {
            size_t bad = 0;
            if (!DecodeUtf8(line, codes, &bad)) {
                return UsageError("line " + std::to_string(lineNumber) + " of standard input is not valid UTF-8 (at byte " +
                                  std::to_string(bad + 1) + ")");
            }
            allCommitted &= ConvertOne(line, codes, options);
        }
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "zentaku-keys: cannot write the output\n";
        return 2;
    }
    return allCommitted ? 0 : 1;
}

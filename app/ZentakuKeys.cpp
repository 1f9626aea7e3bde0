// zentaku-keys: the romaji converter on the command line. Each input (an
// argument, or a line of standard input) is typed into a fresh converter,
// kana in it typed directly; the output lists the PC keys for all of its
// committed chunks.
#include <cstdio>
#include <iterator>
#include <iostream>
#include <string>
#include <vector>

#include "Fm7Kana.h"
#include "Keystrokes.h"
#include "RomajiConverter.h"
#include "Utf8.h"

namespace {

const char USAGE[] =
    "usage: zentaku-keys [--layout ja|us] [--chunks] [--kana] [ROMAJI ...]\n"
    "Shows which PC keys type the kana of each ROMAJI on a Fujitsu FM-7.\n"
    "ROMAJI may hold kana too (hiragana, katakana, half-width katakana),\n"
    "typed as they are: \"kanjiかな\".\n"
    "Without ROMAJI arguments, each line of standard input is one input.\n"
    "  --layout ja|us  the PC keyboard: JA (the default) or US\n"
    "  --chunks        one line per committed chunk: the chunk, then its keys;\n"
    "                  an empty line after each input\n"
    "  --kana          the kana typed, in katakana: a line after each input's\n"
    "                  keys, or with --chunks a column after each chunk\n"
    "  --help          show this help\n"
    "  --              all further arguments are ROMAJI, even if they begin with -\n"
    "Output: one line per input, the keys of all its keystrokes separated by tabs.\n"
    "Exit status: 0 done, 1 an input was left pending or holds a character the\n"
    "FM-7 cannot type, 2 bad usage or invalid UTF-8.\n";

struct Options {
    KeyboardLayout layout = KeyboardLayout::JA;
    bool chunks = false;
    bool kana = false;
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
        } else if (arg == "--kana") {
            options.kana = true;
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

// One committed piece of an input: a romaji chunk, or a kana typed directly.
struct TypedChunk {
    std::string text;  // as the committed line shows it
    std::string kana;  // in katakana, as the FM-7 shows it
    std::vector<KeyStep> steps;
    bool typedAsKana = false;
};

// Types the characters of one input. Printable ASCII (and its full-width
// forms) goes through the romaji converter; a kana the FM-7 can type is
// typed as its keystrokes directly, ending the romaji before it. Blanks,
// tabs and carriage returns are skipped. Everything else, and romaji left
// pending before a kana or at the end, goes into `problems`.
std::vector<TypedChunk> TypeInput(const std::vector<int32_t> &codes, std::vector<std::string> &problems)
{
    std::vector<TypedChunk> chunks;
    RomajiConverter romaji;
    auto endRomaji = [&] {
        for (size_t i = 0; i < romaji.chunkEntries().size(); ++i) {
            const RomajiEntry &entry = romaji.chunkEntries()[i];
            TypedChunk chunk;
            chunk.text = CommittedChunkText(romaji.committedChunks()[i], entry);
            chunk.kana = KatakanaOf(entry.kana);
            chunk.steps.assign(std::begin(entry.steps), std::end(entry.steps));
            chunks.push_back(chunk);
        }
        if (!romaji.inputBuffer().empty()) {
            problems.push_back("\"" + Printable(romaji.inputBuffer(), true) +
                               "\" is left pending (it matches no romaji)");
        }
        romaji = RomajiConverter();
    };
    for (size_t i = 0; i < codes.size(); ++i) {
        const int32_t code = codes[i];
        std::vector<KeyStep> steps;
        if (code == ' ' || code == '\t' || code == '\r' || code == 0x3000) continue;
        if (code > ' ' && code < 0x7F) {
            romaji.TypeCharacter(code);
        } else if (code >= 0xFF01 && code <= 0xFF5E) {
            romaji.TypeCharacter(code - 0xFEE0);  // full-width ASCII
        } else if (Fm7KanaKeySteps(code, steps)) {
            endRomaji();
            const std::string utf8 = EncodeUtf8(code);
            // A voicing mark joins the kana before it when the two make one
            // kana (ｶﾞ is ガ).
            if (IsKanaVoicingMark(code) && !chunks.empty() && chunks.back().typedAsKana &&
                chunks.back().steps.size() == 1) {
                TypedChunk &last = chunks.back();
                const std::string joined = KatakanaOf(last.text + utf8);
                std::vector<int32_t> joinedCodes;
                if (DecodeUtf8(joined, joinedCodes) && joinedCodes.size() == 1) {
                    last.text += utf8;
                    last.kana = joined;
                    last.steps.insert(last.steps.end(), steps.begin(), steps.end());
                    continue;
                }
            }
            TypedChunk chunk;
            chunk.text = utf8;
            chunk.kana = KatakanaOf(utf8);
            chunk.steps = steps;
            chunk.typedAsKana = true;
            chunks.push_back(chunk);
        } else {
            char unicode[16];
            std::snprintf(unicode, sizeof unicode, "U+%04X", unsigned(code));
            problems.push_back("character " + std::to_string(i + 1) + " \"" + Printable(EncodeUtf8(code), false) +
                               "\" (" + unicode + ") cannot be typed on the FM-7");
        }
    }
    endRomaji();
    return chunks;
}

// Types one input and prints its keystrokes. Returns false when part of the
// input is left pending or cannot be typed.
bool ConvertOne(const std::string &input, const std::vector<int32_t> &codes, const Options &options)
{
    Fm7KeyMap keyMap;
    if (options.layout == KeyboardLayout::US) {
        MakeUsKeyboardMap(keyMap);
    } else {
        MakeJaKeyboardMap(keyMap);
    }
    std::vector<std::string> problems;
    const std::vector<TypedChunk> chunks = TypeInput(codes, problems);

    std::string keys, kana;
    for (const TypedChunk &chunk : chunks) {
        std::string line = chunk.text;
        if (options.kana) line += '\t' + chunk.kana;
        kana += chunk.kana;
        for (const KeyStep &step : chunk.steps) {
            const std::string text = KeystrokeText(keyMap, step);
            if (text.empty()) continue;
            line += '\t' + text;
            if (!keys.empty()) keys += '\t';
            keys += text;
        }
        if (options.chunks) std::cout << line << '\n';
    }
    if (options.chunks) {
        std::cout << '\n';
    } else {
        std::cout << keys << '\n';
        if (options.kana) std::cout << kana << '\n';
    }

    if (problems.empty()) return true;
    std::cout.flush();
    for (const std::string &problem : problems) {
        std::cerr << "zentaku-keys: \"" << Printable(input, false) << "\": " << problem << "\n";
    }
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

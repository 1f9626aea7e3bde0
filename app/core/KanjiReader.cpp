#include "KanjiReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#ifndef _WIN32
#include <dlfcn.h>
#include <mecab.h>
#include <sys/stat.h>
#endif

namespace {

bool HasKanji(const char *bytes, size_t n)
{
    // Every kanji is three or four bytes long in UTF-8 and begins with
    // 0xE3..0xE9, 0xEF (compatibility ideographs) or 0xF0 (the planes above).
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if (b < 0xE3)
            continue;
        int32_t code = 0;
        size_t length = b >= 0xF0 ? 4 : 3;
        if (i + length > n)
            return false;
        if (length == 3) {
            code = ((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
        } else {
            code = ((b & 0x07) << 18) | ((bytes[i + 1] & 0x3F) << 12) | ((bytes[i + 2] & 0x3F) << 6) |
                   (bytes[i + 3] & 0x3F);
        }
        if (IsKanji(code))
            return true;
        i += length - 1;
    }
    return false;
}

}  // namespace

const char *const kKanjiReadingInstall = "apt-get install libmecab2 mecab-ipadic-utf8";

bool IsKanji(int32_t code)
{
    return (code >= 0x4E00 && code <= 0x9FFF) ||                // CJK unified ideographs
           (code >= 0x3400 && code <= 0x4DBF) ||                // extension A
           (code >= 0xF900 && code <= 0xFAFF) ||                // compatibility ideographs
           (code >= 0x20000 && code <= 0x3134F) ||              // extensions B to G, compatibility supplement
           code == 0x3005 || code == 0x3006 || code == 0x3007;  // 々 〆 〇
}

bool HasKanji(const std::string &text)
{
    return HasKanji(text.data(), text.size());
}

#ifdef _WIN32

// MeCab and IPADIC are Debian packages; the Windows build has no reader.
bool KanjiReaderAvailable(std::string &error)
{
    error = "reading kanji is not available on Windows";
    return false;
}

std::string ReadKanji(const std::string &text, std::vector<ReadWord> *)
{
    return text;
}

#else

namespace {

// Debian's UTF-8 build of IPADIC (mecab-ipadic-utf8). The dictionary is
// named, not taken from mecabrc, whose default may be the EUC-JP build.
const char IPADIC_UTF8[] = "/var/lib/mecab/dic/ipadic-utf8";
const char MECAB_LIBRARY[] = "libmecab.so.2";
// The reading is field 7 of an IPADIC entry's features.
constexpr int READING_FIELD = 7;

// The functions used, resolved from the loaded library; mecab.h gives
// their types, nothing here links against it.
struct MecabApi {
    decltype(&mecab_new2) create = nullptr;
    decltype(&mecab_strerror) strerror = nullptr;
    decltype(&mecab_sparse_tonode2) parse = nullptr;
    decltype(&mecab_dictionary_info) dictionaryInfo = nullptr;
};

struct Reader {
    MecabApi api;
    mecab_t *tagger = nullptr;
    std::string error;  // why there is no tagger
};

bool CharsetIsUtf8(const char *charset)
{
    std::string c;
    for (const char *p = charset ? charset : ""; *p; ++p) {
        if (*p != '-' && *p != '_')
            c += char(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
    }
    return c == "utf8";
}

std::string Missing(const std::string &what)
{
    return "cannot read kanji: " + what + "; install MeCab and its dictionary with: " + kKanjiReadingInstall;
}

// Loads the library and builds the tagger; on failure says why.
void Load(Reader &r)
{
    const char *chosen = std::getenv("ZENTAKU_MECAB_LIBRARY");
    const std::string library = chosen ? chosen : MECAB_LIBRARY;
    void *handle = library.empty() ? nullptr : dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        r.error = Missing("MeCab (" + (library.empty() ? std::string("no library named") : library) + ") is not there");
        return;
    }
    auto resolve = [&](const char *name, auto &function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        if (!function && r.error.empty())
            r.error = Missing(std::string("the MeCab library has no ") + name);
    };
    resolve("mecab_new2", r.api.create);
    resolve("mecab_strerror", r.api.strerror);
    resolve("mecab_sparse_tonode2", r.api.parse);
    resolve("mecab_dictionary_info", r.api.dictionaryInfo);
    if (!r.error.empty())
        return;
    struct stat info {};
    if (stat((std::string(IPADIC_UTF8) + "/sys.dic").c_str(), &info) != 0) {
        r.error = Missing(std::string("the UTF-8 IPADIC dictionary (") + IPADIC_UTF8 + ") is not there");
        return;
    }
    const std::string arguments = std::string("-d ") + IPADIC_UTF8;
    mecab_t *tagger = r.api.create(arguments.c_str());
    if (!tagger) {
        const char *why = r.api.strerror(nullptr);
        r.error = Missing(std::string("MeCab did not start (") + (why && *why ? why : "no reason given") + ")");
        return;
    }
    const mecab_dictionary_info_t *dictionary = r.api.dictionaryInfo(tagger);
    if (!dictionary || !CharsetIsUtf8(dictionary->charset)) {
        r.error = Missing(std::string("the dictionary is not in UTF-8 (") +
                          (dictionary && dictionary->charset ? dictionary->charset : "none") + ")");
        return;
    }
    r.tagger = tagger;
}

// The one reader of the process, built at its first use; the tagger lives
// until the process ends.
Reader &TheReader()
{
    static Reader reader;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        Load(reader);
    }
    return reader;
}

// Field `index` of a comma-separated feature text, or "" when it has fewer.
std::string Field(const char *feature, int index)
{
    const char *p = feature;
    for (int i = 0; i < index; ++i) {
        p = std::strchr(p, ',');
        if (!p)
            return std::string();
        ++p;
    }
    const char *end = std::strchr(p, ',');
    return end ? std::string(p, end) : std::string(p);
}

// MeCab's lattice of a text takes some 250 bytes a byte: a long line is
// read in pieces of about this size, each ended after a blank or a
// punctuation mark, which no word runs across; past the hard limit a piece
// ends wherever it stands (on a character's first byte).
constexpr size_t PIECE = 1 << 12;
constexpr size_t PIECE_LIMIT = 1 << 16;

// Where a piece of `line` that begins at `start` ends.
size_t PieceEnd(const char *line, size_t n, size_t start)
{
    if (n - start <= PIECE)
        return n;
    static const char *const marks[] = {"\xE3\x80\x82", "\xE3\x80\x81", "\xEF\xBC\x81", "\xEF\xBC\x9F",
                                        "\xE3\x80\x80"};  // 。、！？ and the ideographic space
    const size_t limit = std::min(n, start + PIECE_LIMIT);
    for (size_t i = start + PIECE; i < limit; ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '.' || c == ',' || c == '!' || c == '?')
            return i + 1;
        for (const char *mark : marks) {
            if (i + 3 <= n && std::memcmp(line + i, mark, 3) == 0)
                return i + 3;
        }
    }
    size_t end = limit;
    while (end < n && end > start && (uint8_t(line[end]) & 0xC0) == 0x80)
        --end;
    return end > start ? end : limit;
}

// Reads one piece of a line into `out`.
void ReadPiece(Reader &r, const char *line, size_t n, std::string &out, std::vector<ReadWord> *words)
{
    if (!HasKanji(line, n)) {
        out.append(line, n);
        return;
    }
    const mecab_node_t *node = r.api.parse(r.tagger, line, n);
    if (!node) {
        out.append(line, n);
        return;
    }
    // What lies between the words (blanks MeCab skips) is kept as it is.
    const char *done = line;
    for (; node; node = node->next) {
        if (node->stat != MECAB_NOR_NODE && node->stat != MECAB_UNK_NODE)
            continue;
        const char *word = node->surface;
        if (word < done || word + node->length > line + n)
            continue;
        out.append(done, size_t(word - done));
        done = word + node->length;
        std::string reading;
        if (node->stat == MECAB_NOR_NODE && HasKanji(word, node->length))
            reading = Field(node->feature, READING_FIELD);
        if (reading.empty() || reading == "*") {
            out.append(word, node->length);
            continue;
        }
        out += reading;
        if (words)
            words->push_back(ReadWord{std::string(word, node->length), reading});
    }
    out.append(done, size_t(line + n - done));
}

// Reads one line (no line feed in it) into `out`, a piece at a time.
void ReadLine(Reader &r, const char *line, size_t n, std::string &out, std::vector<ReadWord> *words)
{
    for (size_t start = 0; start < n;) {
        const size_t end = PieceEnd(line, n, start);
        ReadPiece(r, line + start, end - start, out, words);
        start = end;
    }
}

}  // namespace

bool KanjiReaderAvailable(std::string &error)
{
    Reader &r = TheReader();
    error = r.error;
    return r.tagger != nullptr;
}

std::string ReadKanji(const std::string &text, std::vector<ReadWord> *words)
{
    if (!HasKanji(text))
        return text;
    Reader &r = TheReader();
    if (!r.tagger)
        return text;
    std::string out;
    out.reserve(text.size() * 2);
    // Line by line: a line feed ends every sentence MeCab sees.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        ReadLine(r, text.data() + start, end - start, out, words);
        if (end == text.size())
            break;
        out += text[end];
        start = end + 1;
    }
    return out;
}

#endif

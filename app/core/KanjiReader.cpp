#include "KanjiReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <mecab.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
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

#ifdef _WIN32
const char *const kKanjiReadingInstall = "unpack the kanji zip into the program's folder";
#else
const char *const kKanjiReadingInstall = "apt-get install libmecab2 mecab-ipadic-utf8";
#endif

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

namespace {

#ifdef _WIN32

// The kanji zip puts MeCab and the UTF-8 IPADIC beside the programs.
const char MECAB_LIBRARY[] = "libmecab-2.dll";

std::wstring Wide(const std::string &utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &wide[0], n);
    return wide;
}

// The folder of the running program, in UTF-8, with a separator at its end.
std::string ProgramFolder()
{
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
    path.resize(n);
    path.erase(path.find_last_of(L"\\/") + 1);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, path.data(), int(path.size()), &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

std::string DictionaryFolder()
{
    return ProgramFolder() + "ipadic";
}

std::string DefaultLibrary()
{
    return ProgramFolder() + MECAB_LIBRARY;
}

void *OpenLibrary(const std::string &path)
{
    return reinterpret_cast<void *>(LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void *Symbol(void *library, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

bool FileExists(const std::string &path)
{
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

const char SEPARATOR[] = "\\";

#else

// Debian's UTF-8 build of IPADIC (mecab-ipadic-utf8). The dictionary is
// named, not taken from mecabrc, whose default may be the EUC-JP build.
const char IPADIC_UTF8[] = "/var/lib/mecab/dic/ipadic-utf8";
const char MECAB_LIBRARY[] = "libmecab.so.2";

std::string DictionaryFolder()
{
    return IPADIC_UTF8;
}

std::string DefaultLibrary()
{
    return MECAB_LIBRARY;
}

void *OpenLibrary(const std::string &path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void *Symbol(void *library, const char *name)
{
    return dlsym(library, name);
}

bool FileExists(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

const char SEPARATOR[] = "/";

#endif

// The reading is field 7 of an IPADIC entry's features.
constexpr int READING_FIELD = 7;

// The functions used, resolved from the loaded library; mecab.h gives
// their types, nothing here links against it.
struct MecabApi {
    decltype(&mecab_new) create = nullptr;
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
#ifdef _WIN32
    return "cannot read kanji: " + what + "; " + kKanjiReadingInstall + " (zentaku-*-windows-x86_64-kanji.zip)";
#else
    return "cannot read kanji: " + what + "; install MeCab and its dictionary with: " + kKanjiReadingInstall;
#endif
}

// Loads the library and builds the tagger; on failure says why.
void Load(Reader &r)
{
    const char *chosen = std::getenv("ZENTAKU_MECAB_LIBRARY");
    const std::string library = chosen ? chosen : DefaultLibrary();
    void *handle = library.empty() ? nullptr : OpenLibrary(library);
    if (!handle) {
        r.error = Missing("MeCab (" + (library.empty() ? std::string("no library named") : library) + ") is not there");
        return;
    }
    auto resolve = [&](const char *name, auto &function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(Symbol(handle, name));
        if (!function && r.error.empty())
            r.error = Missing(std::string("the MeCab library has no ") + name);
    };
    resolve("mecab_new", r.api.create);
    resolve("mecab_strerror", r.api.strerror);
    resolve("mecab_sparse_tonode2", r.api.parse);
    resolve("mecab_dictionary_info", r.api.dictionaryInfo);
    if (!r.error.empty())
        return;
    const std::string folder = DictionaryFolder();
    if (!FileExists(folder + SEPARATOR + "sys.dic")) {
        r.error = Missing("the UTF-8 IPADIC dictionary (" + folder + ") is not there");
        return;
    }
    // The dictionary's own dicrc is the resource file, so that no mecabrc
    // of the system's is needed; arguments one by one, so that a folder
    // with blanks in its name stays one.
    std::string rc = folder + SEPARATOR + "dicrc", dicdir = folder;
    char program[] = "zentaku", rcOption[] = "-r", dicOption[] = "-d";
    char *arguments[] = {program, rcOption, &rc[0], dicOption, &dicdir[0], nullptr};
    mecab_t *tagger = r.api.create(5, arguments);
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

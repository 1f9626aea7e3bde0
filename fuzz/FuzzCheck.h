// Invariant checks of the fuzz targets: a failed check prints what was
// expected and what was found and aborts, which libFuzzer reports as a crash
// and saves the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void FuzzFail(const char *file, int line, const char *condition, const std::string &detail)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    if (!detail.empty())
        std::fprintf(stderr, "  %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// FUZZ_CHECK(condition, detail): `detail` is a std::string expression,
// evaluated only when the check fails.
#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzFail(__FILE__, __LINE__, #condition, (detail));                                                        \
    } while (0)

// For a fuzz target's own bookkeeping (models, reference results, checks):
// without coverage hooks it neither slows the fuzzing nor counts as code under test.
#define FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage")))

// Shows a byte string with its non-printable bytes escaped.
inline std::string FuzzQuote(const std::string &text)
{
    std::string out = "'";
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '\\' && c != '\'') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "'";
}

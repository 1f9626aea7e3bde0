// The OpenGL 2.0 entry points: lookup on first use, one lookup per name once
// found, the unavailability line and the fallback results when the driver
// lacks a function, and unchanged forwarding of arguments and results.
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// The lookup under test: counts every name asked for, hands out nothing for
// the names in `missing` and, for names in `fakes`, a stand-in function.
std::map<std::string, int> lookups;
std::set<std::string> missing;
std::map<std::string, QvGLSLProcAddress> fakes;
int failFirstLookups = 0;  // the first N lookups of any name fail

// The count goes up before the outcome is decided, so failed lookups are counted too.
// failFirstLookups takes precedence over missing, and missing over fakes; a name in none of them
// gets the platform's real address.
QvGLSLProcAddress TestLookup(const char *name)
{
    ++lookups[name];
    if (failFirstLookups > 0) {
        --failFirstLookups;
        return nullptr;
    }
    if (missing.count(name))
        return nullptr;
    auto fake = fakes.find(name);
    if (fake != fakes.end())
        return fake->second;
    return QvGLSLPlatformProcAddress(name);
}

// PrepareTestGl puts the platform lookup in force, so TestLookup has to be installed after it. The
// exact counts expected in the tests hold only if setting a lookup also drops the functions found
// before, since all tests share one process. TearDown takes TestLookup out again so that later
// tests do not run through these tables.
class EntryPoints : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareTestGl());
        lookups.clear();
        missing.clear();
        fakes.clear();
        failFirstLookups = 0;
        QvGLSLSetProcAddressLookup(TestLookup);
    }
    void TearDown() override { QvGLSLSetProcAddressLookup(nullptr); }
};

// Fits in a GLint and is neither a GL status nor a fallback location, so finding it after a query
// shows that the output argument was left alone.
const long long kUntouched = 424242;

// One call of a function with harmless arguments. `Call` returns the
// function's result, or for the queries the value of the output argument
// (kUntouched if it was not written), or 0 for functions without either.
struct EntryCase {
    const char *name;
    std::function<long long()> call;
    long long resultWhenMissing;
    // False only for glActiveTexture in the table below, which is skipped silently when the driver
    // lacks it.
    bool printsWhenMissing;
};

// A 4 x 4 identity matrix; the shorter vector uploads read just its first one to four elements.
float floats[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
GLint ints[4] = {0, 0, 0, 0};
float vertices[8] = {};

// Gives kUntouched only if both outputs kept their initial values, the length 424242 and the first
// byte 'u'. A change to either one gives 0, which fails the comparison with resultWhenMissing.
long long InfoLogUntouched(void (*get)(GLuint, GLsizei, GLsizei *, GLchar *))
{
    char log[16];
    memset(log, 'u', sizeof log);
    GLsizei length = GLsizei(kUntouched);
    get(0, sizeof log, &length, log);
    return (length == GLsizei(kUntouched) && log[0] == 'u') ? kUntouched : 0;
}

// One entry for each of the 29 wrapped functions. A new wrapper needs an entry here and a higher
// total in the lookup test. The calls mostly use object 0 or location -1, so they run without a
// shader program having been built.
std::vector<EntryCase> AllEntryPoints()
{
    return {
        {"glActiveTexture",
         [] {
             glActiveTexture(GL_TEXTURE0);
             return 0LL;
         },
         0, false},
        {"glAttachShader",
         [] {
             glAttachShader(0, 0);
             return 0LL;
         },
         0, true},
        {"glBindAttribLocation",
         [] {
             glBindAttribLocation(0, 0, "vertex");
             return 0LL;
         },
         0, true},
        {"glCompileShader",
         [] {
             glCompileShader(0);
             return 0LL;
         },
         0, true},
        {"glCreateProgram",
         [] {
             GLuint p = glCreateProgram();
             // A program that was really created is deleted at once, so repeated rounds leave none
             // behind. The fallback 0 names no program and is not passed on.
             if (p != 0)
                 glDeleteProgram(p);
             return (long long)p;
         },
         0, true},
        {"glCreateShader",
         [] {
             GLuint s = glCreateShader(GL_VERTEX_SHADER);
             // The fallback of glCreateShader is 0xFFFFFFFF, not 0 as for glCreateProgram, so the
             // guard differs too.
             if (s != 0xFFFFFFFFu)
                 glDeleteShader(s);
             // Widening from the unsigned GLuint keeps the fallback at 4294967295; through a
             // signed int it would become -1 and miss the table's 0xFFFFFFFFLL.
             return (long long)s;
         },
         0xFFFFFFFFLL, true},
        {"glDeleteProgram",
         [] {
             glDeleteProgram(0);
             return 0LL;
         },
         0, true},
        {"glDeleteShader",
         [] {
             glDeleteShader(0);
             return 0LL;
         },
         0, true},
        {"glDisableVertexAttribArray",
         [] {
             glDisableVertexAttribArray(5);
             return 0LL;
         },
         0, true},
        {"glEnableVertexAttribArray",
         [] {
             glEnableVertexAttribArray(5);
             // Index 5 must not stay enabled, or later draws in the shared context would fetch
             // from it. When glEnableVertexAttribArray is the missing name, this call still finds
             // its function and prints nothing.
             glDisableVertexAttribArray(5);
             return 0LL;
         },
         0, true},
        {"glGetAttribLocation", [] { return (long long)glGetAttribLocation(0, "vertex"); }, -1, true},
        {"glGetProgramInfoLog", [] { return InfoLogUntouched(glGetProgramInfoLog); }, kUntouched, true},
        {"glGetProgramiv",
         [] {
             GLint v = GLint(kUntouched);
             glGetProgramiv(0, GL_LINK_STATUS, &v);
             return (long long)v;
         },
         kUntouched, true},
        {"glGetShaderInfoLog", [] { return InfoLogUntouched(glGetShaderInfoLog); }, kUntouched, true},
        {"glGetShaderiv",
         [] {
             GLint v = GLint(kUntouched);
             glGetShaderiv(0, GL_COMPILE_STATUS, &v);
             return (long long)v;
         },
         kUntouched, true},
        {"glGetUniformLocation", [] { return (long long)glGetUniformLocation(0, "transform"); }, -1, true},
        {"glLinkProgram",
         [] {
             glLinkProgram(0);
             return 0LL;
         },
         0, true},
        {"glShaderSource",
         [] {
             const char *text = "void main(){}\n";
             // With null lengths GL takes each string as null-terminated.
             glShaderSource(0, 1, &text, nullptr);
             return 0LL;
         },
         0, true},
        {"glUniform1f",
         [] {
             // Location -1 is the one GL's uniform calls ignore, so no uniform changes.
             glUniform1f(-1, 1.0f);
             return 0LL;
         },
         0, true},
        {"glUniform1fv",
         [] {
             glUniform1fv(-1, 1, floats);
             return 0LL;
         },
         0, true},
        {"glUniform1i",
         [] {
             glUniform1i(-1, 1);
             return 0LL;
         },
         0, true},
        {"glUniform1iv",
         [] {
             glUniform1iv(-1, 1, ints);
             return 0LL;
         },
         0, true},
        {"glUniform2fv",
         [] {
             glUniform2fv(-1, 1, floats);
             return 0LL;
         },
         0, true},
        {"glUniform3fv",
         [] {
             glUniform3fv(-1, 1, floats);
             return 0LL;
         },
         0, true},
        {"glUniform4fv",
         [] {
             glUniform4fv(-1, 1, floats);
             return 0LL;
         },
         0, true},
        {"glUniformMatrix4fv",
         [] {
             glUniformMatrix4fv(-1, 1, GL_FALSE, floats);
             return 0LL;
         },
         0, true},
        {"glUseProgram",
         [] {
             glUseProgram(0);
             return 0LL;
         },
         0, true},
        {"glVertexAttrib4fv",
         [] {
             glVertexAttrib4fv(5, floats);
             return 0LL;
         },
         0, true},
        {"glVertexAttribPointer",
         [] {
             // GL keeps this pointer after the call; vertices lives as long as the process, so it
             // does not dangle.
             glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, 0, vertices);
             return 0LL;
         },
         0, true},
    };
}

// Runs the whole table three times, 87 entries, yet expects one lookup per name: the first round
// finds the functions and the other two reuse them. This also covers names called from several
// entries, such as glDisableVertexAttribArray.
TEST_F(EntryPoints, WithEveryFunctionPresentEachNameIsLookedUpOnceAndNothingIsPrinted)
{
    const std::vector<EntryCase> cases = AllEntryPoints();
    std::string out = CapturedStdout([&] {
        for (int round = 0; round < 3; ++round)
            for (const EntryCase &c : cases)
                c.call();
    });
    EXPECT_EQ(out, "");
    for (const EntryCase &c : cases)
        EXPECT_EQ(lookups[c.name], 1) << c.name;
    // The loop above has already required a count of 1 for all 29 table names, so a larger map
    // would mean that some name outside the table was looked up.
    EXPECT_EQ(lookups.size(), 29u);
}

// Takes one function away at a time while the rest stay real, so a printed line or a fallback can
// only come from the function named in the trace. Three calls per entry show that neither the
// message nor the lookup is limited to the first failure.
TEST_F(EntryPoints, AMissingFunctionReportsEveryCallAndGivesItsFallback)
{
    for (const EntryCase &c : AllEntryPoints()) {
        SCOPED_TRACE(c.name);
        QvGLSLSetProcAddressLookup(TestLookup);
        lookups.clear();
        missing = {c.name};

        std::vector<long long> results;
        std::string out = CapturedStdout([&] {
            for (int i = 0; i < 3; ++i)
                results.push_back(c.call());
        });

        const std::string line = std::string("Function ") + c.name + " unavailable.\n";
        // glActiveTexture expects empty output here; the other 28 expect the same line three
        // times.
        EXPECT_EQ(out, c.printsWhenMissing ? line + line + line : "");
        for (long long r : results)
            EXPECT_EQ(r, c.resultWhenMissing);
        // A failed lookup is not remembered: every call asks again.
        EXPECT_EQ(lookups[c.name], 3);
    }
}

// Calls 1 and 2 use up failFirstLookups and each print a line. Call 3 gets the real function, and
// calls 4 and 5 reuse it without asking, which makes two lines and three lookups for five calls.
TEST_F(EntryPoints, AFunctionFoundLateIsKeptFromThenOn)
{
    failFirstLookups = 2;
    std::string out = CapturedStdout([] {
        for (int i = 0; i < 5; ++i)
            glUniform1f(-1, 0.5f);
    });
    EXPECT_EQ(out, "Function glUniform1f unavailable.\nFunction glUniform1f unavailable.\n");
    EXPECT_EQ(lookups["glUniform1f"], 3);
}

// Some Windows drivers answer 1, 2, 3 or -1 instead of null for a function
// they lack. Such an address is no function: calling it would crash, so it is
// treated like null (reported on every call, looked up again next time).
class DriverStandInForNull : public EntryPoints, public testing::WithParamInterface<std::intptr_t> {};

// The values go into fakes rather than missing, so that the lookup itself returns a non-null
// address and the wrapper has to reject it.
TEST_P(DriverStandInForNull, CountsAsMissing)
{
    fakes["glUniform1f"] = reinterpret_cast<QvGLSLProcAddress>(GetParam());
    fakes["glGetUniformLocation"] = reinterpret_cast<QvGLSLProcAddress>(GetParam());
    // Starts at 0 so that the -1 expected below has to come from the call.
    GLint location = 0;
    std::string out = CapturedStdout([&] {
        glUniform1f(3, 0.5f);
        glUniform1f(3, 0.5f);
        location = glGetUniformLocation(1, "transform");
    });
    EXPECT_EQ(out, "Function glUniform1f unavailable.\nFunction glUniform1f unavailable.\n"
                   "Function glGetUniformLocation unavailable.\n");
    EXPECT_EQ(location, -1);
    EXPECT_EQ(lookups["glUniform1f"], 2);
}

// Runs the test once for each of the four values.
INSTANTIATE_TEST_SUITE_P(Values, DriverStandInForNull, testing::Values(1, 2, 3, -1),
                         [](const testing::TestParamInfo<std::intptr_t> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // minus sign needs a word: 3 becomes Value3 and -1 becomes MinusOne.
                             return info.param < 0 ? std::string("MinusOne") : "Value" + std::to_string(info.param);
                         });

// Stand-ins that record what reaches the driver.
struct Received {
    GLuint program = 0;
    std::string name;
    GLint location = 0;
    GLsizei count = 0;
    GLboolean transpose = 0;
    const void *pointer = nullptr;
    GLuint index = 0;
    GLint size = 0;
    GLenum type = 0;
    GLboolean normalized = 0;
    GLsizei stride = 0;
} received;

GLint QVGL_APIENTRY FakeGetUniformLocation(GLuint program, const GLchar *name)
{
    received.program = program;
    // Copies the text, so the later comparison does not depend on the caller's string still
    // existing.
    received.name = name;
    return 42;
}

// Returns one less than the wrapper's fallback 0xFFFFFFFF, so a result that passed through can be
// told from a replaced one.
GLuint QVGL_APIENTRY FakeCreateShader(GLenum type)
{
    received.type = type;
    return 0xFFFFFFFEu;
}

// Keeps the address without reading the values; the test compares pointers, not matrix contents.
void QVGL_APIENTRY FakeUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat *value)
{
    received.location = location;
    received.count = count;
    received.transpose = transpose;
    received.pointer = value;
}

void QVGL_APIENTRY FakeVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                           const void *pointer)
{
    received.index = index;
    received.size = size;
    received.type = type;
    received.normalized = normalized;
    received.stride = stride;
    received.pointer = pointer;
}

// The fakes have to be in place before the first call of each name, because a function once found
// is kept and a later change to fakes would go unnoticed.
TEST_F(EntryPoints, ArgumentsAndResultsPassThroughUnchanged)
{
    fakes["glGetUniformLocation"] = reinterpret_cast<QvGLSLProcAddress>(FakeGetUniformLocation);
    fakes["glCreateShader"] = reinterpret_cast<QvGLSLProcAddress>(FakeCreateShader);
    fakes["glUniformMatrix4fv"] = reinterpret_cast<QvGLSLProcAddress>(FakeUniformMatrix4fv);
    fakes["glVertexAttribPointer"] = reinterpret_cast<QvGLSLProcAddress>(FakeVertexAttribPointer);
    // The record outlives a test, so it is reset to keep values of an earlier run from satisfying
    // the checks.
    received = Received();

    EXPECT_EQ(glGetUniformLocation(77, "someName"), 42);
    EXPECT_EQ(received.program, 77u);
    EXPECT_EQ(received.name, "someName");

    // Any non-null address is used, even for results that look like failures.
    EXPECT_EQ(glCreateShader(GL_FRAGMENT_SHADER), 0xFFFFFFFEu);
    EXPECT_EQ(received.type, GLenum(GL_FRAGMENT_SHADER));

    // The count of 3 claims 48 floats while the array holds 16. That works only because the fake
    // never reads through the pointer.
    glUniformMatrix4fv(-7, 3, GL_TRUE, floats);
    EXPECT_EQ(received.location, -7);
    EXPECT_EQ(received.count, 3);
    EXPECT_EQ(received.transpose, GL_TRUE);
    EXPECT_EQ(received.pointer, floats);

    // Index 9, size 4 and stride 12 all differ, so arguments passed on in the wrong order would
    // show.
    glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, 12, vertices);
    EXPECT_EQ(received.index, 9u);
    EXPECT_EQ(received.size, 4);
    EXPECT_EQ(received.type, GLenum(GL_UNSIGNED_BYTE));
    EXPECT_EQ(received.normalized, GL_TRUE);
    EXPECT_EQ(received.stride, 12);
    EXPECT_EQ(received.pointer, vertices);
}

TEST_F(EntryPoints, RealDriverCallsWorkThroughTheWrappers)
{
    GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    // Two failure values are ruled out: 0 is the driver's own, and 0xFFFFFFFF is the wrapper's
    // when the function is missing.
    ASSERT_NE(shader, 0u);
    ASSERT_NE(shader, 0xFFFFFFFFu);
    const char *text = "void main() { gl_Position = vec4(0.0); }\n";
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    // Starts as failure, so the 1 checked below has to be written by the driver.
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    EXPECT_EQ(status, 1);
    glDeleteShader(shader);

    GLint unit = 0;
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1);
    // The context is shared, so unit 0 is made active again for whatever runs next.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace

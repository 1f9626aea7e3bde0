// Faults planted on purpose, each in a death-test child: they show that the
// asan build really is sanitized, that a finding ends the process with 86
// (never with the framework's 1, which tests expect for other reasons), that
// leak checking runs when a program calls exit(), and that no suppression
// hides a leak of ours.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kSanitizerExit = 86;

// Volatile, so that the compiler cannot see the faults coming and fold them.
volatile int sink;
volatile int bigInt = INT_MAX;
volatile float bigFloat = 1e20f;
char *volatile block;  // global, so that the blocks below escape

void WriteBeyondTheBlock()
{
    block = new char[16];
    std::memset(block, 1, std::size_t(17 + sink));
    delete[] block;
}

void ReadAfterDelete()
{
    block = new char[4];
    delete[] block;
    sink = block[0];
}

void OverflowASignedInt()
{
    sink = bigInt + 1;
}

void ConvertATooLargeFloat()
{
    sink = int(bigFloat);
}

void LeakThenExitWithOne()
{
    block = new char[100];
    std::memset(block, 1, 100);
    block = nullptr;
    std::exit(1);
}

TEST(SanitizerCanary, TheRunOptionsComeFromTheAsanPreset)
{
    const char *options = std::getenv("ASAN_OPTIONS");
    ASSERT_NE(options, nullptr) << "run the tests with `ctest --preset asan`";
    EXPECT_NE(std::string(options).find("exitcode=86"), std::string::npos) << options;
    EXPECT_NE(std::string(options).find("detect_leaks=1"), std::string::npos) << options;
}

TEST(SanitizerCanary, MemoryErrorsEndTheProcessWith86)
{
    EXPECT_EXIT(WriteBeyondTheBlock(), testing::ExitedWithCode(kSanitizerExit), "heap-buffer-overflow");
    EXPECT_EXIT(ReadAfterDelete(), testing::ExitedWithCode(kSanitizerExit), "heap-use-after-free");
}

TEST(SanitizerCanary, UndefinedBehaviourEndsTheProcessWith86)
{
    EXPECT_EXIT(OverflowASignedInt(), testing::ExitedWithCode(kSanitizerExit), "signed integer overflow");
    EXPECT_EXIT(ConvertATooLargeFloat(), testing::ExitedWithCode(kSanitizerExit),
                "outside the range of representable values");
}

TEST(SanitizerCanary, ALeakTurnsExitOneInto86)
{
    EXPECT_EXIT(LeakThenExitWithOne(), testing::ExitedWithCode(kSanitizerExit), "detected memory leaks");
}

}  // namespace

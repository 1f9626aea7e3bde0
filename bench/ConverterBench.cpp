// What a keystroke costs as the history of committed chunks grows, and what
// one table lookup costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "RomajiConverter.h"

namespace {

// Slots that keep a copy of each text, as a text widget does.
struct Texts {
    std::string echo, line;
    std::string keys[KEYSTROKE_SLOT_COUNT];

    RomajiDisplaySlots Bind()
    {
        RomajiDisplaySlots slots;
        slots.echoText = [this](const std::string &t) { echo = t; };
        slots.committedLine = [this](const std::string &t) { line = t; };
        for (int i = 0; i < KEYSTROKE_SLOT_COUNT; ++i) {
            slots.keystrokeTexts[size_t(i)] = [this, i](const std::string &t) { keys[i] = t; };
        }
        return slots;
    }
};

// Each iteration types "k", "a" (a commit) and takes both back with two
// Backspaces, so the history keeps its size.
void BM_Keystroke(benchmark::State &state)
{
    Texts texts;
    RomajiConverter converter(texts.Bind());
    MakeJaKeyboardMap(converter.keyMap);
    for (int64_t i = 0; i < state.range(0); ++i) {
        converter.TypeCharacter('k');
        converter.TypeCharacter('a');
    }
    for (auto _ : state) {
        converter.TypeCharacter('k');
        converter.TypeCharacter('a');
        converter.Backspace();
        converter.Backspace();
        benchmark::DoNotOptimize(texts.line.data());
    }
    if (converter.committedChunks().size() != size_t(state.range(0)))
        state.SkipWithError("history changed size");
    state.counters["chunks"] = double(converter.committedChunks().size());
}
BENCHMARK(BM_Keystroke)->Arg(10)->Arg(1000)->Arg(10000);

// Hits, capitals, misses and texts longer than any entry.
void BM_FindRomaji(benchmark::State &state)
{
    const std::vector<std::string> texts = {"a",   "kya", "KYA", "tsu", "nn",   "-",      "nk",
                                            "Kya", "chi", "k",   "",    "kyaa", "shinbun"};
    size_t i = 0;
    for (auto _ : state) {
        RomajiEntry e = FindRomaji(texts[i]);
        benchmark::DoNotOptimize(e);
        if (++i == texts.size())
            i = 0;
    }
}
BENCHMARK(BM_FindRomaji);

}  // namespace

// Figures for the drill's hot paths: building a sentence, the status line's time text and one
// completion cycle, with a fixed clock and with the real one.
//
// The time text depends on the locale in the environment, which a process reads as it likes:
// run this once per locale (scripts/bench.sh does, for C.UTF-8 and en_US.UTF-8). Rows that read
// the locale carry it as their label.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drill/DrillController.h"
#include "drill/Sentence.h"
#include "runtime/TimeText.h"
#include "support/FakeDrillView.h"

namespace {

namespace drill = korvella::drill;
namespace runtime = korvella::runtime;
namespace testing = korvella::testing;

// The locale the time text is formatted in, as the environment names it.
std::string LocaleLabel() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return std::string(name) + "=" + value;
    }
    return "no locale set (C)";
}

void BM_BuildSentence(benchmark::State& state) {
    drill::TPcg32 generator;
    generator.Seed(1);
    const auto count = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(drill::BuildSentence(count, generator));
    // The numbers actually built: a count above the cap builds the cap's worth.
    state.SetItemsProcessed(state.iterations() * std::min(count, drill::kMaxSentenceCount));
}
// From one number to the largest sentence the program builds.
BENCHMARK(BM_BuildSentence)
    ->ArgName("count")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Arg(100)
    ->Arg(drill::kMaxSentenceCount);

// A count above the cap builds a sentence of the cap's size: this row should match the one at
// the cap. A name of its own, so that it is not read as one more size.
void BM_BuildSentenceAboveCap(benchmark::State& state) { BM_BuildSentence(state); }
BENCHMARK(BM_BuildSentenceAboveCap)->ArgName("count")->Arg(INT32_MAX);

// The status line's time stamp on its own: the clock, then the locale's long time format.
void BM_CurrentTimeText(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runtime::CurrentTimeText());
    state.SetLabel(LocaleLabel());
}
BENCHMARK(BM_CurrentTimeText);

// What the status line's width is reserved for at start: the locale's long time for every
// sample time of day, each once. Start-up pays this once.
void BM_WidestStamps(benchmark::State& state) {
    std::size_t stamps = 0;
    for (auto _ : state) {
        const auto widest = drill::TDrillController::WidestStamps();
        stamps = widest.size();
        benchmark::DoNotOptimize(widest.data());
    }
    state.counters["stamps"] = static_cast<double>(stamps);
    state.SetLabel(LocaleLabel());
}
BENCHMARK(BM_WidestStamps)->Unit(benchmark::kMicrosecond);

// Type the sentence, press Enter: compare, clear, new sentence, message, stamps. The clock is
// `clock`: a fixed text shows the drill's own share, the program's own clock what a user waits
// for.
template <typename TClock>
void CompletionCycle(benchmark::State& state, TClock clock) {
    testing::TFakeDrillView view;
    view.count = static_cast<std::int32_t>(state.range(0));
    drill::TPcg32 generator;
    drill::TDrillController controller(view, clock, generator);
    controller.Start();
    for (auto _ : state) {
        view.entry = view.sentence;
        controller.EntryKeyPress(drill::TDrillController::kCarriageReturn);
        view.statuses.clear();
    }
    if (!view.entry.empty()) state.SkipWithError("the sentence was not taken as completed");
}

void BM_CompletionCycle_FixedClock(benchmark::State& state) {
    CompletionCycle(state, [] { return std::string("12:34:56"); });
}
BENCHMARK(BM_CompletionCycle_FixedClock)->ArgName("count")->Arg(3)->Arg(drill::kMaxSentenceCount);

void BM_CompletionCycle_RealClock(benchmark::State& state) {
    CompletionCycle(state, &runtime::CurrentTimeText);
    state.SetLabel(LocaleLabel());
}
BENCHMARK(BM_CompletionCycle_RealClock)->ArgName("count")->Arg(3)->Arg(drill::kMaxSentenceCount);

}  // namespace

BENCHMARK_MAIN();

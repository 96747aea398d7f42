// Figures for the drill's hot paths: building a sentence and one completion cycle.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "drill/DrillController.h"
#include "drill/Sentence.h"
#include "mock/FakeDrillView.h"

namespace {

using namespace korvella;

void BM_BuildSentence(benchmark::State& state) {
    drill::TPcg32 generator;
    generator.Seed(1);
    const auto count = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(drill::BuildSentence(count, generator));
}
BENCHMARK(BM_BuildSentence)->Arg(3)->Arg(1000)->Arg(drill::kMaxSentenceCount)->Arg(INT32_MAX);

// Type the sentence, press Enter: compare, clear, new sentence, message, stamps.
void BM_CompletionCycle(benchmark::State& state) {
    testing::TFakeDrillView view;
    view.count = static_cast<std::int32_t>(state.range(0));
    drill::TPcg32 generator;
    drill::TDrillController controller(
        view, [] { return std::string("12:34:56"); }, generator);
    controller.Start();
    for (auto _ : state) {
        view.entry = view.sentence;
        controller.EntryKeyPress(13);
        view.statuses.clear();
    }
}
BENCHMARK(BM_CompletionCycle)->Arg(3)->Arg(drill::kMaxSentenceCount);

}  // namespace

BENCHMARK_MAIN();

// The dispatcher's compaction of its order list, at the size it has in BM_Tick's run of 20,000
// cars (some 266,000 entries, a little over a quarter of them gone, in runs of a few between
// runs of a dozen kept). Only RemoveDone's compaction is timed; the list is made anew between.
#include "model/Dispatcher.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void BM_CompactOrderList(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    constexpr int kCars = 20'000;
    constexpr int kPoints = 10;
    Dispatcher prepared(kCars, kPoints, std::vector<int>((kPoints + 1) * (kPoints + 1), 7), 2);
    std::mt19937 random(9);
    std::uniform_int_distribution<int> point(0, kPoints);
    std::uniform_int_distribution<int> car(0, kCars - 1);
    for (int number = 1; number <= entries; ++number)
        prepared.AddOrder(point(random), point(random), car(random), number);
    // Runs of 1 to 23 kept orders between runs of 1 to 9 finished ones: 29 % gone.
    std::uniform_int_distribution<int> keptRun(1, 23);
    std::uniform_int_distribution<int> goneRun(1, 9);
    std::vector<int> finished;
    for (int number = 1; number <= entries;) {
        number += keptRun(random);
        for (int n = goneRun(random); n > 0 && number <= entries; --n)
            finished.push_back(number++);
    }
    for (auto _ : state) {
        state.PauseTiming();
        Dispatcher disp = prepared;
        disp.FinishOrderNumbers(finished);
        state.ResumeTiming();
        disp.RemoveDone();
        benchmark::DoNotOptimize(disp.GetCountOrder());
    }
}
BENCHMARK(BM_CompactOrderList)->Arg(266'000)->Unit(benchmark::kMicrosecond);

} // namespace

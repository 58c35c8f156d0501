// The leg calendar's sort of a minute's legs by order number against a comparison sort, at the
// sizes of a minute of the fleet benchmark's runs (BM_Tick: about 0.11 legs end a minute per
// car, 5,000 to 40,000 cars, numbers spread over some forty times the cars).
#include "model/LegCalendar.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Leg = LegCalendar::Leg;

// A minute's legs as the calendar's slot holds them: added over the ten minutes before, each
// minute's legs in the order of their numbers (a real minute mixes in completions, which start
// legs of any number).
std::vector<Leg> MinuteOfLegs(int legs) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> number(1, legs * 400);
    std::vector<Leg> minute;
    constexpr int kRuns = 10;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = minute.size();
        for (int i = 0; i < legs / kRuns; ++i)
            minute.push_back(Leg{number(random), i, 9, 60, static_cast<std::int16_t>(1 + i % 2)});
        std::sort(minute.begin() + static_cast<std::ptrdiff_t>(start), minute.end(),
                  [](const Leg& a, const Leg& b) { return a.number < b.number; });
    }
    // Numbers are distinct among the legs of a minute.
    for (std::size_t i = 0; i < minute.size(); ++i)
        minute[i].number =
            minute[i].number / static_cast<int>(minute.size()) * static_cast<int>(minute.size()) +
            static_cast<int>(i);
    return minute;
}

void BM_SortLegsByNumber(benchmark::State& state) {
    const std::vector<Leg> unsorted = MinuteOfLegs(static_cast<int>(state.range(0)));
    std::vector<Leg> legs;
    std::vector<Leg> scratch;
    for (auto _ : state) {
        state.PauseTiming();
        legs = unsorted;
        state.ResumeTiming();
        LegCalendar::SortByNumber(legs, scratch);
        benchmark::DoNotOptimize(legs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLegsByNumber)->Arg(560)->Arg(1120)->Arg(2240)->Arg(4480);

// The same legs through std::sort, for comparison.
void BM_SortLegsComparing(benchmark::State& state) {
    const std::vector<Leg> unsorted = MinuteOfLegs(static_cast<int>(state.range(0)));
    std::vector<Leg> legs;
    for (auto _ : state) {
        state.PauseTiming();
        legs = unsorted;
        state.ResumeTiming();
        std::sort(legs.begin(), legs.end(),
                  [](const Leg& a, const Leg& b) { return a.number < b.number; });
        benchmark::DoNotOptimize(legs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLegsComparing)->Arg(560)->Arg(1120)->Arg(2240)->Arg(4480);

} // namespace

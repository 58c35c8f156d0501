// The trick inside the leg calendar beside the plain way: the look-ahead for the cars' records
// against none.
#include "model/Avto.h"
#include "model/LegCalendar.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace {

// The legs ending in one minute of a run in full swing: a tenth of the cars, serving orders
// numbered within ten orders a car of one another, in the order their legs were added.
std::vector<LegCalendar::Leg> MinuteOfLegs(int cars) {
    std::mt19937 random(5);
    std::vector<LegCalendar::Leg> legs;
    std::vector<int> order(static_cast<std::size_t>(cars));
    for (int k = 0; k < cars; ++k)
        order[static_cast<std::size_t>(k)] = k;
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_int_distribution<int> number(1'000'000, 1'000'000 + 10 * cars);
    for (int i = 0; i < cars / 10; ++i)
        legs.push_back({number(random), order[static_cast<std::size_t>(i)], 9, 60, 1});
    return legs;
}

// Args: cars; 0 takes the legs alone, 1 hands the calendar the cars' records. Each leg taken
// reads its car's record and queue, as a tick does; between minutes, untimed, other memory is
// walked, as the rest of a tick and the orders confirmed between ticks walk it.
void BM_TakeMinute(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    std::vector<Avto> avtos(static_cast<std::size_t>(cars));
    for (int k = 0; k < cars; ++k)
        for (int n = 0; n < 10; ++n)
            avtos[static_cast<std::size_t>(k)].PushZ(10 * k + n, n);
    const std::vector<LegCalendar::Leg> legs = MinuteOfLegs(cars);
    std::vector<char> elsewhere(8 << 20, 1);
    LegCalendar calendar;
    std::int64_t minute = 0;
    long sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const LegCalendar::Leg& leg : legs)
            calendar.add(minute + 1, leg);
        for (std::size_t i = 0; i < elsewhere.size(); i += 64)
            sum += elsewhere[i];
        state.ResumeTiming();
        ++minute;
        if (state.range(1) == 0)
            calendar.startMinute(minute);
        else
            calendar.startMinute(minute, std::span<const Avto>(avtos));
        for (LegCalendar::Leg leg; calendar.takeNext(leg);) {
            const Avto& car = avtos[static_cast<std::size_t>(leg.car)];
            sum += car.GetCountZ() + car.Head() + car.GetVelocity();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(legs.size()));
}
BENCHMARK(BM_TakeMinute)
    ->ArgsProduct({{10'000, 20'000, 40'000}, {0, 1}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace

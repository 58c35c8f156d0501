// Costs of the fleet model's three heavy operations, each at two sizes so that the growth shows.
#include "BusyFleet.h"

#include "model/FleetRun.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The texts column by column, as the window's grid hands them to the build.
class TextColumns final : public CellColumns {
public:
    TextColumns(const std::vector<std::string>& texts, int points)
        : texts(texts), side(static_cast<std::size_t>(points) + 1) {}

    void ReadColumn(int column, int firstRow, std::span<std::string_view> views) const override {
        const std::size_t start =
            static_cast<std::size_t>(column - 1) * side + static_cast<std::size_t>(firstRow - 1);
        for (std::size_t k = 0; k < views.size(); ++k)
            views[k] = texts[start + k];
    }

private:
    const std::vector<std::string>& texts;
    std::size_t side;
};

// Args: point count. Builds a run from (points + 1)^2 cell texts.
void BM_BuildRun(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const std::vector<std::string> texts = CellTexts(points, 5, 14);
    const TextColumns cells(texts, points);
    FleetRun run;
    for (auto _ : state) {
        run.reset();
        run.build(5, points, 2, cells);
        benchmark::DoNotOptimize(run.GetDisp().GetDist(points, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
    state.counters["cells"] = static_cast<double>(texts.size());
}
// 1,002,001 and 2,005,056 cells.
BENCHMARK(BM_BuildRun)->Arg(1000)->Arg(1415)->Unit(benchmark::kMillisecond);

// Args: cars, points. Confirms ten orders per car on a fresh run: the first `cars` go to free
// cars, every later one is queued on the busy car that ends nearest to its pickup point.
void BM_Confirm(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    const int count = 10 * cars;
    const std::vector<std::string> texts = CellTexts(points, 5, 14);
    const FleetRun::CellText cells = GridOf(texts, points);
    const std::vector<std::pair<int, int>> orders = RandomOrders(count, points);
    FleetRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.reset();
        run.build(cars, points, 2, cells);
        state.ResumeTiming();
        for (const auto& [a, b] : orders)
            benchmark::DoNotOptimize(run.confirm(a, b, "00г.", "00хв."));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Confirm)
    ->Args({10'000, 10})
    ->Args({20'000, 10})
    ->Args({10'000, 1000})
    ->Args({20'000, 1000})
    ->Unit(benchmark::kMillisecond);

// Args: cars. One tick of a run in full swing with ten orders per car in the list, on the
// random fill's distances (5 to 14 km), so that every tick has legs ending, orders completed
// and lines logged. Between ticks, untimed, new orders top the list up to its size again.
void BM_Tick(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    BusyFleet fleet(cars);
    FleetRun& run = fleet.run;
    const auto topUp = [&fleet] { fleet.TopUp(); };
    // Until the first legs end, ticks only count down; start from a run in full swing.
    for (int warmUp = 0; warmUp < 50; ++warmUp) {
        run.tick();
        topUp();
    }
    const int doneBefore = run.GetDoneZ();
    std::int64_t lines = 0;
    TickReport report; // kept from tick to tick, as the operation window keeps it
    for (auto _ : state) {
        run.tick(report);
        state.PauseTiming();
        lines += static_cast<std::int64_t>(report.log.size());
        topUp();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10 * cars);
    state.counters["done_per_tick"] =
        benchmark::Counter(run.GetDoneZ() - doneBefore, benchmark::Counter::kAvgIterations);
    state.counters["lines_per_tick"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tick)->Arg(5'000)->Arg(10'000)->Arg(20'000)->Arg(40'000)->Unit(
    benchmark::kMicrosecond);

// Args: cars. The floor under BM_Tick at that size: the memory a tick's leg ends touch, touched
// in the same random order and doing nothing else. BusyFleet's run gives the number of leg ends a
// tick and their lines' length; each leg end then reads its leg from the minute's list (in
// order), changes a word of its car, of the head of the car's queue (ten orders a car), of its
// order's entry in the list and the list's index of it, and of the car's count of orders, adds a
// leg to one of the fifteen minutes ahead, and writes its line at the end of a block of lines
// kept from tick to tick. The minute's legs are also read and written twice more, as their sort
// moves them, and each completed order moves four entries of the list and of its index, as the
// list's compaction (at a quarter of it gone) moves each entry once for every quarter of the list
// completed. The places are drawn beforehand, so only the memory is measured.
void BM_TickMemoryFloor(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    BusyFleet fleet(cars);
    for (int warmUp = 0; warmUp < 50; ++warmUp) {
        fleet.run.tick();
        fleet.TopUp();
    }
    TickReport report;
    std::size_t legEnds = 0;
    std::size_t lineBytes = 0;
    constexpr int kTicks = 20;
    for (int tick = 0; tick < kTicks; ++tick) {
        fleet.run.tick(report);
        legEnds += report.log.size();
        for (const std::string_view line : report.log)
            lineBytes += line.size();
        fleet.TopUp();
    }
    const std::size_t perTick = legEnds / kTicks;
    const auto donePerTick = static_cast<std::size_t>(fleet.run.GetDoneZ()) / (kTicks + 50);
    const std::size_t lineLength = lineBytes / legEnds;

    const auto carCount = static_cast<std::size_t>(cars);
    const std::size_t orders = 10 * carCount;
    struct OrderEntry { // the dispatcher's entry of a listed order
        int words[6];
    };
    std::vector<Avto> avtos(carCount);
    std::vector<std::int64_t> queues(orders);          // a car's queued orders: number and km
    std::vector<OrderEntry> entries(orders);           // the list of orders
    std::vector<int> index(orders);                    // the list's index by number
    std::vector<std::int64_t> carOrders(2 * carCount); // each car's count and newest order
    std::vector<LegCalendar::Leg> minute(perTick);
    std::vector<LegCalendar::Leg> sorted(perTick);
    std::vector<std::vector<LegCalendar::Leg>> ahead(15);
    for (auto& later : ahead)
        later.reserve(perTick);
    std::vector<char> lines(perTick * lineLength, 'x');
    const std::string text(lineLength, 'y');

    std::mt19937 random(5);
    struct Places {
        std::uint32_t car;
        std::uint32_t order;
        std::uint32_t later;
    };
    std::vector<Places> places(perTick * 64);
    for (Places& place : places)
        place = {static_cast<std::uint32_t>(random() % carCount),
                 static_cast<std::uint32_t>(random() % orders),
                 static_cast<std::uint32_t>(random() % ahead.size())};
    std::size_t next = 0;
    std::size_t compacted = 0;
    for (auto _ : state) {
        for (auto& later : ahead)
            later.clear();
        for (std::size_t leg = 0; leg < perTick; ++leg) {
            const Places& place = places[next++ % places.size()];
            const LegCalendar::Leg taken = minute[leg];
            Avto& car = avtos[place.car];
            car.SetTimeLeft(car.GetTimeLeft() + taken.km);
            queues[place.car * 10] += 1;
            entries[place.order].words[5] += 1;
            index[place.order] += 1;
            carOrders[2 * place.car] += 1;
            ahead[place.later].push_back(taken);
            std::memcpy(lines.data() + leg * lineLength, text.data(), lineLength);
        }
        std::memcpy(sorted.data(), minute.data(), perTick * sizeof(LegCalendar::Leg));
        std::memcpy(minute.data(), sorted.data(), perTick * sizeof(LegCalendar::Leg));
        const std::size_t moved = 4 * donePerTick;
        const std::size_t from = compacted % (orders - moved);
        std::memmove(entries.data() + from, entries.data() + from + 1, moved * sizeof(OrderEntry));
        std::memmove(index.data() + from, index.data() + from + 1, moved * sizeof(int));
        compacted += moved;
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.counters["leg_ends_per_tick"] = static_cast<double>(perTick);
    state.counters["line_length"] = static_cast<double>(lineLength);
    state.counters["done_per_tick"] = static_cast<double>(donePerTick);
}
BENCHMARK(BM_TickMemoryFloor)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Arg(40'000)
    ->Unit(benchmark::kMicrosecond);

// Args: orders. That many orders queued on one car, ticked until the last is done. Every trip
// is 1 km, so each tick completes one order and the next one's pickup leg ends at once.
void BM_DrainOneCar(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int kPoints = 2;
    const std::vector<std::string> texts{"0", "1", "1", "1", "0", "1", "1", "1", "0"};
    FleetRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.reset();
        run.build(1, kPoints, 2, GridOf(texts, kPoints));
        for (int i = 0; i < count; ++i)
            run.confirm(1 + i % 2, 2 - i % 2, "00г.", "00хв.");
        state.ResumeTiming();
        while (run.GetDisp().GetCountOrder() > 0)
            benchmark::DoNotOptimize(run.tick());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DrainOneCar)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace

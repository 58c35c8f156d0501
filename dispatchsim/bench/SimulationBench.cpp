// A simulated day of a large city through the Simulation, as the window's fastest speed and the
// command line run it, and the cost of what the run records for study and replay.
#include "model/FleetRun.h"
#include "model/OrdersCsv.h"
#include "model/RandomDistances.h"
#include "model/Simulation.h"
#include "model/StatisticsCsv.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 1000;
constexpr int kDay = 1440;
constexpr int kPerHour = 6000;

// The grid's columns straight from the random fill, as the configuration window fills them.
class FilledColumns final : public CellColumns {
public:
    explicit FilledColumns(const RandomDistances& fill) : fill(fill) {}

    void ReadColumn(int column, int /*firstRow: always 1*/,
                    std::span<std::string_view> texts) const override {
        fill.ColumnTexts(column, texts);
    }

private:
    const RandomDistances& fill;
};

RandomDistances RandomCity(int points) {
    std::mt19937 random(17);
    const auto side = static_cast<std::size_t>(points) + 1;
    std::vector<std::uint8_t> draws(side * (side + 1) / 2);
    for (std::uint8_t& draw : draws)
        draw = static_cast<std::uint8_t>(random() % 10);
    return RandomDistances(points, std::move(draws));
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
}

// Args: cars, minutes. A run at 6,000 generated orders an hour, its log lines made and counted;
// the build is not timed.
void BM_SimulatedRun(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const auto minutes = static_cast<int>(state.range(1));
    const RandomDistances fill = RandomCity(kPoints);
    const FilledColumns cells(fill);
    FleetRun run;
    std::size_t lines = 0;
    std::size_t logBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.reset();
        run.build(cars, kPoints, 2, cells);
        lines = 0;
        logBytes = 0;
        state.ResumeTiming();
        Simulation simulation(run);
        simulation.SetGenerator(OrderGenerator(1, kPerHour, kPoints));
        TickReport report;
        simulation.ConfirmDue(report.log);
        for (int minute = 1; minute <= minutes; ++minute) {
            lines += report.log.size();
            for (const std::string_view line : report.log)
                logBytes += line.size();
            simulation.Advance(report);
        }
        lines += report.log.size();
        benchmark::DoNotOptimize(run.MinuteLog().back());
    }
    const auto rows = static_cast<double>(run.MinuteLog().size());
    const auto orders = static_cast<double>(run.PlacedOrders().size());
    state.counters["orders"] = orders;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["log_MB"] = static_cast<double>(logBytes) / 1e6;
    state.counters["done"] = run.GetDoneZ();
    // What the record holds, as allocated: a row and the index of the minute's first order (4
    // bytes, grown in step with the rows) a minute. The rows come in blocks of 4096, so a day
    // holds most of its block ahead; what a minute costs as a run grows is the difference of two
    // lengths' bytes (tools/bench.sh takes a day's and a week's).
    const auto recordBytes =
        static_cast<double>(run.MinuteLog().Capacity() * (sizeof(MinuteStatistics) + 4));
    state.counters["B_per_minute"] = recordBytes / rows;
    state.counters["record_rows_bytes"] = recordBytes;
    state.counters["rows"] = rows;
    state.counters["B_per_order"] =
        static_cast<double>(run.PlacedOrders().capacity() * sizeof(PlacedOrder)) / orders;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
// A day of 10,000 and of 20,000 cars, and a week of 10,000.
BENCHMARK(BM_SimulatedRun)
    ->Args({10'000, kDay})
    ->Args({20'000, kDay})
    ->Args({10'000, 7 * kDay})
    ->Unit(benchmark::kMillisecond);

// A day's orders (144,000) saved as CSV and read back, and the day's statistics saved.
void BM_DayFiles(benchmark::State& state) {
    OrderGenerator generator(3, kPerHour, kPoints);
    std::vector<PlacedOrder> orders;
    std::vector<Proposal> minute;
    for (int m = 0; m <= kDay; ++m) {
        minute.clear();
        generator.Draw(minute);
        for (const Proposal& order : minute)
            orders.push_back({m, order.A, order.B});
    }
    const std::vector<MinuteStatistics> rows(kDay + 1,
                                             MinuteStatistics{0, 10, 20, 30, 40, 5000, 3, 17, 9});
    std::string text;
    for (auto _ : state) {
        text.clear();
        WriteOrdersCsv(orders, [&text](std::string_view piece) { text += piece; });
        benchmark::DoNotOptimize(ParseOrdersCsv(text, kPoints).size());
        std::size_t size = 0;
        WriteStatisticsCsv(rows, [&size](std::string_view piece) { size += piece.size(); });
        benchmark::DoNotOptimize(size);
    }
    state.counters["orders"] = static_cast<double>(orders.size());
    state.counters["orders_csv_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_DayFiles)->Unit(benchmark::kMillisecond);

} // namespace

// `dispatchsim --run` on a simulated day of a 1000-point random city with 6,000 generated orders
// an hour, writing its log and statistics, at 10,000 and 20,000 cars; then the process's peak
// memory. The run is the command line's own (RunHeadless), without a process around it.
#include "cli/CommandLine.h"
#include "files/CityFile.h"
#include "formkit/bench/BenchSupport.h"
#include "model/RandomDistances.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace dispatchsim {
namespace {

constexpr int kPoints = 1000;

// The city file of a 1000-point random city, written once.
const QString& CityFile(const QTemporaryDir& folder) {
    static const QString path = [&] {
        const RandomDistances distances = RandomDistances::Draw(kPoints, [] { return 1; });
        CityText city;
        city.fields = {QStringLiteral("Taxi"), QStringLiteral("10000"), QStringLiteral("2"),
                       QString::number(kPoints)};
        std::vector<std::string_view> column(static_cast<std::size_t>(distances.Side()));
        for (int c = 1; c <= distances.Side(); ++c) {
            distances.ColumnTexts(c, column);
            for (const std::string_view cell : column) {
                city.AppendCell(cell);
            }
            city.EndColumn();
        }
        const QString file = folder.filePath(QStringLiteral("big.city.json"));
        WriteCityFile(file, city);
        return file;
    }();
    return path;
}

void SimulatedDay(benchmark::State& state) {
    static QTemporaryDir folder;
    RunRequest request;
    request.city = CityFile(folder);
    request.minutes = 1440;
    request.ordersPerHour = 6000;
    request.seed = 1;
    request.cars = QString::number(state.range(0));
    request.log = folder.filePath(QStringLiteral("day.log"));
    request.stats = folder.filePath(QStringLiteral("day.csv"));
    std::FILE* quiet = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        if (RunHeadless(request, quiet, stderr, false) != RunStatus::Done) {
            state.SkipWithError("the run failed");
        }
    }
    std::fclose(quiet);
}
BENCHMARK(SimulatedDay)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
} // namespace dispatchsim

int main(int argc, char** argv) {
    formkit::bench::RunBenchmarks(argc, argv);
}

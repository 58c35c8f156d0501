// `dispatchsim --run` on a simulated day of a 1000-point random city with 6,000 generated orders
// an hour, writing its log and statistics, at 10,000 and 20,000 cars; then the process's peak
// memory. The run is the command line's own (RunHeadless), without a process around it.
#include "cli/CommandLine.h"
#include "files/CityFile.h"
#include "formkit/bench/BenchSupport.h"
#include "model/RandomDistances.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The peak memory of a long `--run` at the largest fleet: 100,000 cars, 60,000 generated orders
// an hour, for the given simulated days, without files and with --orders-out (and --stats). Each
// run is a child process of its own, so that its peak (getrusage of the child) is its own and not
// the benchmark's. The peak must not grow with the days.
void LongRunPeakMemory(benchmark::State& state) {
    static QTemporaryDir folder;
    RunRequest request;
    request.city = CityFile(folder);
    request.minutes = state.range(0) * 1440;
    request.ordersPerHour = 60000;
    request.seed = 1;
    request.cars = QStringLiteral("100000");
    if (state.range(1) != 0) {
        request.ordersOut = folder.filePath(QStringLiteral("long-orders.csv"));
        request.stats = folder.filePath(QStringLiteral("long-stats.csv"));
    }
    double peak = 0;
    for (auto _ : state) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            std::FILE* quiet = std::fopen("/dev/null", "w");
            ::_exit(RunHeadless(request, quiet, stderr, false) == RunStatus::Done ? 0 : 1);
        }
        int status = 0;
        struct rusage usage {};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        peak = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    state.counters["peak_rss_MB"] = peak;
    if (!request.ordersOut.isEmpty()) {
        QFile::remove(request.ordersOut);
    }
}
BENCHMARK(LongRunPeakMemory)
    ->ArgsProduct({{1, 7, 30}, {0, 1}})
    ->ArgNames({"days", "orders_out"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace dispatchsim

int main(int argc, char** argv) {
    formkit::bench::RunBenchmarks(argc, argv);
}

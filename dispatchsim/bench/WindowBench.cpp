// The configuration window's random fill and the start of a run at the size of a 1000-point city:
// 1001 x 1001 distances filled, tested and read into the run. Run by hand:
//   build/<folder>/dispatchsim/bench/dispatchsim_window_bench [--points=1414]
// The first benchmark is the first thing the process does, as a user meets it. The peak resident
// memory of the whole process is printed at the end.

#include "FleetWindows.h"

#include "formkit/SpinEdit.h"

#include <QApplication>

#include "formkit/bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using formkit::bench::PeakRssMegabytes;

using dispatchsim::Form1;
using dispatchsim::Form2;

int g_points = 1000;

// Back to the configuration window, laid out again for the 1000 points.
void EndRun() {
    Form2->BtExitClick();
    QCoreApplication::processEvents();
}

void Check(benchmark::State& state) {
    if (dispatchsim::bench::FleetWindows::Boxes() != 0 || !dispatchsim::Fleet.isBuilt() ||
        !Form2->isVisible()) {
        state.SkipWithError("the run did not start");
    }
}

// A random fill and a start. Registered first with one iteration, it measures the program's
// first fill, when the cell store grows from nothing; then a refill over a filled grid, where the
// previous run is replaced.
void BM_RandomFillAndStart(benchmark::State& state) {
    for (auto _ : state) {
        Form1->BtRandomClick();
        Form1->BtRunClick();
        QCoreApplication::processEvents();
        state.PauseTiming();
        Check(state);
        EndRun();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

// The two parts on their own.
void BM_RandomFill(benchmark::State& state) {
    for (auto _ : state) {
        Form1->BtRandomClick();
        QCoreApplication::processEvents();
    }
}

void BM_Start(benchmark::State& state) {
    Form1->BtRandomClick();
    for (auto _ : state) {
        Form1->BtRunClick();
        QCoreApplication::processEvents();
        state.PauseTiming();
        Check(state);
        EndRun();
        state.ResumeTiming();
    }
}

// Takes --points=N out of the arguments.
void ReadPoints(int& argc, char** argv) {
    const std::string_view flag = "--points=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(flag)) {
            g_points = std::stoi(std::string(argument.substr(flag.size())));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

void Register() {
    std::string size = "/";
    size += std::to_string(g_points);
    benchmark::RegisterBenchmark(("BM_FirstRandomFillAndStart" + size).c_str(),
                                 BM_RandomFillAndStart)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(("BM_RandomFillAndStart" + size).c_str(), BM_RandomFillAndStart)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_RandomFill" + size).c_str(), BM_RandomFill)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Start" + size).c_str(), BM_Start)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    ReadPoints(argc, argv);
    dispatchsim::bench::FleetWindows windows(argc, argv);
    // The window takes up to 1000 points; the benchmark also measures a city of twice the cells.
    Form1->SeCount->SetBounds(0, std::max(g_points, 1000));
    Form1->SeCount->SetValue(g_points);
    Form1->Show();
    QCoreApplication::processEvents();

    Register();
    formkit::bench::RunBenchmarks(argc, argv);
    return 0;
}

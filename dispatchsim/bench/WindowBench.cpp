// The configuration window's random fill and the start of a run at the size of a 1000-point city:
// 1001 x 1001 distances filled, tested and read into the run. Run by hand:
//   build/<folder>/dispatchsim/bench/dispatchsim_window_bench
// The peak resident memory of the whole process is printed at the end.

#include "Main_Cond.h"
#include "PrkWrk.h"

#include "formkit/Dialogs.h"
#include "formkit/Program.h"
#include "formkit/SpinEdit.h"
#include "formkit/Timer.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

using dispatchsim::Form1;
using dispatchsim::Form2;

const int kPoints = 1000;

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

int g_boxes = 0;

// Back to the configuration window, laid out again for the 1000 points.
void EndRun() {
    Form2->BtExitClick();
    QCoreApplication::processEvents();
}

void Check(benchmark::State& state) {
    if (g_boxes != 0 || !dispatchsim::Fleet.isBuilt() || !Form2->isVisible()) {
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
BENCHMARK(BM_RandomFillAndStart)
    ->Name("BM_FirstRandomFillAndStart")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_RandomFillAndStart)->Unit(benchmark::kMillisecond);

// The two parts on their own.
void BM_RandomFill(benchmark::State& state) {
    for (auto _ : state) {
        Form1->BtRandomClick();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RandomFill)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    formkit::InitProgram("dispatchsim");
    // No box may open: a modal loop would stall the measurement.
    formkit::SetBoxHook([](formkit::BoxKind, const QString&, const QString& text) {
        ++g_boxes;
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
    });
    auto form1 = std::make_unique<dispatchsim::TForm1>();
    auto form2 = std::make_unique<dispatchsim::TForm2>();
    Form1 = form1.get();
    Form2 = form2.get();
    Form1->SeCount->SetValue(kPoints);
    Form1->Show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Form2->Timer->SetEnabled(false);
    std::printf("peak resident memory of the process: %.1f MB\n", PeakRssMegabytes());
    form2.reset();
    form1.reset();
    return 0;
}

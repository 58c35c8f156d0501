/*
 * Sets up the platform for window benchmarks, runs them and reports the process's peak memory.
 */
#include "formkit/bench/BenchSupport.h"

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

namespace formkit::bench {

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

void UseOffscreenUnlessChosen() {
    // An empty value counts as unset and is replaced too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

void RunBenchmarks(int& argc, char** argv) {
    // Initialize takes the arguments it recognises out of argc and argv, so it must precede the
    // run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak resident memory of the process: %.1f MB\n", PeakRssMegabytes());
}

} // namespace formkit::bench

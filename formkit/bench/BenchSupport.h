#pragma once

// What every window benchmark of both programs does around its measurements.

namespace formkit::bench {

// The peak resident memory of the whole process so far, in MB.
double PeakRssMegabytes();

// Windows are measured on the offscreen platform unless QT_QPA_PLATFORM chooses another. Call
// before the QApplication is made.
void UseOffscreenUnlessChosen();

// Runs the registered benchmarks with Google Benchmark's own arguments, then prints the peak
// resident memory of the process.
void RunBenchmarks(int& argc, char** argv);

} // namespace formkit::bench

#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace dispatchsim {

// A one-line progress bar on a terminal: the simulated time reached, a bar, and an estimate of
// the wall time left. Redrawn at most ten times a second, so it costs the run nothing; erased by
// Finish(). Draws nothing when `enabled` is false (standard error is not a terminal).
class ProgressBar {
public:
    ProgressBar(std::FILE* terminal, bool enabled, std::int64_t totalMinutes);

    // `done` of the total minutes have run.
    void Show(std::int64_t done);
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    std::FILE* terminal;
    bool enabled;
    std::int64_t total;
    Clock::time_point started = Clock::now();
    Clock::time_point drawn{};
    bool shown = false;
};

} // namespace dispatchsim

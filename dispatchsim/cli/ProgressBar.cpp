/*
 * Draws the state of a run on one terminal line that is printed over and over. Show() starts at
 * the left edge and overwrites the last drawing; Finish() erases the line and clears the flag they
 * share, so it does nothing when no bar was drawn.
 */
#include "cli/ProgressBar.h"

#include <string>

namespace dispatchsim {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// Simulated minutes as days, hours and minutes: "2 д 07:45".
std::string SimulatedTime(std::int64_t minutes) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld д %02lld:%02lld", static_cast<long long>(minutes / 1440),
                  static_cast<long long>(minutes / 60 % 24), static_cast<long long>(minutes % 60));
    return text;
}

} // namespace

ProgressBar::ProgressBar(std::FILE* terminal, bool enabled, std::int64_t totalMinutes)
    : terminal(terminal), enabled(enabled), total(totalMinutes) {}

void ProgressBar::Show(std::int64_t done) {
    if (!enabled || total <= 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (shown && now - drawn < kRedrawEvery) {
        return;
    }
    drawn = now;
    shown = true;
    const double part = static_cast<double>(done) / static_cast<double>(total);
    // `done` must lie in 0..total, or one of the two counts goes negative; 450 of 1000 gives 13
    // marks and 17 dots.
    const int filled = static_cast<int>(part * kBarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    const double elapsed = std::chrono::duration<double>(now - started).count();
    // Assumes the rest runs at the pace so far: 10 s for 200 of 1000 minutes leaves 10 * 800 / 200
    // = 40 s.
    const double left =
        done > 0 ? elapsed * static_cast<double>(total - done) / static_cast<double>(done) : 0.0;
    std::fprintf(terminal, "\r[%s] %s з %s, лишилося ~%.0f с ", bar.c_str(),
                 SimulatedTime(done).c_str(), SimulatedTime(total).c_str(), left);
    std::fflush(terminal);
}

void ProgressBar::Finish() {
    if (shown) {
        // Carriage return, erase the line: the summary follows on a clean screen.
        std::fputs("\r\x1b[2K", terminal);
        std::fflush(terminal);
        shown = false;
    }
}

} // namespace dispatchsim

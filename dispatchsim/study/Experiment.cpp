/*
 * Runs a grid of simulations on a thread pool and collects a result for each run that completes.
 * ExperimentRuns spreads a plan into settings, Start queues one task per setting, and runOne plays
 * it and stores its figures at the same index. Progress is counted as the minutes pass, and one
 * flag, set by Cancel or by a failure, stops the remaining work. The mutex guards the results and
 * the error text.
 */
#include "study/Experiment.h"

#include <QThread>

#include <chrono>
#include <exception>
#include <limits>
#include <utility>

namespace dispatchsim {

namespace {

// Thrown from a run's progress to end it when the experiment is cancelled.
struct RunCancelled {};

} // namespace

std::vector<std::uint64_t> ExperimentSeeds(std::uint64_t masterSeed, int replications) {
    std::vector<std::uint64_t> seeds;
    for (int k = 0; k < replications; ++k) {
        seeds.push_back(masterSeed + static_cast<std::uint64_t>(k)); // unsigned: wraps
    }
    return seeds;
}

std::vector<RunSettings> ExperimentRuns(const ExperimentPlan& plan) {
    std::vector<RunSettings> runs;
    // A step below 1 would never reach carsTo, so such a plan gives no runs, as does an empty
    // range.
    if (plan.carsStep < 1 || plan.carsFrom > plan.carsTo) {
        return runs;
    }
    const std::vector<std::uint64_t> seeds = ExperimentSeeds(plan.masterSeed, plan.replications);
    for (const int rate : plan.ordersPerHour) {
        for (const int fee : plan.fees) {
            // In 64 bits: a step past the int range ends the fleets, never wraps.
            for (std::int64_t cars = plan.carsFrom; cars <= plan.carsTo; cars += plan.carsStep) {
                // The same seeds serve each combination of rate, fee and fleet, so combinations
                // differ by their settings and not by their seeds. Cars from 10 to 20 by 4 give
                // 10, 14 and 18; with 5 seeds that is 15 runs per rate and fee.
                for (const std::uint64_t seed : seeds) {
                    RunSettings run = plan.base;
                    run.cars = static_cast<int>(cars);
                    run.fee = fee;
                    run.ordersPerHour = rate;
                    run.seed = seed;
                    runs.push_back(run);
                }
            }
        }
    }
    return runs;
}

std::string ExperimentResult::SummaryLine() const {
    return ::SummaryLine(settings, figures, wallSeconds);
}

Experiment::Experiment(std::shared_ptr<const CityText> city, std::vector<RunSettings> runs,
                       int threads)
    : city(std::move(city)), runs(std::move(runs)), results(this->runs.size()) {
    // results was sized from this->runs, as the parameter of that name is already moved from.
    pool.setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
}

// The tasks hold this, so the pool must be done before the members go.
Experiment::~Experiment() {
    Cancel();
    Wait();
}

void Experiment::Start() {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        pool.start([this, i] { runOne(i); });
    }
}

void Experiment::Cancel() {
    cancelled = true;
}

void Experiment::Wait() {
    pool.waitForDone();
}

void Experiment::runOne(std::size_t index) {
    if (!cancelled) {
        const RunSettings& settings = runs[index];
        try {
            const auto start = std::chrono::steady_clock::now();
            RunStreams streams;
            streams.progress = [this](std::int64_t) {
                ++minutesDone;
                if (cancelled) {
                    // The exception is what ends RunWhole early; it is caught below and leaves
                    // this run's result empty.
                    throw RunCancelled{};
                }
            };
            RunFigures figures = RunWhole(*city, settings, {}, streams);
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
            const std::lock_guard lock(mutex);
            results[index] = ExperimentResult{settings, std::move(figures), wall.count()};
        } catch (const RunCancelled&) {
        } catch (const std::exception& failure) {
            // The same city fails every run alike: the first failure is told, the rest not run.
            const std::lock_guard lock(mutex);
            // Runs on other threads may fail before they see the flag; their messages do not
            // replace the first.
            if (error.empty()) {
                error = failure.what();
            }
            cancelled = true;
        }
    }
    // Counted for skipped, cancelled and failed runs too, otherwise State would never report a
    // cancelled experiment as finished. It comes after the result is stored.
    ++runsDone;
}

Experiment::Progress Experiment::State() const {
    Progress progress;
    progress.runs = static_cast<int>(runs.size());
    progress.runsDone = runsDone;
    for (const RunSettings& run : runs) {
        progress.minutes += run.minutes;
    }
    progress.minutesDone = minutesDone;
    progress.finished = progress.runsDone == progress.runs;
    progress.cancelled = cancelled;
    const std::lock_guard lock(mutex);
    progress.error = error;
    return progress;
}

std::vector<std::optional<ExperimentResult>> Experiment::Results() const {
    const std::lock_guard lock(mutex);
    return results;
}

} // namespace dispatchsim

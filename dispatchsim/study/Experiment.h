#pragma once

#include "files/CityText.h"
#include "model/RunSummary.h"

#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dispatchsim {

// What an experiment varies over one city: every fleet size from carsFrom to carsTo by carsStep,
// every rate of orders an hour, every fee, each with `replications` seeds.
struct ExperimentPlan {
    RunSettings base; // the city's name, file and points, and the minutes of each run
    int carsFrom = 1;
    int carsTo = 1;
    int carsStep = 1;
    std::vector<int> ordersPerHour;
    std::vector<int> fees;
    int replications = 1;
    std::uint64_t masterSeed = 0;
};

// The seeds of the replications: the master seed, the master seed + 1, … (wrapping past the
// largest), so that each run is repeated by `dispatchsim --run --seed` with its own seed.
std::vector<std::uint64_t> ExperimentSeeds(std::uint64_t masterSeed, int replications);

// The runs of a plan in the order of its table: by rate, then fee, then cars, then seed.
std::vector<RunSettings> ExperimentRuns(const ExperimentPlan& plan);

// One run's result: what a line of the summary table holds.
struct ExperimentResult {
    RunSettings settings;
    RunFigures figures;
    double wallSeconds = 0;

    // The line `dispatchsim --run` appends to its summary table for this run, "\n" ended.
    std::string SummaryLine() const;
};

// Runs an experiment's runs on a thread pool, one run a task, each a WholeRun of its own over the
// one city, which every run only reads. Cancel() stops every run within a simulated minute of
// each (a run checks after every minute). The figures are read at any moment from another thread;
// the destructor cancels and waits.
class Experiment {
public:
    // threads 0: as many as the machine has cores.
    Experiment(std::shared_ptr<const CityText> city, std::vector<RunSettings> runs,
               int threads = 0);
    Experiment(const Experiment&) = delete;
    Experiment& operator=(const Experiment&) = delete;
    ~Experiment();

    void Start();
    void Cancel();
    // Blocks until every run has ended or was cancelled.
    void Wait();

    struct Progress {
        int runs = 0;
        int runsDone = 0;
        std::int64_t minutes = 0;     // of all runs together
        std::int64_t minutesDone = 0; // simulated so far
        bool finished = false;        // every run ended, was cancelled or failed
        bool cancelled = false;
        std::string error; // the first run's failure (a bad city), for the user; empty when none
    };
    Progress State() const;
    // The results so far, in the order of the runs; none for a run not ended.
    std::vector<std::optional<ExperimentResult>> Results() const;

private:
    void runOne(std::size_t index);

    std::shared_ptr<const CityText> city;
    std::vector<RunSettings> runs;
    QThreadPool pool;
    std::atomic<bool> cancelled{false};
    std::atomic<std::int64_t> minutesDone{0};
    std::atomic<int> runsDone{0};
    mutable std::mutex mutex; // over results and error
    std::vector<std::optional<ExperimentResult>> results;
    std::string error;
};

} // namespace dispatchsim

#pragma once

#include "model/CellColumns.h"
#include "model/FleetRun.h"
#include "model/MinuteStatistics.h"
#include "model/PlacedOrder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FleetRun;

// What a run was started with, as its summary names it.
struct RunSettings {
    std::string cityName; // the city's own name (the fleet's name of the configuration window)
    std::string cityFile; // the city file as given; empty when the city was never saved
    int cars = 0;
    int fee = 0;
    int points = 0;
    std::int64_t minutes = 0;          // the minutes run: the last minute of the run
    std::optional<int> ordersPerHour;  // automatic orders, or none
    std::optional<std::uint64_t> seed; // their seed; set whenever ordersPerHour is
    std::string ordersFile;            // the file of orders; empty when none

    friend bool operator==(const RunSettings&, const RunSettings&) = default;
};

// A run's figures as they stand at its last statistics row (the end of the tick of its last
// minute; row 0 when no minute has run). Orders confirmed in the last minute after its tick are
// not among the counts: they are `confirmedAfterEnd`.
struct RunFigures {
    std::int64_t minutes = 0;  // simulated minutes, the last row's minute
    std::int64_t accepted = 0; // done + waiting
    std::int64_t pickedUp = 0; // orders whose car reached the pickup point
    std::int64_t done = 0;
    std::int64_t waiting = 0;           // accepted and not done, those being driven included
    std::int64_t confirmedAfterEnd = 0; // confirmed at the last minute, after its row
    std::int64_t beyondEnd = 0;         // orders of the file dated after the last minute
    // The wait of an order: minutes from its confirmation to its car's arrival at the pickup
    // point, over every order picked up. Percentiles by nearest rank (see WaitHistogram); none
    // of them while nothing was picked up.
    std::int64_t waitSum = 0;
    std::optional<std::int64_t> medianWait;
    std::optional<std::int64_t> p95Wait;
    std::optional<std::int64_t> maxWait;
    std::int64_t carMinutesOut = 0; // the cars out of the garage, summed over minutes 1..minutes
    std::int64_t carMinutes = 0;    // cars × minutes
    std::int64_t revenue = 0;       // hryvnias

    // The mean wait with two decimals as the statistics file writes it ("2.50"); empty when
    // nothing was picked up.
    std::string MeanWaitText() const;
    // carMinutesOut / carMinutes with four decimals, rounded half up ("0.7312"); empty when no
    // minute has run.
    std::string CarsOutShareText() const;
    // The same in per cent with two decimals ("73.12").
    std::string CarsOutPercentText() const;
    // revenue × 60 / minutes with two decimals, rounded half away from zero; empty when no
    // minute has run.
    std::string RevenuePerHourText() const;

    friend bool operator==(const RunFigures&, const RunFigures&) = default;
};

// The figures of `run` (built or not) as it stands now; `beyondEnd` as the caller counted it.
RunFigures SummarizeRun(const FleetRun& run, std::int64_t beyondEnd = 0);

// The summary table: its header and one line of it, each ended by "\n". Text fields are quoted
// as CSV quotes them when they hold a comma, a quote, a line break or a space at an end.
std::string SummaryHeader();
std::string SummaryLine(const RunSettings& settings, const RunFigures& figures, double wallSeconds);

// The figures in words, a line each ended by "\n", as `dispatchsim --run` prints them after its
// settings: counts, revenue, waits, cars out; the orders beyond the end when the run had a file.
std::string SummaryText(const RunFigures& figures, bool withOrdersFile);

// What a whole run hands out as it goes; each may be left empty.
struct RunStreams {
    // The log lines of minute 0 (the build's confirmations), then of each minute in turn.
    std::function<void(const LineBlock& lines)> log;
    // The statistics rows, row 0 first.
    std::function<void(const MinuteStatistics& row)> minute;
    // Every accepted order, in order of confirmation.
    std::function<void(const PlacedOrder& order)> order;
    // After each minute's tick and confirmations: the minute reached.
    std::function<void(std::int64_t minute)> progress;
};

// A run without windows or files, made in two steps so that a caller can check the city and the
// orders before it opens its outputs: the build (RunBuildError for a bad city), the orders, then
// the minutes. Nothing is kept that the streams do not take, so its memory does not grow with the
// run's length. One WholeRun runs once.
class WholeRun {
public:
    // Builds the city (cells as a run's build reads them) with the settings' cars, fee and points.
    WholeRun(const CellColumns& cells, const RunSettings& settings);
    WholeRun(const WholeRun&) = delete;
    WholeRun& operator=(const WholeRun&) = delete;
    ~WholeRun();

    // The orders of a file, by minute, and with settings.ordersPerHour the generated orders of
    // settings.seed (std::invalid_argument when they cannot be drawn: fewer than two points).
    void SetOrders(std::vector<PlacedOrder> schedule);
    // The log's lines in the coding of the file they go to (FleetRun::setLogCoding): false, with
    // the lines left in UTF-8, when `code` cannot code them.
    bool SetLogCoding(FleetRun::LogCode code);
    // Runs settings.minutes minutes; the figures of the run at its end.
    RunFigures Run(const RunStreams& streams = {});

private:
    struct State;
    RunSettings settings;
    std::unique_ptr<State> state;
};

// A whole run without windows or files: builds the city (cells as a run's build reads them) with
// the settings' cars, fee and points, places the orders of `schedule` (by minute) and, with
// ordersPerHour, the generated orders of `seed`, and runs settings.minutes minutes. Nothing is
// kept that the streams do not take, so its memory does not grow with the run's length. This is
// what `dispatchsim --run` runs. Throws RunBuildError for a bad city and std::invalid_argument
// when orders cannot be generated (fewer than two points).
RunFigures RunWhole(const CellColumns& cells, const RunSettings& settings,
                    std::vector<PlacedOrder> schedule = {}, const RunStreams& streams = {});

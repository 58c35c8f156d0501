#pragma once

#include "model/FleetRun.h"
#include "model/OrderGenerator.h"
#include "model/PlacedOrder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Drives one built run minute by minute, the same way for the window and for the command line,
// with the orders that come by themselves: those of a file, placed when the clock reaches their
// minute, and those of a generator. Every order goes through FleetRun::confirm, with the clock
// captions of the minute it is confirmed in, so it writes the line a typed order writes. What a
// run logs, records and shows depends only on the city, the orders and their minutes, never on
// how many minutes a caller advances at a time. One Simulation serves one build of the run.
class Simulation {
public:
    explicit Simulation(FleetRun& run);

    // Orders drawn from `generator` (none when empty): from the next minute when a generator has
    // drawn for the current one already (no minute draws twice), else from the current one.
    void SetGenerator(std::optional<OrderGenerator> generator);
    // Orders read from a file, by minute; those before the current minute are dropped, and their
    // count returned. Those of the current minute wait for a ConfirmDue within this minute, as if
    // placed while paused.
    std::size_t SetSchedule(std::vector<PlacedOrder> orders);

    // Confirms the orders due at the current minute (the file's in order, then the generated
    // ones) and appends each accepted order's log line. Called right after the build for minute
    // 0, whose lines start with "00:00" as the clock labels read before the first tick; called
    // again within the same minute it confirms only what has become due since (the generator
    // draws once a minute).
    void ConfirmDue(LineBlock& logLines);
    // One minute: the tick into `report`, then ConfirmDue into report.log after the tick's lines.
    void Advance(TickReport& report);

    // The orders of the file not placed yet: dated after the current minute, or at it and not
    // confirmed yet. At a run's end, those beyond it.
    std::int64_t UnplacedCount() const {
        return static_cast<std::int64_t>(schedule.size() - nextScheduled);
    }
    // Automatic orders that the confirmation refused: they change nothing and are not recorded.
    int RefusedCount() const { return refused; }
    // The clock captions of the current minute, as the orders of this minute are confirmed with.
    const std::string& HourCaption() const { return hourCaption; }
    const std::string& MinuteCaption() const { return minuteCaption; }

private:
    void confirmOne(int from, int to, LineBlock& logLines);

    FleetRun& run;
    std::optional<OrderGenerator> generator;
    std::vector<PlacedOrder> schedule;
    std::size_t nextScheduled = 0;
    std::vector<Proposal> drawn;
    std::int64_t drawnFor = -1; // the minute the generator last drew for
    std::string hourCaption = "00";
    std::string minuteCaption = "00";
    int refused = 0;
};

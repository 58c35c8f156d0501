#pragma once

#include "model/Avto.h"
#include "model/CellColumns.h"
#include "model/Dispatcher.h"
#include "model/RunRecord.h"
#include "model/SeededDraws.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Two points drawn for the order panel.
struct Proposal {
    int A = 0;
    int B = 0;
};

// What a confirmation decided. Refused: `refusal` is the text of the modal message and nothing
// changed. Accepted: `logLine` is the line to append to the log and `car` the chosen car's index.
struct ConfirmOutcome {
    bool accepted = false;
    std::string refusal;
    std::string logLine;
    int car = -1;
};

// Captions of the statistics labels, to be written in this order.
struct StatisticsCaptions {
    std::string LbCountAB; // cars in the garage
    std::string LbCountAV; // cars out
    std::string LbCountZV; // orders completed
    std::string LbCountZC; // orders accepted and not completed
    std::string LbMoney;
};

// What one tick shows: write LbH and LbM, append `log` in order, then write the statistics.
struct TickReport {
    std::string LbH;
    std::string LbM;
    std::vector<std::string> log;
    StatisticsCaptions statistics;
};

// The state of one run of the fleet simulation, owned by the operation window: the dispatcher,
// the cars, the simulated clock and the run's counters. A run is made by reset() and then
// build(); orders come in through propose() and confirm(), and time moves by tick().
class FleetRun {
public:
    // Text of the grid cell at (column, row), both counted from 0 as the grid counts them.
    using CellText = std::function<std::string(int column, int row)>;

    FleetRun();

    // Seconds that seed the generator for proposals; ::time by default.
    void setTimeSource(TimeSource source);

    // Sets the clock and the counters of the run to 0; the cars and orders are left to build().
    void reset();

    // Reads Dist[x][y] from the cell at column x + 1, row y + 1, for x from 0 to pointCount
    // (outer) and y from 0 to pointCount (inner). A cell holds a whole number in decimal:
    // optional spaces or tabs around an optional sign and at least one digit, within the int
    // range. Two different points must be 1 to 9998 km apart; a point's distance to itself must
    // lie from 0 to 9998 km. On any fault throws RunBuildError naming the cell by the locations
    // it joins, and the run stays not built: the previous run's cars and orders are gone either
    // way. The table's storage is kept from one build to the next.
    void build(int carCount, int pointCount, int fee, const CellColumns& cells);
    // The same, one cell at a time.
    void build(int carCount, int pointCount, int fee, const CellText& cellText);
    bool isBuilt() const { return Disp.has_value(); }

    // Two points from 1 to the point count: the generator is seeded from the time source, drawn
    // twice, then seeded again. Nothing is drawn while no run is built.
    std::optional<Proposal> propose();

    // The order from A to B, as the panel holds them. hourCaption and minuteCaption are the
    // clock labels' captions as they stand; they start the log line. Refused, with nothing
    // changed and no number used, when (checked in this order) the points are equal, no run is
    // built, a point lies outside 0 to the point count, the order numbers are used up, or every
    // car is busy and none ends its work within reach of A.
    ConfirmOutcome confirm(int A, int B, std::string_view hourCaption,
                           std::string_view minuteCaption);

    // One simulated minute. Without a built run (a timer left running by an earlier run meets a
    // build that failed) only the clock moves, and the statistics are those of an empty fleet.
    TickReport tick();
    // The same into `report`, whose earlier texts are replaced: a caller that keeps one report
    // from tick to tick lets the lines' storage serve again.
    void tick(TickReport& report);

    // The statistics captions a freshly started run shows before its first tick.
    static StatisticsCaptions initialStatistics();

    // sum + km * fee, held at the int64 limits instead of overflowing.
    static std::int64_t BookRevenue(std::int64_t sum, int km, int fee);

    const Dispatcher& GetDisp() const; // only while built
    // The cars as they stand. Their TimeLeft is brought up to date here: the tick itself meets
    // only the cars whose legs end.
    const std::vector<Avto>& GetAvtos() const;
    int GetWorkHour() const { return WorkHour; }
    int GetWorkMinute() const { return WorkMinute; }
    std::int64_t GetSumMoney() const { return SumMoney; }
    int GetLastZ() const { return LastZ; }
    int GetDoneZ() const { return DoneZ; }

    // Row 0 is written by the build, one row at the end of each tick: see MinuteStatistics.
    const std::vector<MinuteStatistics>& MinuteLog() const { return record.Minutes(); }
    // Every order accepted since the build, in order of confirmation: number k is entry k - 1.
    const std::vector<PlacedOrder>& PlacedOrders() const { return record.Orders(); }
    std::int64_t GetMinutesRun() const { return minutesRun; } // simulated minutes since the build

private:
    // What the tick needs of a busy car, kept together for all cars apart from the car records:
    // the minute of the run at which its current leg ends, and its head order with the length
    // of that order's trip, so that a leg's end needs no look-up in the order list.
    struct CarLeg {
        std::int64_t end = 0;
        int number = 0;
        int km = 0;
    };
    // A leg end in the calendar: the order's number above the car's index, so that keys sort
    // in list order.
    using LegKey = std::uint64_t;
    static LegKey KeyOf(int number, int car) {
        return static_cast<LegKey>(static_cast<std::uint32_t>(number)) << 32 |
               static_cast<std::uint32_t>(car);
    }
    // Every busy car's next leg end. A leg ending within kWheelMinutes waits in the slot of its
    // minute, a longer one in a heap; a tick takes the slot of its minute and sorts it.
    static constexpr std::size_t kWheelMinutes = 256;
    class LegCalendar {
    public:
        void clear();
        void add(std::int64_t minute, LegKey key, std::int64_t now);
        // The legs ending at `now`, in list order.
        void takeDue(std::int64_t now, std::vector<LegKey>& due);

    private:
        static void SortByNumber(std::vector<LegKey>& keys, std::vector<LegKey>& scratch);

        using Later = std::pair<std::int64_t, LegKey>;
        std::vector<LegKey> scratch;
        std::vector<std::vector<LegKey>> wheel = std::vector<std::vector<LegKey>>(kWheelMinutes);
        std::priority_queue<Later, std::vector<Later>, std::greater<>> later;
    };
    // The cars with State 0, as bits, so that the lowest is found without a search tree.
    class FreeCars {
    public:
        void reset(int count);
        void add(int car);
        void remove(int car);
        int lowest() const; // -1 when none is free
        int count() const { return free; }

    private:
        std::vector<std::uint64_t> words;
        mutable std::size_t firstWord = 0; // no bit is set below this word
        int free = 0;
    };

    void discard();
    // Car k starts a leg of `minutes` for its head order (number, km); `countedNow`: this tick
    // has already counted the leg's first minute.
    void startLeg(int k, int number, int km, int minutes, bool countedNow);
    void handleLegEnd(LegKey key, const std::string& stamp, TickReport& report, std::size_t& lines);
    void prefetchCar(LegKey key) const;
    void prefetchOrders(LegKey key) const;
    StatisticsCaptions statistics() const;
    MinuteStatistics standing() const; // the statistics row of the run as it stands

    std::optional<Dispatcher> Disp;
    mutable std::vector<Avto> Avtos;
    int WorkHour = 0;
    int WorkMinute = 0;
    std::int64_t SumMoney = 0;
    int LastZ = 0;
    int DoneZ = 0;

    // Minutes ticked since the build. A busy car's TimeLeft is carLegs[k].end - minutesRun,
    // written into the car when the cars are looked at.
    std::int64_t minutesRun = 0;
    std::vector<CarLeg> carLegs;
    mutable std::int64_t carsShownAt = 0;
    LegCalendar calendar;
    std::vector<LegKey> due; // the legs ending in this tick, kept for its storage
    // Legs started in this tick that end in it too, at their order's later place in the list.
    std::priority_queue<LegKey, std::vector<LegKey>, std::greater<>> endingNow;
    FreeCars freeCars;
    std::vector<int> spareTable; // the last run's distance table, filled again by the next build
    TimeSource timeSource;
    RunRecord record;
};

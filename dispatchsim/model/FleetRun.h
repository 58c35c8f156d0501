#pragma once

#include "model/Avto.h"
#include "model/CellColumns.h"
#include "model/Dispatcher.h"
#include "model/FreeCars.h"
#include "model/LegCalendar.h"
#include "model/LineBlock.h"
#include "model/LineText.h"
#include "model/RunRecord.h"
#include "model/SeededDraws.h"

#include <cstdint>
#include <functional>
#include <optional>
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
    LineBlock log;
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

    // Whether confirmations and ticks put their log lines' text together (they do by default).
    // A run whose log nobody keeps gives no lines and an empty ConfirmOutcome::logLine; its
    // orders, cars, statistics and record are the same either way.
    void setLogKept(bool kept);

    // A UTF-8 text in the coding of the file a log goes to; nullopt when that coding lacks one of
    // its characters.
    using LogCode = std::function<std::optional<std::string>(std::string_view utf8)>;
    // Puts the log's lines together in `code`'s coding instead of UTF-8, for a log that goes
    // straight to a file: each fixed piece of a line (a phrase, the minute's stamp) is coded once,
    // and the numbers' digits, which must code to themselves, are written as they are. The lines
    // are then those bytes, which `code` gives for their UTF-8 text. False, with the lines left in
    // UTF-8, when `code` lacks a character of a piece or changes a digit; an empty `code` goes back
    // to UTF-8.
    bool setLogCoding(LogCode code);

    // Sets the clock and the counters of the run to 0; the cars and orders are left to build().
    void reset();

    // Reads Dist[x][y] from the cell at column x + 1, row y + 1, for x from 0 to pointCount
    // (outer) and y from 0 to pointCount (inner). A cell holds a whole number in decimal
    // (optional spaces or tabs around an optional sign and at least one digit): from 1 to
    // 9998 km between two different points, from 0 to 9998 km from a point to itself. On any
    // fault throws RunBuildError naming the cell by the locations it joins and showing its text,
    // and the run stays not built: the previous run's cars and orders are gone either way. The
    // table's storage is kept from one build to the next.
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
    // The same into `report`, whose earlier texts and lines are replaced: a caller that keeps one
    // report from tick to tick lets the lines' block serve again.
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
    const MinuteRows& MinuteLog() const { return record.Minutes(); }
    // Every order accepted since the build, in order of confirmation: number k is entry k - 1.
    // Empty when the record streams its orders instead (the operation window spools them).
    const std::vector<PlacedOrder>& PlacedOrders() const { return record.Orders(); }
    std::int64_t GetMinutesRun() const { return minutesRun; } // simulated minutes since the build
    // What the run records, and how: set what it keeps and streams before the build.
    RunRecord& Record() { return record; }
    const RunRecord& Record() const { return record; }

private:
    void discard();
    // The car's State becomes leg.state, and the leg lasts `minutes` more ticks: its TimeLeft.
    // Inlined where it is called: the tick's loop, grown by the coded log's choice, no longer took
    // it in by itself, and the call cost a leg end 18 instructions (`dispatchsim_leg_end_count`).
    [[gnu::always_inline]] inline void startLeg(const LegCalendar::Leg& leg, std::int64_t minutes);
    // The leg of the order at the head of the car's queue.
    static LegCalendar::Leg HeadLeg(int k, const Avto& car, int state);
    // The car's TimeLeft has reached 0 in this tick: it arrives at the pickup point or completes
    // its order, and says so in the log.
    // Inlined into the tick's one loop: the call's own saving of registers was a tenth of a leg.
    // `Coded`: the line in the coding of setLogCoding; the tick chooses its loop once, so that no
    // line asks again.
    template <bool Coded>
    [[gnu::always_inline]] inline void endLeg(const LegCalendar::Leg& leg, const LineHead& stamp,
                                              LineBlock& log);
    StatisticsCaptions statistics() const;
    MinuteStatistics standing() const; // the statistics row of the run as it stands

    std::optional<Dispatcher> Disp;
    mutable std::vector<Avto> Avtos;
    int WorkHour = 0;
    int WorkMinute = 0;
    std::int64_t SumMoney = 0;
    int LastZ = 0;
    int DoneZ = 0;

    // A tick does not count every busy car down: it meets only the cars whose legs end in it.
    // A busy car's State and TimeLeft (the minute its leg ends at less minutesRun) are written
    // into the car when the cars are looked at.
    std::int64_t minutesRun = 0; // minutes ticked since the build
    LegCalendar calendar;
    mutable bool carsShown = true; // no leg has started or ended since the cars were looked at
    FreeCars freeCars;
    NumberTexts carNumbers; // the cars' numbers as the log names them, k + 1 for car k
    std::vector<Dispatcher::Completion> completedNow; // completed in the tick under way, by number
    std::vector<int> spareTable; // the last run's distance table, filled again by the next build
    TimeSource timeSource;
    bool logKept = true;
    // The fixed pieces of the log's lines in the coding set by setLogCoding, and the captions that
    // began the last confirmation's line with their coded stamp; empty for UTF-8.
    struct CodedLog {
        LogCode code;
        std::vector<std::string> phrases; // in the order of the phrase list in FleetRun.cpp
        std::string hourCaption;
        std::string minuteCaption;
        std::optional<std::string> confirmationStamp;
    };
    std::optional<CodedLog> codedLog;
    // The phrase's coded text; only while codedLog is set.
    std::string_view coded(std::string_view phrase) const;
    // A leg end's line in the coded log: out of the tick's loop, which it would make too large
    // for the leg's start to be inlined there (a leg end cost 22 instructions more).
    void appendCodedLine(LineBlock& log, const LineHead& stamp, int car, const char* phrase);
    RunRecord record;
};

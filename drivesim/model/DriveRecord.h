#pragma once

#include "model/RoadEvents.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drivesim {

// Milliseconds of a steady clock: what a reaction time is measured with.
using ReactionClock = std::function<std::int64_t()>;
// Replaces the clock the record reads; an empty function restores std::chrono::steady_clock.
void SetReactionClock(ReactionClock clock);

// A road event as the driver met it: from its picture's appearance to its pass, or to the end.
struct MetEvent {
    RoadEventKind kind;
    std::int32_t clockSecond; // the drive's clock when it appeared, h * 3600 + m * 60 + s
    std::optional<std::int64_t> reactionMs; // to the first key the judging reads the effect of
    std::uint16_t reactionKey = 0;
    std::int32_t accidents = 0; // judgements that found an accident
    bool passed = false;        // a judgement passed it; it is over
};

// What the judging found of one kind of event over the drive.
struct EventKindTotals {
    std::int64_t met = 0;
    std::int64_t passedFirstTime = 0; // events whose first judgement was a pass
    std::int64_t accidents = 0;       // judgements that found an accident
    std::int64_t passes = 0;          // judgements that passed it
    std::int64_t reactions = 0;       // events with a reaction, and the sum of their times
    std::int64_t reactionMsSum = 0;
};

// The results of a drive, recorded by the car as it goes: the time with the engine running and in
// motion, the distance, every road event met with its reaction and verdict, the judgements, the
// top speed, refuels and repairs. The list of events keeps the latest kKeptEvents; the totals
// count all of them, so a drive of any length costs a bounded amount of memory.
class DriveRecord {
public:
    static constexpr std::size_t kKeptEvents = 1000;

    void Reset() { *this = DriveRecord(); }

    // One second of the clock with the engine running, at `speed` km/h.
    void SecondDriven(std::int32_t speed);
    // A key the car acted on.
    void KeyPressed(std::uint16_t key);
    // The picture of an event appeared; `wasPending`: the event was already waiting for its
    // judgement (shown again, it stays the same event).
    void EventAppeared(RoadEventKind kind, std::int32_t clockSecond, bool wasPending);
    // Its pending flag was judged: an accident, or a pass (which ends it).
    void Judged(RoadEventKind kind, bool accident);
    // The pending flags were cleared without a judgement (the car's Init).
    void PendingCleared();
    void SpeedSeen(std::int32_t speed);
    void Refuelled() { ++refuels_; }
    void Repaired() { ++repairs_; }

    // The engine ran for a second at least.
    bool Driven() const { return secondsDriven_ > 0; }
    std::int64_t SecondsDriven() const { return secondsDriven_; }
    std::int64_t SecondsMoving() const { return secondsMoving_; }
    // The distance in hundredths of a kilometre, rounded.
    std::int64_t DistanceHundredthsKm() const;
    std::int32_t TopSpeed() const { return topSpeed_; }
    std::int64_t EventsMet() const { return eventsMet_; }
    std::int64_t Passes() const;
    std::int64_t Accidents() const;
    std::int64_t Refuels() const { return refuels_; }
    std::int64_t Repairs() const { return repairs_; }
    const EventKindTotals& TotalsOf(RoadEventKind kind) const { return totals_[IndexOf(kind)]; }
    // The latest kKeptEvents events, oldest first.
    const std::deque<MetEvent>& Events() const { return events_; }

    // The results as the window shows them and a text file holds them, a line each (UTF-8).
    std::vector<std::string> TextLines() const;
    // The results as CSV (UTF-8, LF): the figures of the drive as "measure,value" rows, an empty
    // line, then a row for each kept event.
    std::string Csv() const;

private:
    struct Pending {
        std::uint64_t id = 0; // the event's number in the drive, from 0
        std::int64_t appearedAtMs = 0;
        bool reacted = false;
        bool hadAccident = false;
    };
    MetEvent* kept(std::uint64_t id);

    std::int64_t secondsDriven_ = 0;
    std::int64_t secondsMoving_ = 0;
    std::int64_t speedSeconds_ = 0; // km/h summed over the seconds: the distance times 3600
    std::int32_t topSpeed_ = 0;
    std::int64_t refuels_ = 0;
    std::int64_t repairs_ = 0;
    std::int64_t eventsMet_ = 0;
    std::array<EventKindTotals, kRoadEventKinds> totals_{};
    std::array<std::optional<Pending>, kRoadEventKinds> pending_{};
    std::deque<MetEvent> events_;
};

// The drive of this program run; zero at program start.
extern DriveRecord Drive;

// "0:05:07" for 307 seconds.
std::string ClockDuration(std::int64_t seconds);

} // namespace drivesim

/*
 * Collects the figures of a drive and renders them as text lines or as CSV. Each kind of road
 * event has one pending slot: an appearance fills it, a matching key marks the reaction in it, and
 * a judgement that passes the event empties it. Slots hold an event number instead of a pointer,
 * because the event list drops its oldest entries while totals go on counting. Both renderings
 * read the same members and change nothing, so they can be taken at any moment of the drive.
 */
#include "model/DriveRecord.h"

#include "model/Avtomobil.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace drivesim {

DriveRecord Drive;

namespace {

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The clock lives inside the function, so it is constructed on first use, whatever the order of
// static initialisation. The reference lets SetReactionClock replace it in place.
ReactionClock& CurrentReactionClock() {
    static ReactionClock clock = SteadyMilliseconds;
    return clock;
}

std::string TwoDigits(std::int64_t value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 2) {
        digits.insert(digits.begin(), '0');
    }
    return digits;
}

// A non-negative number of hundredths or tenths with its fraction after `point`.
std::string Fixed(std::int64_t scaled, int digits, char point) {
    const std::int64_t unit = digits == 2 ? 100 : 10;
    // The remainder loses its leading zeros, so they are put back: 1205 with two digits gives 12
    // and "5", padded to "05", hence "12,05". Callers pass 1 or 2 as digits.
    std::string fraction = std::to_string(scaled % unit);
    fraction.insert(0, static_cast<std::size_t>(digits) - fraction.size(), '0');
    return std::to_string(scaled / unit) + point + fraction;
}

// Tenths of a second, rounded.
std::int64_t Tenths(std::int64_t milliseconds) {
    // Adding half of the divisor rounds to the nearest tenth: 1249 ms gives 12 and 1250 ms gives
    // 13. Negative input counts as zero.
    return (std::max<std::int64_t>(milliseconds, 0) + 50) / 100;
}

std::string ReactionText(const MetEvent& event) {
    // Tests whether a time is present, not its value, so a reaction of 0 ms is still reported as
    // one.
    if (!event.reactionMs) {
        return "реакції не було";
    }
    return "реакція " + std::string(KeyName(event.reactionKey)) + " за " +
           Fixed(Tenths(*event.reactionMs), 1, ',') + " с";
}

std::string VerdictText(const MetEvent& event) {
    // An event whose pending slot was cleared before any judgement also stays "ще не оцінено" for
    // good.
    if (event.accidents == 0) {
        return event.passed ? "пройдено" : "ще не оцінено";
    }
    const std::string accidents = "аварій: " + std::to_string(event.accidents);
    return event.passed ? accidents + ", потім пройдено" : accidents;
}

std::string EventName(RoadEventKind kind) {
    return std::string(DescriptionOfPicture(PictureOf(kind))) + " (" +
           std::string(PictureOf(kind)) + ")";
}

std::string CsvField(const std::string& text) {
    // Text without a comma, quote or line feed goes out unchanged. Otherwise it is wrapped in
    // quotes and inner quotes are doubled, so a "b", c becomes "a ""b"", c".
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

} // namespace

void SetReactionClock(ReactionClock clock) {
    // Calling an empty std::function throws, so an empty argument is swapped for the steady clock
    // here and readers need no check.
    CurrentReactionClock() = clock ? std::move(clock) : ReactionClock(SteadyMilliseconds);
}

std::string ClockDuration(std::int64_t seconds) {
    // Hours are neither padded nor wrapped at a day: 90000 seconds gives "25:00:00".
    return std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}

MetEvent* DriveRecord::kept(std::uint64_t id) {
    // Numbers are consecutive and the list holds the latest ones, so the oldest kept number is the
    // difference. With 1003 met and 1000 kept it is 3: number 3 is at index 0, and number 2 yields
    // null. The pointer is good only until that entry is dropped.
    const std::uint64_t first = static_cast<std::uint64_t>(eventsMet_) - events_.size();
    return id >= first ? &events_[static_cast<std::size_t>(id - first)] : nullptr;
}

void DriveRecord::SecondDriven(std::int32_t speed) {
    ++secondsDriven_;
    if (speed > 0) {
        ++secondsMoving_;
        speedSeconds_ += speed;
    }
    SpeedSeen(speed);
}

void DriveRecord::KeyPressed(std::uint16_t key) {
    // One key can answer several waiting events of different kinds. For each event only the first
    // matching key counts; later ones are skipped through the reacted mark.
    for (const RoadEventKind kind : kAllRoadEvents) {
        std::optional<Pending>& pending = pending_[IndexOf(kind)];
        if (!pending || pending->reacted || !IsReactionTo(kind, key)) {
            continue;
        }
        // The clock can be replaced while an event is waiting, which could make the difference
        // negative; it is then taken as zero.
        const std::int64_t reactionMs =
            std::max<std::int64_t>(CurrentReactionClock()() - pending->appearedAtMs, 0);
        pending->reacted = true;
        EventKindTotals& totals = totals_[IndexOf(kind)];
        ++totals.reactions;
        totals.reactionMsSum += reactionMs;
        if (MetEvent* event = kept(pending->id)) {
            event->reactionMs = reactionMs;
            event->reactionKey = key;
        }
    }
}

void DriveRecord::EventAppeared(RoadEventKind kind, std::int32_t clockSecond, bool wasPending) {
    std::optional<Pending>& pending = pending_[IndexOf(kind)];
    // Both conditions matter: a flag that was already set while the slot is empty, as after Reset,
    // still starts a new event.
    if (wasPending && pending) {
        return;
    }
    // The number is taken before the counter goes up, so the first event gets 0. The counter and
    // the list must both grow here, since kept() derives positions from their difference.
    pending = Pending{static_cast<std::uint64_t>(eventsMet_), CurrentReactionClock()()};
    ++eventsMet_;
    ++totals_[IndexOf(kind)].met;
    if (events_.size() == kKeptEvents) {
        events_.pop_front();
    }
    MetEvent event{};
    event.kind = kind;
    event.clockSecond = clockSecond;
    events_.push_back(event);
}

void DriveRecord::Judged(RoadEventKind kind, bool accident) {
    EventKindTotals& totals = totals_[IndexOf(kind)];
    std::optional<Pending>& pending = pending_[IndexOf(kind)];
    // Null when nothing is pending or the event has left the list; the totals are counted all the
    // same.
    MetEvent* event = pending ? kept(pending->id) : nullptr;
    if (accident) {
        ++totals.accidents;
        if (pending) {
            // Remembered in the slot as well as in the event, so a later pass is not taken for a
            // first-time one even if the list has dropped the event. The slot stays filled, so the
            // same event can be judged again: an accident followed by a pass adds one to each
            // total and nothing to passedFirstTime.
            pending->hadAccident = true;
        }
        if (event != nullptr) {
            ++event->accidents;
        }
        return;
    }
    ++totals.passes;
    if (pending) {
        if (!pending->hadAccident) {
            ++totals.passedFirstTime;
        }
        if (event != nullptr) {
            event->passed = true;
        }
        pending.reset();
    }
}

void DriveRecord::PendingCleared() {
    // Only the slots are emptied. The events stay in the list and in the met totals, but later
    // keys and judgements no longer reach them.
    pending_.fill(std::nullopt);
}

void DriveRecord::SpeedSeen(std::int32_t speed) {
    topSpeed_ = std::max(topSpeed_, speed);
}

std::int64_t DriveRecord::DistanceHundredthsKm() const {
    // km/h × s / 3600 = km; in hundredths, rounded.
    return (speedSeconds_ * 100 + 1800) / 3600;
}

std::int64_t DriveRecord::Passes() const {
    std::int64_t passes = 0;
    for (const EventKindTotals& totals : totals_) {
        passes += totals.passes;
    }
    return passes;
}

std::int64_t DriveRecord::Accidents() const {
    std::int64_t accidents = 0;
    for (const EventKindTotals& totals : totals_) {
        accidents += totals.accidents;
    }
    return accidents;
}

std::vector<std::string> DriveRecord::TextLines() const {
    std::vector<std::string> lines{
        "Результати поїздки",
        "Час з працюючим двигуном: " + ClockDuration(secondsDriven_) + ", з них у русі " +
            ClockDuration(secondsMoving_),
        "Відстань: " + Fixed(DistanceHundredthsKm(), 2, ',') + " км",
        "Найбільша швидкість: " + std::to_string(topSpeed_) + " км/год",
        "Подій на дорозі: " + std::to_string(eventsMet_) +
            "; пройдено: " + std::to_string(Passes()) + ", аварій: " + std::to_string(Accidents()),
        "Заправок: " + std::to_string(refuels_) + "; ремонтів: " + std::to_string(repairs_),
        "",
        "Події за видами:",
    };
    for (const RoadEventKind kind : kAllRoadEvents) {
        const EventKindTotals& totals = TotalsOf(kind);
        std::string line = EventName(kind) + ": ";
        // Judgements are counted even without a pending event, so met alone being zero does not
        // prove there is nothing to show.
        if (totals.met == 0 && totals.passes == 0 && totals.accidents == 0) {
            lines.push_back(line + "не траплялася");
            continue;
        }
        line += "зустрінуто " + std::to_string(totals.met) + ", пройдено з першого разу " +
                std::to_string(totals.passedFirstTime) + ", аварій " +
                std::to_string(totals.accidents) + ", ";
        if (totals.reactions == 0) {
            line += "реакції не було";
        } else {
            // Adding half the count rounds the mean to a whole millisecond before it is rounded to
            // tenths; the branch keeps the divisor above zero.
            const std::int64_t meanMs =
                (totals.reactionMsSum + totals.reactions / 2) / totals.reactions;
            line += "середня реакція " + Fixed(Tenths(meanMs), 1, ',') + " с";
        }
        lines.push_back(line);
    }
    lines.emplace_back();
    if (events_.empty()) {
        lines.emplace_back("Подій по черзі не було.");
        return lines;
    }
    // The heading names both counts only once entries have been dropped, for example 1000 of 1003.
    lines.push_back(static_cast<std::size_t>(eventsMet_) > events_.size()
                        ? "Події по черзі (останні " + std::to_string(events_.size()) + " з " +
                              std::to_string(eventsMet_) + "):"
                        : std::string("Події по черзі:"));
    for (const MetEvent& event : events_) {
        lines.push_back(ClockDuration(event.clockSecond) + " " + EventName(event.kind) + " — " +
                        ReactionText(event) + " — " + VerdictText(event));
    }
    return lines;
}

std::string DriveRecord::Csv() const {
    std::string csv = "measure,value\n";
    // Fractions use a point here, unlike the comma in TextLines, because the comma separates
    // fields.
    const std::pair<const char*, std::string> figures[] = {
        {"engine_s", std::to_string(secondsDriven_)},
        {"moving_s", std::to_string(secondsMoving_)},
        {"distance_km", Fixed(DistanceHundredthsKm(), 2, '.')},
        {"top_speed_kmh", std::to_string(topSpeed_)},
        {"events", std::to_string(eventsMet_)},
        {"passes", std::to_string(Passes())},
        {"accidents", std::to_string(Accidents())},
        {"refuels", std::to_string(refuels_)},
        {"repairs", std::to_string(repairs_)},
    };
    for (const auto& [measure, value] : figures) {
        csv += std::string(measure) + "," + value + "\n";
    }
    csv += "\nclock,picture,event,reaction_key,reaction_s,accidents,passed\n";
    for (const MetEvent& event : events_) {
        // A missing reaction leaves reaction_s empty, which keeps it distinct from a measured 0.0.
        csv += ClockDuration(event.clockSecond) + "," + std::string(PictureOf(event.kind)) + "," +
               CsvField(std::string(DescriptionOfPicture(PictureOf(event.kind)))) + "," +
               std::string(KeyName(event.reactionKey)) + "," +
               (event.reactionMs ? Fixed(Tenths(*event.reactionMs), 1, '.') : std::string()) + "," +
               std::to_string(event.accidents) + "," + (event.passed ? "1" : "0") + "\n";
    }
    return csv;
}

} // namespace drivesim

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The minutes at which the busy cars' current legs end, so that a tick meets only the cars whose
// legs end in it, and meets them in the order of their orders in the order list (order numbers
// grow along that list). A leg ending within a turn of the wheel waits in the slot of its
// minute; a longer one waits in a heap.
class LegCalendar {
public:
    // A leg of `car`, driving at `velocity` for the order `number` (its head order), whose own
    // trip, from its pickup point to its destination, is `km` long; `state` is the car's State
    // on this leg. What the leg's end needs travels with it.
    // 16 bytes, so that a minute's legs move as whole words when they are sorted and taken.
    struct Leg {
        int number = 0; // >= 1
        int car = 0;    // >= 0
        int km = 0;
        std::int16_t velocity = 0; // km/h; a car drives at 60
        std::int16_t state = 0;
    };

    // No leg waits, and the minute being taken is 0.
    void clear();

    // The leg ends at `minute`. A minute after the one being taken waits for it; the minute
    // being taken itself, while its legs are being taken, comes out in its number's place, the
    // number being above the last one taken. A leg that ends earlier never comes out.
    void add(std::int64_t minute, Leg leg) {
        const std::int64_t ahead = minute - now;
        if (ahead > 0 && ahead < static_cast<std::int64_t>(kWheelMinutes))
            wheel[static_cast<std::size_t>(minute % kWheelMinutes)].push_back(leg);
        else
            addElsewhere(minute, leg);
    }

    // Starts taking the legs that end at `minute`, the minute after the previous one taken.
    void startMinute(std::int64_t minute);
    // The next leg ending at the minute being taken, by order number; false when none is left.
    bool takeNext(Leg& leg) {
        if (next < dueCount && (addedNow.empty() || due[next].number < addedNow.front().number)) {
            leg = due[next++];
            return true;
        }
        return takeAddedNow(leg);
    }

    // visit(minute, leg) for every leg that waits, in no particular order.
    template <class Visit> void forEachLeg(Visit&& visit) const;

    // Puts legs of distinct numbers in the order of their numbers; `scratch` is storage it may
    // use, kept by the caller from call to call. Many legs are sorted a digit of their numbers at
    // a time, with no comparison: the order in which a minute's legs were added is one that a
    // comparison sort's branches cannot predict (see DESIGN.md for the figures).
    static void SortByNumber(std::vector<Leg>& legs, std::vector<Leg>& scratch);

private:
    static constexpr std::size_t kWheelMinutes = 256;

    struct LaterNumber {
        bool operator()(const Leg& a, const Leg& b) const { return a.number > b.number; }
    };
    struct LaterMinute {
        bool operator()(const std::pair<std::int64_t, Leg>& a,
                        const std::pair<std::int64_t, Leg>& b) const {
            return a.first > b.first;
        }
    };

    void addElsewhere(std::int64_t minute, Leg leg); // now, before now or beyond the wheel
    bool takeAddedNow(Leg& leg);                     // takeNext past the first case

    std::int64_t now = 0;
    bool taking = false;
    std::vector<Leg> due;     // the minute's legs, by number
    std::vector<Leg> scratch; // SortByNumber's storage, kept from minute to minute
    std::size_t next = 0;
    std::size_t dueCount = 0;  // due.size(), kept at hand for takeNext
    std::vector<Leg> addedNow; // a heap by LaterNumber: legs added for the minute being taken
    std::vector<std::vector<Leg>> wheel = std::vector<std::vector<Leg>>(kWheelMinutes);
    std::vector<std::pair<std::int64_t, Leg>> later; // a heap by LaterMinute
};

template <class Visit> void LegCalendar::forEachLeg(Visit&& visit) const {
    if (taking) {
        for (std::size_t i = next; i < due.size(); ++i)
            visit(now, due[i]);
        for (const Leg& leg : addedNow)
            visit(now, leg);
    }
    const auto turn = static_cast<std::int64_t>(kWheelMinutes);
    for (std::size_t s = 0; s < kWheelMinutes; ++s) {
        // The slot holds the minute after `now` that falls on it; its own minute's slot is empty.
        const std::int64_t minute = now + (static_cast<std::int64_t>(s) - now % turn + turn) % turn;
        for (const Leg& leg : wheel[s])
            visit(minute, leg);
    }
    for (const auto& [minute, leg] : later)
        visit(minute, leg);
}

#include "model/LegCalendar.h"

#include <algorithm>
#include <array>

void LegCalendar::clear() {
    now = 0;
    taking = false;
    due.clear();
    next = 0;
    dueCount = 0;
    addedNow.clear();
    for (std::vector<Leg>& slot : wheel)
        slot.clear();
    later.clear();
    scratch.clear();
}

void LegCalendar::addElsewhere(std::int64_t minute, Leg leg) {
    if (minute == now && taking) {
        addedNow.push_back(leg);
        std::push_heap(addedNow.begin(), addedNow.end(), LaterNumber{});
    } else if (minute <= now)
        return;
    else if (minute - now < static_cast<std::int64_t>(kWheelMinutes))
        wheel[static_cast<std::size_t>(minute % kWheelMinutes)].push_back(leg);
    else {
        later.emplace_back(minute, leg);
        std::push_heap(later.begin(), later.end(), LaterMinute{});
    }
}

void LegCalendar::startMinute(std::int64_t minute) {
    now = minute;
    taking = true;
    // A slot holds only the minute it is taken at: a leg goes into it less than a turn of the
    // wheel before it ends.
    std::vector<Leg>& slot = wheel[static_cast<std::size_t>(minute % kWheelMinutes)];
    due.swap(slot);
    slot.clear();
    while (!later.empty() && later.front().first == minute) {
        due.push_back(later.front().second);
        std::pop_heap(later.begin(), later.end(), LaterMinute{});
        later.pop_back();
    }
    SortByNumber(due, scratch);
    next = 0;
    dueCount = due.size();
}

bool LegCalendar::takeAddedNow(Leg& leg) {
    if (addedNow.empty()) {
        taking = false;
        return false;
    }
    {
        leg = addedNow.front();
        std::pop_heap(addedNow.begin(), addedNow.end(), LaterNumber{});
        addedNow.pop_back();
    }
    return true;
}

void LegCalendar::SortByNumber(std::vector<Leg>& legs, std::vector<Leg>& scratch) {
    const auto byNumber = [](const Leg& a, const Leg& b) { return a.number < b.number; };
    // Below a few dozen legs the counting passes cost more than the comparisons.
    constexpr std::size_t kFewLegs = 64;
    if (legs.size() < kFewLegs) {
        std::sort(legs.begin(), legs.end(), byNumber);
        return;
    }
    // The numbers as offsets from the lowest rounded down to a whole digit, sorted by their low
    // digit first, 11 bits a digit. The low digit of an offset is then the number's own, so it is
    // counted in the pass that finds the lowest and the highest, and the high digit in the pass
    // that moves the legs by the low one: a minute of up to four million numbers' spread (two
    // digits, 40,000 cars and more) is read three times.
    constexpr unsigned kDigitBits = 11;
    constexpr std::uint32_t kDigitMask = (1U << kDigitBits) - 1;
    using Starts = std::array<std::uint32_t, kDigitMask + 2>;
    // starts[d + 1] counts the legs of digit d, then becomes where digit d + 1 starts.
    Starts low{};
    auto lowest = static_cast<std::uint32_t>(legs.front().number);
    std::uint32_t highest = lowest;
    for (const Leg& leg : legs) {
        const auto number = static_cast<std::uint32_t>(leg.number); // >= 1
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
        ++low[(number & kDigitMask) + 1];
    }
    const std::uint32_t base = lowest & ~kDigitMask;
    const std::uint32_t widest = highest - base;
    const auto toStarts = [](Starts& starts, std::size_t used) {
        for (std::size_t d = 1; d < used; ++d)
            starts[d] += starts[d - 1];
    };
    scratch.resize(legs.size());
    toStarts(low, low.size());
    const bool twoDigits = (widest >> kDigitBits) <= kDigitMask;
    // With two digits the high one spans only the minute's spread (a few hundred values at
    // 40,000 cars): only those counts are cleared and summed.
    const std::size_t highUsed = twoDigits ? (widest >> kDigitBits) + 2 : kDigitMask + 2;
    Starts high;
    std::fill_n(high.begin(), highUsed, 0U);
    for (const Leg& leg : legs) {
        const auto offset = static_cast<std::uint32_t>(leg.number) - base;
        if (twoDigits)
            ++high[(offset >> kDigitBits) + 1];
        scratch[low[offset & kDigitMask]++] = leg;
    }
    legs.swap(scratch);
    if ((widest >> kDigitBits) == 0)
        return;
    unsigned shift = kDigitBits;
    do {
        const auto digit = [base, shift](const Leg& leg) {
            return (static_cast<std::uint32_t>(leg.number) - base) >> shift & kDigitMask;
        };
        if (!twoDigits) {
            high.fill(0);
            for (const Leg& leg : legs)
                ++high[digit(leg) + 1];
        }
        toStarts(high, highUsed);
        for (const Leg& leg : legs)
            scratch[high[digit(leg)]++] = leg;
        legs.swap(scratch);
        shift += kDigitBits;
    } while (shift < 32 && (widest >> shift) != 0);
}

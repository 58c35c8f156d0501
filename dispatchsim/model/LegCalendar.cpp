/*
 * Hands out the legs that end in each minute by growing order number. A new leg is filed by its
 * distance from now, in the wheel or in a heap; startMinute gathers both into due, and takeNext
 * merges due with the legs added meanwhile. Minutes must be started one after another, or a slot
 * would come out at the wrong minute.
 */
#include "model/LegCalendar.h"

#include <algorithm>

void LegCalendar::clear() {
    now = 0;
    taking = false;
    due.clear();
    next = 0;
    addedNow.clear();
    for (std::vector<Leg>& slot : wheel)
        slot.clear();
    later.clear();
}

void LegCalendar::add(std::int64_t minute, Leg leg) {
    if (minute == now && taking) {
        addedNow.push_back(leg);
        std::push_heap(addedNow.begin(), addedNow.end(), LaterNumber{});
    } else if (minute <= now)
        return;
    else if (minute - now < static_cast<std::int64_t>(kWheelMinutes))
        wheel[static_cast<std::size_t>(minute % kWheelMinutes)].push_back(leg);
    else {
        // With now at 10, minute 265 is 255 away and goes to slot 9; minute 266 is a whole turn
        // away and waits here.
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
    // The equality test relies on no minute being skipped: an earlier leg left at the front would
    // block those behind it.
    while (!later.empty() && later.front().first == minute) {
        due.push_back(later.front().second);
        std::pop_heap(later.begin(), later.end(), LaterMinute{});
        later.pop_back();
    }
    std::sort(due.begin(), due.end(),
              [](const Leg& a, const Leg& b) { return a.number < b.number; });
    next = 0;
}

bool LegCalendar::takeNext(Leg& leg) {
    const bool fromDue = next < due.size();
    if (!fromDue && addedNow.empty()) {
        taking = false;
        return false;
    }
    if (fromDue && (addedNow.empty() || due[next].number < addedNow.front().number)) {
        leg = due[next++];
    } else {
        leg = addedNow.front();
        std::pop_heap(addedNow.begin(), addedNow.end(), LaterNumber{});
        addedNow.pop_back();
    }
    return true;
}

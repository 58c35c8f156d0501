/*
 * Checks that the calendar hands out each leg at its minute, in ascending order number within the
 * minute. The tests add legs with a due minute, call startMinute, then call takeNext until it
 * returns false, moving through the minutes one by one. Legs may also be added while a minute is
 * being taken, and the tests pin down where those come out. Larger runs use seeded random legs and
 * compare the result with a sorted list or a map kept alongside, so a failure can be repeated.
 */
#include "model/LegCalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Leg = LegCalendar::Leg;

// Two of the fields are computed from the number, so legs differ in more than number and car:
// number 9 gives 9 % 7 = 2 and 1 + 9 % 2 = 2. A sort that moved numbers without their fields would
// be noticed.
Leg LegOf(int number, int car) {
    return Leg{number, car, number % 7, 60, static_cast<std::int16_t>(1 + number % 2)};
}

// Takes a whole minute until the calendar reports nothing more due, and returns the order numbers
// as they came out.
std::vector<int> TakeMinute(LegCalendar& calendar, std::int64_t minute) {
    calendar.startMinute(minute);
    std::vector<int> numbers;
    for (Leg leg; calendar.takeNext(leg);)
        numbers.push_back(leg.number);
    return numbers;
}

// The minute 3 legs go in as 9, 2, 4 and must come out as 2, 4, 9, so order of adding doesn't
// count.
TEST(LegCalendar, LegsComeOutAtTheirMinuteByOrderNumber) {
    LegCalendar calendar;
    calendar.add(3, LegOf(9, 0));
    calendar.add(3, LegOf(2, 1));
    calendar.add(1, LegOf(5, 2));
    calendar.add(3, LegOf(4, 3));
    calendar.add(300, LegOf(1, 4)); // beyond a turn of the wheel
    calendar.add(256, LegOf(6, 5)); // on the slot of minute 0
    calendar.add(0, LegOf(8, 6));   // already past: never comes out

    EXPECT_EQ(TakeMinute(calendar, 1), (std::vector<int>{5}));
    EXPECT_EQ(TakeMinute(calendar, 2), (std::vector<int>{}));
    EXPECT_EQ(TakeMinute(calendar, 3), (std::vector<int>{2, 4, 9}));
    // Minute 44 lies in this range and shares a slot with minute 300, as 300 - 256 = 44. The leg
    // due at 300 must not come out here, a turn early.
    for (std::int64_t minute = 4; minute < 256; ++minute)
        ASSERT_EQ(TakeMinute(calendar, minute), (std::vector<int>{})) << minute;
    EXPECT_EQ(TakeMinute(calendar, 256), (std::vector<int>{6}));
    for (std::int64_t minute = 257; minute < 300; ++minute)
        ASSERT_EQ(TakeMinute(calendar, minute), (std::vector<int>{})) << minute;
    EXPECT_EQ(TakeMinute(calendar, 300), (std::vector<int>{1}));
}

// The minute stays open while it is being taken: a new leg is merged by number among those still
// waiting.
TEST(LegCalendar, ALegAddedForTheMinuteBeingTakenComesOutInItsNumbersPlace) {
    LegCalendar calendar;
    for (const int number : {10, 20, 30})
        calendar.add(1, LegOf(number, number));
    calendar.startMinute(1);
    std::vector<int> numbers;
    for (Leg leg; calendar.takeNext(leg);) {
        numbers.push_back(leg.number);
        if (leg.number == 10) {
            calendar.add(1, LegOf(25, 1)); // after 20, before 30
            calendar.add(1, LegOf(15, 2)); // next
            calendar.add(2, LegOf(11, 3)); // the next minute
        }
        // 30 is the last leg due, so this checks that an addition made at the very end still
        // prolongs the minute.
        if (leg.number == 30)
            calendar.add(1, LegOf(31, 4)); // after the last one due
    }
    EXPECT_EQ(numbers, (std::vector<int>{10, 15, 20, 25, 30, 31}));
    // Between minutes, the minute just taken is past.
    calendar.add(1, LegOf(40, 5));
    // Leg 40 came too late and is dropped; 11, added during minute 1, is the only one due.
    EXPECT_EQ(TakeMinute(calendar, 2), (std::vector<int>{11}));

    // Clearing also resets the clock: minute 1 was past before it, yet a leg added for it now
    // comes out.
    calendar.clear();
    calendar.add(1, LegOf(3, 0));
    EXPECT_EQ(TakeMinute(calendar, 1), (std::vector<int>{3}));
}

// Distinct numbers from 1 up to `widest` above the first, shuffled.
std::vector<Leg> ShuffledLegs(std::size_t count, std::int64_t widest, std::mt19937& random) {
    // The lowest number 1 and the highest 1 + widest are put in first, so the spread is exact and
    // not left to chance. The set rejects repeats, so the loop ends only if widest + 1 is at least
    // count; 64 legs with a spread of 63 use every number from 1 to 64.
    std::vector<Leg> legs;
    // For a spread of 0 or 1 the upper bound would fall below the lower one, so it is held at 1.
    std::uniform_int_distribution<std::int64_t> offset(1, std::max<std::int64_t>(widest - 1, 1));
    std::set<std::int64_t> distinct{1};
    if (count > 1)
        distinct.insert(1 + widest);
    while (distinct.size() < count)
        distinct.insert(1 + offset(random));
    std::vector<std::int64_t> numbers(distinct.begin(), distinct.end());
    // The set holds 1 from the start, so a count of 0 needs the list cut back to empty.
    numbers.resize(count);
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (const std::int64_t number : numbers)
        legs.push_back(LegOf(static_cast<int>(number), static_cast<int>(number % 1000)));
    return legs;
}

TEST(LegCalendar, SortByNumberOrdersLegsOfAnySpreadWithTheirFields) {
    struct Case {
        std::size_t count;
        std::int64_t widest; // the highest number less the lowest
    };
    // The spreads lie on both sides of the digit limits: 2047 is 2^11 - 1 and 4'194'303 is 2^22 -
    // 1, the largest that fit one and two digits of 11 bits. INT_MAX - 1 puts the highest number
    // at INT_MAX itself.
    const Case cases[] = {
        {0, 0},
        {1, 0},
        {2, 1},
        {63, 100}, // compared
        {64, 63},
        {64, 2047},
        {64, 2048},
        {1000, 1 << 20}, // one, two digits
        {3000, 4'194'303},
        {3000, 4'194'304},
        {5000, INT_MAX - 1}, // two, three
    };
    std::mt19937 random(5);
    // Shared by all cases, so leftovers of an earlier, differently sized sort must not affect the
    // next.
    std::vector<Leg> scratch;
    for (const Case& c : cases) {
        std::vector<Leg> legs = ShuffledLegs(c.count, c.widest, random);
        std::vector<Leg> expected = legs;
        std::sort(expected.begin(), expected.end(),
                  [](const Leg& a, const Leg& b) { return a.number < b.number; });
        LegCalendar::SortByNumber(legs, scratch);
        ASSERT_EQ(legs.size(), expected.size()) << c.count << " " << c.widest;
        for (std::size_t i = 0; i < legs.size(); ++i) {
            const Leg& a = legs[i];
            const Leg& b = expected[i];
            ASSERT_TRUE(a.number == b.number && a.car == b.car && a.km == b.km &&
                        a.velocity == b.velocity && a.state == b.state)
                << c.count << " " << c.widest << " at " << i;
        }
    }
}

// Even numbers are due at minute 7 and odd ones at 300, so an odd number seen at minute 7 must
// have been added during the taking.
TEST(LegCalendar, AMinuteOfThousandsOfLegsComesOutByNumberWithThoseAddedMeanwhile) {
    std::mt19937 random(11);
    LegCalendar calendar;
    std::vector<Leg> legs = ShuffledLegs(4000, 1 << 22, random);
    for (const Leg& leg : legs)
        calendar.add(leg.number % 2 == 0 ? 7 : 300, leg); // on the wheel and beyond it
    for (std::int64_t minute = 1; minute < 7; ++minute)
        ASSERT_TRUE(TakeMinute(calendar, minute).empty());
    calendar.startMinute(7);
    std::vector<int> numbers;
    for (Leg leg; calendar.takeNext(leg);) {
        numbers.push_back(leg.number);
        // After the 1st, 101st, 201st leg and so on, the next odd number is added. It must come
        // out at once, before the next even one.
        if (leg.number % 2 == 0 && numbers.size() % 100 == 1)
            calendar.add(7, LegOf(leg.number + 1, 0)); // odd: not due at 7 otherwise
    }
    std::vector<int> expected;
    for (const Leg& leg : legs)
        if (leg.number % 2 == 0)
            expected.push_back(leg.number);
    // The added numbers are read back from the result itself; comparing with the sorted list then
    // checks their place.
    for (const int number : numbers)
        if (number % 2 != 0)
            expected.push_back(number);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(numbers, expected);
}

// Keeps a map of the waiting legs beside the calendar and compares the two after each minute. 600
// minutes take the wheel through more than two turns of 256.
TEST(LegCalendar, EveryWaitingLegIsVisitedWithItsMinute) {
    std::mt19937 random(17);
    LegCalendar calendar;
    std::map<int, std::pair<std::int64_t, int>> expected; // number -> minute, car
    int number = 0;
    for (std::int64_t now = 1; now <= 600; ++now) {
        for (const int taken : TakeMinute(calendar, now)) {
            ASSERT_EQ(expected.at(taken).first, now);
            expected.erase(taken);
        }
        // Adds up to three legs, due 1 to 400 minutes ahead, so some lie within a turn of the
        // wheel and some beyond it, and none is already past.
        for (int i = std::uniform_int_distribution<int>(0, 3)(random); i > 0; --i) {
            const std::int64_t minute = now + std::uniform_int_distribution<int>(1, 400)(random);
            ++number;
            calendar.add(minute, LegOf(number, number % 50));
            expected[number] = {minute, number % 50};
        }
        std::map<int, std::pair<std::int64_t, int>> visited;
        calendar.forEachLeg([&](std::int64_t minute, const Leg& leg) {
            // emplace reports false for a number already present, so a leg visited twice fails
            // here.
            EXPECT_TRUE(visited.emplace(leg.number, std::make_pair(minute, leg.car)).second);
        });
        ASSERT_EQ(visited, expected) << now;
    }
}

} // namespace

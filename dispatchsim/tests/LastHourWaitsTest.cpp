#include "model/LastHourWaits.h"
#include "model/RunRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace {

// Nearest rank over a plain list: the smallest w with at least 95 % of the waits at most w.
int P95(std::vector<int> waits) {
    if (waits.empty())
        return 0;
    std::sort(waits.begin(), waits.end());
    const std::size_t rank = (95 * waits.size() + 99) / 100;
    return waits[rank - 1];
}

TEST(LastHourWaits, TheNinetyFifthPercentileOfTheLastSixtyMinutesByNearestRank) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> minutes; // the waits of each minute
        std::vector<int> expected;             // after each minute
    };
    const Case cases[] = {
        {"none", {{}, {}}, {0, 0}},
        {"one wait", {{7}}, {7}},
        {"19 of 20 at most 1: 95 % reached at 1",
         {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 10}},
         {1}},
        {"18 of 20 at most 1: the 19th of 20 decides",
         {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 10}},
         {9}},
    };
    for (const Case& c : cases) {
        LastHourWaits hour;
        for (std::size_t m = 0; m < c.minutes.size(); ++m) {
            for (const int w : c.minutes[m])
                hour.Add(w);
            EXPECT_EQ(hour.EndMinute(), c.expected[m]) << c.what << ", minute " << m;
        }
    }

    // A long wait leaves the hour exactly 60 minutes after its own minute.
    LastHourWaits hour;
    hour.Add(500);
    EXPECT_EQ(hour.EndMinute(), 500);
    for (int m = 1; m < 60; ++m) {
        hour.Add(3);
        // 500 is the 95th percentile while it is more than 5 % of the waits: of 19 at most.
        EXPECT_EQ(hour.EndMinute(), m < 19 ? 500 : 3) << m;
    }
    hour.Add(3);
    EXPECT_EQ(hour.EndMinute(), 3);
    for (int m = 0; m < 60; ++m)
        EXPECT_EQ(hour.EndMinute(), m < 59 ? 3 : 0) << "an hour without pickups, minute " << m;
    hour.Clear();
    EXPECT_EQ(hour.EndMinute(), 0);
}

TEST(LastHourWaits, AgreesWithASortedHourOverAWeekOfRandomWaits) {
    std::mt19937 random(26);
    LastHourWaits hour;
    std::deque<std::vector<int>> window;
    for (int minute = 0; minute < 7 * 24 * 60; ++minute) {
        // Quiet hours, busy hours and a backlog that grows and clears.
        const int load = (minute / 200) % 4;
        std::vector<int> waits(random() % (1 + 30 * static_cast<unsigned>(load)));
        for (int& w : waits) {
            w = 1 + static_cast<int>(random() % 15) + load * ((minute % 600) / 3);
            hour.Add(w);
        }
        window.push_back(waits);
        if (window.size() > LastHourWaits::kMinutes)
            window.pop_front();
        std::vector<int> all;
        for (const auto& m : window)
            all.insert(all.end(), m.begin(), m.end());
        ASSERT_EQ(hour.EndMinute(), P95(all)) << "minute " << minute;
    }
}

TEST(LastHourWaits, EachRowOfTheRecordHoldsItsHour) {
    RunRecord record;
    record.Start(MinuteStatistics{});
    std::vector<int> waits;
    for (int minute = 1; minute <= 130; ++minute) {
        const int number = minute;
        record.Placed(number, 1, 2, minute - 1);
        record.PickedUp(number, minute - 1 + (minute % 13) + 1); // waits of 1 to 13 minutes
        waits.push_back(minute % 13 + 1);
        record.EndMinute(MinuteStatistics{minute});
        const std::vector<int> hour(waits.end() - std::min<std::ptrdiff_t>(60, minute),
                                    waits.end());
        ASSERT_EQ(record.Minutes().back().waitP95LastHour, P95(hour)) << minute;
    }
    EXPECT_EQ(record.Minutes()[0].waitP95LastHour, 0);
}

} // namespace

#include "FleetTables.h"

#include "model/FleetRun.h"
#include "model/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// One car, two points: from the base 2 km to point 1 and 5 km to point 2; 1 -> 2 is 3 km,
// 2 -> 1 is 4 km.
//                             base  1  2
const DistRows kTwoPoints = {{0, 2, 5},  // base
                             {2, 0, 3},  // 1
                             {5, 4, 0}}; // 2

struct Pickups {
    std::int64_t minute;
    int pickedUp;
    std::int64_t waitSum;
    int maxWait;
};

TEST(RunRecord, AnOrderWaitsFromItsConfirmationUntilItsCarReachesThePickupPoint) {
    FleetRun run;
    Build(run, kTwoPoints, 1);
    // The free car starts at once: 2 km from the garage and the extra minute, picked up at 3.
    ASSERT_TRUE(run.confirm(1, 2, "00", "00").accepted);
    // Queued behind it: the first order ends at 6, and this one's pickup leg, as long as its own
    // 4 km trip, counts its first minute in that same tick: picked up at 9, nine minutes on.
    ASSERT_TRUE(run.confirm(2, 1, "00", "00").accepted);
    Ticks(run, 10);
    // Queued at 10 behind the second order, which ends at 13: 3 km, picked up at 15.
    ASSERT_TRUE(run.confirm(1, 2, "00г.", "10хв.").accepted);
    Ticks(run, 8);

    EXPECT_EQ(run.GetMinutesRun(), 18);
    EXPECT_EQ(run.PlacedOrders(), (std::vector<PlacedOrder>{{0, 1, 2}, {0, 2, 1}, {10, 1, 2}}));
    const MinuteRows& rows = run.MinuteLog();
    ASSERT_EQ(rows.size(), 19u);
    std::vector<Pickups> seen;
    for (std::size_t m = 0; m < rows.size(); ++m) {
        EXPECT_EQ(rows[m].minute, static_cast<std::int64_t>(m));
        if (rows[m].pickedUp != 0)
            seen.push_back({rows[m].minute, rows[m].pickedUp, rows[m].waitSum, rows[m].maxWait});
        else
            EXPECT_EQ(rows[m].waitSum + rows[m].maxWait, 0) << "minute " << m;
    }
    ASSERT_EQ(seen.size(), 3u);
    const Pickups expected[] = {{3, 1, 3, 3}, {9, 1, 9, 9}, {15, 1, 5, 5}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].minute, expected[i].minute);
        EXPECT_EQ(seen[i].pickedUp, expected[i].pickedUp);
        EXPECT_EQ(seen[i].waitSum, expected[i].waitSum);
        EXPECT_EQ(seen[i].maxWait, expected[i].maxWait);
    }
}

TEST(RunRecord, PickupsOfOneMinuteGiveTheirSumAndMaximum) {
    // Two cars reach their pickup points in the same tick: one confirmed at 0 for a point 4 km
    // from the garage, the other at 2 for a point 2 km away.
    const DistRows city = {{0, 4, 2, 9}, {4, 0, 3, 7}, {2, 3, 0, 1}, {9, 7, 3, 0}};
    FleetRun run;
    Build(run, city, 3);
    ASSERT_TRUE(run.confirm(1, 3, "00", "00").accepted); // picked up at 5, waited 5
    Ticks(run, 2);
    ASSERT_TRUE(run.confirm(2, 3, "00г.", "02хв.").accepted); // picked up at 5, waited 3
    Ticks(run, 3);
    const MinuteStatistics& row = run.MinuteLog().back();
    EXPECT_EQ(row.minute, 5);
    EXPECT_EQ(row.pickedUp, 2);
    EXPECT_EQ(row.waitSum, 8);
    EXPECT_EQ(row.maxWait, 5);
}

TEST(RunRecord, EachMinutesRowIsWhatTheStatisticsCaptionsOfItsTickShow) {
    FleetRun run;
    Build(run, kCity, 4, 3);
    Simulation simulation(run);
    simulation.SetGenerator(OrderGenerator(11, 240, 3));
    LineBlock firstLines;
    simulation.ConfirmDue(firstLines);

    // Before the first tick: the fleet as built, every car in the garage.
    ASSERT_EQ(run.MinuteLog().size(), 1u);
    EXPECT_EQ(run.MinuteLog()[0], (MinuteStatistics{0, 0, 4, 0, 0, 0, 0, 0, 0}));

    TickReport report;
    int pickupsSeen = 0;
    for (int minute = 1; minute <= 300; ++minute) {
        SCOPED_TRACE(minute);
        simulation.Advance(report);
        ASSERT_EQ(run.MinuteLog().size(), static_cast<std::size_t>(minute) + 1);
        const MinuteStatistics& row = run.MinuteLog().back();
        const StatisticsCaptions& shown = report.statistics;
        EXPECT_EQ(row.minute, minute);
        EXPECT_EQ(std::to_string(row.carsInGarage), shown.LbCountAB);
        EXPECT_EQ(std::to_string(row.carsOut), shown.LbCountAV);
        EXPECT_EQ(std::to_string(row.ordersDone), shown.LbCountZV);
        EXPECT_EQ(std::to_string(row.ordersWaiting), shown.LbCountZC);
        EXPECT_EQ(std::to_string(row.revenue) + "грн.", shown.LbMoney);
        const auto arrivals =
            std::count_if(report.log.begin(), report.log.end(), [](std::string_view line) {
                return line.ends_with(" прибуло на місце призначення.");
            });
        EXPECT_EQ(row.pickedUp, arrivals);
        pickupsSeen += row.pickedUp;
    }
    EXPECT_GT(pickupsSeen, 100);
}

TEST(RunRecord, ABuildStartsANewRecordAndAFailedOneLeavesNone) {
    FleetRun run;
    Build(run, kCity, 2);
    ASSERT_TRUE(run.confirm(1, 2, "00", "00").accepted);
    Ticks(run, 5);
    Build(run, kCity, 2);
    EXPECT_EQ(run.GetMinutesRun(), 0);
    EXPECT_EQ(run.MinuteLog().size(), 1u);
    EXPECT_TRUE(run.PlacedOrders().empty());

    DistRows broken = kCity;
    broken[1][2] = 0;
    EXPECT_ANY_THROW(Build(run, broken, 2));
    EXPECT_TRUE(run.MinuteLog().empty());
    Ticks(run, 3); // a timer left running meets no run: nothing is recorded
    EXPECT_TRUE(run.MinuteLog().empty());
    EXPECT_EQ(run.GetMinutesRun(), 0);
}

TEST(RunRecord, APickupsWaitIsFoundInAnyOrderOfNumbersAndOverMinutesWithoutOrders) {
    // 400 minutes with 0 to 3 orders each (numbers from 1001 on), then pickups of every kind of
    // sequence in one tick: rising as a tick hands them, falling, scattered, the first and the
    // last order, and orders of the same minute.
    std::mt19937 random(23);
    RunRecord record;
    record.Start(MinuteStatistics{});
    std::vector<std::int64_t> placedAt; // by number - 1001
    int number = 1001;
    for (std::int64_t minute = 0; minute < 400; ++minute) {
        for (int k = std::uniform_int_distribution<int>(0, 3)(random); k > 0; --k) {
            record.Placed(number++, 1, 2, minute);
            placedAt.push_back(minute);
        }
        record.EndMinute(MinuteStatistics{minute + 1});
    }
    const int count = number - 1001;
    std::vector<int> rising(count);
    std::iota(rising.begin(), rising.end(), 1001);
    std::vector<int> scattered = rising;
    std::shuffle(scattered.begin(), scattered.end(), random);
    const std::vector<std::vector<int>> sequences = {rising,
                                                     {rising.rbegin(), rising.rend()},
                                                     scattered,
                                                     {1001, number - 1, 1001},
                                                     {1002, 1003}};
    std::int64_t now = 400;
    for (const std::vector<int>& picked : sequences) {
        std::int64_t sum = 0;
        int longest = 0;
        for (const int n : picked) {
            record.PickedUp(n, now);
            const auto wait = static_cast<int>(now - placedAt[static_cast<std::size_t>(n - 1001)]);
            sum += wait;
            longest = std::max(longest, wait);
        }
        record.EndMinute(MinuteStatistics{now});
        const MinuteStatistics& row = record.Minutes().back();
        EXPECT_EQ(row.pickedUp, static_cast<int>(picked.size())) << now;
        EXPECT_EQ(row.waitSum, sum) << now;
        EXPECT_EQ(row.maxWait, longest) << now;
        ++now;
    }
}

} // namespace

namespace {

TEST(RunRecord, AWeekKeepsWithinSixtyFourBytesAMinuteAndSixteenAnOrder) {
    FleetRun run;
    Build(run, Uniform(10, 1), 50);
    Simulation simulation(run);
    simulation.SetGenerator(OrderGenerator(5, 1200, 10));
    TickReport report;
    simulation.ConfirmDue(report.log);
    for (int minute = 1; minute <= 7 * 1440; ++minute) {
        simulation.Advance(report);
        const MinuteRows& rows = run.MinuteLog();
        const std::vector<PlacedOrder>& orders = run.PlacedOrders();
        // Small runs may hold a few kilobytes ahead; from then on the bounds hold as allocated.
        // The rows are kept in blocks of their own size, at most one block ahead: a minute is
        // its 56 bytes, and 4 kept beside it stay within 64.
        ASSERT_LE(rows.Capacity(), rows.size() + MinuteRows::kBlockRows);
        static_assert(sizeof(MinuteStatistics) + 4 <= 64);
        if (orders.size() >= 4096) {
            ASSERT_LE(orders.capacity() * sizeof(PlacedOrder), 16 * orders.size());
        }
    }
    EXPECT_GT(run.PlacedOrders().size(), 190'000u);
}

} // namespace

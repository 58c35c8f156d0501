/*
 * Checks the statistics table byte for byte by gathering what WriteStatisticsCsv hands to its sink
 * into one string. A short table covers the number formats and the fields left empty, and a long
 * one covers output that arrives in several pieces.
 */
#include "CollectedText.h"

#include "model/StatisticsCsv.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

std::string Written(const std::vector<MinuteStatistics>& rows, int* pieces = nullptr) {
    return Collected([&rows](const auto& sink) { WriteStatisticsCsv(rows, sink); }, pieces);
}

TEST(StatisticsCsv, OneRowAMinuteWithTheMeanAndMaximumOnlyWhenSomeoneWasPickedUp) {
    // A revenue this large has no exact double, so the digits come out right only if it stays an
    // integer all the way.
    constexpr std::int64_t kRevenueMax = std::numeric_limits<std::int64_t>::max();
    // The last three values are the cars' pick-ups, the sum of the waits and the longest wait: 7 /
    // 2 is written 3.50 and 2 / 3 is 0.67. 199 / 200 is exactly 0.995 and must round up to 1.00,
    // though the nearest double lies just below it.
    const std::vector<MinuteStatistics> rows = {
        {0, 0, 5, 0, 0, 0, 0, 0, 0},  {1, 2, 3, 0, 2, 0, 0, 0, 0},
        {2, 2, 3, 0, 2, 0, 2, 7, 4},  {3, 1, 4, 1, 1, 56, 3, 2, 1},
        {4, 1, 4, 1, 1, 56, 3, 1, 1}, {5, 1, 4, 1, 1, kRevenueMax, 200, 199, 9},
    };
    EXPECT_EQ(Written(rows), "minute,cars_out,cars_in_garage,orders_done,orders_waiting,revenue,"
                             "picked_up,mean_wait_min,max_wait_min\r\n"
                             "0,0,5,0,0,0,0,,\r\n"
                             "1,2,3,0,2,0,0,,\r\n"
                             "2,2,3,0,2,0,2,3.50,4\r\n"
                             "3,1,4,1,1,56,3,0.67,1\r\n"
                             "4,1,4,1,1,56,3,0.33,1\r\n"
                             "5,1,4,1,1,9223372036854775807,200,1.00,9\r\n");
}

TEST(StatisticsCsv, ALongRunComesInPiecesThatMakeTheWholeFile) {
    // Minutes 0 to 10080, that is seven days of 1440 minutes and the starting row.
    std::vector<MinuteStatistics> rows(10081);
    for (std::size_t m = 0; m < rows.size(); ++m)
        rows[m].minute = static_cast<std::int64_t>(m);
    int pieces = 0;
    const std::string joined = Written(rows, &pieces);
    EXPECT_GT(pieces, 1);
    std::size_t lines = 0;
    for (std::size_t at = joined.find('\n'); at != std::string::npos;
         at = joined.find('\n', at + 1)) {
        ASSERT_EQ(joined[at - 1], '\r');
        ++lines;
    }
    // One line more than the rows, for the header.
    EXPECT_EQ(lines, rows.size() + 1);
    EXPECT_TRUE(joined.ends_with("\r\n10080,0,0,0,0,0,0,,\r\n"));
}

} // namespace

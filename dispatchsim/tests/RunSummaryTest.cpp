/*
 * Checks the figures reported at the end of a run, from the waits they summarise to the CSV line
 * that prints them. A run stepped minute by minute, which keeps its whole record, serves as the
 * reference for RunWhole, which passes rows, orders and log lines to callbacks as it goes; both
 * start from the same settings and seed, so their texts must match exactly. RowsColumns and City
 * supply the distance table, and Settings the run's parameters. The other tests feed small
 * hand-made inputs whose results can be worked out by hand.
 */
#include "FleetTables.h"

#include "model/FleetRun.h"
#include "model/OrdersCsv.h"
#include "model/OrdersCsvWriter.h"
#include "model/RunSummary.h"
#include "model/Simulation.h"
#include "model/StatisticsCsv.h"
#include "model/WaitHistogram.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The rows of a table as the build reads a grid: column x + 1, row y + 1 is rows[x][y].
class RowsColumns final : public CellColumns {
public:
    // Turns the numbers into strings once, because ReadColumn hands out views and needs text that
    // outlives the call.
    explicit RowsColumns(const DistRows& rows) {
        for (const auto& row : rows) {
            texts.emplace_back();
            for (const int km : row)
                texts.back().push_back(std::to_string(km));
        }
    }
    // A cell outside the table gives an empty view instead of an error. With column 2, firstRow 1
    // and k = 2 the text is texts[1][2], the entry of rows[1][2].
    void ReadColumn(int column, int firstRow, std::span<std::string_view> out) const override {
        for (std::size_t k = 0; k < out.size(); ++k) {
            // Column 0 wraps to a huge unsigned x here, which is harmless because the condition
            // below tests the column and x before texts is indexed.
            const std::size_t x = static_cast<std::size_t>(column) - 1;
            const std::size_t y = static_cast<std::size_t>(firstRow) + k - 1;
            out[k] = column >= 1 && x < texts.size() && firstRow + static_cast<int>(k) >= 1 &&
                             y < texts[x].size()
                         ? std::string_view(texts[x][y])
                         : std::string_view();
        }
    }

private:
    // Not changed after construction: the views given out point into these strings, so they hold
    // as long as this object lives.
    std::vector<std::vector<std::string>> texts;
};

// The share is met by whole waits: 51 % of four waits is 2.04, so three of them must be reached,
// and in 1, 2, 3, 4 that is 3. With no waits there is no percentile, hence nullopt rather than 0.
TEST(WaitHistogram, PercentilesAreTheSmallestWaitThatAtLeastThatShareOfWaitsReach) {
    const struct {
        std::vector<int> waits;
        int percent;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {{}, 50, std::nullopt}, {{}, 95, std::nullopt},
        {{7}, 50, 7},           {{7}, 95, 7},
        {{7}, 100, 7},          {{3, 1, 2, 4}, 50, 2}, // 2 of 4 waits are <= 2: exactly half
        {{3, 1, 2, 4}, 51, 3},                         // just past the boundary
        {{3, 1, 2, 4}, 75, 3},                         // 3 of 4 exactly
        {{3, 1, 2, 4}, 76, 4},  {{3, 1, 2, 4}, 100, 4},
        {{3, 1, 2, 4}, 1, 1},   {{5, 5, 5, 9}, 50, 5}, // ties
        {{5, 5, 5, 9}, 75, 5},  {{5, 5, 5, 9}, 95, 9},
        {{0, 0, 10}, 66, 0},                      // 2 of 3 is 66.7 %
        {{0, 0, 10}, 67, 10},   {{-2, 4}, 50, 0}, // a negative wait counts as 0
    };
    for (const auto& c : cases) {
        WaitHistogram waits;
        std::int64_t sum = 0;
        for (const int w : c.waits) {
            waits.Add(w);
            // Clamps as the histogram is expected to: {-2, 4} counts two waits with the sum 4, not
            // 2.
            sum += std::max(w, 0);
        }
        EXPECT_EQ(waits.Percentile(c.percent), c.expected)
            << ::testing::PrintToString(c.waits) << " p" << c.percent;
        EXPECT_EQ(waits.Count(), static_cast<std::int64_t>(c.waits.size()));
        EXPECT_EQ(waits.Sum(), sum);
    }
    // Added from longest to shortest, so the percentiles cannot lean on waits arriving in rising
    // order.
    WaitHistogram hundred;
    for (int w = 100; w >= 1; --w)
        hundred.Add(w);
    EXPECT_EQ(hundred.Percentile(95), 95);
    EXPECT_EQ(hundred.Percentile(50), 50);
    EXPECT_EQ(hundred.Max(), 100);
}

// A random city of 12 points, 5 to 14 km apart.
DistRows City() {
    // Index 0 is the base and 1 to 12 are the points, hence 13 rows of 13.
    DistRows rows(13, std::vector<int>(13, 0));
    // The fixed start gives the same table on each call, which tests rely on when they build two
    // runs from it. Unsigned overflow wraps by definition, so the sequence does not depend on the
    // platform's 32-bit arithmetic.
    unsigned state = 7;
    for (auto& row : rows)
        for (int& km : row)
            km = static_cast<int>((state = state * 1103515245u + 12345u) >> 16) % 10 + 5;
    // Cleared after the draws, so the diagonal uses up draws too. The first one, 52332, gives 2 +
    // 5 = 7 km for cell (0, 0) and is overwritten here.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i][i] = 0;
    return rows;
}

// The points must agree with City's 12. The comma and the quotes in the city's name force the
// summary line to quote and double them.
RunSettings Settings(std::int64_t minutes) {
    RunSettings settings;
    settings.cityName = "Таксі, \"Схід\"";
    settings.cityFile = "city.city.json";
    settings.cars = 4;
    settings.fee = 3;
    settings.points = 12;
    settings.minutes = minutes;
    settings.ordersPerHour = 90;
    settings.seed = 5;
    return settings;
}

TEST(RunSummary, AWholeRunStreamsTheFilesAKeptRunWritesAndItsCountsAreTheLastRows) {
    const DistRows city = City();
    const RunSettings settings = Settings(600);
    // The run as the window makes it, keeping everything.
    FleetRun kept;
    Build(kept, city, settings.cars, settings.fee);
    Simulation simulation(kept);
    simulation.SetGenerator(OrderGenerator(*settings.seed, *settings.ordersPerHour, 12));
    LineBlock lines;
    // Orders due at minute 0 are confirmed before the first Advance, and their lines open the log
    // that the streamed one is compared with.
    simulation.ConfirmDue(lines);
    std::vector<std::string> keptLog(lines.begin(), lines.end());
    for (int m = 0; m < 600; ++m) {
        TickReport report;
        simulation.Advance(report);
        keptLog.insert(keptLog.end(), report.log.begin(), report.log.end());
    }

    std::string stats;
    std::string orders;
    std::vector<std::string> log;
    std::int64_t reached = 0;
    RunFigures figures;
    {
        StatisticsCsvWriter statsOut([&](std::string_view piece) { stats += piece; });
        OrdersCsvWriter ordersOut([&](std::string_view piece) { orders += piece; });
        RunStreams streams;
        streams.minute = [&](const MinuteStatistics& row) { statsOut.Row(row); };
        streams.order = [&](const PlacedOrder& order) { ordersOut.Order(order); };
        streams.log = [&](const LineBlock& l) { log.insert(log.end(), l.begin(), l.end()); };
        streams.progress = [&](std::int64_t minute) { reached = minute; };
        // The order list is empty, so the orders come from the rate and seed in the settings, the
        // same ones given to the generator above.
        figures = RunWhole(RowsColumns(city), settings, {}, streams);
        // Both writers are finished before the texts are compared; the strings they append to are
        // declared outside this block and outlive them.
        statsOut.Finish();
        ordersOut.Finish();
    }
    std::string keptStats;
    WriteStatisticsCsv(kept.MinuteLog().ToVector(),
                       [&](std::string_view piece) { keptStats += piece; });
    std::string keptOrders;
    WriteOrdersCsv(kept.PlacedOrders(), [&](std::string_view piece) { keptOrders += piece; });
    EXPECT_EQ(stats, keptStats);
    EXPECT_EQ(orders, keptOrders);
    EXPECT_EQ(log, keptLog);
    EXPECT_EQ(reached, 600);
    EXPECT_EQ(figures, SummarizeRun(kept));

    // The counts are those of the last row; the orders of minute 600 come after it.
    const MinuteStatistics& last = kept.MinuteLog().back();
    EXPECT_EQ(figures.minutes, 600);
    EXPECT_EQ(figures.done, last.ordersDone);
    EXPECT_EQ(figures.waiting, last.ordersWaiting);
    EXPECT_EQ(figures.revenue, last.revenue);
    EXPECT_EQ(figures.accepted + figures.confirmedAfterEnd, kept.GetLastZ());
    std::int64_t pickedUp = 0, waitSum = 0, maxWait = 0, carsOut = 0;
    for (const MinuteStatistics& row : kept.MinuteLog()) {
        pickedUp += row.pickedUp;
        waitSum += row.waitSum;
        maxWait = std::max<std::int64_t>(maxWait, row.maxWait);
        // Minute 0 is the fleet as built, before any time has passed, so it adds no car minutes.
        // That leaves 600 rows of 4 cars, the 2400 expected below.
        carsOut += row.minute > 0 ? row.carsOut : 0;
    }
    ASSERT_GT(pickedUp, 100);
    EXPECT_EQ(figures.pickedUp, pickedUp);
    EXPECT_EQ(figures.MeanWaitText(), MeanWaitText(waitSum, pickedUp));
    EXPECT_EQ(figures.maxWait, maxWait);
    EXPECT_LE(*figures.medianWait, *figures.p95Wait);
    EXPECT_LE(*figures.p95Wait, *figures.maxWait);
    EXPECT_EQ(figures.carMinutesOut, carsOut);
    EXPECT_EQ(figures.carMinutes, 4 * 600);
}

TEST(RunSummary, ARecordThatStreamsHoldsOnlyTheMinutesOfOrdersStillWaitingForTheirCars) {
    // Two simulated days of a busy city: the record keeps no row and no order, and the minutes
    // it holds for the waits are those of the orders not picked up yet, a few, not two days'.
    FleetRun run;
    run.Record().SetKeeping(false, false);
    std::int64_t rows = 0;
    std::int64_t orders = 0;
    // Set before Build, since the build itself records the row of minute 0: 2880 ticks then give
    // 2881 rows.
    run.Record().SetStreams([&](const MinuteStatistics&) { ++rows; },
                            [&](const PlacedOrder&) { ++orders; });
    Build(run, City(), 200);
    Simulation simulation(run);
    simulation.SetGenerator(OrderGenerator(3, 240, 12));
    LineBlock lines;
    simulation.ConfirmDue(lines);
    std::size_t mostHeld = 0;
    TickReport report;
    for (int m = 0; m < 2880; ++m) {
        simulation.Advance(report);
        mostHeld = std::max(mostHeld, run.Record().HeldMinutes());
    }
    EXPECT_TRUE(run.MinuteLog().empty());
    EXPECT_TRUE(run.PlacedOrders().empty());
    EXPECT_EQ(rows, 2881);
    EXPECT_EQ(orders, run.GetLastZ());
    // At 240 orders an hour, 48 hours bring about 11,500 orders, so the small bound on held
    // minutes is tested against a long history.
    ASSERT_GT(run.Record().Waits().Count(), 9000);
    EXPECT_LT(mostHeld, 60u);
    // The callbacks refer to rows and orders, which are declared after run and so are destroyed
    // before it; clearing them leaves run with no dangling references.
    run.Record().SetStreams({}, {});
}

TEST(RunSummary, MinuteZeroCountsNothingAndNamesTheOrdersConfirmedAfterIt) {
    const DistRows city = City();
    RunSettings settings = Settings(0);
    // Without a rate and a seed, the listed orders are the run's source of orders.
    settings.ordersPerHour.reset();
    settings.seed.reset();
    settings.ordersFile = "orders.csv";
    // One order at minute 0, two after the run's end.
    const RunFigures figures =
        RunWhole(RowsColumns(city), settings, {{0, 1, 2}, {1, 2, 3}, {5, 3, 1}});
    // The order of minute 0 is confirmed after that minute's row, so it is not among the accepted.
    // Those of minutes 1 and 5 lie past the end and are counted apart.
    EXPECT_EQ(figures.accepted, 0);
    EXPECT_EQ(figures.waiting, 0);
    EXPECT_EQ(figures.confirmedAfterEnd, 1);
    EXPECT_EQ(figures.beyondEnd, 2);
    // Mean, share and hourly revenue would each divide by zero here, so their texts are empty
    // rather than 0.
    EXPECT_EQ(figures.MeanWaitText(), "");
    EXPECT_EQ(figures.CarsOutShareText(), "");
    EXPECT_EQ(figures.RevenuePerHourText(), "");
    const std::string text = SummaryText(figures, true);
    EXPECT_NE(text.find("Замовлень прийнято: 0, виконано: 0, у черзі: 0."), std::string::npos);
    EXPECT_NE(text.find("після її рядка статистики: 1."), std::string::npos) << text;
    EXPECT_NE(text.find("після кінця прогону: 2."), std::string::npos) << text;
}

TEST(RunSummary, ALineHoldsEveryColumnOfTheHeaderWithItsTextsQuoted) {
    RunFigures figures;
    figures.minutes = 90;
    figures.accepted = 7;
    figures.done = 5;
    figures.waiting = 2;
    figures.pickedUp = 6;
    figures.waitSum = 20;
    figures.medianWait = 3;
    figures.p95Wait = 6;
    figures.maxWait = 6;
    figures.carMinutesOut = 181;
    figures.carMinutes = 360;
    figures.revenue = 301;
    figures.confirmedAfterEnd = 1;
    EXPECT_EQ(SummaryHeader(),
              "cars,fee,points,minutes,orders,done,waiting,revenue,mean_wait_min,max_wait_min,"
              "city,city_file,orders_per_hour,seed,orders_file,picked_up,median_wait_min,"
              "p95_wait_min,cars_out_share,revenue_per_hour,confirmed_after_end,"
              "orders_beyond_end,wall_s\n");
    // The derived columns: mean wait 20 / 6 = 3.33, cars out 181 / 360 = 0.5028, revenue per hour
    // 301 * 60 / 90 = 200.67, and 1.23456 s rounded to 1.235.
    EXPECT_EQ(SummaryLine(Settings(90), figures, 1.23456),
              "4,3,12,90,7,5,2,301,3.33,6,\"Таксі, \"\"Схід\"\"\",city.city.json,90,5,,6,3,6,"
              "0.5028,200.67,1,0,1.235\n");
    RunSettings plain = Settings(90);
    plain.cityName = " spaced";
    plain.ordersPerHour.reset();
    plain.ordersFile = "a\nb.csv";
    // A leading space or a line break is enough to have a text quoted. The minutes come from the
    // figures (0), not the settings (90), and the seed, though still set, is left blank when there
    // is no hourly rate. Counts print as 0, while figures without a value stay empty.
    EXPECT_EQ(SummaryLine(plain, RunFigures{}, 0),
              "4,3,12,0,0,0,0,0,,,\" spaced\",city.city.json,,,\"a\nb.csv\",0,,,,,0,0,0.000\n");
}

} // namespace

/*
 * Drives a FleetRun through Simulation and checks that the outcome depends only on the city, the
 * cars and the orders, not on how the caller steps through time. A run here goes in a fixed order:
 * build the fleet, set the order sources, confirm what is due at minute 0, then advance minute by
 * minute and gather each report's lines. RunInBursts does this for whole runs and returns what
 * ExpectSameRun compares. The other tests step by hand to pin the order of confirmations within a
 * minute, the log text, and that a Simulation without order sources equals a bare tick().
 */
#include "CollectedText.h"
#include "FleetTables.h"

#include "model/FleetRun.h"
#include "model/OrdersCsv.h"
#include "model/Simulation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A city of `points` points, 5 to 14 km apart as the random fill makes them, not symmetric.
DistRows RandomCity(int points, unsigned seed) {
    // The standard fixes the numbers mt19937 gives for a seed, and the plain remainder adds
    // nothing library-specific, so a seed means the same city everywhere.
    std::mt19937 random(seed);
    // Indices run from 0 to `points` inclusive, so 30 points need 31 rows of 31. The diagonal
    // keeps its 0.
    DistRows rows(points + 1, std::vector<int>(points + 1, 0));
    for (int x = 0; x <= points; ++x)
        for (int y = 0; y <= points; ++y)
            if (x != y)
                rows[x][y] = static_cast<int>(random() % 10) + 5;
    return rows;
}

// Everything a run leaves: the log as saved (lines ended by CR LF), the statistics and the orders.
struct RunResult {
    std::string log;
    std::vector<MinuteStatistics> minutes;
    std::vector<PlacedOrder> orders;
};

// Adds to what is there and never clears it, so a block passed twice is logged twice.
void AppendLines(std::string& log, const LineBlock& lines) {
    for (const std::string_view line : lines)
        (log += line) += "\r\n";
}

// How a caller sets up the orders of a run.
using OrderSources = std::function<void(Simulation&)>;

// Runs `minutes` minutes in bursts of the given sizes (repeated), with one report kept from
// minute to minute, and looks at the cars and the record between bursts as a window does.
// An order is typed at minute `typedAt`, after that minute's automatic orders, as while paused.
RunResult RunInBursts(const DistRows& city, int cars, const OrderSources& sources, int minutes,
                      const std::vector<int>& bursts, int typedAt) {
    FleetRun run;
    Build(run, city, cars);
    Simulation simulation(run);
    sources(simulation);
    RunResult result;
    LineBlock lines;
    // Orders of minute 0 must be confirmed before the first Advance, whose report already belongs
    // to minute 1.
    simulation.ConfirmDue(lines);
    AppendLines(result.log, lines);
    TickReport report;
    std::size_t burst = 0;
    int done = 0;
    while (done < minutes) {
        // The last burst is cut to end exactly at `minutes`: with {1, 13, 2, 44, 600} and 480
        // minutes, four bursts reach 60 and the fifth runs 420 instead of 600.
        const int size = std::min(bursts[burst++ % bursts.size()], minutes - done);
        for (int i = 0; i < size; ++i) {
            // The report is reused, so Advance has to start its log afresh each minute or earlier
            // lines would be appended again.
            simulation.Advance(report);
            AppendLines(result.log, report.log);
        }
        done += size;
        // The results are dropped on purpose. The number of these reads differs with the bursts
        // (480, 48 or 5 for a 480-minute run), so a read that altered the run would make the
        // results differ.
        run.GetAvtos();
        run.MinuteLog();
        // Met only when a burst ends exactly at `typedAt`; -1 never matches, as `done` is at least
        // 1 here.
        if (done == typedAt) {
            const ConfirmOutcome typed =
                run.confirm(2, 1, simulation.HourCaption(), simulation.MinuteCaption());
            EXPECT_TRUE(typed.accepted);
            // A typed order's line comes back from confirm and is in no report, so it is added by
            // hand.
            result.log += typed.logLine + "\r\n";
        }
    }
    result.minutes = run.MinuteLog().ToVector();
    result.orders = run.PlacedOrders();
    return result;
}

// EXPECT rather than ASSERT, so that one failure still shows whether the other two parts differ.
void ExpectSameRun(const RunResult& a, const RunResult& b) {
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.minutes, b.minutes);
    EXPECT_EQ(a.orders, b.orders);
}

TEST(Simulation, ARunIsTheSameHoweverManyMinutesACallerAdvancesAtATime) {
    const DistRows city = RandomCity(30, 5);
    std::vector<PlacedOrder> file;
    // Minutes 0, 3, ... 399 give 134 orders. The two ends are 11 apart modulo 30, so no order
    // starts and ends at the same point.
    for (int m = 0; m < 400; m += 3)
        file.push_back({m, m % 30 + 1, (m + 11) % 30 + 1});
    const OrderSources sources = [&file](Simulation& simulation) {
        simulation.SetSchedule(file);
        simulation.SetGenerator(OrderGenerator(99, 40, 30));
    };
    // Bursts that all end at minute 60, where the order is typed.
    const RunResult oneByOne = RunInBursts(city, 12, sources, 480, {1}, 60);
    ASSERT_GT(oneByOne.orders.size(), 300u);
    // Both texts must occur, or the runs compared would hold no queued order or no finished one.
    EXPECT_NE(oneByOne.log.find("як тіки виконає своє попереднє замовлення"), std::string::npos);
    EXPECT_NE(oneByOne.log.find("виконало замовлення і повернулось на базу."), std::string::npos);
    ExpectSameRun(oneByOne, RunInBursts(city, 12, sources, 480, {10}, 60));
    ExpectSameRun(oneByOne, RunInBursts(city, 12, sources, 480, {1, 13, 2, 44, 600}, 60));
}

TEST(Simulation, AGeneratedRunReplayedFromItsSavedOrdersLogsTheSameBytes) {
    const DistRows city = RandomCity(40, 8);
    const RunResult generated = RunInBursts(
        city, 12, [](Simulation& s) { s.SetGenerator(OrderGenerator(2026, 900, 40)); }, 600, {7},
        -1);
    ASSERT_GT(generated.orders.size(), 8000u);

    const std::string saved =
        Collected([&generated](const auto& sink) { WriteOrdersCsv(generated.orders, sink); });
    const std::vector<PlacedOrder> read = ParseOrdersCsv(saved, 40);
    // The replay also uses other bursts, 1 against 7, and has no generator: the orders it places
    // come from the file alone.
    const RunResult replayed = RunInBursts(
        city, 12, [&read](Simulation& s) { s.SetSchedule(read); }, 600, {1}, -1);
    ExpectSameRun(generated, replayed);
}

TEST(Simulation, FileOrdersComeAtTheirMinuteBeforeTheGeneratedOnes) {
    FleetRun run;
    Build(run, Uniform(5, 3), 50);
    Simulation simulation(run);
    TickReport report;
    for (int m = 0; m < 5; ++m)
        simulation.Advance(report);
    // Set at minute 5: the order of minute 3 is gone, those of 5 come at the next confirmation.
    simulation.SetSchedule({{3, 1, 2}, {5, 4, 5}, {5, 2, 3}, {5, 3, 3}, {7, 5, 1}});
    simulation.SetGenerator(OrderGenerator(3, 600, 5));
    LineBlock lines;
    simulation.ConfirmDue(lines);
    // Two accepted orders of the file and at least one generated.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "00г.:05хв. : Прийнято замовлення з пункту 4 в пункт 5. "
                        "Замовлення взяло авто під номером: 1. ");
    EXPECT_EQ(lines[1], "00г.:05хв. : Прийнято замовлення з пункту 2 в пункт 3. "
                        "Замовлення взяло авто під номером: 2. ");
    EXPECT_EQ(simulation.RefusedCount(), 1); // 3 -> 3 changes nothing and is not recorded
    const std::size_t atFive = run.PlacedOrders().size();
    EXPECT_EQ(atFive, lines.size());
    for (const PlacedOrder& order : run.PlacedOrders())
        EXPECT_EQ(order.minute, 5);

    // Asked again in the same minute, nothing new is due: the generator drew for it already.
    lines.clear();
    simulation.ConfirmDue(lines);
    EXPECT_TRUE(lines.empty());

    // Without the generator, minutes 6 and 7 bring only the file's orders, so the last line of the
    // log is known.
    simulation.SetGenerator(std::nullopt);
    simulation.Advance(report);
    simulation.Advance(report);
    EXPECT_EQ(report.log.back(), "00г.:07хв. : Прийнято замовлення з пункту 5 в пункт 1. "
                                 "Замовлення взяло авто під номером: " +
                                     std::to_string(atFive + 1) + ". ");
    EXPECT_EQ(run.PlacedOrders().back(), (PlacedOrder{7, 5, 1}));
}

TEST(Simulation, OrdersBeforeTheFirstTickReadTheClockAsItStandsThen) {
    FleetRun run;
    Build(run, kCity, 2);
    Simulation simulation(run);
    simulation.SetSchedule({{0, 1, 3}});
    LineBlock lines;
    simulation.ConfirmDue(lines);
    // Before any tick the captions read 00:00, without the unit letters that ticked minutes carry.
    EXPECT_EQ(lines, (std::vector<std::string>{"00:00 : Прийнято замовлення з пункту 1 в пункт 3. "
                                               "Замовлення взяло авто під номером: 1. "}));
    EXPECT_EQ(run.PlacedOrders(), (std::vector<PlacedOrder>{{0, 1, 3}}));
}

} // namespace

namespace {

bool SameReport(const TickReport& a, const TickReport& b) {
    return a.LbH == b.LbH && a.LbM == b.LbM && a.log == b.log &&
           a.statistics.LbCountAB == b.statistics.LbCountAB &&
           a.statistics.LbCountAV == b.statistics.LbCountAV &&
           a.statistics.LbCountZV == b.statistics.LbCountZV &&
           a.statistics.LbCountZC == b.statistics.LbCountZC &&
           a.statistics.LbMoney == b.statistics.LbMoney;
}

TEST(Simulation, WithNothingSwitchedOnAMinuteIsTheTickItself) {
    const DistRows city = RandomCity(12, 3);
    FleetRun ticked;
    FleetRun simulated;
    Build(ticked, city, 3);
    Build(simulated, city, 3);
    Simulation simulation(simulated);
    LineBlock none;
    simulation.ConfirmDue(none);
    EXPECT_TRUE(none.empty());
    TickReport report;
    for (int minute = 1; minute <= 200; ++minute) {
        SCOPED_TRACE(minute);
        const TickReport expected = ticked.tick();
        simulation.Advance(report);
        // Stops at the first minute that differs, which SCOPED_TRACE names; later ones would only
        // repeat it.
        ASSERT_TRUE(SameReport(report, expected));
        if (minute % 7 == 0) {
            // Minute 7 gives 8 -> 12. At multiples of 21 both ends coincide, as 10 -> 10 at minute
            // 21, so such orders are compared as well.
            const int from = minute % 12 + 1;
            const int to = (minute * 5) % 12 + 1;
            const ConfirmOutcome a = ticked.confirm(from, to, expected.LbH, expected.LbM);
            const ConfirmOutcome b =
                simulated.confirm(from, to, simulation.HourCaption(), simulation.MinuteCaption());
            ASSERT_EQ(a.accepted, b.accepted);
            ASSERT_EQ(a.logLine, b.logLine);
        }
    }
    // Orders confirmed directly on the run do not enter this count.
    EXPECT_EQ(simulation.RefusedCount(), 0);
    EXPECT_GT(simulated.GetDoneZ(), 10);
}

} // namespace

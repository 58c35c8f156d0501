/*
 * Follows FleetRun one minute at a time and checks what each tick reports: the clock's captions,
 * the log lines, the statistics and the money. Most tests build a small city, confirm a few orders
 * and tick up to the minute where a leg must end; that minute can be worked out from the distance
 * table. Later tests run two fleets side by side on the same orders, one of them without its log
 * or with the log in another coding, and require that nothing but the text differs.
 */
#include "FleetTables.h"

#include "model/FleetRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Hours and minutes are padded to two digits, and the hours go on past a day: minute 1440 is
// "24г." and minute 6000, with three digits, "100г.".
TEST(FleetRunTick, TheClockCountsMinutesAndNeverWrapsTheHours) {
    struct Case {
        int tick; // counted from the start of the run
        const char* LbH;
        const char* LbM;
    };
    const Case cases[] = {
        {1, "00г.", "01хв."},     {9, "00г.", "09хв."},    {10, "00г.", "10хв."},
        {59, "00г.", "59хв."},    {60, "01г.", "00хв."},   {61, "01г.", "01хв."},
        {600, "10г.", "00хв."},   {1440, "24г.", "00хв."}, {5999, "99г.", "59хв."},
        {6000, "100г.", "00хв."},
    };
    FleetRun run;
    Build(run, kCity, 5);
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        // One tick less than needed, so that the report of the tick that reaches c.tick can be
        // read. From 1 to 9 that is 7 silent ticks and then the eighth.
        Ticks(run, c.tick - done - 1);
        const TickReport report = run.tick();
        done = c.tick;
        EXPECT_EQ(report.LbH, c.LbH);
        EXPECT_EQ(report.LbM, c.LbM);
        // Nothing else moves without orders.
        EXPECT_TRUE(report.log.empty());
        EXPECT_EQ(report.statistics.LbCountAB, "5");
        EXPECT_EQ(report.statistics.LbCountAV, "0");
        EXPECT_EQ(report.statistics.LbCountZV, "0");
        EXPECT_EQ(report.statistics.LbCountZC, "0");
        EXPECT_EQ(report.statistics.LbMoney, "0грн.");
    }
}

TEST(FleetRunTick, AnOrderDrivesToItsPickupPointThenToItsDestination) {
    // The two legs get lengths of their own, 6 and 8, in a city where the others are 4. A leg read
    // from a wrong or reversed entry would end in another minute.
    DistRows rows = Uniform(5, 4);
    rows[0][2] = 6;
    rows[2][5] = 8;
    FleetRun run;
    Build(run, rows, 3, 7);
    Ticks(run, 10);
    ASSERT_TRUE(run.confirm(2, 5, "00г.", "10хв.").accepted);
    // The way to the pickup point takes one minute more than its 6 km: confirmed after minute 10,
    // the car arrives at minute 17.
    EXPECT_EQ(run.GetAvtos()[0].GetTimeLeft(), 7);

    for (int minute = 11; minute <= 25; ++minute) {
        SCOPED_TRACE(minute);
        const TickReport report = run.tick();
        const StatisticsCaptions& stats = report.statistics;
        if (minute == 17) {
            EXPECT_EQ(report.log, (std::vector<std::string>{
                                      "00г.:17хв. : Авто №1 прибуло на місце призначення."}));
            EXPECT_EQ(run.GetAvtos()[0].GetState(), 2);
            // The carrying leg has no extra minute: 8 km from minute 17 end at minute 25.
            EXPECT_EQ(run.GetAvtos()[0].GetTimeLeft(), 8);
        } else if (minute == 25) {
            EXPECT_EQ(report.log,
                      (std::vector<std::string>{
                          "00г.:25хв. : Авто №1 виконало замовлення і повернулось на базу."}));
            EXPECT_EQ(run.GetAvtos()[0].GetState(), 0);
            EXPECT_EQ(run.GetAvtos()[0].GetTimeLeft(), 0);
        } else {
            EXPECT_TRUE(report.log.empty());
        }
        // The money is booked at the destination and not at the pickup, so up to minute 24 the sum
        // stays at 0.
        const bool completed = minute == 25;
        EXPECT_EQ(stats.LbCountAB, completed ? "3" : "2");
        EXPECT_EQ(stats.LbCountAV, completed ? "0" : "1");
        EXPECT_EQ(stats.LbCountZV, completed ? "1" : "0");
        EXPECT_EQ(stats.LbCountZC, completed ? "0" : "1");        // the order being driven counts
        EXPECT_EQ(stats.LbMoney, completed ? "56грн." : "0грн."); // 8 km carried at 7 grn
    }
    EXPECT_EQ(run.GetDoneZ(), 1);
    EXPECT_EQ(run.GetDisp().GetCountOrder(), 0);
}

TEST(FleetRunTick, AQueuedOrderStartsAndIsCountedDownInTheSamePass) {
    FleetRun run;
    Build(run, kCity, 1, 10);
    run.confirm(1, 2, "", ""); // pickup after 5 ticks, 3 km to carry
    run.confirm(2, 3, "", ""); // queued; 1 km long, so its pickup leg lasts a single minute
    Ticks(run, 7);

    // The eighth tick ends the first order, 5 + 3 minutes after the start. The same tick then
    // starts the queued order and counts its one-minute pickup leg down to the end, so two lines
    // carry the same minute.
    const TickReport report = run.tick();
    EXPECT_EQ(report.log, (std::vector<std::string>{
                              "00г.:08хв. : Авто №1 виконало замовлення і поїхало на нове.",
                              "00г.:08хв. : Авто №1 прибуло на місце призначення.",
                          }));
    EXPECT_EQ(run.GetAvtos()[0].GetState(), 2);
    EXPECT_EQ(run.GetAvtos()[0].GetTimeLeft(), 1);
    EXPECT_EQ(report.statistics.LbCountZC, "1");
    // Only the first order is paid so far, 3 km at 10; the second adds 1 km in the next tick and
    // makes 40.
    EXPECT_EQ(report.statistics.LbMoney, "30грн.");

    EXPECT_EQ(run.tick().log,
              (std::vector<std::string>{
                  "00г.:09хв. : Авто №1 виконало замовлення і повернулось на базу."}));
    EXPECT_EQ(run.GetSumMoney(), 40);
}

TEST(FleetRunTick, LegsEndingInOneTickAreReportedInAcceptanceOrder) {
    FleetRun run;
    Build(run, kCity, 2);
    run.confirm(1, 2, "", ""); // car 1: free again after 8 ticks
    run.confirm(3, 1, "", ""); // car 2: pickup after 10 ticks, done after 17
    Ticks(run, 12);
    // Car 1 has been free since minute 8, so it takes this third order at once, and both cars have
    // a leg ending at minute 17.
    run.confirm(1, 3, "", ""); // car 1 again: pickup after 5 more, at 17

    Ticks(run, 4);
    // Car 2 comes first, although its number is higher, because its order was accepted before the
    // one car 1 is driving now.
    EXPECT_EQ(run.tick().log, (std::vector<std::string>{
                                  "00г.:17хв. : Авто №2 виконало замовлення і повернулось на базу.",
                                  "00г.:17хв. : Авто №1 прибуло на місце призначення.",
                              }));
}

TEST(FleetRunTick, RevenueIsExactBeyondThirtyTwoBits) {
    struct Case {
        int fee;
        const char* LbMoney;
    };
    const Case cases[] = {
        {kIntMax, "42941083005412грн."}, // 2 x 9998 km x (2^31 - 1)
        {kIntMin, "-42941083025408грн."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fee);
        FleetRun run;
        Build(run, Uniform(1, 9998), 2, c.fee);
        run.confirm(0, 1, "", "");
        run.confirm(1, 0, "", "");
        TickReport report;
        // The loop goes by the completed orders and not by a count of ticks; the report left over
        // is that of the tick which booked the second order.
        while (run.GetDoneZ() < 2)
            report = run.tick();
        EXPECT_EQ(report.statistics.LbMoney, c.LbMoney);
    }
}

TEST(FleetRunTick, BookedRevenueHoldsAtTheInt64Limits) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t sum;
        int km;
        int fee;
        std::int64_t booked;
    };
    // 9998 x (2^31 - 1) is 21470541502706. Added to a sum exactly that far below the maximum it
    // lands on the maximum; with one more in the sum it would pass it, and the result stays there.
    // The minimum holds in the same way, and a negative fee still takes money off a sum at the
    // maximum.
    const Case cases[] = {
        {100, 8, 7, 156},
        {0, 9998, kIntMax, 21470541502706},
        {kMax - 21470541502706, 9998, kIntMax, kMax},
        {kMax - 21470541502705, 9998, kIntMax, kMax},
        {kMax - 5, 3, 2, kMax},
        {kMin + 10, 9998, kIntMin, kMin},
        {kMax, 9998, kIntMin, kMax - 21470541512704},
        {-50, 5, -2, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(FleetRun::BookRevenue(c.sum, c.km, c.fee), c.booked);
    }
}

// A run whose log nobody keeps (the command line without --log) puts no line together; its
// cars, counters, statistics and record are those of the run that logs.
// The orders of a test's minute: five every seventh minute and one otherwise, so that some go to
// free cars and the rest wait in the queues of busy ones.
template <class Confirm> void OrdersOfMinute(int minute, Confirm&& confirm) {
    // Both points stay within 1 to 6, which fits the cities of six points used below. They would
    // coincide only at k = 5, and k goes no further than 4, so no order is refused for leading
    // nowhere. Minute 0 gives 1 to 2 first, then 2 to 4.
    for (int k = 0; k < (minute % 7 == 0 ? 5 : 1); ++k)
        confirm(1 + (minute + k) % 6, 1 + (minute + 2 * k + 1) % 6);
}

TEST(FleetRunTick, ARunWithoutItsLogTextRunsAsTheOneWithIt) {
    FleetRun logged;
    FleetRun silent;
    // Set before Build, so building the fleet must leave the setting as it is.
    silent.setLogKept(false);
    Build(logged, Uniform(6, 3), 3);
    Build(silent, Uniform(6, 3), 3);
    std::size_t lines = 0;
    for (int minute = 0; minute < 40; ++minute) {
        SCOPED_TRACE(minute);
        OrdersOfMinute(minute, [&](int from, int to) {
            const ConfirmOutcome a = logged.confirm(from, to, "00г.", "00хв.");
            const ConfirmOutcome b = silent.confirm(from, to, "00г.", "00хв.");
            EXPECT_EQ(a.accepted, b.accepted);
            EXPECT_EQ(a.car, b.car);
            EXPECT_EQ(a.refusal, b.refusal);
            // In the run that logs, a line is there exactly when the order was accepted; the
            // silent run returns none in either case.
            EXPECT_EQ(a.accepted, !a.logLine.empty());
            EXPECT_TRUE(b.logLine.empty());
        });
        const TickReport a = logged.tick();
        const TickReport b = silent.tick();
        lines += a.log.size();
        EXPECT_TRUE(b.log.empty());
        EXPECT_EQ(a.LbH, b.LbH);
        EXPECT_EQ(a.LbM, b.LbM);
        EXPECT_EQ(a.statistics.LbCountAB, b.statistics.LbCountAB);
        EXPECT_EQ(a.statistics.LbCountZC, b.statistics.LbCountZC);
        EXPECT_EQ(a.statistics.LbMoney, b.statistics.LbMoney);
    }
    // Shows that the logging run did have lines to write, without which the empty logs of the
    // silent one would prove little.
    EXPECT_GT(lines, 40u);
    EXPECT_TRUE(logged.MinuteLog() == silent.MinuteLog());
    ASSERT_EQ(logged.PlacedOrders().size(), silent.PlacedOrders().size());
    EXPECT_EQ(logged.GetSumMoney(), silent.GetSumMoney());
    for (std::size_t k = 0; k < logged.GetAvtos().size(); ++k) {
        EXPECT_EQ(logged.GetAvtos()[k].GetState(), silent.GetAvtos()[k].GetState());
        EXPECT_EQ(logged.GetAvtos()[k].GetTimeLeft(), silent.GetAvtos()[k].GetTimeLeft());
        EXPECT_EQ(logged.GetAvtos()[k].GetQueue(), silent.GetAvtos()[k].GetQueue());
    }
}

// A coding for the tests: every byte beyond ASCII becomes '#', character by character as a code
// page codes; with `lacking`, a text that holds it cannot be coded.
FleetRun::LogCode HashCoding(std::string lacking = {}, bool digitsChanged = false) {
    // The lambda captures by copy, since the coding it returns is used after the parameters are
    // gone.
    return [=](std::string_view utf8) -> std::optional<std::string> {
        // The emptiness check must come first: find of an empty text succeeds at position 0, and
        // every text would then be refused.
        if (!lacking.empty() && utf8.find(lacking) != std::string_view::npos)
            return std::nullopt;
        std::string coded;
        for (const char c : utf8) {
            // The cast is needed because char may be signed, and bytes beyond ASCII would then be
            // negative.
            if (static_cast<unsigned char>(c) >= 0x80) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing; only its
                // first byte gives a '#'. So "№", three bytes long, becomes one '#', and "хв."
                // becomes "##.".
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                    coded += '#';
            } else {
                coded += digitsChanged && c == '0' ? 'O' : c;
            }
        }
        return coded;
    };
}

// Runs both fleets alike for 40 minutes, the confirmations stamped with the clock's captions as
// the simulation stamps them, and compares each line of `coded` with `code` of the UTF-8 line.
void ExpectTheLinesCoded(FleetRun& utf8, FleetRun& coded, const FleetRun::LogCode& code) {
    // Before the first tick there is no report to take captions from, so the orders of the first
    // minute are stamped with bare digits. From the second minute on the stamps hold letters such
    // as "г.", which have to be coded as well.
    std::string hour = "00";
    std::string minute = "00";
    std::size_t lines = 0;
    for (int tick = 0; tick < 40; ++tick) {
        SCOPED_TRACE(tick);
        OrdersOfMinute(tick, [&](int from, int to) {
            const ConfirmOutcome a = utf8.confirm(from, to, hour, minute);
            const ConfirmOutcome b = coded.confirm(from, to, hour, minute);
            EXPECT_EQ(a.car, b.car);
            // Both fleets get the same UTF-8 stamps, so the coded one has to convert them itself.
            // `code` returns an optional, and an empty one equals no string: a line that cannot be
            // coded fails here.
            EXPECT_EQ(code(a.logLine), b.logLine);
        });
        const TickReport a = utf8.tick();
        const TickReport b = coded.tick();
        // ASSERT, because the loop below uses the index of one log in the other.
        ASSERT_EQ(a.log.size(), b.log.size());
        for (std::size_t line = 0; line < a.log.size(); ++line)
            EXPECT_EQ(code(a.log[line]), b.log[line]);
        lines += a.log.size();
        // Only the log lines are coded; the captions in the report stay in UTF-8 for both fleets.
        EXPECT_EQ(a.LbH, b.LbH);
        EXPECT_EQ(a.LbM, b.LbM);
        hour = a.LbH;
        minute = a.LbM;
    }
    EXPECT_GT(lines, 40u);
}

TEST(FleetRunTick, ALogKeptInAFilesCodingIsEachLineOfTheUtf8LogInThatCoding) {
    FleetRun utf8;
    FleetRun coded;
    // The coding is tried when it is set, and true means that the fleet will use it. Like the log
    // setting, it is given before Build and must outlast it.
    ASSERT_TRUE(coded.setLogCoding(HashCoding()));
    Build(utf8, Uniform(6, 3), 3);
    Build(coded, Uniform(6, 3), 3);
    ExpectTheLinesCoded(utf8, coded, HashCoding());
}

TEST(FleetRunTick, ACodingThatCannotCodeEveryPieceOfALineLeavesTheLogInUtf8) {
    // Each coding fails on another piece of a line: "№" stands in the phrase about a car, "хв." in
    // the minute's caption. The last one codes every text but turns 0 into O, so that 10 would
    // read "1O", and this too must be refused.
    const struct {
        const char* what;
        FleetRun::LogCode code;
    } cases[] = {
        {"a phrase's character", HashCoding("№")},
        {"a caption's", HashCoding("хв.")},
        {"a changed digit", HashCoding({}, true)},
    };
    // Returns the text as it is, so the comparison below demands that the fleet with the refused
    // coding writes the same UTF-8 lines as the plain one.
    const auto same = [](std::string_view text) { return std::optional<std::string>(text); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FleetRun utf8;
        FleetRun coded;
        // A refusal is reported by false and costs only the coding: the fleet can still be built
        // and run, with its log kept.
        EXPECT_FALSE(coded.setLogCoding(c.code));
        Build(utf8, Uniform(6, 3), 3);
        Build(coded, Uniform(6, 3), 3);
        ExpectTheLinesCoded(utf8, coded, same);
    }
}

} // namespace

/*
 * Drives a FleetRun through thirty small random cities, 1500 steps in each, every step being
 * either a tick or an attempt to place an order. Beside the run the test keeps its own record of
 * the open orders and their lengths, from which it predicts the revenue, and it predicts the
 * chosen car by a plain search. After each step the fleet, its queues and the order list are
 * checked against one another. The generator's seed is fixed, so a failure comes back with the
 * same standard library, and the trace names its round.
 */
#include "FleetTables.h"

#include "model/FleetRun.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// A failed ASSERT leaves only this function, not the test that called it, so the caller has to ask
// for a fatal failure afterwards.
void ExpectInvariants(const FleetRun& run) {
    const Dispatcher& disp = run.GetDisp();
    const std::vector<Avto>& cars = run.GetAvtos();
    ASSERT_EQ(static_cast<int>(cars.size()), disp.GetCountAvto());

    int queued = 0;
    for (const Avto& car : cars) {
        ASSERT_EQ(car.GetCountZ(), static_cast<int>(car.GetQueue().size()));
        queued += car.GetCountZ();
        // A car in state 0 has neither orders nor minutes left. One in state 1 or 2 has at least
        // the order it is driving and at least one minute to go, so no finished leg is left
        // standing between steps.
        if (car.GetState() == 0) {
            ASSERT_EQ(car.GetCountZ(), 0);
            ASSERT_EQ(car.GetTimeLeft(), 0);
        } else {
            ASSERT_TRUE(car.GetState() == 1 || car.GetState() == 2);
            ASSERT_GE(car.GetCountZ(), 1);
            ASSERT_GE(car.GetTimeLeft(), 1);
        }
    }
    ASSERT_EQ(queued, disp.GetCountOrder());
    // Accepted orders are numbered without gaps, so the last number equals those done plus those
    // still listed.
    ASSERT_EQ(run.GetDoneZ() + disp.GetCountOrder(), run.GetLastZ());

    std::vector<std::vector<int>> listedPerCar(cars.size());
    std::vector<int> laterOfCar(cars.size(), 0);
    // The walk goes from the newest order to the oldest, because Mark counts from the end of a
    // car's orders: a car with orders 4, 7 and 9 has them marked 3, 2 and 1.
    for (int i = disp.GetCountOrder() - 1; i >= 0; --i) {
        const Order order = disp.GetOrder(i);
        ASSERT_GE(order.NumAvto, 0);
        ASSERT_LT(order.NumAvto, disp.GetCountAvto());
        ASSERT_NE(order.From, order.To);
        if (i > 0) {
            ASSERT_LT(disp.GetOrderNumber(i - 1), order.Number);
        }
        ASSERT_EQ(order.Mark, ++laterOfCar[order.NumAvto]);
        // Since the walk is backwards, inserting at the front brings the numbers back into the
        // order of acceptance, in which the car's own queue must hold them.
        listedPerCar[order.NumAvto].insert(listedPerCar[order.NumAvto].begin(), order.Number);
    }
    for (std::size_t k = 0; k < cars.size(); ++k) {
        const std::vector<int> queue = cars[k].GetQueue();
        ASSERT_EQ(listedPerCar[k], std::vector<int>(queue.begin(), queue.end())) << "car " << k;
    }
    for (int p = 0; p <= disp.GetCountPoint(); ++p)
        ASSERT_EQ(disp.NearestAvto(p), NearestByWalkingTheList(disp, p)) << "point " << p;
}

TEST(FleetRunSoak, RandomOrdersAndTicksKeepTheFleetConsistent) {
    std::mt19937 random(20240611);
    const auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const int points = draw(1, 6);
        const int cars = draw(1, 5);
        const int fee = draw(-3, 50);
        DistRows rows(points + 1, std::vector<int>(points + 1));
        // Different points are 1 to 12 km apart. A point's entry to itself is mostly 0 to 2, but
        // 9998 one time in ten, so a search that wrongly reads it stands out.
        for (int x = 0; x <= points; ++x)
            for (int y = 0; y <= points; ++y)
                rows[x][y] = x != y ? draw(1, 12) : (draw(0, 9) == 0 ? 9998 : draw(0, 2));
        rows[0][0] = draw(0, 2); // the base's own entry is a leg: orders may start there

        FleetRun run;
        Build(run, rows, cars, fee);
        std::map<int, int> kmOf; // number -> km of the accepted orders not yet completed
        std::int64_t revenue = 0;
        // Busy rounds pile orders up in the queues; quiet ones let the cars come home.
        const int ticksPerOrder = draw(1, 20);
        // One draw in ten may fall on -1 or points + 1, just outside the city on either side, to
        // have orders refused.
        const auto point = [&] { return draw(0, 9) == 0 ? draw(-1, points + 1) : draw(0, points); };
        for (int step = 0; step < 1500; ++step) {
            // draw includes both ends, so one step in ticksPerOrder + 1 is an order: every second
            // step at 1, every twenty-first at 20.
            if (draw(0, ticksPerOrder) != 0) {
                const TickReport report = run.tick();
                int completions = 0;
                for (const std::string_view line : report.log)
                    completions += line.find(" виконало замовлення") != std::string::npos;
                std::map<int, int> stillListed;
                for (int i = 0; i < run.GetDisp().GetCountOrder(); ++i) {
                    const int number = run.GetDisp().GetOrderNumber(i);
                    // at() throws for a number that was never accepted, so an order that appears
                    // in the list from nowhere ends the test.
                    stillListed[number] = kmOf.at(number);
                }
                // An order that has left the list since the last tick was completed by it and
                // earns its kilometres times the fee. Each takes one off the completions counted
                // in the log, which must come out at 0.
                for (const auto& [number, km] : kmOf) {
                    if (!stillListed.contains(number)) {
                        revenue += std::int64_t{km} * fee;
                        --completions;
                    }
                }
                kmOf = std::move(stillListed);
                ASSERT_EQ(completions, 0);
                ASSERT_EQ(run.GetSumMoney(), revenue);
                int garage = 0;
                for (const Avto& car : run.GetAvtos())
                    garage += car.GetState() == 0;
                ASSERT_EQ(report.statistics.LbCountAB, std::to_string(garage));
                ASSERT_EQ(report.statistics.LbCountAV, std::to_string(cars - garage));
                ASSERT_EQ(report.statistics.LbCountZC, std::to_string(kmOf.size()));
            } else {
                const int A = point();
                const int B = point();
                const int lastZ = run.GetLastZ();
                int expectedCar = -1;
                if (A != B && A >= 0 && A <= points && B >= 0 && B <= points) {
                    // Counting down leaves the lowest free index in expectedCar. Only when no car
                    // is free does the order go to the car nearest to its start, and a refused
                    // order keeps -1.
                    for (int k = cars - 1; k >= 0; --k)
                        if (run.GetAvtos()[k].GetState() == 0)
                            expectedCar = k;
                    if (expectedCar == -1)
                        expectedCar = NearestByWalkingTheList(run.GetDisp(), A);
                }
                const ConfirmOutcome outcome = run.confirm(A, B, "00г.", "00хв.");
                ASSERT_EQ(outcome.accepted, expectedCar != -1);
                ASSERT_EQ(outcome.car, expectedCar);
                ASSERT_EQ(run.GetLastZ(), lastZ + (outcome.accepted ? 1 : 0));
                // An accepted order has just received the number GetLastZ() returns, and its paid
                // length is the distance from A to B without the way to A.
                if (outcome.accepted)
                    kmOf[run.GetLastZ()] = rows[A][B];
            }
            ExpectInvariants(run);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

} // namespace

#include "FleetTables.h"

#include "model/Dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

struct NewOrder {
    int from;
    int to;
    int car;
};

// The orders are numbered 1, 2, 3 ... in the order given.
Dispatcher DispatcherWith(const std::vector<NewOrder>& orders, const DistRows& rows = kCity,
                          int cars = 3) {
    Dispatcher disp(cars, static_cast<int>(rows.size()) - 1, Flat(rows), 2);
    int number = 0;
    for (const NewOrder& order : orders)
        disp.AddOrder(order.from, order.to, order.car, ++number);
    return disp;
}

std::vector<int> Marks(const Dispatcher& disp) {
    std::vector<int> marks;
    for (int i = 0; i < disp.GetCountOrder(); ++i)
        marks.push_back(disp.GetOrderMark(i));
    return marks;
}

std::vector<int> Numbers(const Dispatcher& disp) {
    std::vector<int> numbers;
    for (int i = 0; i < disp.GetCountOrder(); ++i)
        numbers.push_back(disp.GetOrderNumber(i));
    return numbers;
}

TEST(Dispatcher, AddOrderRemarksOnlyThatCarsOrders) {
    Dispatcher disp = DispatcherWith({{1, 2, 0}, {2, 3, 1}, {3, 1, 0}});
    EXPECT_EQ(Marks(disp), (std::vector<int>{2, 1, 1}));

    // Car 0's second order is the last entry; it is re-marked too.
    disp.AddOrder(2, 1, 0, 4);
    EXPECT_EQ(Marks(disp), (std::vector<int>{3, 1, 2, 1}));

    disp.AddOrder(1, 3, 2, 5);
    EXPECT_EQ(Marks(disp), (std::vector<int>{3, 1, 2, 1, 1}));

    const Order newest = disp.GetOrder(4);
    EXPECT_EQ(newest.Number, 5);
    EXPECT_EQ(newest.From, 1);
    EXPECT_EQ(newest.To, 3);
    EXPECT_EQ(newest.NumAvto, 2);
    EXPECT_EQ(newest.Mark, 1);
    EXPECT_EQ(disp.GetOrderAvto(2), 0);
}

TEST(Dispatcher, RemoveDoneDropsEveryFinishedEntryAndKeepsTheOthersInOrder) {
    struct Case {
        const char* name;
        std::vector<int> finished; // list indexes
        std::vector<int> kept;     // order numbers
    };
    const Case cases[] = {
        {"none", {}, {1, 2, 3, 4, 5}},
        {"start", {0}, {2, 3, 4, 5}},
        {"middle", {2}, {1, 2, 4, 5}},
        {"end", {4}, {1, 2, 3, 4}},
        {"start, middle and end", {0, 2, 4}, {2, 4}},
        {"neighbours", {1, 2}, {1, 4, 5}},
        {"all", {0, 1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dispatcher disp = DispatcherWith({{1, 2, 0}, {2, 3, 1}, {3, 1, 2}, {1, 3, 0}, {2, 1, 1}});
        for (const int i : c.finished)
            disp.FinishOrder(i);
        disp.RemoveDone();
        EXPECT_EQ(Numbers(disp), c.kept);
        EXPECT_EQ(disp.GetCountOrder(), static_cast<int>(c.kept.size()));
        for (const int mark : Marks(disp))
            EXPECT_GE(mark, 1);
    }
}

TEST(Dispatcher, NearestAvtoLooksAtEachCarsNewestOrderOnly) {
    struct Case {
        const char* name;
        std::vector<NewOrder> orders;
        int point;
        int car;
    };
    const Case cases[] = {
        {"empty list", {}, 1, -1},
        {"tie between destinations goes to the earlier entry", {{0, 3, 0}, {0, 1, 1}}, 2, 0},
        {"the same tie accepted the other way round", {{0, 1, 1}, {0, 3, 0}}, 2, 1},
        {"tie at one destination goes to the earlier entry", {{0, 2, 1}, {1, 2, 0}}, 3, 1},
        {"a later entry that is nearer wins", {{0, 1, 0}, {1, 3, 1}}, 3, 1},
        {"an older order of a busy car is not looked at", {{1, 3, 0}, {3, 1, 0}, {0, 2, 1}}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DispatcherWith(c.orders).NearestAvto(c.point), c.car);
    }
}

TEST(Dispatcher, NearestAvtoSkipsFinishedOrdersAndUnreachableDistances) {
    DistRows rows = kCity;
    rows[1][1] = 9999;
    Dispatcher disp = DispatcherWith({{0, 1, 0}, {0, 2, 1}}, rows);
    EXPECT_EQ(disp.NearestAvto(1), 1); // car 0 ends at 1 itself, 9999 km away by the table

    disp.FinishOrder(1);
    EXPECT_EQ(disp.NearestAvto(1), -1);
    disp.RemoveDone();
    EXPECT_EQ(disp.NearestAvto(3), 0);
}

TEST(Dispatcher, OrderDistFindsTheListedOrderByItsNumber) {
    Dispatcher disp = DispatcherWith({{1, 2, 0}, {2, 3, 1}, {3, 1, 2}, {1, 3, 0}, {2, 1, 1}});
    disp.FinishOrder(1);
    disp.FinishOrder(3);
    disp.RemoveDone();
    EXPECT_EQ(disp.OrderDist(1), 3);
    EXPECT_EQ(disp.OrderDist(3), 7);
    EXPECT_EQ(disp.OrderDist(5), 3);
    EXPECT_THROW(disp.OrderDist(2), std::out_of_range);
    EXPECT_THROW(disp.OrderDist(6), std::out_of_range);
}

TEST(Dispatcher, ListIndexesStayRightWhileFinishedEntriesWaitToBeMovedOut) {
    // Finished entries are moved out of the store only when they pass a quarter of it; the list
    // must read the same whether they have been moved out or not.
    const DistRows rows = Uniform(4, 2);
    Dispatcher disp(4, 4, Flat(rows), 2);
    std::vector<int> listed; // the numbers the list must show, in order
    int number = 0;
    const auto add = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ++number;
            disp.AddOrder(number % 5, (number + 1) % 5, number % 4, number);
            listed.push_back(number);
        }
    };
    struct Round {
        int added;
        std::vector<int> finishedAt; // list indexes, finished by index
        std::vector<int> finishedNumbers;
    };
    // Finished at the front, in the middle and at the end, with orders added in between, so
    // that some rounds leave the gone entries in the store and others move them out.
    const Round rounds[] = {
        {12, {0}, {}},      {0, {2, 4}, {12}}, {3, {}, {5, 14}},
        {1, {0, 1, 2}, {}}, {0, {}, {15}},     {6, {1, 3, 5, 7}, {16}},
    };
    for (const Round& round : rounds) {
        add(round.added);
        std::vector<int> finished;
        for (const int i : round.finishedAt)
            finished.push_back(disp.GetOrderNumber(i));
        for (const int i : round.finishedAt)
            disp.FinishOrder(i);
        for (const int n : round.finishedNumbers) {
            disp.FinishOrderNumber(n);
            finished.push_back(n);
        }
        // Until RemoveDone the finished entries stay listed with Mark 0.
        EXPECT_EQ(Numbers(disp), listed);
        for (int i = 0; i < disp.GetCountOrder(); ++i) {
            const bool done = std::find(finished.begin(), finished.end(), disp.GetOrderNumber(i)) !=
                              finished.end();
            EXPECT_EQ(disp.GetOrderMark(i) == 0, done) << "order " << disp.GetOrderNumber(i);
        }
        disp.RemoveDone();
        std::erase_if(listed, [&](int n) {
            return std::find(finished.begin(), finished.end(), n) != finished.end();
        });
        EXPECT_EQ(Numbers(disp), listed);
        for (int i = 0; i < disp.GetCountOrder(); ++i) {
            const Order order = disp.GetOrder(i);
            EXPECT_EQ(order.Number, listed[static_cast<std::size_t>(i)]);
            EXPECT_EQ(disp.GetOrderAvto(i), order.Number % 4);
            EXPECT_GE(order.Mark, 1);
            EXPECT_EQ(disp.OrderDist(order.Number), 2);
        }
        for (const int n : finished)
            EXPECT_THROW(disp.OrderDist(n), std::out_of_range) << n;
    }
    EXPECT_THROW(disp.FinishOrderNumber(number + 1), std::out_of_range);
    EXPECT_THROW(disp.GetOrderNumber(disp.GetCountOrder()), std::out_of_range);
}

// Orders completed by their cars (the tick's way: no entry read, a bit by number) leave the list
// as FinishOrderNumbers and RemoveDone make them leave it: the same list, marks, nearest cars and
// look-ups, whether list indexes were asked for in between, whether the list empties, whether the
// numbers come one after another or far apart, and mixed with orders finished by list index.
TEST(Dispatcher, CompletedOrdersLeaveTheListAsFinishedAndRemovedOnesDo) {
    std::mt19937 random(17);
    const auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int points = 12;
    const int cars = 9;
    DistRows rows(points + 1, std::vector<int>(points + 1));
    for (auto& row : rows)
        for (int& d : row)
            d = draw(1, 6);
    // Numbers one after another, as a run gives them, and numbers far apart now and then.
    for (const int widestGap : {1, 3'000'000}) {
        SCOPED_TRACE(widestGap);
        Dispatcher finished(cars, points, Flat(rows), 2);
        Dispatcher completed(cars, points, Flat(rows), 2);
        int number = 0;
        for (int step = 0; step < 4000; ++step) {
            SCOPED_TRACE(step);
            const int action = draw(0, 19);
            if (action < 11 || finished.GetCountOrder() == 0) {
                const int from = draw(0, points);
                const int to = draw(0, points);
                const int car = draw(0, cars - 1);
                number += draw(0, 50) == 0 ? draw(1, widestGap) : 1;
                finished.AddOrder(from, to, car, number);
                completed.AddOrder(from, to, car, number);
            } else if (action < 18) {
                // A batch of listed orders, by number, each completed by its own car; now and then
                // all of them, so that the list empties.
                std::vector<Dispatcher::Completion> batch;
                const bool all = draw(0, 9) == 0;
                for (int i = 0; i < finished.GetCountOrder(); ++i)
                    if (all || draw(0, 5) == 0)
                        batch.push_back({finished.GetOrderNumber(i), finished.GetOrderAvto(i)});
                std::vector<int> numbers;
                for (const Dispatcher::Completion& order : batch)
                    numbers.push_back(order.Number);
                if (draw(0, 1) == 0) { // the list's indexes asked for before, on both
                    ASSERT_EQ(Numbers(completed), Numbers(finished));
                }
                finished.FinishOrderNumbers(numbers);
                finished.RemoveDone();
                completed.CompleteOrders(batch);
                for (const int n : numbers) {
                    EXPECT_THROW(completed.OrderDist(n), std::out_of_range) << n;
                    EXPECT_THROW(completed.FinishOrderNumber(n), std::out_of_range) << n;
                }
            } else {
                const int i = draw(0, finished.GetCountOrder() - 1);
                finished.FinishOrder(i);
                completed.FinishOrder(i);
                finished.RemoveDone();
                completed.RemoveDone();
            }
            ASSERT_EQ(completed.GetCountOrder(), finished.GetCountOrder());
            ASSERT_EQ(Numbers(completed), Numbers(finished));
            ASSERT_EQ(Marks(completed), Marks(finished));
            for (int i = 0; i < finished.GetCountOrder(); ++i) {
                const Order expected = finished.GetOrder(i);
                const Order order = completed.GetOrder(i);
                ASSERT_EQ(std::tie(order.Number, order.From, order.To, order.NumAvto, order.Mark),
                          std::tie(expected.Number, expected.From, expected.To, expected.NumAvto,
                                   expected.Mark));
                ASSERT_EQ(completed.OrderDist(order.Number), finished.OrderDist(order.Number));
            }
            for (int p = 0; p <= points; ++p)
                ASSERT_EQ(completed.NearestAvto(p), finished.NearestAvto(p)) << "point " << p;
        }
    }
}

TEST(Dispatcher, OrdersAreFoundByTheirNumbersDenseOrFarApart) {
    // Close numbers are found through an index by number, numbers far apart by a search; both
    // must find every listed order, refuse every other number, and survive the compaction.
    struct Case {
        const char* name;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"dense", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"small gaps", {3, 4, 9, 10, 40, 41, 42, 60}},
        {"wide gaps", {1, 2, 5000, 5001, 1'000'000, 1'000'001, 2'000'000'000, 2'000'000'001}},
        {"wide gap first", {7, 100'000, 100'001, 100'002, 100'003, 100'004, 100'005, 100'006}},
    };
    const DistRows rows = Uniform(4, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dispatcher disp(4, 4, Flat(rows), 2);
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            disp.AddOrder(static_cast<int>(i) % 5, (static_cast<int>(i) + 1) % 5,
                          static_cast<int>(i) % 4, c.numbers[i]);
        std::vector<int> listed = c.numbers;
        // Three rounds: the first and the last finished, then enough to move the gone out.
        const std::vector<int> finishing[] = {{c.numbers[0], c.numbers[7]},
                                              {c.numbers[2], c.numbers[3], c.numbers[5]},
                                              {c.numbers[1]}};
        for (const std::vector<int>& round : finishing) {
            for (const int n : round)
                disp.FinishOrderNumber(n);
            disp.RemoveDone();
            std::erase_if(listed, [&](int n) {
                return std::find(round.begin(), round.end(), n) != round.end();
            });
            EXPECT_EQ(Numbers(disp), listed);
            for (const int n : c.numbers) {
                const bool isListed = std::find(listed.begin(), listed.end(), n) != listed.end();
                if (isListed) {
                    EXPECT_EQ(disp.OrderDist(n), 2) << n;
                } else {
                    EXPECT_THROW(disp.OrderDist(n), std::out_of_range) << n;
                }
                // The number just below each one is listed only if it was added.
                const bool belowAdded =
                    std::find(c.numbers.begin(), c.numbers.end(), n - 1) != c.numbers.end();
                if (!belowAdded) {
                    EXPECT_THROW(disp.OrderDist(n - 1), std::out_of_range) << n - 1;
                }
            }
        }
        // Numbers after the listed ones are still added and found.
        const int later = listed.back() + 3;
        disp.AddOrder(1, 2, 0, later);
        EXPECT_EQ(disp.OrderDist(later), 2);
        EXPECT_THROW(disp.OrderDist(later - 1), std::out_of_range);
    }
}

TEST(Dispatcher, NearestAvtoInALargeCityMatchesAWalkOfTheList) {
    // Many destinations in use and few distinct distances: the nearest destinations are walked
    // first and ties are many. Some distances are out of reach.
    std::mt19937 random(99);
    const auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (const int points : {3, 40, 300}) {
        SCOPED_TRACE(points);
        DistRows rows(points + 1, std::vector<int>(points + 1));
        for (auto& row : rows)
            for (int& d : row)
                d = draw(0, 30) == 0 ? 9999 + draw(0, 5) : draw(1, 4);
        const int cars = 2 * points + 5;
        Dispatcher disp(cars, points, Flat(rows), 1);
        int number = 0;
        for (int step = 0; step < 3000; ++step) {
            const int action = draw(0, 9);
            if (action < 6 || disp.GetCountOrder() == 0) {
                disp.AddOrder(draw(0, points), draw(0, points), draw(0, cars - 1), ++number);
            } else if (action < 9) {
                disp.FinishOrder(draw(0, disp.GetCountOrder() - 1));
            } else {
                disp.RemoveDone();
            }
            const int p = draw(0, points);
            ASSERT_EQ(disp.NearestAvto(p), NearestByWalkingTheList(disp, p)) << "step " << step;
        }
    }
}

} // namespace

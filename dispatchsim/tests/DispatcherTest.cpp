#include "FleetTables.h"

#include "model/Dispatcher.h"

#include <gtest/gtest.h>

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

} // namespace

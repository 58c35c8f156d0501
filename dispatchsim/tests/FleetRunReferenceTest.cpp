// The fleet run against a reference that follows the rules literally: a plain order list that
// every tick walks from the first entry, marks rewritten on every AddOrder, RemoveDone shifting
// the list, NearestAvto walking every entry. Random orders and ticks must give the same cars,
// the same log and the same statistics, minute by minute.
#include "FleetTables.h"

#include "model/FleetRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Plain model of the rules that confirm() and tick() are compared with. The order list holds the
// accepted, uncompleted orders by rising number, and each car's queue repeats the numbers of its
// own orders with the current one in front. Both must change together, because tick() finds the
// running order by comparing the two.
class ReferenceFleet {
public:
    // Parameters and members share names; inside the initialisers the name in parentheses is the
    // parameter. The table is copied, so the model does not depend on the caller's rows.
    ReferenceFleet(const DistRows& rows, int cars, int fee)
        : cars(static_cast<std::size_t>(cars)), dist(rows), fee(fee) {}

    // State 0 is in the garage, 1 driving to the pickup point, 2 carrying to the destination. In
    // states 1 and 2 the queue is not empty.
    struct Car {
        int state = 0;
        int timeLeft = 0;
        std::deque<int> queue;
    };

    // The car that takes the order, or -1 when it is refused.
    int confirm(int a, int b) {
        const int points = static_cast<int>(dist.size()) - 1;
        if (a == b || a < 0 || a > points || b < 0 || b > points)
            return -1;
        int k = -1;
        // Stops at the first free car, so the lowest index wins.
        for (std::size_t i = 0; i < cars.size() && k == -1; ++i)
            if (cars[i].state == 0)
                k = static_cast<int>(i);
        if (k == -1)
            k = nearest(a);
        if (k == -1)
            return -1;
        // Numbers are given out only after the last possible refusal, which keeps them free of
        // gaps.
        ++lastZ;
        // Mark counts a car's orders from the end: its newest has 1, and three orders of one car
        // carry 3, 2, 1. Older entries must move up before the new one is added with 1.
        for (Order& order : orders)
            if (order.NumAvto == k)
                ++order.Mark;
        orders.push_back(Order{lastZ, a, b, k, 1});
        Car& car = cars[static_cast<std::size_t>(k)];
        if (car.state == 0) {
            car.state = 1;
            // The leg from the garage is one minute longer than its distance: 4 km to the pickup
            // point gives 5 minutes. A busy car skips this and only gets the number queued.
            car.timeLeft = dist[0][a] + 1;
        }
        car.queue.push_back(lastZ);
        return k;
    }

    std::vector<std::string> tick(const std::string& stamp) {
        std::vector<std::string> log;
        // Nothing is erased during the walk, so indices stay valid and a completed order can still
        // be looked up by distOf.
        const std::size_t count = orders.size();
        for (std::size_t i = 0; i < count; ++i) {
            const int k = orders[i].NumAvto;
            Car& car = cars[static_cast<std::size_t>(k)];
            // Only the order at the front of its car's queue is being driven; later orders of the
            // same car wait.
            if (car.queue.empty() || orders[i].Number != car.queue.front())
                continue;
            if (--car.timeLeft != 0)
                continue;
            const std::string who = stamp + " : Авто №" + std::to_string(k + 1);
            if (car.state == 1) {
                car.state = 2;
                car.timeLeft = distOf(car.queue.front());
                log.push_back(who + " прибуло на місце призначення.");
            } else if (car.state == 2) {
                orders[i].Mark = 0;
                // The distance is read before pop_front removes the number, and is widened to 64
                // bits before multiplying so that a large fee cannot overflow an int.
                money += std::int64_t{distOf(car.queue.front())} * fee;
                car.queue.pop_front();
                if (!car.queue.empty()) {
                    car.state = 1;
                    // The pickup leg of a queued order lasts as long as that order's own trip, not
                    // the way from the last destination. The order stands later in the list, so
                    // this same walk still reaches it and takes off its first minute; a 1 km order
                    // thus arrives in the tick that started it.
                    car.timeLeft = distOf(car.queue.front());
                    log.push_back(who + " виконало замовлення і поїхало на нове.");
                } else {
                    car.state = 0;
                    log.push_back(who + " виконало замовлення і повернулось на базу.");
                }
                ++doneZ;
            }
        }
        // Mark 0 was set only on orders completed in this walk. They were the oldest of their
        // cars, so the remaining marks still count down to 1 without rewriting.
        std::erase_if(orders, [](const Order& order) { return order.Mark == 0; });
        return log;
    }

    std::vector<Car> cars;
    std::vector<Order> orders;
    std::int64_t money = 0;
    int doneZ = 0;

private:
    // Looks at the order with Mark 1 of each car, since its destination is where that car will end
    // up. The strict comparison lets the earlier list entry win a tie, and a distance of 9999 or
    // more would never be chosen.
    int nearest(int p) const {
        int best = 9999;
        int result = -1;
        for (const Order& order : orders) {
            if (order.Mark == 1 && dist[order.To][p] < best) {
                best = dist[order.To][p];
                result = order.NumAvto;
            }
        }
        return result;
    }
    int distOf(int number) const {
        for (const Order& order : orders)
            if (order.Number == number)
                return dist[order.From][order.To];
        // A queued number is listed until the end of the tick that completes it, so getting here
        // means list and queue have drifted apart.
        throw std::logic_error("order not listed");
    }

    DistRows dist;
    int fee;
    int lastZ = 0;
};

TEST(FleetRunReference, RandomOrdersAndTicksMatchTheLiteralRulesMinuteByMinute) {
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distribution's exact output may differ between libraries.
    std::mt19937 random(7031);
    const auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Small cities give ties and chained legs; a few larger ones give many destinations in
        // use, and long legs pass the calendar's wheel of minutes.
        const int points = round % 5 == 4 ? draw(20, 40) : draw(1, 6);
        const int cars = round % 5 == 4 ? draw(10, 60) : draw(1, 6);
        // In every third round the occasional long trip, about one in twenty, may reach 400 km;
        // the other trips stay at 1 to 4 km so that legs often end together.
        const int longest = round % 3 == 2 ? 400 : draw(1, 15);
        DistRows rows(points + 1, std::vector<int>(points + 1));
        for (int x = 0; x <= points; ++x)
            for (int y = 0; y <= points; ++y)
                rows[x][y] =
                    x == y ? draw(0, 3) : (draw(0, 19) == 0 ? draw(1, longest) : draw(1, 4));

        FleetRun run;
        Build(run, rows, cars, 3);
        ReferenceFleet reference(rows, cars, 3);
        // Zero is possible and gives a round without orders, while up to 4 a minute builds long
        // queues.
        const int ordersPerTick = draw(0, 4);
        for (int minute = 1; minute <= 700; ++minute) {
            for (int i = draw(0, ordersPerTick); i > 0; --i) {
                // The points are drawn in separate statements because the evaluation order of
                // function arguments is not fixed. They may be equal, which also compares
                // refusals.
                const int a = draw(0, points);
                const int b = draw(0, points);
                const int expected = reference.confirm(a, b);
                const ConfirmOutcome outcome = run.confirm(a, b, "", "");
                ASSERT_EQ(outcome.accepted, expected != -1) << a << " -> " << b;
                ASSERT_EQ(outcome.car, expected);
            }
            const TickReport report = run.tick();
            // The stamp comes from the run's own report, so this compares the events and their
            // order but does not check the clock.
            ASSERT_EQ(report.log, reference.tick(report.LbH + ":" + report.LbM)) << minute;
            ASSERT_EQ(run.GetSumMoney(), reference.money);
            ASSERT_EQ(run.GetDoneZ(), reference.doneZ);
            ASSERT_EQ(report.statistics.LbCountZC, std::to_string(reference.orders.size()));

            const Dispatcher& disp = run.GetDisp();
            ASSERT_EQ(disp.GetCountOrder(), static_cast<int>(reference.orders.size()));
            for (int i = 0; i < disp.GetCountOrder(); ++i) {
                const Order order = disp.GetOrder(i);
                const Order& expected = reference.orders[static_cast<std::size_t>(i)];
                // The lists are compared position by position, so equal content in another order
                // also fails.
                ASSERT_EQ(order.Number, expected.Number);
                ASSERT_EQ(order.NumAvto, expected.NumAvto);
                ASSERT_EQ(order.Mark, expected.Mark);
            }
            const std::vector<Avto>& avtos = run.GetAvtos();
            for (std::size_t k = 0; k < avtos.size(); ++k) {
                const ReferenceFleet::Car& car = reference.cars[k];
                ASSERT_EQ(avtos[k].GetState(), car.state) << "car " << k;
                ASSERT_EQ(avtos[k].GetTimeLeft(), car.timeLeft) << "car " << k;
                const std::vector<int> queue = avtos[k].GetQueue();
                // The form with four iterators compares the lengths too; with three, a longer
                // reference queue would pass unnoticed.
                ASSERT_TRUE(
                    std::equal(queue.begin(), queue.end(), car.queue.begin(), car.queue.end()))
                    << "car " << k;
            }
        }
    }
}

} // namespace

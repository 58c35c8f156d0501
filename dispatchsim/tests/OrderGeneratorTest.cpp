/*
 * Checks that OrderGenerator yields reproducible, Poisson-sized batches of orders between two
 * different points. Each test builds a generator from a seed, an hourly rate and a number of
 * points, then calls Draw once per simulated minute and examines the orders it appends. The seeds
 * are fixed, so even the statistical checks give the same verdict on each run. Rejected
 * constructor arguments are covered at the end.
 */
#include "model/OrderGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Minutes = std::vector<std::vector<std::pair<int, int>>>;

// The orders of `count` minutes, each as (pickup, destination).
Minutes Drawn(OrderGenerator generator, int count) {
    Minutes minutes;
    std::vector<Proposal> minute;
    for (int m = 0; m < count; ++m) {
        // Draw appends, so without this clear each minute would also hold the orders of the
        // minutes before it.
        minute.clear();
        generator.Draw(minute);
        minutes.emplace_back();
        for (const Proposal& order : minute)
            minutes.back().emplace_back(order.A, order.B);
    }
    return minutes;
}

TEST(OrderGenerator, TheSameSeedGivesTheSameOrdersOnEveryMachine) {
    const Minutes first = Drawn(OrderGenerator(42, 600, 1000), 200);
    EXPECT_EQ(first, Drawn(OrderGenerator(42, 600, 1000), 200));
    EXPECT_NE(first, Drawn(OrderGenerator(43, 600, 1000), 200));

    // The draws are spelled out in full, so a seed replays a run on any library: these are the
    // first orders of seed 1 at 120 an hour in a city of 10 points.
    EXPECT_EQ(
        Drawn(OrderGenerator(1, 120, 10), 4),
        (Minutes{{{10, 4}, {5, 8}, {9, 5}}, {{5, 7}, {5, 6}}, {{7, 9}}, {{1, 2}, {5, 2}, {3, 1}}}));
}

TEST(OrderGenerator, CountsFollowPoissonOfTheRatePerMinute) {
    struct Case {
        int perHour;
        int minutes;
    };
    const Case cases[] = {
        {1, 120000},    // a mean of 1/60 a minute
        {90, 20000},    // 1.5
        {600, 10000},   // 10
        {6000, 2000},   // 100
        {100000, 2000}, // 1666.67
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perHour);
        OrderGenerator generator(7, c.perHour, 50);
        std::vector<Proposal> minute;
        double sum = 0;
        double squares = 0;
        for (int m = 0; m < c.minutes; ++m) {
            minute.clear();
            generator.Draw(minute);
            const auto count = static_cast<double>(minute.size());
            sum += count;
            squares += count * count;
        }
        const double lambda = c.perHour / 60.0;
        const double mean = sum / c.minutes;
        // The mean of the squares less the square of the mean, so the counts need not be kept.
        const double variance = squares / c.minutes - mean * mean;
        // Five standard errors of each estimate. A Poisson count's variance equals its mean.
        EXPECT_NEAR(mean, lambda, 5 * std::sqrt(lambda / c.minutes));
        // For a Poisson count the variance estimate, divided by lambda, has a standard error of
        // about sqrt((1 / lambda + 2) / n). At 600 an hour lambda is 10 and n is 10000, so the
        // tolerance is 5 * sqrt(2.1 / 10000), about 0.072.
        EXPECT_NEAR(variance / lambda, 1.0, 5 * std::sqrt((1 / lambda + 2) / c.minutes));
    }
}

TEST(OrderGenerator, PointsAreUniformAndDifferent) {
    constexpr int kPoints = 7;
    OrderGenerator generator(2024, 6000, kPoints);
    std::vector<Proposal> orders;
    for (int m = 0; m < 700; ++m)
        generator.Draw(orders);
    // Points are numbered from 1, so element 0 stays unused.
    std::vector<int> pickups(kPoints + 1, 0);
    std::vector<int> destinations(kPoints + 1, 0);
    for (const Proposal& order : orders) {
        // These checks are fatal because the points index the counters below.
        ASSERT_GE(order.A, 1);
        ASSERT_LE(order.A, kPoints);
        ASSERT_GE(order.B, 1);
        ASSERT_LE(order.B, kPoints);
        ASSERT_NE(order.A, order.B);
        ++pickups[order.A];
        ++destinations[order.B];
    }
    // 6000 an hour is 100 a minute, so 700 minutes give about 70,000 orders over 7 points. One
    // count's standard error is near 93, which puts the tolerance of 500 beyond five of them.
    const double each = static_cast<double>(orders.size()) / kPoints; // about 10,000
    for (int p = 1; p <= kPoints; ++p) {
        EXPECT_NEAR(pickups[p], each, 500) << "point " << p;
        EXPECT_NEAR(destinations[p], each, 500) << "point " << p;
    }

    // With two points every order joins them, either way.
    OrderGenerator two(5, 600, 2);
    std::vector<Proposal> pairs;
    two.Draw(pairs);
    for (const Proposal& order : pairs)
        EXPECT_EQ(order.A + order.B, 3);
}

TEST(OrderGenerator, NoRateDrawsNothingAndARateNeedsTwoPoints) {
    // One point is accepted here because the rate is 0; the same point count with a rate of 60
    // throws below.
    OrderGenerator none(1, 0, 1);
    std::vector<Proposal> orders;
    for (int m = 0; m < 100; ++m)
        none.Draw(orders);
    EXPECT_TRUE(orders.empty());
    try {
        OrderGenerator(1, 60, 1);
        ADD_FAILURE() << "a generator for one point";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "Для автоматичних замовлень потрібно щонайменше два пункти призначення.");
    }
    EXPECT_THROW(OrderGenerator(1, -1, 10), std::invalid_argument);
    EXPECT_LE(OrderGenerator::FreshSeed(), 2147483647u);
}

} // namespace

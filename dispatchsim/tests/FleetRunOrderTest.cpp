/*
 * Covers how orders enter a run: propose() suggests two points, and confirm() then refuses the
 * order or numbers it and gives it to a car. A free car with the lowest index comes first; when
 * none is free, the order is queued with the busy car whose last destination is nearest to the
 * pickup point. The tests read the outcome of confirm() together with the dispatcher's list and
 * the cars' state, since an accepted order must appear in both. Ticks are used only to bring cars
 * into the wanted state between confirmations.
 */
#include "FleetTables.h"

#include "model/FleetRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FleetRunOrder, ProposalsDrawTwoPointsSeededByTheSecond) {
    FleetRun run;
    Build(run, Uniform(10, 5), 2);
    std::time_t now = 1'700'000'000;
    // The run keeps a callable that refers to the local variable, so changing now is enough to
    // move the clock it sees.
    run.setTimeSource([&now] { return now; });

    // The optional can be dereferenced because the run is built; the clock stands still between
    // the two calls, so the same seed must give the same points.
    const Proposal first = *run.propose();
    const Proposal again = *run.propose();
    EXPECT_EQ(first.A, again.A);
    EXPECT_EQ(first.B, again.B);

    bool sawOne = false;
    bool sawTen = false;
    // Each second is another seed. Meeting both 1 and 10 within 200 of them shows that neither end
    // of the range is cut off, and the lower check keeps the base, point 0, out of proposals.
    for (int second = 0; second < 200; ++second) {
        now = second;
        const Proposal p = *run.propose();
        for (const int point : {p.A, p.B}) {
            EXPECT_GE(point, 1);
            EXPECT_LE(point, 10);
            sawOne = sawOne || point == 1;
            sawTen = sawTen || point == 10;
        }
    }
    EXPECT_TRUE(sawOne && sawTen);

    // The clock is read again for the second seeding.
    std::vector<std::time_t> seconds{5, 77};
    // The list supplies two readings, 5 and then 77, so propose() may ask for the time no more
    // than twice here.
    run.setTimeSource([&seconds] {
        const std::time_t t = seconds.front();
        seconds.erase(seconds.begin());
        return t;
    });
    run.propose();
    // The next number equals the first one after srand(77), so propose() leaves the generator
    // freshly seeded with the second reading and draws nothing after that seeding.
    const int next = std::rand();
    std::srand(77);
    EXPECT_EQ(next, std::rand());
}

TEST(FleetRunOrder, AcceptedOrdersAreLoggedInBothForms) {
    FleetRun run;
    Build(run, kCity, 3);

    // The labels go into the line as passed in, and the car is named by its index plus one, so
    // index 0 reads as number 1.
    EXPECT_EQ(run.confirm(3, 1, "00г.", "12хв.").logLine,
              "00г.:12хв. : Прийнято замовлення з пункту 3 в пункт 1. Замовлення взяло авто під "
              "номером: 1. ");
    // These two orders occupy the remaining cars, indices 1 and 2, which forces the next order
    // into a queue.
    run.confirm(1, 2, "00г.", "12хв.");
    run.confirm(1, 3, "00г.", "12хв.");

    // Every car is busy; car index 2 ends at point 3, where the order starts.
    const ConfirmOutcome queued = run.confirm(3, 2, "00г.", "13хв.");
    EXPECT_EQ(queued.car, 2);
    EXPECT_EQ(queued.logLine,
              "00г.:13хв. : Прийнято замовлення з пункту 3 в пункт 2.  Замовлення візьме авто під "
              "номером: 3 як тіки виконає своє попереднє замовлення");

    // Before a run's first tick the labels still show the window's own "00".
    FleetRun fresh;
    Build(fresh, kCity, 1);
    EXPECT_EQ(fresh.confirm(1, 0, "00", "00").logLine,
              "00:00 : Прийнято замовлення з пункту 1 в пункт 0. Замовлення взяло авто під "
              "номером: 1. ");
}

TEST(FleetRunOrder, RefusedConfirmationsChangeNothingAndUseNoNumber) {
    struct Case {
        int A;
        int B;
        const char* message;
    };
    const Case cases[] = {
        {2, 2, "Пункти повинні бути різні"},
        {7, 7, "Пункти повинні бути різні"}, // equal points are named before the range
        {-1, 2, "Номер пункту має бути від 0 до 3"},
        {1, 4, "Номер пункту має бути від 0 до 3"},
        {4, -1, "Номер пункту має бути від 0 до 3"},
    };
    // One run serves all the cases, so a refusal that left a trace would disturb the checks of the
    // cases after it.
    FleetRun run;
    Build(run, kCity, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ConfirmOutcome outcome = run.confirm(c.A, c.B, "00", "00");
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(outcome.refusal, c.message);
        EXPECT_TRUE(outcome.logLine.empty());
        EXPECT_EQ(run.GetLastZ(), 0);
        EXPECT_EQ(run.GetDisp().GetCountOrder(), 0);
        EXPECT_EQ(run.GetAvtos()[0].GetState(), 0);
    }
    ASSERT_TRUE(run.confirm(0, 3, "00", "00").accepted); // the base is a valid point
    // After five refusals the first accepted order still gets number 1.
    EXPECT_EQ(run.GetDisp().GetOrderNumber(0), 1);
}

TEST(FleetRunOrder, TheLowestFreeCarTakesTheOrderWhateverTheDistance) {
    FleetRun run;
    Build(run, kCity, 3);
    EXPECT_EQ(run.confirm(1, 2, "", "").car, 0); // done after 5 + 3 ticks
    EXPECT_EQ(run.confirm(3, 1, "", "").car, 1); // done after 10 + 7
    EXPECT_EQ(run.confirm(2, 3, "", "").car, 2); // done after 7 + 1
    // After 8 ticks cars 0 and 2 are back, and car 1 is still driving until tick 17.
    Ticks(run, 8);
    ASSERT_NE(run.GetAvtos()[1].GetState(), 0);

    // Car 2 has just delivered to point 3, where this order starts, and car 0 delivered to point
    // 2. Car 0 is taken all the same, because distance counts only when no car is free.
    const ConfirmOutcome fourth = run.confirm(3, 2, "", "");
    EXPECT_EQ(fourth.car, 0);
    EXPECT_NE(fourth.logLine.find("авто під номером: 1. "), std::string::npos);
    const ConfirmOutcome fifth = run.confirm(2, 1, "", "");
    EXPECT_EQ(fifth.car, 2);
    EXPECT_NE(fifth.logLine.find("авто під номером: 3. "), std::string::npos);

    std::vector<int> numbers;
    for (int i = 0; i < run.GetDisp().GetCountOrder(); ++i)
        numbers.push_back(run.GetDisp().GetOrderNumber(i));
    // Orders 1 and 3 were completed and left the list; the others keep their numbers and their
    // order of acceptance.
    EXPECT_EQ(numbers, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(run.GetLastZ(), 5);
}

TEST(FleetRunOrder, ABusyCarOnlyQueuesTheOrder) {
    FleetRun run;
    Build(run, kCity, 2);
    run.confirm(1, 2, "", "");
    run.confirm(2, 1, "", "");
    Ticks(run, 2);
    // This must be a copy: a reference into the run would show the state after the confirmation
    // and compare it with itself.
    const Avto before = run.GetAvtos()[0];

    EXPECT_EQ(run.confirm(2, 3, "", "").car, 0); // car 0 ends at 2, car 1 at 1
    const Avto& after = run.GetAvtos()[0];
    EXPECT_EQ(after.GetState(), before.GetState());
    EXPECT_EQ(after.GetTimeLeft(), before.GetTimeLeft());
    const std::vector<int> queue = after.GetQueue();
    // The car keeps driving order 1, and order 3 waits behind it without touching the current
    // leg's remaining time.
    EXPECT_EQ(std::vector<int>(queue.begin(), queue.end()), (std::vector<int>{1, 3}));
}

TEST(FleetRunOrder, TheFirstLegFromTheGarageTakesOneMinuteMore) {
    struct Case {
        int A;
        int timeLeft;
    };
    DistRows rows = kCity;
    // The base's own entry is made nonzero so that an order starting at the base shows it is used:
    // 5 km plus one minute gives 6. Likewise 9 + 1 gives 10 for point 3 and 4 + 1 gives 5 for
    // point 1.
    rows[0][0] = 5;
    const Case cases[] = {{3, 10}, {1, 5}, {0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.A);
        FleetRun run;
        Build(run, rows, 1);
        ASSERT_TRUE(run.confirm(c.A, 2, "", "").accepted);
        EXPECT_EQ(run.GetAvtos()[0].GetState(), 1);
        EXPECT_EQ(run.GetAvtos()[0].GetTimeLeft(), c.timeLeft);
    }
}

TEST(FleetRunOrder, EveryBuiltTableLetsSomeBusyCarTakeTheOrder) {
    // A point may lie no further than 9998 km from itself, so NearestAvto always has a choice.
    DistRows rows = kCity;
    // The only car will end at point 1, where the second order starts, so the search has this
    // single distance to choose from. It is the largest allowed and must still count as a find.
    rows[1][1] = 9998;
    FleetRun run;
    Build(run, rows, 1);
    ASSERT_TRUE(run.confirm(0, 1, "", "").accepted);

    const ConfirmOutcome outcome = run.confirm(1, 0, "", "");
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.car, 0);
    EXPECT_EQ(run.GetLastZ(), 2);
    EXPECT_EQ(run.GetAvtos()[0].GetCountZ(), 2);
}

} // namespace

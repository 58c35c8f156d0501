// An experiment's runs without its window: what it runs, in which order, with which seeds, and
// a cancel that stops runs of any length.
#include "study/Experiment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dispatchsim {
namespace {

// A city of `points` points, every distance 3 km but 0 from a point to itself.
std::shared_ptr<const CityText> SmallCity(int points) {
    // Both loops run from 0 through `points`, so the table has one row and one column more than
    // the city has points: SmallCity(5) holds 6 x 6 = 36 cells.
    auto city = std::make_shared<CityText>();
    for (int c = 0; c <= points; ++c) {
        for (int r = 0; r <= points; ++r) {
            city->AppendCell(c == r ? "0" : "3");
        }
        city->EndColumn();
    }
    return city;
}

TEST(Experiment, RunsEveryRateFeeFleetAndSeedInTheOrderOfItsTable) {
    EXPECT_EQ(ExperimentSeeds(7, 3), (std::vector<std::uint64_t>{7, 8, 9}));
    // Seeds count up from the master seed in unsigned 64-bit arithmetic, so the one after the
    // greatest value is 0 and not an error.
    EXPECT_EQ(ExperimentSeeds(UINT64_MAX, 2), (std::vector<std::uint64_t>{UINT64_MAX, 0}));

    ExperimentPlan plan;
    plan.base.cityName = "Місто";
    plan.base.cityFile = "/tmp/c.city.json";
    plan.base.points = 4;
    plan.base.minutes = 30;
    plan.carsFrom = 2;
    plan.carsTo = 7; // 2, 5: the step never passes the end
    plan.carsStep = 3;
    plan.ordersPerHour = {60, 120};
    plan.fees = {1, 9};
    plan.replications = 2;
    plan.masterSeed = 40;
    const std::vector<RunSettings> runs = ExperimentRuns(plan);
    ASSERT_EQ(runs.size(), 2u * 2u * 2u * 2u);
    std::string order;
    for (const RunSettings& run : runs) {
        order += std::to_string(*run.ordersPerHour) + "/" + std::to_string(run.fee) + "/" +
                 std::to_string(run.cars) + "/" + std::to_string(*run.seed) + " ";
        EXPECT_EQ(run.cityName, "Місто");
        EXPECT_EQ(run.cityFile, "/tmp/c.city.json");
        EXPECT_EQ(run.points, 4);
        EXPECT_EQ(run.minutes, 30);
        EXPECT_TRUE(run.ordersFile.empty());
    }
    // The rate changes slowest, then the fee, then the fleet, and the seed fastest. The seeds
    // start again at 40 for each combination, so fleets and fees are compared over the same seeds.
    EXPECT_EQ(order, "60/1/2/40 60/1/2/41 60/1/5/40 60/1/5/41 60/9/2/40 60/9/2/41 60/9/5/40 "
                     "60/9/5/41 120/1/2/40 120/1/2/41 120/1/5/40 120/1/5/41 120/9/2/40 "
                     "120/9/2/41 120/9/5/40 120/9/5/41 ");
    plan.carsFrom = 8;
    EXPECT_TRUE(ExperimentRuns(plan).empty()) << "from beyond to";
    // 2147483000 + 1000 would be 353 past the greatest int, so a second fleet cannot even be
    // computed in an int. Only the first one is left.
    plan.carsFrom = 2147483000;
    plan.carsTo = 2147483647;
    plan.carsStep = 1000;
    plan.ordersPerHour = {60};
    plan.fees = {1};
    plan.replications = 1;
    EXPECT_EQ(ExperimentRuns(plan).size(), 1u) << "a step past the int range ends the fleets";
}

TEST(Experiment, EachRunIsTheWholeRunOfItsSettingsAndRunsInAnyOrderOfThreads) {
    const std::shared_ptr<const CityText> city = SmallCity(5);
    ExperimentPlan plan;
    plan.base.cityName = "c";
    plan.base.points = 5;
    plan.base.minutes = 240;
    plan.carsFrom = 1;
    plan.carsTo = 4;
    plan.ordersPerHour = {90};
    plan.fees = {2};
    plan.replications = 3;
    plan.masterSeed = 5;
    const std::vector<RunSettings> runs = ExperimentRuns(plan);
    // Fleets of 1 to 4 cars with three seeds each make 12 runs of 240 minutes, 2880 minutes in
    // all, which the progress must add up to exactly.
    Experiment experiment(city, runs, 4);
    experiment.Start();
    experiment.Wait();
    const Experiment::Progress state = experiment.State();
    EXPECT_TRUE(state.finished);
    EXPECT_FALSE(state.cancelled);
    EXPECT_TRUE(state.error.empty());
    EXPECT_EQ(state.runsDone, 12);
    EXPECT_EQ(state.minutesDone, state.minutes);
    EXPECT_EQ(state.minutes, 12 * 240);
    const auto results = experiment.Results();
    ASSERT_EQ(results.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(results[i].has_value()) << i;
        EXPECT_EQ(results[i]->settings, runs[i]);
        // Result i belongs to run i whichever run ended first, and has the figures of the same
        // settings run alone: sharing the city between runs must change nothing.
        EXPECT_EQ(results[i]->figures, RunWhole(*city, runs[i])) << i;
        const std::string line = results[i]->SummaryLine();
        // The last field is cut off on both sides because it is the wall time, which differs from
        // run to run; the line made here is simply given 0 for it.
        EXPECT_EQ(line.substr(0, line.rfind(',')), [&] {
            const std::string alone = SummaryLine(runs[i], RunWhole(*city, runs[i]), 0);
            return alone.substr(0, alone.rfind(','));
        }());
    }
}

TEST(Experiment, ACancelStopsRunsOfAnyLengthAndABadCityIsToldOnce) {
    const std::shared_ptr<const CityText> city = SmallCity(5);
    RunSettings endless;
    endless.points = 5;
    endless.cars = 3;
    endless.minutes = 1000000000; // weeks of work a run, were it not cancelled
    endless.ordersPerHour = 600;
    endless.seed = 1;
    Experiment experiment(city, std::vector<RunSettings>(6, endless), 2);
    experiment.Start();
    experiment.Cancel();
    experiment.Wait();
    Experiment::Progress state = experiment.State();
    EXPECT_TRUE(state.finished);
    EXPECT_TRUE(state.cancelled);
    // The total is 6 x 1000000000 minutes, more than 32 bits hold, so this also needs the progress
    // counted in a wider type.
    EXPECT_LT(state.minutesDone, state.minutes);
    // A cancelled run leaves its place empty; the figures it had reached so far are not handed out
    // as a result.
    for (const auto& result : experiment.Results()) {
        EXPECT_FALSE(result.has_value());
    }

    // Orders by themselves in a city of one point: refused by every run, said once.
    RunSettings alone = endless;
    alone.points = 1;
    // Nobody cancels this experiment, so the length copied from `endless` is replaced by a short
    // one and Wait can return by itself.
    alone.minutes = 10;
    Experiment refused(SmallCity(1), std::vector<RunSettings>(4, alone), 2);
    refused.Start();
    refused.Wait();
    state = refused.State();
    EXPECT_TRUE(state.finished);
    EXPECT_FALSE(state.error.empty());
}

} // namespace
} // namespace dispatchsim

// The car record, the clock and the per-second car steps: activation, fuel, coasting and the
// handbrake.
#include "CarFixture.h"

#include <map>

namespace drivesim::testing {
namespace {

const std::string emptyTankMessage = "Message:Топливо відсутне. Будь ласка заправте!";
const std::string emptyTankCondition = "Edit3=Стан: Топлива 0";
const std::string emptyTankLog = "Memo1+Бак пустий заправте";

// The calls of one empty-tank tick in their exact order; the speed read-out comes last and shows
// the car's speed at that tick.
Calls EmptyTankBlock(std::int32_t speedShown) {
    return {emptyTankMessage, emptyTankCondition, emptyTankLog,
            "Edit1=" + std::to_string(speedShown)};
}

// Ticks Timer1 `ticks` times and keeps, by clock time, every tick that did more than move the
// clock.
std::map<std::string, Calls> TickAndCollect(RecordingDashboard& form, int ticks) {
    std::map<std::string, Calls> timeline;
    for (int tick = 0; tick < ticks; ++tick) {
        // Cleared before each tick, so an entry holds the calls of one tick only. Keys are
        // unpadded clock texts such as "0:1:20".
        form.ClearCalls();
        Timer1Timer();
        if (Calls calls = form.CallsBesideClock(); !calls.empty()) {
            timeline[ClockText()] = calls;
        }
    }
    return timeline;
}

using CarStateTest = CarTest;

TEST_F(CarStateTest, ActivationStopsTheEngineSetsTheInitialStateAndShowsThePrompt) {
    // Both flags start at 1 so that the zeros checked below can only come from the activation.
    EngineOn = 1;
    RepaintRequest = 1;

    FormActivate();

    EXPECT_EQ(form.Calls(), (Calls{"Edit2=Ручник Неактивний", "Edit3=Стан: Відмінно",
                                   "Message:Щоб почати роботу заведіть машину Press Enter"}));
    EXPECT_EQ(EngineOn, 0);
    EXPECT_EQ(RepaintRequest, 0);
    EXPECT_EQ(Car.FuelGauge, 3);
    EXPECT_EQ(Car.ConditionOk, 1);
    EXPECT_EQ(Car.FuelMark, 20);
    EXPECT_EQ(Car.EventMark, 20);
}

TEST_F(CarStateTest, InitSetsTheWorkingValuesAndKeepsEverythingElse) {
    // Each field that Init sets starts with a different value, and the kept fields hold values
    // other than zero. Comparing the whole record then shows both a field Init missed and one it
    // should have left alone.
    Car = Avtomobil{.Gear = 3,
                    .FuelGauge = 1,
                    .FuelMark = 40,
                    .Speed = 99,
                    .HandbrakeCount = 1,
                    .Second = 17,
                    .ReactionCount = 4,
                    .HazardKind = 2,
                    .SignKind = 3,
                    .BrakeKind = 1,
                    .RoadKind = 4,
                    .EventKind = 2,
                    .EventMark = 40,
                    .Steering = 'R',
                    .RequiredSteering = 'L',
                    .ConditionOk = 0,
                    .HandbrakeOn = 1,
                    .HandbrakeBraking = 1,
                    .HazardLeft = 1,
                    .HazardRight = 1,
                    .HazardCentre = 1,
                    .SpeedLimit = 1,
                    .RedLightA = 1,
                    .RedLightB = 1,
                    .Pothole = 1};
    // Init takes the gauge from this slider and not from the record, so the 1 above has to become
    // 5.
    form.Preset(TrackBar::TrackBar2, 5);
    // Starts as a copy, so whatever is not reassigned below must survive Init: gear 3, second 17
    // and HandbrakeBraking 1, for example.
    Avtomobil expected = Car;
    expected.HandbrakeOn = 0;
    expected.ConditionOk = 1;
    expected.HazardLeft = expected.HazardRight = expected.HazardCentre = 0;
    expected.SpeedLimit = expected.RedLightA = expected.RedLightB = expected.Pothole = 0;
    expected.FuelGauge = 5;
    expected.HandbrakeCount = 0;
    expected.FuelMark = 20;
    expected.EventMark = 20;
    expected.Speed = 0;

    Car.Init();

    EXPECT_EQ(Car, expected);
    EXPECT_EQ(form.Calls(), (Calls{"Edit2=Ручник Неактивний", "Edit3=Стан: Відмінно"}));
}

TEST_F(CarStateTest, ClockAdvancesAndWrapsAndWritesSecondsThenMinutesThenHours) {
    struct Case {
        std::int32_t hours, minutes, seconds;
        Calls labels;
    };
    // Each tick writes all three labels, changed or not: 0:0:0 still rewrites the minutes and
    // hours as 0. The last case wraps the whole day to zero.
    const Case cases[] = {
        {0, 0, 0, {"Label3=1", "Label2=0", "Label1=0"}},
        {0, 0, 59, {"Label3=0", "Label2=1", "Label1=0"}},
        {0, 59, 59, {"Label3=0", "Label2=0", "Label1=1"}},
        {12, 34, 56, {"Label3=57", "Label2=34", "Label1=12"}},
        {23, 59, 59, {"Label3=0", "Label2=0", "Label1=0"}},
    };
    ActivateAndStartEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.minutes) + ":" +
                     std::to_string(c.seconds));
        SetClock(c.hours, c.minutes, c.seconds);
        form.ClearCalls();

        Timer1Timer();

        EXPECT_EQ(form.Calls(), c.labels);
        EXPECT_EQ(form.Text(TextControl::Label3), std::to_string(Seconds));
        EXPECT_EQ(form.Text(TextControl::Label2), std::to_string(Minutes));
        EXPECT_EQ(form.Text(TextControl::Label1), std::to_string(Hours));
    }
}

TEST_F(CarStateTest, EngineOffFreezesClockCarCounterAndLabels) {
    ActivateAndStartEngine();
    // One second before the mark at 20. Together with the speed, gauge, handbrake, hazard and
    // draws set below, this gives a running engine something to change on the very next ticks.
    SetClock(5, 0, 19);
    Car.Speed = 100;
    Car.FuelGauge = 5; // would coast
    Car.HandbrakeOn = Car.HandbrakeBraking = 1;
    Car.HazardLeft = 1;
    ReactionTicks = 8;
    UseTime(TimeGivingDraws(1, 1));
    FormKeyDown(VirtualKey::Enter);
    form.ClearCalls();
    // Copied after Enter has switched the engine off, so the comparison covers only what the ticks
    // do.
    const Avtomobil before = Car;

    for (int tick = 0; tick < 100; ++tick) {
        Timer1Timer();
        Timer2Timer();
    }

    EXPECT_TRUE(form.Calls().empty());
    EXPECT_EQ(Car, before);
    EXPECT_EQ(ClockText(), "5:0:19");
    EXPECT_EQ(ReactionTicks, 8);
}

TEST_F(CarStateTest, FuelFromGaugeThreeRunsOutAtFortyAndTheEmptyTankBlockRepeatsEachMinute) {
    ActivateAndStartEngine();
    Car.Speed = 180; // rolling in neutral, so no key changes the speed

    // Five minutes of ticks. The gauge goes from 3 to 4 at second 20 and to 5, which is empty, at
    // second 40. The mark is then back at 20, so the block returns at each :20: 40 ticks later at
    // 140 km/h, then at 80 and at 20. The car stands from 0:3:40, and so 0:4:20 has no entry.
    const auto timeline = TickAndCollect(form, 300);

    // After the tank is dry the car coasts 1 km/h a tick; the block shows the speed of its
    // minute, and the read-out is rewritten only there.
    const std::map<std::string, Calls> expected = {
        {"0:0:20", {"TrackBar2=4"}},
        {"0:0:40",
         [] {
             Calls calls{"TrackBar2=5"};
             for (const auto& call : EmptyTankBlock(180)) {
                 calls.push_back(call);
             }
             return calls;
         }()},
        {"0:1:20", EmptyTankBlock(140)},
        {"0:2:20", EmptyTankBlock(80)},
        {"0:3:20", EmptyTankBlock(20)},
    };
    EXPECT_EQ(timeline, expected);
    EXPECT_EQ(Car.FuelGauge, 5);
    EXPECT_EQ(Car.FuelMark, 20);
    EXPECT_EQ(Car.ConditionOk, 0);
    EXPECT_EQ(Car.Speed, 0);
    // The read-out keeps the 20 of the last block although the car has since stopped.
    EXPECT_EQ(form.Text(TextControl::Edit1), "20");
}

TEST_F(CarStateTest, CoastingFrom180StandsAfterExactly180Ticks) {
    ActivateAndStartEngine();
    Car.FuelGauge = 5;
    Car.Speed = 180;
    Car.FuelMark = 20;
    SetClock(0, 0, 20); // just past the mark: the block a minute later leaves the speed alone

    for (int tick = 1; tick <= 180; ++tick) {
        Timer1Timer();
        ASSERT_EQ(Car.Speed, 180 - tick);
    }
    // One tick more than needed, to show that coasting does not take the speed below zero.
    Timer1Timer();
    EXPECT_EQ(Car.Speed, 0);
}

TEST_F(CarStateTest, StandingAtTheMarkUsesNoFuelAndTheMarkWaitsForTheNextMinute) {
    ActivateAndStartEngine();

    // Passes second 20 at standstill, which uses no fuel and leaves the mark at 20. The next 30
    // ticks end at 0:1:0 without meeting it, and the 20 after them reach 0:1:20, where the first
    // fuel is used.
    TickAndCollect(form, 30);
    Car.Speed = 50; // moving from 0:00:30: second 40 is not due
    auto timeline = TickAndCollect(form, 30);

    EXPECT_TRUE(timeline.empty());
    EXPECT_EQ(Car.FuelMark, 20);
    EXPECT_EQ(Car.FuelGauge, 3);

    timeline = TickAndCollect(form, 20);
    EXPECT_EQ(timeline, (std::map<std::string, Calls>{{"0:1:20", {"TrackBar2=4"}}}));
}

TEST_F(CarStateTest, RefuelWhileTheMarkIsFortyRunsDryAtTwentyAndRepeatsAtForty) {
    ActivateAndStartEngine();
    Car.Speed = 180;
    TickAndCollect(form, 20);
    // Using fuel at second 20 moves the mark to 40. Refuelling sets the gauge to 1 but leaves the
    // mark, so the next step comes at :40 and not at :20.
    ASSERT_EQ(Car.FuelMark, 40);

    FormKeyDown(VirtualKey::Z);
    ASSERT_EQ(Car.FuelGauge, 1);
    // Four steps take the gauge from 1 to 5, ending at 0:2:20 with the mark at 40. The speed holds
    // at 180 until then and falls by 1 a tick afterwards: 20 ticks to 0:2:40 give 160. The car
    // stands from 0:5:20, so 0:5:40 stays silent although the ticks run on to 0:6:0.
    const auto timeline = TickAndCollect(form, 340);

    const std::map<std::string, Calls> expected = {
        {"0:0:40", {"TrackBar2=2"}},
        {"0:1:20", {"TrackBar2=3"}},
        {"0:1:40", {"TrackBar2=4"}},
        {"0:2:20",
         [] {
             Calls calls{"TrackBar2=5"};
             for (const auto& call : EmptyTankBlock(180)) {
                 calls.push_back(call);
             }
             return calls;
         }()},
        {"0:2:40", EmptyTankBlock(160)},
        {"0:3:40", EmptyTankBlock(100)},
        {"0:4:40", EmptyTankBlock(40)},
    };
    EXPECT_EQ(timeline, expected);
    EXPECT_EQ(Car.FuelMark, 40);
}

TEST_F(CarStateTest, HandbrakeTakesFifteenATickAndStopsWithZeroNeedles) {
    struct Case {
        std::int32_t speed;
        std::vector<std::int32_t> speedsAfterTicks; // the last one is the stop
    };
    // From 100 six ticks take 90, and the seventh takes the remaining 10, ending at 0 and not at
    // -5. From 16 one tick leaves 1, so a second is needed for the stop.
    const Case cases[] = {
        {100, {85, 70, 55, 40, 25, 10, 0}},
        {16, {1, 0}},
        {15, {0}},
        {0, {0}}, // pulled at standstill: the next tick still writes the stop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // SetUp runs once for the whole test, so each case has to clear the clock and the flags
        // left by the one before.
        ResetProgramState();
        ActivateAndStartEngine();
        Car.Speed = c.speed;
        FormKeyDown(VirtualKey::Space);
        // Pulling the handbrake writes only its text; the speed is left to the ticks.
        ASSERT_EQ(form.Calls(), (Calls{"Edit2=Ручник Активний"}));

        for (std::size_t tick = 0; tick < c.speedsAfterTicks.size(); ++tick) {
            form.ClearCalls();
            Timer1Timer();
            EXPECT_EQ(Car.Speed, c.speedsAfterTicks[tick]);
            // Only the tick that reaches zero writes the read-out and redraws the needles. The
            // earlier ones change the speed without a call to the form, apart from the clock
            // labels.
            const bool stop = tick + 1 == c.speedsAfterTicks.size();
            const Calls expected = stop ? Calls{"Edit1=0", "Refresh", "DrawZeroNeedles"} : Calls{};
            EXPECT_EQ(form.CallsBesideClock(), expected);
        }
        EXPECT_EQ(Car.HandbrakeBraking, 0);
        form.ClearCalls();
        Timer1Timer();
        EXPECT_TRUE(form.CallsBesideClock().empty()) << "the braking has ended";
    }
}

TEST_F(CarStateTest, ReleasingTheHandbrakeEndsTheBrakingAtTheSpeedReached) {
    ActivateAndStartEngine();
    Car.Speed = 100;
    FormKeyDown(VirtualKey::Space);
    Timer1Timer();
    FormKeyDown(VirtualKey::Space);

    Timer1Timer();
    Timer1Timer();

    // One braking tick ran before the release, so 100 became 85, and the two ticks after it take
    // nothing.
    EXPECT_EQ(Car.Speed, 85);
    // The flag stays at 1 because the car never reached the stop that clears it. On its own it
    // therefore does not mean that the car is being slowed.
    EXPECT_EQ(Car.HandbrakeBraking, 1);
    EXPECT_EQ(form.Text(TextControl::Edit2), "Ручник Неактивний");
}

TEST_F(CarStateTest, HandbrakePulledWithTheEngineOffBrakesOnlyOnceItRuns) {
    ActivateAndStartEngine();
    Car.Speed = 40;
    // Enter toggles the engine, so this press stops it while the car still has its 40 km/h.
    FormKeyDown(VirtualKey::Enter);

    FormKeyDown(VirtualKey::Space);
    Timer1Timer();
    // The text changes at once even with the engine off. The first 15 km/h come off only on the
    // tick after the restart, from 40 to 25.
    EXPECT_EQ(form.Text(TextControl::Edit2), "Ручник Активний");
    EXPECT_EQ(Car.Speed, 40);

    FormKeyDown(VirtualKey::Enter);
    Timer1Timer();
    EXPECT_EQ(Car.Speed, 25);
}

} // namespace
} // namespace drivesim::testing

// The key table, the per-gear speed rules, steering, gears, refuelling and repair.
#include "CarFixture.h"

namespace drivesim::testing {
namespace {

using DriverControlsTest = CarTest;

// W gives this one message for both of its causes, the car's condition and the handbrake.
const std::string refusedSpeedUp = "Message:Стан авто поганий або активний ручник";
// Refuelling and repair make the same two writes and differ in the log line alone. The tests
// compare whole call lists, so the order here matters too.
const Calls refuelled{"TrackBar2=1", "Edit3=Стан: Відмінно", "Memo1+Заправка здійснена успішно"};
const Calls repaired{"TrackBar2=1", "Edit3=Стан: Відмінно", "Memo1+Машина успішно відремонтована"};

// W adds 1 below the gear's top speed and otherwise sets the speed to that top. S takes off 1
// inside the gear's window and outside it sets a fixed low speed, which can even raise the speed:
// gear 2 goes from 0 to 10. In gears 1 to 5 such jumps do not write Edit1, so the read-out keeps
// its old number.
TEST_F(DriverControlsTest, SpeedKeysFollowTheGearTableAndRewriteTheReadoutOnlyOnASingleStep) {
    struct Case {
        std::int32_t gear;
        std::int32_t speed;
        std::uint16_t key;
        std::int32_t speedAfter;
        Calls calls;
        // Expected when W leaves the speed exactly one below the gear's top: 19, 39, 69, 119 or
        // 179. S landing on such a speed does not ask for it, as gear 5 going from 180 to 179
        // shows.
        bool repaintRequest;
    };
    const std::uint16_t W = VirtualKey::W;
    const std::uint16_t S = VirtualKey::S;
    // In gear 1 the step from 6 to 5 also refreshes the form and draws the needles at zero. The
    // next S then goes from 5 straight to 0 without touching the read-out.
    const Calls zeroNeedles{"Edit1=5", "Refresh", "DrawZeroNeedles"};
    // The rows sit on both sides of each limit. In gear 1, 40 still steps down to 39 while 41
    // drops to 0; in gear 3, 120 steps to 119 while 121 falls to 30. Neutral differs from the
    // gears: W does nothing, and S sets 0 and does write it to Edit1.
    const Case cases[] = {
        {0, 10, W, 10, {}, false},
        {0, 80, S, 0, {"Edit1=0"}, false},
        {1, 0, W, 1, {"Edit1=1"}, false},
        {1, 18, W, 19, {"Edit1=19"}, true},
        {1, 19, W, 20, {"Edit1=20"}, false},
        {1, 20, W, 20, {}, false},
        {1, 50, W, 20, {}, false}, // after shifting down from gear 3: the read-out keeps 50
        {1, 40, S, 39, {"Edit1=39"}, false},
        {1, 41, S, 0, {}, false},
        {1, 50, S, 0, {}, false},
        {1, 6, S, 5, zeroNeedles, false},
        {1, 5, S, 0, {}, false},
        {2, 0, W, 1, {"Edit1=1"}, false},
        {2, 38, W, 39, {"Edit1=39"}, true},
        {2, 40, W, 40, {}, false},
        {2, 0, S, 10, {}, false},
        {2, 11, S, 10, {"Edit1=10"}, false},
        {2, 10, S, 10, {}, false},
        {2, 70, S, 69, {"Edit1=69"}, false},
        {2, 71, S, 10, {}, false},
        {3, 68, W, 69, {"Edit1=69"}, true},
        {3, 69, W, 70, {"Edit1=70"}, false},
        {3, 100, W, 70, {}, false},
        {3, 31, S, 30, {"Edit1=30"}, false},
        {3, 30, S, 30, {}, false},
        {3, 120, S, 119, {"Edit1=119"}, false},
        {3, 121, S, 30, {}, false},
        {4, 118, W, 119, {"Edit1=119"}, true},
        {4, 120, W, 120, {}, false},
        {4, 61, S, 60, {"Edit1=60"}, false},
        {4, 60, S, 60, {}, false},
        {4, 180, S, 179, {"Edit1=179"}, false},
        {5, 178, W, 179, {"Edit1=179"}, true},
        {5, 179, W, 180, {"Edit1=180"}, false},
        {5, 180, W, 180, {}, false},
        {5, 180, S, 179, {"Edit1=179"}, false}, // gear 5's window ends at its top speed
        {5, 81, S, 80, {"Edit1=80"}, false},
        {5, 80, S, 80, {}, false},
        {5, 0, S, 80, {}, false}, // S below gear 5's window sets its floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gear " + std::to_string(c.gear) + " at " + std::to_string(c.speed) +
                     (c.key == W ? " W" : " S"));
        ResetProgramState();
        ActivateAndStartEngine();
        PutInGear(c.gear);
        // Set directly, so a row can start from a speed that keys in this gear would not reach,
        // such as 50 in gear 1.
        Car.Speed = c.speed;

        FormKeyDown(c.key);

        EXPECT_EQ(Car.Speed, c.speedAfter);
        EXPECT_EQ(form.Calls(), c.calls);
        EXPECT_EQ(RepaintRequest, c.repaintRequest ? 1 : 0);
    }
}

// W only ever sets the request: one left by an earlier W stays until a paint takes it, whatever
// the keys after it leave the speed at.
TEST_F(DriverControlsTest, KeysAtOtherSpeedsLeaveAPendingRepaintRequest) {
    struct Case {
        std::int32_t gear;
        std::int32_t speed;
        std::uint16_t key;
        std::int32_t speedAfter;
    };
    // None of these keys would set the request itself, since no W here ends one below its gear's
    // top. A 1 found afterwards is therefore the one set before the key.
    const Case cases[] = {
        {1, 19, VirtualKey::W, 20},   {1, 20, VirtualKey::W, 20}, {3, 50, VirtualKey::W, 51},
        {5, 180, VirtualKey::W, 180}, {0, 50, VirtualKey::W, 50}, {2, 30, VirtualKey::S, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gear " + std::to_string(c.gear) + " at " + std::to_string(c.speed));
        ResetProgramState();
        ActivateAndStartEngine();
        PutInGear(c.gear);
        Car.Speed = c.speed;
        RepaintRequest = 1;

        FormKeyDown(c.key);

        EXPECT_EQ(Car.Speed, c.speedAfter);
        EXPECT_EQ(RepaintRequest, 1);
    }
}

// The refusal is decided before the gear is looked at: the last row gets the message in neutral,
// where W otherwise does nothing. Having both causes at once still gives a single message. The
// repaint request depends on the speed after the key, so a refused W at 19 in gear 1 sets it
// although the speed has not changed.
TEST_F(DriverControlsTest, RefusedSpeedUpShowsItsMessageAndStillAsksForTheRepaint) {
    struct Case {
        std::uint8_t conditionOk;
        bool handbrakePulled;
        std::int32_t gear;
        std::int32_t speed;
        bool repaintRequest;
    };
    const Case cases[] = {
        {0, false, 1, 0, false}, {1, true, 1, 0, false}, // even at standstill
        {0, false, 1, 19, true}, {1, true, 5, 179, true}, {0, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ResetProgramState();
        ActivateAndStartEngine();
        PutInGear(c.gear);
        Car.Speed = c.speed;
        Car.ConditionOk = c.conditionOk;
        if (c.handbrakePulled) {
            // The handbrake is pulled through its key, as a driver would do it. The calls this
            // makes are cleared so that the comparison below sees W alone.
            FormKeyDown(VirtualKey::Space);
            form.ClearCalls();
        }

        FormKeyDown(VirtualKey::W);

        EXPECT_EQ(form.Calls(), Calls{refusedSpeedUp});
        EXPECT_EQ(Car.Speed, c.speed);
        EXPECT_EQ(RepaintRequest, c.repaintRequest ? 1 : 0);
    }
}

// The handler writes the unclamped position to the bar first, then the clamped gear to the label.
// Up in gear 5 therefore records TrackBar1=6 and Label4=5, and Down in neutral records -1 and 0.
// The log line is added even when the gear stays the same.
TEST_F(DriverControlsTest, GearKeysClampAtTheEndsAndLogEveryPress) {
    struct Case {
        std::int32_t gear;
        std::uint16_t key;
        std::int32_t speed;
        std::int32_t gearAfter;
        Calls calls;
    };
    const std::string up = "Memo1+Увімкнена наступна передача";
    const std::string down = "Memo1+Увімкнена попередня передача";
    const Case cases[] = {
        {0, VirtualKey::Up, 0, 1, {"TrackBar1=1", "Label4=1", up}},
        {5, VirtualKey::Up, 50, 5, {"TrackBar1=6", "Label4=5", up}},
        {3, VirtualKey::Down, 60, 2, {"TrackBar1=2", "Label4=2", down}},
        {1, VirtualKey::Down, 80, 0, {"TrackBar1=0", "Edit1=0", "Label4=0", down}},
        {0, VirtualKey::Down, 0, 0, {"TrackBar1=-1", "Edit1=0", "Label4=0", down}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gear) + (c.key == VirtualKey::Up ? " up" : " down"));
        ResetProgramState();
        ActivateAndStartEngine();
        PutInGear(c.gear);
        Car.Speed = c.speed;

        FormKeyDown(c.key);

        EXPECT_EQ(Car.Gear, c.gearAfter);
        // The bar limits the position it is given, so after a request for 6 it still holds 5 and
        // agrees with the gear.
        EXPECT_EQ(form.Position(TrackBar::TrackBar1), c.gearAfter);
        EXPECT_EQ(Car.Speed, c.speed) << "a gear change never touches the speed";
        EXPECT_EQ(form.Calls(), c.calls);
    }
}

// The bar starts in the middle, at 1. The second D asks for 3 and is held at 2, so one A is enough
// to return to N. In the same way the third A asks for -1 and is held at 0, and one D brings N
// back.
TEST_F(DriverControlsTest, SteeringStopsAtBothEndsAndSetsItsLetterAgain) {
    ActivateAndStartEngine();
    // The letter is unset until the first steering key, although the bar already stands in the
    // middle.
    ASSERT_EQ(Car.Steering, '\0');

    for (std::uint16_t key : {VirtualKey::D, VirtualKey::D, VirtualKey::A, VirtualKey::A,
                              VirtualKey::A, VirtualKey::D}) {
        FormKeyDown(key);
    }

    EXPECT_EQ(form.Calls(), (Calls{"TrackBar3=2", "Label24=R", "TrackBar3=3", "Label24=R",
                                   "TrackBar3=1", "Label24=N", "TrackBar3=0", "Label24=L",
                                   "TrackBar3=-1", "Label24=L", "TrackBar3=1", "Label24=N"}));
    EXPECT_EQ(Car.Steering, 'N');
    EXPECT_EQ(form.Position(TrackBar::TrackBar3), 1);
}

// Gear 2 at 30 is chosen because there each of the six driving keys would have an effect with the
// engine running. W would give 31, for example, and Down would shift to gear 1.
TEST_F(DriverControlsTest, DrivingKeysAndUnknownKeysDoNothingWithTheEngineOff) {
    FormActivate();
    Car.Speed = 30;
    PutInGear(2);
    form.ClearCalls();
    // A copy of the whole car, so that a change to a field the test does not name is caught as
    // well.
    const Avtomobil before = Car;

    for (std::uint16_t key : {VirtualKey::D, VirtualKey::A, VirtualKey::Down, VirtualKey::Up,
                              VirtualKey::W, VirtualKey::S, std::uint16_t{0}, std::uint16_t{37},
                              std::uint16_t{81}, std::uint16_t{0xFFFF}}) {
        SCOPED_TRACE(key);
        FormKeyDown(key);
        EXPECT_TRUE(form.Calls().empty());
        EXPECT_EQ(Car, before);
        EXPECT_EQ(RepaintRequest, 0);
    }
}

TEST_F(DriverControlsTest, UnknownKeysDoNothingWithTheEngineRunning) {
    ActivateAndStartEngine();
    const Avtomobil before = Car;

    for (std::uint16_t key : {0, 1, 37, 39, 81, 0x0444, 0xFFFF}) {
        FormKeyDown(key);
    }

    EXPECT_TRUE(form.Calls().empty());
    EXPECT_EQ(Car, before);
    // The engine state is held outside the car, so comparing the car does not cover it.
    EXPECT_EQ(EngineOn, 1);
}

// Neither the speed of 100 nor the failed condition blocks starting, and stopping the engine does
// not bring the speed to 0.
TEST_F(DriverControlsTest, EnterTogglesTheEngineWithItsTwoLogLinesAndChangesNothingElse) {
    FormActivate();
    Car.Speed = 100;
    Car.ConditionOk = 0; // an empty tank starts all the same
    form.ClearCalls();
    const Avtomobil before = Car;

    FormKeyDown(VirtualKey::Enter);
    EXPECT_EQ(EngineOn, 1);
    FormKeyDown(VirtualKey::Enter);
    EXPECT_EQ(EngineOn, 0);

    EXPECT_EQ(form.Calls(),
              (Calls{"Memo1+Машина успішно заведена", "Memo1+Машина успішно заглушена"}));
    EXPECT_EQ(Car, before);
}

// The gear alone decides: the car is at 60 throughout, yet service is given in neutral and refused
// in gear. The keys and the menu items must give the same result.
TEST_F(DriverControlsTest, ServiceKeysAndMenuItemsWorkWithTheEngineOffAndOnlyInNeutral) {
    struct Case {
        const char* entry;
        // A plain function pointer takes both the free menu handlers and the lambdas without
        // captures, so keys and menu items share one table.
        void (*press)();
        std::int32_t gear;
        Calls calls;
    };
    const Calls refuelRefused{"Message:Зупиніться!!! Заправка на ходу неможлива"};
    const Calls repairRefused{"Message:Зупиніться!!! Ремонт на ходу неможливий"};
    const Case cases[] = {
        {"Z", [] { FormKeyDown(VirtualKey::Z); }, 0, refuelled},
        {"N4Click", N4Click, 0, refuelled},
        {"V", [] { FormKeyDown(VirtualKey::V); }, 0, repaired},
        {"N5Click", N5Click, 0, repaired},
        {"Z", [] { FormKeyDown(VirtualKey::Z); }, 1, refuelRefused},
        {"N4Click", N4Click, 1, refuelRefused},
        {"V", [] { FormKeyDown(VirtualKey::V); }, 3, repairRefused},
        {"N5Click", N5Click, 3, repairRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " in gear " + std::to_string(c.gear));
        ResetProgramState();
        FormActivate();
        // Empty tank, rolling, an event pending; the engine stays off.
        form.Preset(TrackBar::TrackBar2, 5);
        Car.FuelGauge = 5;
        Car.ConditionOk = 0;
        Car.Speed = 60;
        Car.FuelMark = 40;
        Car.HazardLeft = 1;
        PutInGear(c.gear);
        form.ClearCalls();
        const bool served = c.gear == 0;

        c.press();

        EXPECT_EQ(form.Calls(), c.calls);
        // On this gauge 1 is a full tank and 5 the empty one set above. A refusal leaves it at 5.
        EXPECT_EQ(Car.FuelGauge, served ? 1 : 5);
        EXPECT_EQ(form.Position(TrackBar::TrackBar2), Car.FuelGauge);
        EXPECT_EQ(Car.ConditionOk, served ? 1 : 0);
        // Service restores the gauge and the condition only; the speed, the fuel mark and the
        // pending hazard stay as they were.
        EXPECT_EQ(Car.Speed, 60);
        EXPECT_EQ(Car.FuelMark, 40);
        EXPECT_EQ(Car.HazardLeft, 1);
    }
}

// W is refused, and so is the first Z because the car is in gear 1. After Down the second Z
// refuels, and Up followed by W then gives speed 1. Refuelling is what restores the condition that
// W checks.
TEST_F(DriverControlsTest, AfterAnEmptyTankOnlyARefuelInNeutralLetsWWorkAgain) {
    ActivateAndStartEngine();
    PutInGear(1);
    Car.ConditionOk = 0;

    FormKeyDown(VirtualKey::W);
    FormKeyDown(VirtualKey::Z);
    FormKeyDown(VirtualKey::Down);
    FormKeyDown(VirtualKey::Z);
    FormKeyDown(VirtualKey::Up);
    FormKeyDown(VirtualKey::W);

    // The list holds the calls of all six keys in order, so a call that is extra, lost or moved at
    // any step fails the test.
    Calls expected{refusedSpeedUp, "Message:Зупиніться!!! Заправка на ходу неможлива",
                   "TrackBar1=0",  "Edit1=0",
                   "Label4=0",     "Memo1+Увімкнена попередня передача"};
    expected.insert(expected.end(), refuelled.begin(), refuelled.end());
    expected.insert(expected.end(),
                    {"TrackBar1=1", "Label4=1", "Memo1+Увімкнена наступна передача", "Edit1=1"});
    EXPECT_EQ(form.Calls(), expected);
    EXPECT_EQ(Car.Speed, 1);
}

} // namespace
} // namespace drivesim::testing

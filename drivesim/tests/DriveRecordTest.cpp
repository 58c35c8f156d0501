// The results of a drive as the car records them: time, distance, top speed, the road events met
// with their reactions and verdicts, the judgements, refuels and repairs.
#include "CarFixture.h"

#include "model/DriveRecord.h"

namespace drivesim::testing {
namespace {

// Adds a hand-set reaction clock to the car fixture, so a test picks reaction times to the
// millisecond. EventAt makes an event appear and JudgeNow brings on its judgement, which lets a
// test place keys, speeds and steering between the two without running the ticks in between.
class DriveRecordTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // The lambda captures this and reads nowMs at the moment of the call, so a test moves the
        // clock just by assigning the member.
        SetReactionClock([this] { return nowMs; });
    }
    void TearDown() override {
        // The installed lambda points into this fixture object, which GoogleTest destroys after
        // the test. It has to be replaced before that, or a later reading of the clock would go
        // through a dangling pointer.
        SetReactionClock({});
        CarTest::TearDown();
    }

    // The event of the draws appears on a tick at :20 or :40 of the clock, as the road gives it.
    void EventAt(std::int32_t second, std::int32_t groupDraw, std::int32_t subDraw) {
        // The chosen draws hold for this one event. The second UseTime below sets draws 0, 0, so
        // ticks run later in the test do not reuse them.
        UseTime(TimeGivingDraws(groupDraw, subDraw));
        Car.EventMark = second;
        Car.GenerateRoadEvent(second);
        UseTime(TimeGivingDraws(0, 0));
    }
    // Timer2 up to and including its next judging moment.
    void JudgeNow() {
        // Starting the count at 8 makes a single Timer2 call reach the judging moment.
        ReactionTicks = 8;
        Timer2Timer();
    }

    // Milliseconds given to the reaction clock. It moves only when a test assigns it, and starts
    // at 0 for each test because each gets a new fixture object.
    std::int64_t nowMs = 0;
};

// Three stretches tell the counters apart: 100 ticks moving, 30 standing with the engine running,
// 50 at speed with the engine off. Driven seconds are 100 + 30 = 130 and moving seconds 100. The
// 150 set after the engine stops must not reach the top speed.
TEST_F(DriveRecordTest, CountsTheSecondsTheDistanceAndTheTopSpeedOfTheEngineRunning) {
    ActivateAndStartEngine();
    FormKeyDown(VirtualKey::V); // a full tank: no empty-tank message on the way
    PutInGear(1);
    for (int press = 0; press < 20; ++press) {
        FormKeyDown(VirtualKey::W);
    }
    EXPECT_EQ(Drive.TopSpeed(), 20) << "seen at the key, before any tick";

    Car.Speed = 72; // 20 m a second
    for (int tick = 0; tick < 100; ++tick) {
        Timer1Timer();
    }
    Car.Speed = 0;
    for (int tick = 0; tick < 30; ++tick) {
        Timer1Timer();
    }
    // Enter toggles, so with the engine running this press stops it.
    FormKeyDown(VirtualKey::Enter);
    Car.Speed = 150;
    for (int tick = 0; tick < 50; ++tick) {
        Timer1Timer(); // the engine is off: nothing is driven
    }

    EXPECT_TRUE(Drive.Driven());
    EXPECT_EQ(Drive.SecondsDriven(), 130);
    EXPECT_EQ(Drive.SecondsMoving(), 100);
    // 100 ticks at 20 m each are 2,000 m, or 200 hundredths of a kilometre. The twenty key presses
    // add nothing, since no tick ran at those speeds.
    EXPECT_EQ(Drive.DistanceHundredthsKm(), 200);
    EXPECT_EQ(Drive.TopSpeed(), 72);
    EXPECT_EQ(Drive.Repairs(), 1);
}

TEST_F(DriveRecordTest, ANewProgramHasDrivenNothingUntilTheEngineHasRunASecond) {
    FormActivate();
    FormKeyDown(VirtualKey::Enter);
    EXPECT_FALSE(Drive.Driven());
    Timer1Timer();
    EXPECT_TRUE(Drive.Driven());
}

// What counts as a reaction depends on the kind of event: steering and braking for an obstacle,
// braking or the handbrake for a sign or red light. Other keys are passed over without ending the
// wait. For the sign, A at 100 ms and D at 200 ms are skipped and S at 300 ms is recorded.
TEST_F(DriveRecordTest, TheReactionIsTheFirstKeyTheJudgingOfItsEventReads) {
    struct Case {
        const char* name;
        std::int32_t groupDraw, subDraw;
        std::vector<std::uint16_t> keys; // pressed 100 ms apart after the picture appeared
        // Empty when no key counted; the reaction key is then 0.
        std::optional<std::int64_t> reactionMs;
        std::uint16_t reactionKey;
    };
    using K = std::vector<std::uint16_t>;
    const Case cases[] = {
        {"obstacle, steering", 1, 1, K{VirtualKey::W, VirtualKey::Up, VirtualKey::A}, 300,
         VirtualKey::A},
        {"obstacle, braking", 1, 3, K{VirtualKey::S, VirtualKey::D}, 100, VirtualKey::S},
        {"sign, steering is no reaction", 2, 2, K{VirtualKey::A, VirtualKey::D, VirtualKey::S}, 300,
         VirtualKey::S},
        {"red light, handbrake", 2, 4, K{VirtualKey::Down, VirtualKey::Space}, 200,
         VirtualKey::Space},
        {"red light, no reaction", 2, 3, K{VirtualKey::W, VirtualKey::Enter}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        ActivateAndStartEngine();
        PutInGear(3);
        Car.Speed = 50;
        // The picture appears at 10,000, so the third key, pressed at 10,300, must give 300. A
        // record that kept the clock reading instead of the difference would fail.
        nowMs = 10'000;
        EventAt(20, c.groupDraw, c.subDraw);
        for (const std::uint16_t key : c.keys) {
            nowMs += 100;
            FormKeyDown(key);
        }
        nowMs += 100;
        // In the last row Enter has already stopped the engine, so this S is not taken as a
        // reaction either and the result stays empty.
        FormKeyDown(VirtualKey::S); // a reaction after the first changes nothing

        ASSERT_EQ(Drive.Events().size(), 1u);
        const MetEvent& event = Drive.Events().front();
        EXPECT_EQ(event.reactionMs, c.reactionMs);
        EXPECT_EQ(event.reactionKey, c.reactionKey);
        EXPECT_EQ(event.clockSecond, 20);
    }
}

// The first judging passes the sign at 50 and gives the obstacle one accident; the second adds
// another. At standstill the obstacle passes, so its next appearance opens a new entry. That makes
// four entries, two passes and two accidents, with the last two events still pending.
TEST_F(DriveRecordTest, AnEventEndsAtItsPassAndCountsItsAccidentsOnTheWay) {
    ActivateAndStartEngine();
    Car.Speed = 50;
    Car.Steering = 'N';
    EventAt(20, 1, 1); // obstacle left: N is wrong while moving
    EventAt(40, 2, 2); // speed limit: 50 is a pass
    JudgeNow();
    EventAt(20, 1, 1); // shown again while pending: the same event
    JudgeNow();
    Car.Speed = 0;
    JudgeNow();
    Car.Speed = 100;
    EventAt(40, 1, 1); // after its pass, a new one
    EventAt(20, 2, 4); // red light B, never judged

    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(Drive.Events().size(), 4u);
    const auto& events = Drive.Events();
    EXPECT_EQ(events[0].kind, RoadEventKind::ObstacleLeft);
    EXPECT_EQ(events[0].accidents, 2);
    EXPECT_TRUE(events[0].passed);
    EXPECT_EQ(events[1].kind, RoadEventKind::SpeedLimit);
    EXPECT_EQ(events[1].accidents, 0);
    EXPECT_TRUE(events[1].passed);
    EXPECT_EQ(events[2].kind, RoadEventKind::ObstacleLeft);
    EXPECT_FALSE(events[2].passed);
    EXPECT_EQ(events[3].kind, RoadEventKind::RedLightB);
    EXPECT_EQ(Drive.EventsMet(), 4);
    EXPECT_EQ(Drive.Passes(), 2);
    EXPECT_EQ(Drive.Accidents(), 2);
    const EventKindTotals& left = Drive.TotalsOf(RoadEventKind::ObstacleLeft);
    EXPECT_EQ(left.met, 2);
    // One obstacle passed only after two accidents and the other is still pending, so neither is a
    // first-time pass.
    EXPECT_EQ(left.passedFirstTime, 0);
    EXPECT_EQ(left.accidents, 2);
    EXPECT_EQ(Drive.TotalsOf(RoadEventKind::SpeedLimit).passedFirstTime, 1);
}

// One short drive is checked in both output forms. 61 km/h for 60 s is 61/60 = 1.0167 km, shown as
// 1,02 in the lines and 1.02 in the CSV.
TEST_F(DriveRecordTest, ShowsTheDriveInLinesAndInCsv) {
    ActivateAndStartEngine();
    form.Preset(TrackBar::TrackBar2, 1);
    Car.FuelGauge = 1; // a full tank lasts the minute
    PutInGear(3);
    Car.Speed = 60;
    FormKeyDown(VirtualKey::W);
    // Sixty ticks from 0:01:19 bring the clock to 0:02:19, so the events at seconds 20 and 40 are
    // listed as 0:02:20 and 0:02:40.
    SetClock(0, 1, 19);
    for (int tick = 0; tick < 60; ++tick) {
        Timer1Timer(); // a minute at 61 km/h, no events drawn
    }
    nowMs = 5'000;
    EventAt(20, 2, 3); // red light A at 0:02:20
    // 6,449 - 5,000 = 1,449 ms, which is shown as 1,4 s.
    nowMs = 6'449;
    FormKeyDown(VirtualKey::Space);
    JudgeNow(); // still moving: an accident
    EventAt(40, 1, 1);
    Car.Speed = 0;
    JudgeNow(); // both pass at a standstill
    // Three shifts take gear 3 down to neutral, where Z is accepted as a refuel.
    FormKeyDown(VirtualKey::Down);
    FormKeyDown(VirtualKey::Down);
    FormKeyDown(VirtualKey::Down);
    FormKeyDown(VirtualKey::Z);

    const std::vector<std::string> expected{
        "Результати поїздки",
        "Час з працюючим двигуном: 0:01:00, з них у русі 0:01:00",
        "Відстань: 1,02 км",
        "Найбільша швидкість: 61 км/год",
        "Подій на дорозі: 2; пройдено: 2, аварій: 1",
        "Заправок: 1; ремонтів: 0",
        "",
        "Події за видами:",
        "Небезпека на дорозі зліва (1.bmp): зустрінуто 1, пройдено з першого разу 1, аварій 0, "
        "реакції не було",
        "Небезпека на дорозі справа (2.bmp): не траплялася",
        "Небезпека на дорозі по центру (3.bmp): не траплялася",
        "Знак: обмеження швидкості 50 км/год (5.bmp): не траплялася",
        "Світлофор: червоне світло, проїзд заборонено (6.bmp): зустрінуто 1, пройдено з першого "
        "разу 0, аварій 1, середня реакція 1,4 с",
        "Світлофор над дорогою: червоне світло, проїзд заборонено (7.bmp): не траплялася",
        "",
        "Події по черзі:",
        "0:02:20 Світлофор: червоне світло, проїзд заборонено (6.bmp) — реакція SPACE за 1,4 с — "
        "аварій: 1, потім пройдено",
        "0:02:40 Небезпека на дорозі зліва (1.bmp) — реакції не було — пройдено",
    };
    EXPECT_EQ(Drive.TextLines(), expected);
    // The CSV writes decimals with a point and quotes the event name that contains a comma. An
    // event without a reaction leaves both the key and the time field empty.
    EXPECT_EQ(Drive.Csv(), "measure,value\n"
                           "engine_s,60\n"
                           "moving_s,60\n"
                           "distance_km,1.02\n"
                           "top_speed_kmh,61\n"
                           "events,2\n"
                           "passes,2\n"
                           "accidents,1\n"
                           "refuels,1\n"
                           "repairs,0\n"
                           "\n"
                           "clock,picture,event,reaction_key,reaction_s,accidents,passed\n"
                           "0:02:20,6.bmp,\"Світлофор: червоне світло, проїзд заборонено\",SPACE,"
                           "1.4,1,1\n"
                           "0:02:40,1.bmp,Небезпека на дорозі зліва,,,0,1\n");
}

TEST_F(DriveRecordTest, ANewDriveSaysNoEventsAndAPendingOneIsNotYetJudged) {
    ActivateAndStartEngine();
    EXPECT_EQ(Drive.TextLines().back(), "Подій по черзі не було.");
    Car.Speed = 10;
    EventAt(20, 1, 2);
    EXPECT_EQ(Drive.TextLines().back(),
              "0:00:20 Небезпека на дорозі справа (2.bmp) — реакції не було — ще не оцінено");
}

TEST_F(DriveRecordTest, KeepsTheLatestEventsAndCountsThemAll) {
    ActivateAndStartEngine();
    Car.Speed = 10;
    // No check here reads the form's calls, so they need not be collected over 1,005 rounds.
    form.StopRecording();
    const std::size_t kept = DriveRecord::kKeptEvents;
    for (std::size_t i = 0; i < kept + 5; ++i) {
        EventAt(20, 2, 2);
        nowMs += 1000;
        FormKeyDown(VirtualKey::S);
        // In neutral S sets the speed to 0, so it is put back to 10 and each round starts alike.
        Car.Speed = 10;
        Car.SpeedLimit = 0; // as a pass leaves it, without the message
        // Reports a pass directly (false means no accident), closing the event so that the next
        // EventAt adds a new one.
        Drive.Judged(RoadEventKind::SpeedLimit, false);
    }

    // The list stops at its limit while the totals go on counting. The latest event stays at the
    // back, so the oldest five are the ones dropped.
    EXPECT_EQ(Drive.Events().size(), kept);
    EXPECT_EQ(Drive.EventsMet(), static_cast<std::int64_t>(kept + 5));
    EXPECT_EQ(Drive.TotalsOf(RoadEventKind::SpeedLimit).reactions,
              static_cast<std::int64_t>(kept + 5));
    EXPECT_TRUE(Drive.Events().back().passed);
    // Index 15 follows six summary lines, a blank, the heading of the kinds, six kinds and another
    // blank.
    EXPECT_EQ(Drive.TextLines()[15], "Події по черзі (останні 1000 з 1005):");
}

// The first three requests come in gear 1 and are refused, so they must leave the counts alone. In
// neutral the key and the menu item each add a refuel, and the menu item adds the one repair.
TEST_F(DriveRecordTest, OnlyDoneRefuelsAndRepairsCount) {
    FormActivate();
    PutInGear(1);
    FormKeyDown(VirtualKey::Z);
    FormKeyDown(VirtualKey::V);
    N4Click();
    PutInGear(0);
    FormKeyDown(VirtualKey::Z);
    N4Click();
    N5Click();

    EXPECT_EQ(Drive.Refuels(), 2);
    EXPECT_EQ(Drive.Repairs(), 1);
}

} // namespace
} // namespace drivesim::testing

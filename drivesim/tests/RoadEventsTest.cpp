// The random draw, the road events, the reaction cycle and the judging, with messages that
// let ticks run while they are open and pictures that fail to load.
#include "CarFixture.h"

#include "model/RoadEvents.h"

#include <cstdlib>

namespace drivesim::testing {
namespace {

using Flag = std::uint8_t Avtomobil::*;

// Runs the car model against a recording dashboard, without a window, and checks the exact order
// of its effects. A fixed time source decides the random draws: a draw at second 20 or 40 sets a
// flag on Car, and the reaction counter driven by Timer2 later judges the flags, clearing those
// that pass. Tests either call GenerateRoadEvent and JudgeEvents directly or go through
// Timer1Timer and Timer2Timer. Messages can run further ticks while they are open, and missing
// pictures throw, so interrupted and nested ticks are covered too.
const std::string good = "Message:G-O-O-D";
// A pass opens a message, an accident only writes to the log after its picture. Only a pass can
// therefore let ticks run in the middle of judging.
const std::string accident = "Memo1+A-V-A-R-I-A";

// Pairs a pointer to one of Car's flag fields with its name, so that tables can set, read and
// report a flag without a branch for each.
struct FlagName {
    Flag flag;
    const char* name;
};
// The order matters: PendingFlags reports in it, and the first six entries follow the order of
// judging. Pothole comes last so that a loop over six entries leaves it out.
const FlagName allFlags[] = {
    {&Avtomobil::HazardLeft, "HazardLeft"},     {&Avtomobil::HazardRight, "HazardRight"},
    {&Avtomobil::HazardCentre, "HazardCentre"}, {&Avtomobil::SpeedLimit, "SpeedLimit"},
    {&Avtomobil::RedLightA, "RedLightA"},       {&Avtomobil::RedLightB, "RedLightB"},
    {&Avtomobil::Pothole, "Pothole"},
};

// The flags set, by name, for compact comparisons.
std::vector<std::string> PendingFlags() {
    std::vector<std::string> names;
    for (const FlagName& f : allFlags) {
        if (Car.*(f.flag) != 0) {
            names.emplace_back(f.name);
        }
    }
    return names;
}

using RandomBelowTest = CarTest;
using RoadEventTest = CarTest;
using JudgingTest = CarTest;

TEST_F(RandomBelowTest, ReseedsFromTheTimeBeforeEveryDraw) {
    struct Case {
        std::int32_t n;
        std::int32_t expected; // filled from the C runtime below for n > 0
    };
    const std::time_t time = 1'700'000'000;
    std::srand(static_cast<unsigned>(time));
    // The expected draws are taken from the C runtime at hand, because rand() gives different
    // sequences on different platforms; a number written into the test would hold on one of them
    // only.
    const int firstValue = std::rand();
    // A draw is the first value after seeding, modulo n. For n of 1 or less the result is 0, and
    // the zero and negative rows show that no division by zero takes place.
    const Case cases[] = {{3, firstValue % 3},
                          {5, firstValue % 5},
                          {1, 0},
                          {0, 0},
                          {-4, 0},
                          {2'147'483'647, firstValue % 2'147'483'647}};
    UseTime(time);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Disturbs the generator on purpose. A draw that continued the running sequence would now
        // differ from the expected one; seeding again makes the earlier state irrelevant.
        std::srand(99); // whatever the generator did before
        std::rand();
        EXPECT_EQ(RandomBelow(c.n), c.expected);
        EXPECT_EQ(RandomBelow(c.n), c.expected) << "the same second gives the same draw";
    }
}

TEST_F(RandomBelowTest, FollowsTheTimeSourceAndDrawsWithinRange) {
    std::time_t now = 0;
    SetTimeSource([&now] { return now; });
    // The loop variable is the clock itself, captured by reference, so each round draws in a new
    // second. 2000 seeds must all give a value from 0 to 4.
    for (now = 0; now < 2000; ++now) {
        const std::int32_t draw = RandomBelow(5);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 5);
    }
}

TEST_F(RoadEventTest, EachOfTheSixEventsShowsItsPictureLogsItsTextAndSetsItsFlag) {
    struct Case {
        // The first draw chooses the group, 1 for obstacles and 2 for signs, and the second the
        // event within it. UseTime sets one time for both, so TimeGivingDraws has to find a second
        // that yields the pair.
        std::int32_t groupDraw, subDraw;
        const char* picture;
        const char* text;
        const char* flag;
        char requiredSteering;
    };
    const char unchanged = 'Q'; // no obstacle letter: shows that signs leave it alone
    const Case cases[] = {
        {1, 1, "1.bmp", "На дорозі зявилася небезпека з ліва", "HazardLeft", 'L'},
        {1, 2, "2.bmp", "На дорозі зявилася небезпека з права", "HazardRight", 'R'},
        {1, 3, "3.bmp", "На дорозі зявилася небезпека по центру", "HazardCentre", 'N'},
        {2, 2, "5.bmp", "Обмеження швидкості 50 км", "SpeedLimit", unchanged},
        {2, 3, "6.bmp", "Світлофор проїзд заборонено", "RedLightA", unchanged},
        {2, 4, "7.bmp", "Світлофор проїзд заборонено", "RedLightB", unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // A row must not inherit the flag, the mark or the recorded calls of the one before it.
        ResetProgramState();
        ActivateAndStartEngine();
        Car.Speed = 50;
        Car.RequiredSteering = unchanged;
        UseTime(TimeGivingDraws(c.groupDraw, c.subDraw));

        Car.GenerateRoadEvent(20);

        // The picture comes before the log line. That order is why a picture that fails to load
        // leaves no line behind.
        EXPECT_EQ(form.Calls(),
                  (Calls{std::string("Picture:") + c.picture, std::string("Memo1+") + c.text}));
        EXPECT_EQ(PendingFlags(), std::vector<std::string>{c.flag});
        EXPECT_EQ(Car.RequiredSteering, c.requiredSteering);
        EXPECT_EQ(Car.EventKind, c.groupDraw);
        // The second draw is kept in a field of its group: HazardKind for obstacles, SignKind for
        // signs.
        EXPECT_EQ(c.groupDraw == 1 ? Car.HazardKind : Car.SignKind, c.subDraw);
        // The mark holds the second of the next draw and swings between two values: a draw at 20
        // sets it to 40, one at 40 sets it back to 20.
        EXPECT_EQ(Car.EventMark, 40);
    }
}

TEST_F(RoadEventTest, DrawsThatNameNoEventChangeNothingButAdvanceTheMark) {
    struct Case {
        std::int32_t groupDraw, subDraw;
    };
    // Group 0 has no events at all, obstacles exist for 1 to 3 and signs for 2 to 4, so these
    // pairs fall outside.
    const Case cases[] = {{0, 0}, {0, 2}, {0, 4}, {1, 0}, {1, 4}, {2, 0}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groupDraw) + "/" + std::to_string(c.subDraw));
        ResetProgramState();
        ActivateAndStartEngine();
        Car.Speed = 50;
        Car.EventMark = 40;
        UseTime(TimeGivingDraws(c.groupDraw, c.subDraw));

        Car.GenerateRoadEvent(40);

        EXPECT_TRUE(form.Calls().empty());
        EXPECT_TRUE(PendingFlags().empty());
        // The group is stored even when no event follows from it, so EventKind alone does not mean
        // that something is pending.
        EXPECT_EQ(Car.EventKind, c.groupDraw);
        EXPECT_EQ(Car.EventMark, 20);
    }
}

TEST_F(RoadEventTest, DrawsComeAtTwentyAndFortyOnlyWhileTheCarMoves) {
    ActivateAndStartEngine();
    FormKeyDown(VirtualKey::V); // a full tank, so no empty-tank message on the way
    UseTime(TimeGivingDraws(1, 1));
    std::vector<std::string> draws;
    for (int tick = 0; tick < 120; ++tick) {
        // The clock is read before the tick. At 0:0:20 the car stood still, so nothing was drawn
        // and the mark stayed at 20; at 0:0:40 the car moves but the mark does not match. The
        // first draw comes at 0:1:20, and it moves the mark to 40 for the next.
        if (ClockText() == "0:0:30") {
            Car.Speed = 50; // stood at :20, moves at :40 of the same minute: no draw yet
        }
        form.ClearCalls();
        Timer1Timer();
        for (const std::string& call : form.Calls()) {
            if (call.rfind("Picture:", 0) == 0) {
                draws.push_back(ClockText() + " " + call);
            }
        }
    }

    EXPECT_EQ(draws, (std::vector<std::string>{"0:1:20 Picture:1.bmp", "0:1:40 Picture:1.bmp"}));
    EXPECT_EQ(form.Memo1().back(), "На дорозі зявилася небезпека з ліва");
    // Two draws of the same obstacle leave one flag: it is a yes or no, not a count.
    EXPECT_EQ(PendingFlags(), std::vector<std::string>{"HazardLeft"});
    EXPECT_EQ(Car.EventMark, 20);
}

TEST_F(RoadEventTest, ALaterObstacleSetsTheLetterForAllAndASignKeepsIt) {
    ActivateAndStartEngine();
    Car.Speed = 50;

    // The seconds passed in alternate between 20 and 40 to follow the mark. The letter goes from L
    // to R with the second obstacle, and the sign in the third draw leaves R in place.
    UseTime(TimeGivingDraws(1, 1));
    Car.GenerateRoadEvent(20);
    UseTime(TimeGivingDraws(1, 2));
    Car.GenerateRoadEvent(40);
    UseTime(TimeGivingDraws(2, 2));
    Car.GenerateRoadEvent(20);

    EXPECT_EQ(PendingFlags(),
              (std::vector<std::string>{"HazardLeft", "HazardRight", "SpeedLimit"}));
    EXPECT_EQ(Car.RequiredSteering, 'R');
}

TEST_F(RoadEventTest, MissingPictureAbandonsTheRestOfTheTick) {
    ActivateAndStartEngine();
    Car.Speed = 50;
    FormKeyDown(VirtualKey::Space); // braking would take 15 off on this tick
    SetClock(0, 0, 19);
    UseTime(TimeGivingDraws(1, 1));
    form.missingPictures = {"1.bmp"};
    form.ClearCalls();

    EXPECT_THROW(Timer1Timer(), PictureLoadError);

    // The order within a tick shows here: the clock labels, the fuel step, the road event, and
    // last the handbrake. The failed load itself is not recorded.
    EXPECT_EQ(form.Calls(), (Calls{"Label3=20", "Label2=0", "Label1=0", "TrackBar2=4"}));
    EXPECT_TRUE(PendingFlags().empty());
    EXPECT_EQ(Car.RequiredSteering, '\0');
    EXPECT_EQ(Car.EventMark, 20) << "not advanced";
    EXPECT_EQ(Car.Speed, 50) << "ApplyHandbrake did not run";

    form.missingPictures.clear();
    form.ClearCalls();
    Timer1Timer();
    // The handbrake is still on and takes 15 off: 50 becomes 35.
    EXPECT_EQ(Car.Speed, 35) << "the next tick runs normally";

    // The mark stayed at 20, so the next draw falls a minute later, not at :40.
    std::vector<std::string> draws;
    for (int tick = 0; tick < 60; ++tick) {
        // Set again before each tick, because the handbrake would otherwise stop the car long
        // before 0:1:20 and a standing car draws no events.
        Car.Speed = 50;
        form.ClearCalls();
        Timer1Timer();
        for (const std::string& call : form.Calls()) {
            if (call.rfind("Picture:", 0) == 0) {
                draws.push_back(ClockText() + " " + call);
            }
        }
    }
    EXPECT_EQ(draws, std::vector<std::string>{"0:1:20 Picture:1.bmp"});
}

TEST_F(JudgingTest, ReactionCounterRunsAnElevenTickCycleAndFreezesWithTheEngine) {
    ActivateAndStartEngine();
    std::vector<std::string> shown;
    // Keeps the first call of a tick, or a dash when the tick did nothing. This makes the silent
    // tick of the cycle and the ticks with the engine off visible.
    auto tick = [&] {
        form.ClearCalls();
        Timer2Timer();
        shown.push_back(form.Calls().empty() ? "-" : form.Calls().front());
    };
    // Fifteen ticks are one whole cycle of eleven, ten counts and a silent one, and then the
    // counts 1 to 4 of the next.
    for (int i = 0; i < 15; ++i) {
        tick();
    }
    // Enter stops the running engine, and the next two ticks do nothing. After it is started again
    // the count goes on at 5, so stopping holds the cycle and does not restart it.
    FormKeyDown(VirtualKey::Enter);
    tick();
    tick();
    FormActivate(); // Init does not reset the cycle either
    FormKeyDown(VirtualKey::Enter);
    tick();

    EXPECT_EQ(shown,
              (std::vector<std::string>{"Label25=1", "Label25=2", "Label25=3", "Label25=4",
                                        "Label25=5", "Label25=6", "Label25=7", "Label25=8",
                                        "Label25=9", "Label25=10", "-", "Label25=1", "Label25=2",
                                        "Label25=3", "Label25=4", "-", "-", "Label25=5"}));
    EXPECT_EQ(Car.ReactionCount, 5);
}

TEST_F(JudgingTest, FirstJudgingMomentIsTheNinthTick) {
    ActivateAndStartEngine();
    Car.HazardLeft = 1; // standing still: a pass

    for (int tick = 1; tick <= 9; ++tick) {
        form.ClearCalls();
        Timer2Timer();
        if (tick < 9) {
            ASSERT_EQ(form.Calls(), Calls{"Label25=" + std::to_string(tick)});
        }
    }

    // The counter is shown before the judging takes place. The calls were cleared at the start of
    // this tick, so these two belong to the ninth alone.
    EXPECT_EQ(form.Calls(), (Calls{"Label25=9", good}));
    EXPECT_TRUE(PendingFlags().empty());
}

TEST_F(JudgingTest, EachFlagIsAnAccidentOrAPassByItsRule) {
    struct Case {
        Flag flag;
        char steering, required;
        std::int32_t speed;
        const char* accidentPicture; // nullptr: a pass
    };
    // Obstacles pass when the steering matches the required letter, or at a standstill whatever
    // the steering. The speed sign ignores steering and passes up to and including 60, so 61 is an
    // accident. Accidents show 4.bmp for obstacles and 8.bmp for signs and lights.
    const Case cases[] = {
        {&Avtomobil::HazardLeft, 'L', 'L', 50, nullptr},
        {&Avtomobil::HazardLeft, 'N', 'L', 50, "4.bmp"},
        {&Avtomobil::HazardLeft, 'N', 'L', 0, nullptr},
        {&Avtomobil::HazardLeft, '\0', 'L', 50, "4.bmp"}, // steering never pressed
        {&Avtomobil::HazardRight, 'R', 'R', 120, nullptr},
        {&Avtomobil::HazardRight, 'L', 'R', 1, "4.bmp"},
        {&Avtomobil::HazardCentre, 'N', 'N', 30, nullptr},
        {&Avtomobil::HazardCentre, '\0', 'N', 30, "4.bmp"},
        {&Avtomobil::SpeedLimit, 'N', 'L', 60, nullptr},
        {&Avtomobil::SpeedLimit, 'L', 'L', 61, "8.bmp"},
        {&Avtomobil::SpeedLimit, 'N', 'L', 0, nullptr},
        {&Avtomobil::RedLightA, 'N', 'N', 0, nullptr},
        {&Avtomobil::RedLightA, 'N', 'N', 1, "8.bmp"},
        {&Avtomobil::RedLightB, 'R', 'R', 0, nullptr},
        {&Avtomobil::RedLightB, 'R', 'R', 180, "8.bmp"},
        // Both red lights are passed only at a standstill: slow is not enough.
        {&Avtomobil::RedLightA, 'N', 'N', 60, "8.bmp"},
        {&Avtomobil::RedLightB, 'R', 'R', 1, "8.bmp"},
        {&Avtomobil::RedLightB, 'R', 'R', 60, "8.bmp"},
    };
    for (const Case& c : cases) {
        // An unset steering is a null character, which is shown as 0 to keep the trace readable.
        SCOPED_TRACE(std::string(1, c.steering ? c.steering : '0') + "/" + c.required + " at " +
                     std::to_string(c.speed));
        ResetProgramState();
        ActivateAndStartEngine();
        Car.Steering = c.steering;
        Car.RequiredSteering = c.required;
        Car.Speed = c.speed;
        Car.*(c.flag) = 1;
        // The whole car is copied before judging, with the flag cleared in the copy only if a pass
        // is due. Comparing everything then catches any other field that judging might alter.
        Avtomobil expected = Car;
        if (c.accidentPicture == nullptr) {
            expected.*(c.flag) = 0;
        }

        Car.JudgeEvents(9);

        const Calls judged = c.accidentPicture != nullptr
                                 ? Calls{std::string("Picture:") + c.accidentPicture, accident}
                                 : Calls{good};
        EXPECT_EQ(form.Calls(), judged);
        EXPECT_EQ(Car, expected) << "judging changes nothing but the flag of a pass";
    }
}

// What the help tells the driver to do about each event, done with the keys from where the help
// says it works, and the traps it warns of.
TEST_F(JudgingTest, TheHelpsReactionToEachEventPassesItAndItsTrapsDoNot) {
    struct Case {
        const char* name;
        std::int32_t groupDraw, subDraw;
        std::int32_t gear, speed;
        std::vector<std::uint16_t> keys; // before the event, then after it
        std::vector<std::uint16_t> reaction;
        int ticks; // of Timer1 after the reaction
        bool passes;
    };
    using K = std::vector<std::uint16_t>;
    // Round brackets matter here: they build n copies of the key, where braces would build a list
    // of two values.
    const auto times = [](std::uint16_t key, int n) { return K(static_cast<std::size_t>(n), key); };
    const std::uint16_t A = VirtualKey::A, D = VirtualKey::D, S = VirtualKey::S;
    const std::uint16_t Down = VirtualKey::Down, Space = VirtualKey::Space;
    // TrackBar3 starts in the middle at 1. One D moves it to 2, so a single A only returns it to
    // straight and an obstacle on the left needs two. Straight also needs a key press to count,
    // since the letter is unset until then. The handbrake takes 15 a tick from 70: 55, 40, 25, 10,
    // 0, so five ticks pass the red light and four do not.
    const Case cases[] = {
        {"left, one A from the start", 1, 1, 3, 50, {}, {A}, 0, true},
        {"left, two A from the right", 1, 1, 3, 50, {D}, {A, A}, 0, true},
        {"left, one A from the right", 1, 1, 3, 50, {D}, {A}, 0, false},
        {"right, one D", 1, 2, 3, 50, {}, {D}, 0, true},
        {"centre, A then D from the start", 1, 3, 3, 50, {}, {A, D}, 0, true},
        {"centre, nothing pressed yet", 1, 3, 3, 50, {}, {}, 0, false},
        {"centre, A from the right", 1, 3, 3, 50, {D}, {A}, 0, true},
        {"sign, S in gear 4", 2, 2, 4, 100, {}, times(S, 40), 0, true},
        {"sign, S in gear 5 stops at 80", 2, 2, 5, 120, {}, times(S, 60), 0, false},
        {"sign, DOWN then S",
         2,
         2,
         5,
         120,
         {},
         [&] {
             // Leaving gear 5 first is what makes the brake work below 80; sixty presses then
             // bring 120 down to 60, the highest speed that passes the sign.
             K keys{Down};
             const K s = times(S, 60);
             keys.insert(keys.end(), s.begin(), s.end());
             return keys;
         }(),
         0,
         true},
        {"red light, S in neutral", 2, 3, 3, 70, {}, {Down, Down, Down, S}, 0, true},
        {"red light, neutral alone rolls on", 2, 3, 3, 70, {}, {Down, Down, Down}, 0, false},
        {"red light, S in gear 1 down to 5, then 0", 2, 3, 1, 30, {}, times(S, 26), 0, true},
        {"red light, S in gear 1 above 40", 2, 3, 1, 60, {}, {S}, 0, true},
        {"red light, S in gear 2 stops at 10", 2, 4, 2, 30, {}, times(S, 40), 0, false},
        {"red light, the handbrake over five seconds", 2, 4, 3, 70, {}, {Space}, 5, true},
        {"red light, the handbrake over four seconds", 2, 4, 3, 70, {}, {Space}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        ActivateAndStartEngine();
        form.Preset(TrackBar::TrackBar2, 1);
        form.Preset(TrackBar::TrackBar3, 1); // straight, and no letter yet
        // A full tank keeps the ticks after the reaction from running into the empty-tank message.
        Car.FuelGauge = 1;
        PutInGear(c.gear);
        Car.Speed = c.speed;
        // These presses come before the event and set the starting position, for example steering
        // to the right, from which the reaction has to work.
        for (const std::uint16_t key : c.keys) {
            FormKeyDown(key);
        }
        UseTime(TimeGivingDraws(c.groupDraw, c.subDraw));
        Car.GenerateRoadEvent(20);
        // Switched only after the event has been made, so that the Timer1 ticks that follow cannot
        // draw a second one.
        UseTime(TimeGivingDraws(0, 0));
        ASSERT_EQ(PendingFlags().size(), 1u);
        for (const std::uint16_t key : c.reaction) {
            FormKeyDown(key);
        }
        for (int tick = 0; tick < c.ticks; ++tick) {
            Timer1Timer();
        }
        form.ClearCalls();

        Car.JudgeEvents(9);

        EXPECT_EQ(PendingFlags().empty(), c.passes) << "at " << Car.Speed << " km/h";
    }
    for (const ExpectedReaction& expected : ExpectedReactions()) {
        EXPECT_NE(expected.reaction.find(PictureOf(expected.kind)), std::string_view::npos)
            << "each reaction names its picture";
    }
}

TEST_F(JudgingTest, JudgingHappensOnlyWhenTheCountIsNine) {
    ActivateAndStartEngine();
    Car.HazardLeft = Car.SpeedLimit = Car.RedLightB = 1;
    Car.Speed = 100;

    // The count has to be exactly 9. The later values 10 and 11 do not catch up on a missed
    // judging, and the sign is not ignored for -9.
    for (std::int32_t count : {0, 1, 8, 10, 11, -9}) {
        Car.JudgeEvents(count);
    }

    EXPECT_TRUE(form.Calls().empty());
    EXPECT_EQ(PendingFlags().size(), 3u);
}

TEST_F(JudgingTest, TwoObstaclesAreJudgedAgainstTheLaterLetter) {
    struct Case {
        char steering;
        Calls calls;
        std::vector<std::string> pendingAfter;
    };
    // There is one required letter for both obstacles, and the second event has set it to R.
    // Steering right therefore passes the obstacle on the left too, and steering left fails both.
    const Case cases[] = {
        {'R', {good, good}, {}},
        {'L',
         {"Picture:4.bmp", accident, "Picture:4.bmp", accident},
         {"HazardLeft", "HazardRight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steering);
        ResetProgramState();
        ActivateAndStartEngine();
        Car.Speed = 50;
        UseTime(TimeGivingDraws(1, 1));
        Car.GenerateRoadEvent(20);
        UseTime(TimeGivingDraws(1, 2));
        Car.GenerateRoadEvent(40);
        Car.Steering = c.steering;
        form.ClearCalls();

        Car.JudgeEvents(9);

        EXPECT_EQ(form.Calls(), c.calls);
        EXPECT_EQ(PendingFlags(), c.pendingAfter);
    }
}

TEST_F(JudgingTest, AtStandstillEveryPendingEventPassesInOrderEachClearedAfterItsMessage) {
    ActivateAndStartEngine();
    // The car stands still, which passes each of these six flags whatever the steering, so only
    // the order and the moment of clearing are under test.
    for (int i = 0; i < 6; ++i) {
        Car.*(allFlags[i].flag) = 1;
    }
    std::vector<std::vector<std::string>> pendingWhileOpen;
    // Takes a copy of the flags while the message is open. The flag being judged is still in it,
    // which shows that it is cleared only after the message has closed.
    form.whileMessageOpen = [&](const std::string&) { pendingWhileOpen.push_back(PendingFlags()); };

    Car.JudgeEvents(9);

    EXPECT_EQ(form.Calls(), Calls(6, good));
    const std::vector<std::vector<std::string>> expected = {
        {"HazardLeft", "HazardRight", "HazardCentre", "SpeedLimit", "RedLightA", "RedLightB"},
        {"HazardRight", "HazardCentre", "SpeedLimit", "RedLightA", "RedLightB"},
        {"HazardCentre", "SpeedLimit", "RedLightA", "RedLightB"},
        {"SpeedLimit", "RedLightA", "RedLightB"},
        {"RedLightA", "RedLightB"},
        {"RedLightB"},
    };
    EXPECT_EQ(pendingWhileOpen, expected);
    EXPECT_TRUE(PendingFlags().empty());
}

TEST_F(JudgingTest, FailedEventsStayPendingAndAreJudgedAgainEveryCycle) {
    ActivateAndStartEngine();
    Car.Speed = 100;
    Car.Steering = 'N';
    Car.RequiredSteering = 'L';
    Car.HazardLeft = Car.SpeedLimit = Car.RedLightA = 1;
    const Calls oneMoment{"Label25=9", "Picture:4.bmp", accident, "Picture:8.bmp",
                          accident,    "Picture:8.bmp", accident};

    // Nine ticks reach the first judging and eleven more the second. Counting from 0, these are
    // ticks 8 and 19.
    for (int tick = 0; tick < 9 + 11; ++tick) {
        if (tick == 8 || tick == 19) {
            // Cleared just before the judging tick, so that the comparison covers this tick and
            // not the counts leading up to it.
            form.ClearCalls();
        }
        Timer2Timer();
        if (tick == 8 || tick == 19) {
            EXPECT_EQ(form.Calls(), oneMoment);
        }
    }
    // Three accidents each load a picture into the same place, so the one from the last flag
    // judged remains.
    EXPECT_EQ(form.Picture(), "8.bmp");
    EXPECT_EQ(PendingFlags(), (std::vector<std::string>{"HazardLeft", "SpeedLimit", "RedLightA"}));
}

TEST_F(JudgingTest, MissingAccidentPictureAbandonsTheRestOfTheJudgingMoment) {
    ActivateAndStartEngine();
    Car.Speed = 100;
    Car.RequiredSteering = 'L';
    Car.HazardLeft = Car.SpeedLimit = 1;
    // One tick before the judging, so the next Timer2 tick reaches 9 without eight others in front
    // of it.
    ReactionTicks = 8;
    form.missingPictures = {"4.bmp"};

    EXPECT_THROW(Timer2Timer(), PictureLoadError);

    EXPECT_EQ(form.Calls(), Calls{"Label25=9"}) << "no log line, SpeedLimit not judged";
    EXPECT_EQ(PendingFlags(), (std::vector<std::string>{"HazardLeft", "SpeedLimit"}));

    form.missingPictures.clear();
    form.ClearCalls();
    // Nothing was judged or cleared in the abandoned tick, but the count did reach 9, so a full
    // cycle of eleven has to pass before both flags come up again.
    for (int tick = 0; tick < 11; ++tick) {
        Timer2Timer();
    }
    EXPECT_EQ(form.Calls().back(), accident);
    EXPECT_EQ(form.Picture(), "8.bmp") << "the next moment judges both";
}

// The window's message box runs a nested event loop in which both timers keep ticking; the
// recorder's message runs the ticks itself.
TEST_F(JudgingTest, ASecondGoodOpensOverTheFirstWhenTheMessageStaysOpenAWholeCycle) {
    ActivateAndStartEngine();
    Car.HazardLeft = 1;
    ReactionTicks = 8;
    int depth = 0;
    form.whileMessageOpen = [&](const std::string&) {
        // Only the outer message runs ticks. Without the depth check the second message would
        // start another cycle inside itself, and so on without end.
        if (++depth == 1) {
            for (int tick = 0; tick < 11; ++tick) {
                Timer2Timer();
            }
        }
        --depth;
    };

    Timer2Timer();

    // The flag stays set while the first message is open, so the nested cycle from 10 through the
    // silent tick to 9 judges it again and opens a second message for the same event.
    EXPECT_EQ(form.Calls(), (Calls{"Label25=9", good, "Label25=10", "Label25=1", "Label25=2",
                                   "Label25=3", "Label25=4", "Label25=5", "Label25=6", "Label25=7",
                                   "Label25=8", "Label25=9", good}));
    EXPECT_TRUE(PendingFlags().empty());
}

TEST_F(JudgingTest, AfterAMessageTheNextFlagIsJudgedWithTheSpeedReachedMeanwhile) {
    ActivateAndStartEngine();
    Car.Speed = 10;
    FormKeyDown(VirtualKey::Space);
    Car.Steering = Car.RequiredSteering = 'L';
    Car.HazardLeft = Car.RedLightA = 1;
    ReactionTicks = 8;
    form.ClearCalls();
    bool ticked = false;
    form.whileMessageOpen = [&](const std::string&) {
        // The first of the two messages runs the tick; the second must not run another, or the
        // recorded calls would go on past the moment tested.
        if (!ticked) {
            ticked = true;
            Timer1Timer(); // the handbrake stops the car while the first message is open
        }
    };

    Timer2Timer();

    // The handbrake takes 15 from 10 km/h and the speed stops at 0. The red light is judged after
    // that and passes, although at the start of the same moment the car was still moving.
    EXPECT_EQ(form.Calls(), (Calls{"Label25=9", good, "Label3=1", "Label2=0", "Label1=0", "Edit1=0",
                                   "Refresh", "DrawZeroNeedles", good}));
    EXPECT_TRUE(PendingFlags().empty());
}

TEST_F(JudgingTest, AnEventDrawnWhileAMessageIsOpenIsJudgedByTheSameMoment) {
    ActivateAndStartEngine();
    Car.Speed = 50;
    Car.Steering = Car.RequiredSteering = 'L';
    Car.HazardLeft = 1;
    SetClock(0, 0, 19);
    FormKeyDown(VirtualKey::V); // full tank: the tick at :20 only takes a fuel step
    // The nested tick goes from second 19 to 20 and draws an obstacle on the right, which also
    // changes the required letter from L to R.
    UseTime(TimeGivingDraws(1, 2));
    ReactionTicks = 8;
    form.ClearCalls();
    bool ticked = false;
    form.whileMessageOpen = [&](const std::string&) {
        if (!ticked) {
            ticked = true;
            Timer1Timer();
        }
    };

    Timer2Timer();

    // HazardRight is looked at after HazardLeft, so a flag set during the first message is still
    // reached. Steering is L, the letter is now R and the speed is 50: an accident without any
    // time to react.
    EXPECT_EQ(form.CallsBesideClock(),
              (Calls{"Label25=9", good, "TrackBar2=2", "Picture:2.bmp",
                     "Memo1+На дорозі зявилася небезпека з права", "Picture:4.bmp", accident}));
    EXPECT_EQ(PendingFlags(), std::vector<std::string>{"HazardRight"});
}

TEST_F(JudgingTest, TheEmptyTankMessageOpensAgainAMinuteLaterWhileTheFirstIsOpen) {
    ActivateAndStartEngine();
    Car.FuelGauge = 5;
    Car.Speed = 100;
    SetClock(0, 0, 19);
    int depth = 0;
    form.whileMessageOpen = [&](const std::string&) {
        if (++depth == 1) {
            // The first message opens at 0:0:20, so sixty nested ticks end at 0:1:20, the next
            // time the empty tank is reported.
            for (int tick = 0; tick < 60; ++tick) {
                Timer1Timer();
            }
        }
        --depth;
    };

    Timer1Timer();

    // 61 ticks of coasting: the nested block and then the first one show the speed of now.
    const std::string message = "Message:Топливо відсутне. Будь ласка заправте!";
    const Calls block{"Edit3=Стан: Топлива 0", "Memo1+Бак пустий заправте", "Edit1=39"};
    Calls expected{message, message};
    // The nested tick finishes first and writes its block, then the outer one resumes behind its
    // message. Both read the speed only then, 100 less 61, so both show 39.
    expected.insert(expected.end(), block.begin(), block.end());
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(form.CallsBesideClock(), expected);
    EXPECT_EQ(ClockText(), "0:1:20");
    EXPECT_EQ(Car.Speed, 39);
}

} // namespace
} // namespace drivesim::testing

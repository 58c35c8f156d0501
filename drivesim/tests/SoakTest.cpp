// Random key presses, menu clicks and ticks, with messages that let ticks run inside them and
// pictures that sometimes fail: the car's ranges hold after every call.
#include "CarFixture.h"

#include "model/DriveRecord.h"

#include <algorithm>
#include <array>
#include <random>

namespace drivesim::testing {
namespace {

void ExpectRangesHold(const RecordingDashboard& form) {
    ASSERT_GE(Car.Gear, 0);
    ASSERT_LE(Car.Gear, 5);
    ASSERT_EQ(Car.Gear, form.Position(TrackBar::TrackBar1));
    ASSERT_GE(Car.FuelGauge, 1);
    ASSERT_LE(Car.FuelGauge, 5);
    ASSERT_EQ(Car.FuelGauge, form.Position(TrackBar::TrackBar2));
    ASSERT_GE(Car.Speed, 0);
    ASSERT_LE(Car.Speed, 180);
    ASSERT_GE(ReactionTicks, 0);
    ASSERT_LE(ReactionTicks, 10);
    ASSERT_TRUE(Hours >= 0 && Hours < 24 && Minutes >= 0 && Minutes < 60 && Seconds >= 0 &&
                Seconds < 60);
}

using SoakTest = CarTest;

TEST_F(SoakTest, RandomKeysAndTicksKeepGearGaugeAndSpeedInRange) {
    const unsigned seed = 20240611;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    std::time_t now = 1'700'000'000;
    SetTimeSource([&now] { return now; });
    form.StopRecording();
    const std::array<std::uint16_t, 12> keys{
        VirtualKey::D, VirtualKey::A, VirtualKey::Down,  VirtualKey::Up,
        VirtualKey::W, VirtualKey::S, VirtualKey::Enter, VirtualKey::Space,
        VirtualKey::V, VirtualKey::Z, std::uint16_t{81}, std::uint16_t{0}};

    std::int32_t topSpeed = 0;
    int passes = 0;
    int emptyTanks = 0;
    // An escaping picture error ends the handler, as at the window's error boundary.
    auto call = [&](void (*handler)()) {
        try {
            handler();
        } catch (const PictureLoadError&) {
        }
    };
    auto tick = [&] {
        now += below(2);
        call(below(2) == 0 ? Timer1Timer : Timer2Timer);
    };
    int depth = 0;
    // Only the timers reach the program while a message is open; keys go to the message.
    form.whileMessageOpen = [&](const std::string& text) {
        passes += text == "G-O-O-D" ? 1 : 0;
        emptyTanks += text == "Топливо відсутне. Будь ласка заправте!" ? 1 : 0;
        if (depth < 2) {
            ++depth;
            for (int nested = below(4); nested > 0; --nested) {
                tick();
                ExpectRangesHold(form);
            }
            --depth;
        }
    };

    FormActivate();
    int calls = 0;
    while (calls < 200'000 && !HasFatalFailure()) {
        form.missingPictures.clear();
        if (below(50) == 0) {
            form.missingPictures = {"1.bmp", "4.bmp", "8.bmp"};
        }
        // Bursts: a held key repeats, and the timers run on for a while between presses.
        const int action = below(3);
        const std::uint16_t key =
            keys[static_cast<std::size_t>(below(static_cast<int>(keys.size())))];
        int repeats = 1;
        if (action == 0) {
            repeats += below(40);
        } else if (key == VirtualKey::W) {
            repeats += below(200);
        } else if (key == VirtualKey::Up) {
            repeats += below(6);
        }
        for (int repeat = 0; repeat < repeats && !HasFatalFailure(); ++repeat, ++calls) {
            if (action == 0) {
                tick();
            } else if (below(20) == 0) {
                below(2) == 0 ? N4Click() : N5Click();
            } else {
                FormKeyDown(key);
            }
            ExpectRangesHold(form);
            topSpeed = std::max(topSpeed, Car.Speed);
        }
    }
    // The run is worth something only if it reached what the ranges guard.
    EXPECT_EQ(topSpeed, 180);
    EXPECT_GT(passes, 0);
    EXPECT_GT(emptyTanks, 0);
    const auto& memo = form.Memo1();
    EXPECT_NE(std::find(memo.begin(), memo.end(), "A-V-A-R-I-A"), memo.end());

    // The drive's record counts what the car did, as its messages and log lines tell it.
    const auto lines = [&memo](const char* line) {
        return static_cast<std::int64_t>(std::count(memo.begin(), memo.end(), line));
    };
    EXPECT_EQ(Drive.TopSpeed(), topSpeed);
    EXPECT_EQ(Drive.Passes(), passes);
    EXPECT_EQ(Drive.Accidents(), lines("A-V-A-R-I-A"));
    EXPECT_EQ(Drive.Refuels(), lines("Заправка здійснена успішно"));
    EXPECT_EQ(Drive.Repairs(), lines("Машина успішно відремонтована"));
    EXPECT_LE(Drive.SecondsMoving(), Drive.SecondsDriven());
    EXPECT_LE(static_cast<std::int64_t>(Drive.Events().size()), Drive.EventsMet());
    EXPECT_GT(Drive.EventsMet(), 0);
}

} // namespace
} // namespace drivesim::testing

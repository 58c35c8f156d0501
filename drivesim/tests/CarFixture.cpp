/*
 * Brings the program's global car, clock and time source into a known state around each test, and
 * moves the car on through its own handlers. Setup resets the state before it installs the
 * recorder and fixes the time; teardown detaches the recorder before it is destroyed with the
 * fixture.
 */
#include "CarFixture.h"

#include "model/RandomBelow.h"

namespace drivesim::testing {

std::time_t TimeGivingDraws(std::int32_t groupDraw, std::int32_t subDraw) {
    for (std::time_t time = 1; time < 1'000'000; ++time) {
        const int value = FirstValueOfSecond(time);
        // Both draws are remainders of the same first value: 16, for example, gives group draw 1
        // and sub-draw 1.
        if (value % 3 == groupDraw && value % 5 == subDraw) {
            return time;
        }
    }
    ADD_FAILURE() << "no seed gives draws " << groupDraw << ", " << subDraw;
    return 0;
}

std::string ClockText() {
    return std::to_string(Hours) + ":" + std::to_string(Minutes) + ":" + std::to_string(Seconds);
}

void CarTest::SetUp() {
    ResetProgramState();
    SetDashboard(&form);
    UseTime(TimeGivingDraws(0, 0));
}

void CarTest::TearDown() {
    SetDashboard(nullptr);
    SetTimeSource({});
    ResetProgramState();
}

void CarTest::ActivateAndStartEngine() {
    FormActivate();
    FormKeyDown(VirtualKey::Enter);
    form.ClearCalls();
}

void CarTest::PutInGear(std::int32_t gear) {
    form.Preset(TrackBar::TrackBar1, gear);
    // Read back from the slider so that the record and the control agree.
    Car.Gear = form.Position(TrackBar::TrackBar1);
}

void CarTest::UseTime(std::time_t time) {
    SetTimeSource([time] { return time; });
}

void CarTest::SetClock(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    Hours = hours;
    Minutes = minutes;
    Seconds = seconds;
}

} // namespace drivesim::testing

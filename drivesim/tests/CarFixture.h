#pragma once

#include "RecordingDashboard.h"
#include "model/Avtomobil.h"
#include "model/Dashboard.h"
#include "model/HandlerLogic.h"
#include "model/RandomBelow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace drivesim::testing {

// A calendar time at which RandomBelow's draws give `groupDraw` for the group draw
// (RandomBelow(3)) and `subDraw` for the draw that follows it (RandomBelow(5)). Both draws of
// one second start from the same seed, so this searches seeds with the C runtime's own rand.
std::time_t TimeGivingDraws(std::int32_t groupDraw, std::int32_t subDraw);

// The clock as the labels show it, "h:m:s".
std::string ClockText();

using Calls = std::vector<std::string>;

// A fresh program with the recorder as its main window. Draws give no event unless a test
// picks another time.
class CarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The car as activation leaves it, the start prompt closed, then Enter; calls cleared.
    void ActivateAndStartEngine();
    // Engages a gear as the gear keys would leave it, without recording.
    void PutInGear(std::int32_t gear);
    void UseTime(std::time_t time);
    void SetClock(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);

    RecordingDashboard form;
};

} // namespace drivesim::testing

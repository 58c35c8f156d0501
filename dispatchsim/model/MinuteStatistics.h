#pragma once

#include <cstdint>

// The run as it stands at the end of the tick that brings the clock to `minute`, before that
// minute's orders are confirmed: what the statistics labels show then. Row 0 is the run as
// built, before the first tick. The waiting times are over the orders whose cars reached their
// pickup points in that tick; the mean is waitSum / pickedUp, none when pickedUp is 0.
struct MinuteStatistics {
    std::int64_t minute = 0;
    int carsOut = 0;
    int carsInGarage = 0;
    int ordersDone = 0;
    int ordersWaiting = 0; // accepted and not completed, those being driven included
    std::int64_t revenue = 0;
    int pickedUp = 0;
    std::int64_t waitSum = 0; // minutes
    int maxWait = 0;          // minutes; 0 when pickedUp is 0
    // The 95th percentile (nearest rank) of the waits of the pickups of this minute and the 59
    // before it; 0 when there were none.
    int waitP95LastHour = 0;

    friend bool operator==(const MinuteStatistics&, const MinuteStatistics&) = default;
};

static_assert(sizeof(MinuteStatistics) <= 64, "a run keeps a row for every minute");

#pragma once

#include "model/MinuteStatistics.h"
#include "model/PlacedOrder.h"

#include <cstdint>
#include <vector>

// What a run leaves to be studied afterwards: a row of statistics for every simulated minute
// and every order it accepted, with its minute, so that the run can be replayed. The run hands
// it each confirmation, each arrival at a pickup point and the end of each minute.
class RunRecord {
public:
    // Forgets everything: no run is built.
    void Clear();
    // A run is built: its row for minute 0.
    void Start(const MinuteStatistics& built);
    // Order `number` was accepted at `minute`, the minute of the last row. Numbers come one
    // after another within a run.
    void Placed(int number, int from, int to, std::int64_t minute);
    // The car of order `number` reached its pickup point at `minute`.
    void PickedUp(int number, std::int64_t minute);
    // The tick of `row.minute` has ended; the row's waiting times are filled in here.
    void EndMinute(MinuteStatistics row);

    const std::vector<MinuteStatistics>& Minutes() const { return minutes; }
    const std::vector<PlacedOrder>& Orders() const { return orders; }

private:
    // The minute orders[index] was placed at, from minuteStarts.
    std::size_t placedMinute(std::uint32_t index);

    std::vector<MinuteStatistics> minutes;
    std::vector<std::uint32_t> minuteStarts; // for each minute, the index of its first order
    std::vector<PlacedOrder> orders;
    std::size_t finger = 0; // the answer of the last placedMinute
    int firstNumber = 0;    // the number of orders[0]
    // The pickups of the tick under way.
    int pickedUp = 0;
    std::int64_t waitSum = 0;
    int maxWait = 0;
};

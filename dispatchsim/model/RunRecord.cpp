#include "model/RunRecord.h"

#include <algorithm>
#include <limits>

namespace {

int ClampedInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

void RunRecord::Clear() {
    minutes.clear();
    orders.clear();
    firstNumber = 0;
    pickedUp = 0;
    waitSum = 0;
    maxWait = 0;
}

void RunRecord::Start(const MinuteStatistics& built) {
    Clear();
    minutes.push_back(built);
}

void RunRecord::Placed(int number, int from, int to, std::int64_t minute) {
    if (orders.empty())
        firstNumber = number;
    orders.push_back(PlacedOrder{ClampedInt(minute), from, to});
}

void RunRecord::PickedUp(int number, std::int64_t minute) {
    const std::int64_t index = std::int64_t{number} - firstNumber;
    if (index < 0 || index >= static_cast<std::int64_t>(orders.size()))
        return; // not an order of this record
    const int wait = ClampedInt(minute - orders[static_cast<std::size_t>(index)].minute);
    ++pickedUp;
    waitSum += wait;
    maxWait = std::max(maxWait, wait);
}

void RunRecord::EndMinute(MinuteStatistics row) {
    row.pickedUp = pickedUp;
    row.waitSum = waitSum;
    row.maxWait = maxWait;
    minutes.push_back(row);
    pickedUp = 0;
    waitSum = 0;
    maxWait = 0;
}

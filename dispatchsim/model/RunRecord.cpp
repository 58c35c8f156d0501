#include "model/RunRecord.h"

#include <algorithm>
#include <limits>

namespace {

int ClampedInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// A run has no end set in advance, so its rows and orders grow with it. Doubling would leave up
// to half of the storage unused; growing by a fraction keeps a minute (its row and where its
// orders start) within 64 bytes and an order within 16 bytes as allocated, for a few more copies
// of what is small and trivially copied.
template <class Row>
void MakeRoom(std::vector<Row>& rows, std::size_t fraction, std::size_t least) {
    if (rows.size() == rows.capacity())
        rows.reserve(rows.size() + std::max(rows.size() / fraction, least));
}

} // namespace

void RunRecord::Clear() {
    // A long run's storage is not kept for the next, which may be short.
    minutes = {};
    minuteStarts = {};
    orders = {};
    firstNumber = 0;
    finger = 0;
    pickedUp = 0;
    waitSum = 0;
    maxWait = 0;
}

void RunRecord::Start(const MinuteStatistics& built) {
    Clear();
    minutes.push_back(built);
    minuteStarts.push_back(0);
}

void RunRecord::Placed(int number, int from, int to, std::int64_t minute) {
    if (orders.empty())
        firstNumber = number;
    MakeRoom(orders, 3, 1024); // 12 bytes an order, at most 16 as allocated from 3072 on
    orders.push_back(PlacedOrder{ClampedInt(minute), from, to});
}

void RunRecord::PickedUp(int number, std::int64_t minute) {
    const std::int64_t index = std::int64_t{number} - firstNumber;
    if (index < 0 || index >= static_cast<std::int64_t>(orders.size()))
        return; // not an order of this record
    const int wait = ClampedInt(
        minute - static_cast<std::int64_t>(placedMinute(static_cast<std::uint32_t>(index))));
    ++pickedUp;
    waitSum += wait;
    maxWait = std::max(maxWait, wait);
}

std::size_t RunRecord::placedMinute(std::uint32_t index) {
    // The last minute whose orders start at or before the order: found by galloping from the
    // previous pickup's minute, then halving. The starts of a long run fit in the nearest
    // caches, where the orders a long queue picks up do not; a tick's pickups come by number, so
    // each search starts next to its answer.
    const auto starts = [this](std::size_t m) { return minuteStarts[m]; };
    std::size_t low = std::min(finger, minuteStarts.size() - 1);
    std::size_t high = low + 1; // the answer lies in [low, high)
    if (starts(low) <= index) {
        for (std::size_t step = 1; high < minuteStarts.size() && starts(high) <= index; step *= 2) {
            low = high;
            high = std::min(low + step, minuteStarts.size());
        }
    } else {
        for (std::size_t step = 1; starts(low) > index; step *= 2) { // starts(0) is 0
            high = low;
            low = low > step ? low - step : 0;
        }
    }
    const auto begin = minuteStarts.begin();
    finger = static_cast<std::size_t>(std::upper_bound(begin + static_cast<std::ptrdiff_t>(low),
                                                       begin + static_cast<std::ptrdiff_t>(high),
                                                       index) -
                                      begin - 1);
    return finger;
}

void RunRecord::EndMinute(MinuteStatistics row) {
    row.pickedUp = pickedUp;
    row.waitSum = waitSum;
    row.maxWait = maxWait;
    MakeRoom(minutes, 16, 64); // 56 + 4 bytes a minute, at most 64 as allocated from 1024 on
    MakeRoom(minuteStarts, 16, 64);
    minutes.push_back(row);
    minuteStarts.push_back(static_cast<std::uint32_t>(orders.size())); // numbers are ints
    pickedUp = 0;
    waitSum = 0;
    maxWait = 0;
}

#include "model/RunRecord.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

int ClampedInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// A run has no end set in advance, so its kept orders grow with it. Doubling would leave up to
// half of the storage unused; growing by a fraction keeps an order within 16 bytes as allocated,
// for a few more copies of what is small and trivially copied.
template <class Row>
void MakeRoom(std::vector<Row>& rows, std::size_t fraction, std::size_t least) {
    if (rows.size() == rows.capacity())
        rows.reserve(rows.size() + std::max(rows.size() / fraction, least));
}

} // namespace

void RunRecord::SetKeeping(bool keepTheMinutes, bool keepTheOrders) {
    keepMinutes = keepTheMinutes;
    keepOrders = keepTheOrders;
}

void RunRecord::SetStreams(MinuteStream minutesTo, OrderStream ordersTo) {
    minuteStream = std::move(minutesTo);
    orderStream = std::move(ordersTo);
}

void RunRecord::SetMinuteSpill(MinuteRows::Spill* spill, std::size_t keptBlocks,
                               std::size_t blockRows) {
    minuteSpill = {spill, keptBlocks, blockRows};
}

void RunRecord::Clear() {
    // A long run's storage is not kept for the next, which may be short.
    minutes.clear();
    minutes.SetSpill(minuteSpill.spill, minuteSpill.keptBlocks, minuteSpill.blockRows);
    orders = {};
    last = {};
    placedCount = 0;
    nextNumber = 0;
    pending = {};
    pendingHead = 0;
    finger = 0;
    waits.Clear();
    lastHour.Clear();
    carMinutesOut = 0;
    pickedUp = 0;
    waitSum = 0;
    maxWait = 0;
}

void RunRecord::Start(const MinuteStatistics& built) {
    Clear();
    last = built;
    if (keepMinutes)
        minutes.push_back(built);
    if (minuteStream)
        minuteStream(built);
}

void RunRecord::Placed(int number, int from, int to, std::int64_t minute) {
    const PlacedOrder order{ClampedInt(minute), from, to};
    ++placedCount;
    nextNumber = number;
    if (pending.size() == pendingHead || pending.back().minute != minute ||
        pending.back().waiting == std::numeric_limits<int>::max())
        pending.push_back(WaitingMinute{minute, number, 0});
    ++pending.back().waiting;
    if (keepOrders) {
        MakeRoom(orders, 3, 1024); // 12 bytes an order, at most 16 as allocated from 3072 on
        orders.push_back(order);
    }
    if (orderStream)
        orderStream(order);
}

std::size_t RunRecord::pendingEntry(int number) {
    // The last minute whose orders start at or before the order: found by galloping from the
    // previous pickup's minute, then halving. The minutes of a long run fit in the nearest
    // caches, where the orders a long queue picks up do not; a tick's pickups come by number, so
    // each search starts next to its answer.
    const auto starts = [this](std::size_t m) { return pending[m].firstNumber; };
    const std::size_t end = pending.size();
    std::size_t low = std::clamp(finger, pendingHead, end - 1);
    std::size_t high = low + 1; // the answer lies in [low, high)
    if (starts(low) <= number) {
        for (std::size_t step = 1; high < end && starts(high) <= number; step *= 2) {
            low = high;
            high = std::min(low + step, end);
        }
    } else {
        for (std::size_t step = 1; starts(low) > number; step *= 2) { // starts(head) <= number
            high = low;
            low = low - pendingHead > step ? low - step : pendingHead;
        }
    }
    const auto begin = pending.begin();
    finger = static_cast<std::size_t>(
        std::upper_bound(begin + static_cast<std::ptrdiff_t>(low),
                         begin + static_cast<std::ptrdiff_t>(high), number,
                         [](int n, const WaitingMinute& m) { return n < m.firstNumber; }) -
        begin - 1);
    return finger;
}

void RunRecord::dropPickedUpMinutes() {
    while (pendingHead < pending.size() && pending[pendingHead].waiting == 0)
        ++pendingHead;
    // The minutes before the head are gone for good: moved out once they are half the store, so
    // each entry is moved a bounded number of times.
    if (pendingHead >= 1024 && pendingHead * 2 >= pending.size()) {
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pendingHead));
        finger = finger > pendingHead ? finger - pendingHead : 0;
        pendingHead = 0;
    }
}

void RunRecord::EndMinute(MinuteStatistics row) {
    row.pickedUp = pickedUp;
    row.waitSum = waitSum;
    row.maxWait = maxWait;
    row.waitP95LastHour = lastHour.EndMinute();
    carMinutesOut += row.carsOut;
    last = row;
    if (keepMinutes)
        minutes.push_back(row); // in blocks of the rows' own size: 56 bytes a minute
    if (minuteStream)
        minuteStream(row);
    pickedUp = 0;
    waitSum = 0;
    maxWait = 0;
}

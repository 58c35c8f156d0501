#pragma once

#include "model/LastHourWaits.h"
#include "model/MinuteRows.h"
#include "model/MinuteStatistics.h"
#include "model/PlacedOrder.h"
#include "model/WaitHistogram.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

// What a run leaves to be studied afterwards: a row of statistics for every simulated minute
// and every order it accepted, with its minute, so that the run can be replayed; and the
// figures of its summary (every wait, the cars out over the minutes). The run hands it each
// confirmation, each arrival at a pickup point and the end of each minute.
//
// The rows and orders are kept or handed to streams as they come and forgotten (as a run from the
// command line writes its files), so that what a run keeps does not grow with its length. The
// window keeps the rows, whose older blocks it spills into a temporary file (SetMinuteSpill),
// and streams the orders into a spool of its own. The waits of the orders not yet picked up need
// only their minutes, and only while they wait.
class RunRecord {
public:
    using MinuteStream = std::function<void(const MinuteStatistics&)>;
    using OrderStream = std::function<void(const PlacedOrder&)>;

    // What is kept and where rows and orders go besides; it stays from one run to the next.
    // By default both are kept and nothing is streamed.
    void SetKeeping(bool keepMinutes, bool keepOrders);
    void SetStreams(MinuteStream minutes, OrderStream orders);
    // Where the kept rows' older blocks go (none: all stay in memory); see MinuteRows::SetSpill.
    // Taken at the next Clear() or Start().
    void SetMinuteSpill(MinuteRows::Spill* spill, std::size_t keptBlocks = MinuteRows::kKeptBlocks,
                        std::size_t blockRows = MinuteRows::kBlockRows);
    // After the spill could not take a block (MinuteSpillError(), an errno): tries again.
    int MinuteSpillError() const { return minutes.SpillError(); }
    void RetryMinuteSpill() { minutes.RetrySpill(); }

    // Forgets everything: no run is built.
    void Clear();
    // A run is built: its row for minute 0.
    void Start(const MinuteStatistics& built);
    // Order `number` was accepted at `minute`, the minute of the last row. Numbers come one
    // after another within a run.
    void Placed(int number, int from, int to, std::int64_t minute);
    // The car of order `number` reached its pickup point at `minute`. Inline, with the look-up
    // of the order's minute where it most often is: every pickup of a run comes here.
    void PickedUp(int number, std::int64_t minute) {
        if (pending.size() == pendingHead || number < pending[pendingHead].firstNumber ||
            number > nextNumber)
            return; // not an order of this record
        const std::size_t entry = entryOf(number);
        WaitingMinute& placed = pending[entry];
        const int wait = static_cast<int>(
            std::clamp<std::int64_t>(minute - placed.minute, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
        --placed.waiting;
        waits.Add(wait);
        lastHour.Add(wait);
        ++pickedUp;
        waitSum += wait;
        maxWait = std::max(maxWait, wait);
        // A record that keeps its orders keeps their minutes too (an order picked up again, as a
        // test may, still finds its minute); one that streams them forgets a minute once every
        // order of it was picked up.
        if (!keepOrders && entry == pendingHead)
            dropPickedUpMinutes();
    }
    // The tick of `row.minute` has ended; the row's waiting times are filled in here.
    void EndMinute(MinuteStatistics row);

    // Empty when not kept.
    const MinuteRows& Minutes() const { return minutes; }
    const std::vector<PlacedOrder>& Orders() const { return orders; }

    // The last row (row 0 of a run as built; all zero when none).
    const MinuteStatistics& LastRow() const { return last; }
    // The waits of every order picked up since the build.
    const WaitHistogram& Waits() const { return waits; }
    // The cars out of the garage, summed over the rows after row 0.
    std::int64_t CarMinutesOut() const { return carMinutesOut; }
    // The orders accepted since the build.
    std::int64_t OrderCount() const { return placedCount; }
    // The minutes held for the waits of orders not picked up yet (a record that streams holds
    // no others): what it keeps beside its figures.
    std::size_t HeldMinutes() const { return pending.size() - pendingHead; }

private:
    // The orders of one minute that are not all picked up yet.
    struct WaitingMinute {
        std::int64_t minute = 0;
        int firstNumber = 0; // the number of its first order
        int waiting = 0;     // of its orders, those not picked up yet
    };
    // The entry of order `number`, from `pending`: most often the previous pickup's or the one
    // after it, since a tick's pickups come by number; else pendingEntry() gallops to it.
    std::size_t entryOf(int number) {
        const std::size_t end = pending.size();
        const std::size_t at = std::clamp(finger, pendingHead, end - 1);
        if (pending[at].firstNumber <= number) {
            if (at + 1 == end || number < pending[at + 1].firstNumber)
                return finger = at;
            if (at + 2 == end || number < pending[at + 2].firstNumber)
                return finger = at + 1;
        }
        return pendingEntry(number);
    }
    std::size_t pendingEntry(int number);
    void dropPickedUpMinutes();

    bool keepMinutes = true;
    bool keepOrders = true;
    MinuteStream minuteStream;
    OrderStream orderStream;

    MinuteRows minutes;
    struct SpillShape {
        MinuteRows::Spill* spill = nullptr;
        std::size_t keptBlocks = MinuteRows::kKeptBlocks;
        std::size_t blockRows = MinuteRows::kBlockRows;
    } minuteSpill;
    std::vector<PlacedOrder> orders;
    MinuteStatistics last;
    std::int64_t placedCount = 0;
    int nextNumber = 0; // the number the next order gets: numbers come one after another
    // Minutes with orders waiting for their cars, oldest first, from pending[pendingHead] on.
    std::vector<WaitingMinute> pending;
    std::size_t pendingHead = 0;
    std::size_t finger = 0; // the answer of the last pendingEntry
    WaitHistogram waits;
    LastHourWaits lastHour;
    std::int64_t carMinutesOut = 0;
    // The pickups of the tick under way.
    int pickedUp = 0;
    std::int64_t waitSum = 0;
    int maxWait = 0;
};

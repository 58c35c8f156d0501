#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The waits of the orders picked up in the last hour of a run (the minute under way and the 59
// before it), counted by their length in whole minutes, so that the 95th percentile of that hour
// is exact at every minute. Its memory follows the longest wait and the pickups of one hour,
// never the run's length.
class LastHourWaits {
public:
    static constexpr std::size_t kMinutes = 60;

    void Clear();
    // A pickup in the minute under way; a negative wait counts as 0. Inline: a run adds one at
    // every pickup.
    void Add(int wait) {
        const auto w = static_cast<std::size_t>(wait > 0 ? wait : 0);
        if (w >= counts.size())
            grow(w);
        ++counts[w];
        ++count;
        top = w > top ? w : top;
        byMinute[current].push_back(static_cast<int>(w));
    }
    // The minute under way has ended: the 95th percentile by nearest rank (the smallest wait w
    // such that at least 95 % of the hour's waits are at most w) of the waits of this minute and
    // the 59 before it, 0 when there are none. The next minute then begins, and the waits of the
    // minute an hour before it leave.
    int EndMinute();

private:
    void grow(std::size_t wait);

    std::array<std::vector<int>, kMinutes> byMinute; // a ring: the waits of each minute
    std::size_t current = 0;
    std::vector<std::int64_t> counts; // counts[w]: the hour's waits of w minutes
    std::int64_t count = 0;
    std::size_t top = 0; // no wait of the hour is longer
};

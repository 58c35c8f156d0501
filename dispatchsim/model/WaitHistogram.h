#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The waits of a run's orders in whole minutes, as a count for every minute up to the longest:
// its memory follows the longest wait, never the number of orders. Percentiles are exact.
class WaitHistogram {
public:
    void Clear();
    // One more wait; a negative one counts as 0. Inline: a run adds one at every pickup.
    void Add(std::int64_t minutes) {
        const auto wait = static_cast<std::size_t>(minutes > 0 ? minutes : 0);
        if (wait >= counts.size())
            grow(wait);
        ++counts[wait];
        ++count;
        sum += static_cast<std::int64_t>(wait);
    }

    std::int64_t Count() const { return count; }
    std::int64_t Sum() const { return sum; }
    // By nearest rank: the smallest wait w such that at least `percent` % of the waits are at
    // most w (1 <= percent <= 100; the median is the 50th). None when there are no waits.
    std::optional<std::int64_t> Percentile(int percent) const;
    std::optional<std::int64_t> Max() const;

private:
    void grow(std::size_t wait);

    std::vector<std::int64_t> counts; // counts[w]: the waits of w minutes
    std::int64_t count = 0;
    std::int64_t sum = 0;
};

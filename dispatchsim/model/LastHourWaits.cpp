#include "model/LastHourWaits.h"

#include <algorithm>

void LastHourWaits::Clear() {
    for (std::vector<int>& minute : byMinute)
        minute.clear();
    current = 0;
    counts.clear();
    count = 0;
    top = 0;
}

void LastHourWaits::grow(std::size_t wait) {
    counts.resize(std::max(wait + 1, counts.size() + counts.size() / 2));
}

int LastHourWaits::EndMinute() {
    int percentile = 0;
    if (count > 0) {
        while (counts[top] == 0)
            --top;
        // The answer is near the top: walked down from it, over at most the hour's longest
        // waits. rank = ceil(0.95 count); w goes down while the waits at most w - 1 still reach it.
        const std::int64_t rank = (95 * count + 99) / 100;
        std::size_t w = top;
        std::int64_t atMost = count; // the waits of at most w minutes
        while (w > 0 && atMost - counts[w] >= rank) {
            atMost -= counts[w];
            --w;
        }
        percentile = static_cast<int>(w);
    }
    current = (current + 1) % kMinutes;
    for (const int w : byMinute[current])
        --counts[static_cast<std::size_t>(w)];
    count -= static_cast<std::int64_t>(byMinute[current].size());
    byMinute[current].clear();
    return percentile;
}

#include "model/WaitHistogram.h"

#include <algorithm>

void WaitHistogram::Clear() {
    counts = {};
    count = 0;
    sum = 0;
}

void WaitHistogram::grow(std::size_t wait) {
    counts.resize(std::max(wait + 1, counts.size() + counts.size() / 2));
}

std::optional<std::int64_t> WaitHistogram::Percentile(int percent) const {
    if (count == 0)
        return std::nullopt;
    const std::int64_t p = std::clamp(percent, 1, 100);
    // The rank of the answer, counted from 1: at least p % of the waits, ceil(p · count / 100).
    // count is below 2^62, as it counts orders, so p · count does not overflow.
    const std::int64_t rank = (p * count + 99) / 100;
    std::int64_t seen = 0;
    for (std::size_t w = 0; w < counts.size(); ++w) {
        seen += counts[w];
        if (seen >= rank)
            return static_cast<std::int64_t>(w);
    }
    return Max();
}

std::optional<std::int64_t> WaitHistogram::Max() const {
    if (count == 0)
        return std::nullopt;
    std::size_t w = counts.size();
    while (w > 0 && counts[w - 1] == 0)
        --w;
    return static_cast<std::int64_t>(w) - 1;
}

/*
 * Adds orders to a car's queue and moves them forward. push() fills the near array first, but once
 * the block holds entries new ones go behind them, or they would overtake older orders. pop()
 * calls refillNear() when the near entries run out.
 */
#include "model/OrderQueue.h"

#include <algorithm>

void OrderQueue::push(Entry entry) {
    if (nearStart == nearEnd) // empty: the block behind is empty too
        nearStart = nearEnd = 0;
    if (restStart == static_cast<int>(rest.size()) && nearEnd < kNear)
        near[static_cast<std::size_t>(nearEnd++)] = entry;
    else
        rest.push_back(entry);
}

void OrderQueue::refillNear() {
    const auto left = static_cast<int>(rest.size()) - restStart;
    // The next few come from the block at once.
    const int taken = std::min(left, kNear);
    const auto first = rest.begin() + restStart;
    std::copy(first, first + taken, near.begin());
    nearStart = 0;
    nearEnd = taken;
    restStart += taken;
    if (restStart == static_cast<int>(rest.size())) {
        rest.clear();
        restStart = 0;
    } else if (restStart >= left - taken) {
        // Reached only when the dropped part is at least as long as what remains: with 6 entries,
        // 4 are taken and the other 2 move down.
        rest.erase(rest.begin(), rest.begin() + restStart);
        restStart = 0;
    }
}

std::vector<int> OrderQueue::numbers() const {
    std::vector<int> all;
    all.reserve(static_cast<std::size_t>(size()));
    for (int i = nearStart; i < nearEnd; ++i)
        all.push_back(near[static_cast<std::size_t>(i)].Number);
    for (std::size_t i = static_cast<std::size_t>(restStart); i < rest.size(); ++i)
        all.push_back(rest[i].Number);
    return all;
}

/*
 * Serves orders first in, first out: the two oldest sit in first and second, the others in rest
 * from restStart on, and pop moves each up one place.
 */
#include "model/OrderQueue.h"

void OrderQueue::push(Entry entry) {
    if (count == 0)
        first = entry;
    else if (count == 1)
        second = entry;
    else
        rest.push_back(entry);
    ++count;
}

void OrderQueue::pop() {
    first = second;
    if (count > 2) {
        second = rest[static_cast<std::size_t>(restStart++)];
        const auto left = static_cast<int>(rest.size()) - restStart;
        if (left == 0) {
            rest.clear();
            restStart = 0;
        } else if (restStart >= left) {
            // Runs once the served entries are at least as many as those left, so an erase moves
            // no more entries than were popped since the last one.
            rest.erase(rest.begin(), rest.begin() + restStart);
            restStart = 0;
        }
    }
    --count;
}

std::vector<int> OrderQueue::numbers() const {
    std::vector<int> all;
    all.reserve(static_cast<std::size_t>(count));
    if (count > 0)
        all.push_back(first.Number);
    if (count > 1)
        all.push_back(second.Number);
    for (std::size_t i = static_cast<std::size_t>(restStart); i < rest.size(); ++i)
        all.push_back(rest[i].Number);
    return all;
}

#pragma once

#include <array>
#include <cstddef>
#include <vector>

// A car's queue: the numbers of its orders, oldest first, each with the length of its own trip.
// The first few are kept in the queue itself and the rest in a block behind it. When the car
// completes its order the next one is at hand with the car; the block is read only when the
// orders kept with the car are used up, and then for the next few at once.
class OrderQueue {
public:
    struct Entry {
        int Number = 0;
        int Km = 0;
    };

    void push(Entry entry);
    void pop() { // the queue must not be empty
        if (++nearStart == nearEnd && restStart != static_cast<int>(rest.size()))
            refillNear();
    }
    const Entry& front() const { return near[static_cast<std::size_t>(nearStart)]; } // not empty
    int size() const { return nearEnd - nearStart + static_cast<int>(rest.size()) - restStart; }
    std::vector<int> numbers() const; // oldest first

private:
    static constexpr int kNear = 4;

    void refillNear(); // the entries kept near are used up and the block holds more

    // The oldest entries are near[nearStart] to near[nearEnd - 1]; there is one at least while
    // the queue is not empty.
    std::array<Entry, kNear> near{};
    int nearStart = 0;
    int nearEnd = 0;
    // The entries after those, from restStart on. Those taken are dropped from the front in
    // batches, so pop costs O(1) amortized while the rest stays one block.
    int restStart = 0;
    std::vector<Entry> rest;
};

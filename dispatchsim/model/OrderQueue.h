#pragma once

#include <cstddef>
#include <vector>

// A car's queue: the numbers of its orders, oldest first, each with the length of its own trip.
// The first two are kept in the queue itself and the rest in a block behind it, so that when the
// car completes its order the next one is at hand with the car, not a second read from memory
// away.
class OrderQueue {
public:
    struct Entry {
        int Number = 0;
        int Km = 0;
    };

    void push(Entry entry);
    void pop();                                  // the queue must not be empty
    const Entry& front() const { return first; } // the queue must not be empty
    int size() const { return count; }
    std::vector<int> numbers() const; // oldest first

private:
    Entry first;
    Entry second;
    int count = 0;
    // The entries after the first two, from restStart on. Those served are dropped from the front
    // in batches, so pop costs O(1) amortized while the rest stays one block.
    int restStart = 0;
    std::vector<Entry> rest;
};

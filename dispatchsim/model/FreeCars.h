#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The cars in the garage (State 0), by index. The first free car is the one an order goes to,
// so it is found without a search: one bit a car, and the lowest set bit of the lowest word that
// has one.
class FreeCars {
public:
    // Cars 0 .. count - 1, every one of them free. count >= 0.
    void reset(int count);
    void add(int car);    // the car is not free
    void remove(int car); // the car is free
    int lowest() const;   // -1 when none is free
    int count() const { return free; }

private:
    std::vector<std::uint64_t> words;
    mutable std::size_t firstWord = 0; // no bit is set below this word
    int free = 0;
};

/*
 * Keeps the free cars as set bits in 64-bit words; firstWord is a lower bound for the search,
 * pulled down by add and moved up by lowest.
 */
#include "model/FreeCars.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::size_t kBits = 64;

std::uint64_t BitOf(int car) {
    return std::uint64_t{1} << (static_cast<unsigned>(car) % kBits);
}

std::size_t WordOf(int car) {
    return static_cast<std::size_t>(car) / kBits;
}

} // namespace

void FreeCars::reset(int count) {
    const auto cars = static_cast<std::size_t>(count);
    words.assign((cars + kBits - 1) / kBits, ~std::uint64_t{0});
    // Clears the bits past the last car, so lowest never returns them: 70 cars take two words, the
    // second holding 2^6 - 1 = 63.
    if (cars % kBits != 0)
        words.back() = (std::uint64_t{1} << (cars % kBits)) - 1;
    firstWord = 0;
    free = count;
}

void FreeCars::add(int car) {
    words[WordOf(car)] |= BitOf(car);
    firstWord = std::min(firstWord, WordOf(car));
    ++free;
}

void FreeCars::remove(int car) {
    words[WordOf(car)] &= ~BitOf(car);
    --free;
}

int FreeCars::lowest() const {
    if (free == 0)
        return -1;
    while (words[firstWord] == 0)
        ++firstWord;
    return static_cast<int>(firstWord * kBits) + std::countr_zero(words[firstWord]);
}

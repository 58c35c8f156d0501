#pragma once

#include <array>
#include <cstdint>

// The sequence that std::srand(seed) followed by std::rand() gives in the GNU C library, drawn
// here without the library's lock, which costs more than the draw when a million cells are
// filled. The library's additive generator: 34 words from a multiplicative seeding, 310 draws
// discarded, each draw the sum of the words 31 and 3 places back, its lowest bit dropped.
class RandSequence {
public:
    explicit RandSequence(unsigned seed);

    // The next value of std::rand(), 0 to 2147483647.
    int Next() {
        const std::uint32_t value = words[front] + words[back];
        words[front] = value;
        front = front == kDegree - 1 ? 0 : front + 1;
        back = back == kDegree - 1 ? 0 : back + 1;
        return static_cast<int>(value >> 1);
    }

private:
    static constexpr unsigned kDegree = 31;
    std::array<std::uint32_t, kDegree> words{};
    unsigned front = 3; // the word that takes the sum
    unsigned back = 0;
};

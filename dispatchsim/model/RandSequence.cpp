#include "model/RandSequence.h"

RandSequence::RandSequence(unsigned seed) {
    if (seed == 0)
        seed = 1;
    // words[i] = 16807 * words[i - 1] mod (2^31 - 1), worked out without overflow; the seed
    // enters as a signed 32-bit word, as the library takes it.
    auto word = static_cast<std::int32_t>(seed);
    words[0] = seed;
    for (unsigned i = 1; i < kDegree; ++i) {
        const std::int32_t high = word / 127773;
        const std::int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0)
            word += 2147483647;
        words[i] = static_cast<std::uint32_t>(word);
    }
    for (int i = 0; i < 10 * static_cast<int>(kDegree); ++i)
        Next();
}

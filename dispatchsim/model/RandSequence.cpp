/*
 * Seeds a random generator and draws from it, using the object's own state under glibc and the
 * process-wide generator elsewhere.
 */
#include "model/RandSequence.h"

#include <stdexcept>

RandSequence::RandSequence(unsigned seed) {
#ifdef __GLIBC__
    if (initstate_r(seed, state, sizeof state, &data) != 0)
        throw std::runtime_error("RandSequence: initstate_r failed");
#else
    std::srand(seed);
#endif
}

int RandSequence::Next() {
#ifdef __GLIBC__
    std::int32_t value = 0;
    random_r(&data, &value);
    return value;
#else
    return std::rand();
#endif
}

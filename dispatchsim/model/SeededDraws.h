#pragma once

#include "model/RandSequence.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>

// Whole seconds of the clock; ::time in the program, a fixed second in a test.
using TimeSource = std::function<std::time_t()>;

// Every random draw of the program is taken the same way: the C runtime generator is seeded from
// the clock, `draws` draws as often as it needs, and the generator is seeded from the clock again.
// Two draws within one second of the clock therefore give the same values. `draws` is handed
// the generator's sequence for the first seed; its Next() is the std::rand() that would follow.
// The C runtime generator itself is seeded again afterwards, so it ends as if it had drawn.
template <class Draws> auto DrawSeededFromClock(const TimeSource& clock, Draws&& draws) {
    RandSequence sequence(static_cast<unsigned>(clock()));
    auto values = std::forward<Draws>(draws)(sequence);
    std::srand(static_cast<unsigned>(clock()));
    return values;
}

// ::time, in whole seconds.
inline TimeSource SystemClock() {
    return [] { return std::time(nullptr); };
}

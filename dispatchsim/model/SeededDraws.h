#pragma once

#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>

// Whole seconds of the clock; ::time in the program, a fixed second in a test.
using TimeSource = std::function<std::time_t()>;

// Every random draw of the program is taken the same way: the C runtime generator is seeded from
// the clock, `draws` calls std::rand as often as it needs, and the generator is seeded from the
// clock again. Two draws within one second of the clock therefore give the same values.
template <class Draws> auto DrawSeededFromClock(const TimeSource& clock, Draws&& draws) {
    std::srand(static_cast<unsigned>(clock()));
    auto values = std::forward<Draws>(draws)();
    std::srand(static_cast<unsigned>(clock()));
    return values;
}

// ::time, in whole seconds.
inline TimeSource SystemClock() {
    return [] { return std::time(nullptr); };
}

#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace drivesim {

// Calendar time in whole seconds, as ::time gives it.
using TimeSource = std::function<std::time_t()>;

// Replaces the clock RandomBelow seeds from; an empty function restores ::time.
void SetTimeSource(TimeSource source);

// The C runtime generator seeded with `time`, then its next value: the draw every RandomBelow
// within that second starts from.
int FirstValueOfSecond(std::time_t time);

// 0 <= result < n; 0 when n <= 0. Every call re-seeds the C runtime generator from the time
// source and takes its next value, so two draws within one second start from the same seed.
std::int32_t RandomBelow(std::int32_t n);

} // namespace drivesim

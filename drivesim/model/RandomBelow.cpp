/*
 * Seeds std::srand from a replaceable clock, SystemTime until SetTimeSource supplies another, and
 * reduces the first std::rand value modulo n; the draw precedes the range check, so n <= 0
 * re-seeds too.
 */
#include "model/RandomBelow.h"

#include <cstdlib>
#include <utility>

namespace drivesim {

namespace {

std::time_t SystemTime() {
    return std::time(nullptr);
}

TimeSource& CurrentTimeSource() {
    static TimeSource source = SystemTime;
    return source;
}

} // namespace

void SetTimeSource(TimeSource source) {
    CurrentTimeSource() = source ? std::move(source) : TimeSource(SystemTime);
}

int FirstValueOfSecond(std::time_t time) {
    std::srand(static_cast<unsigned>(time));
    return std::rand();
}

std::int32_t RandomBelow(std::int32_t n) {
    const int value = FirstValueOfSecond(CurrentTimeSource()());
    if (n <= 0) {
        return 0;
    }
    return value % n;
}

} // namespace drivesim

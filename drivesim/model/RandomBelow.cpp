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

std::int32_t RandomBelow(std::int32_t n) {
    std::srand(static_cast<unsigned>(CurrentTimeSource()()));
    const int value = std::rand();
    if (n <= 0) {
        return 0;
    }
    return value % n;
}

} // namespace drivesim

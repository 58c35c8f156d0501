/*
 * Keeps a car's queue of numbered entries with their kilometres, CountZ following each push and
 * pop, and computes driving times.
 */
#include "model/Avto.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

void Avto::PushZ(int number) {
    PushZ(number, 0);
}

void Avto::PushZ(int number, int km) {
    Queue.push({number, km});
    ++CountZ;
}

void Avto::PopZ() {
    if (CountZ == 0)
        throwEmptyQueue();
    Queue.pop();
    --CountZ;
}

std::vector<int> Avto::GetQueue() const {
    return Queue.numbers();
}

void Avto::throwEmptyQueue() {
    throw std::logic_error("Avto: the queue is empty");
}

// Division drops the fraction: 10 km at 45 km/h is 600 / 45 = 13 minutes. `velocity` must not be
// 0; results beyond int are clamped.
int LegMinutes(int km, int velocity, int extraMinutes) {
    // Every car drives at 60 km/h, a kilometre a minute: no division for it.
    const std::int64_t driven = velocity == 60 ? km : std::int64_t{km} * 60 / velocity;
    const std::int64_t minutes = driven + extraMinutes;
    return static_cast<int>(std::clamp<std::int64_t>(minutes, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

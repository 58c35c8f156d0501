#include "model/Avto.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

void Avto::PushZ(int number) {
    PushZ(number, 0);
}

void Avto::PushZ(int number, int km) {
    Queue.push_back(Queued{number, km});
    ++CountZ;
}

void Avto::PopZ() {
    if (CountZ == 0)
        throwEmptyQueue();
    ++QueueStart;
    --CountZ;
    if (CountZ == 0) {
        Queue.clear();
        QueueStart = 0;
    } else if (QueueStart >= CountZ) {
        Queue.erase(Queue.begin(), Queue.begin() + QueueStart);
        QueueStart = 0;
    }
}

std::vector<int> Avto::GetQueue() const {
    std::vector<int> numbers;
    numbers.reserve(static_cast<std::size_t>(CountZ));
    for (std::size_t i = static_cast<std::size_t>(QueueStart); i < Queue.size(); ++i)
        numbers.push_back(Queue[i].Number);
    return numbers;
}

void Avto::throwEmptyQueue() {
    throw std::logic_error("Avto: the queue is empty");
}

int LegMinutes(int km, int velocity, int extraMinutes) {
    // Every car drives at 60 km/h, a kilometre a minute: no division for it.
    const std::int64_t driven = velocity == 60 ? km : std::int64_t{km} * 60 / velocity;
    const std::int64_t minutes = driven + extraMinutes;
    return static_cast<int>(std::clamp<std::int64_t>(minutes, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

/*
 * Queues orders on a car, moving CountZ with the queue because PopZ and head() test it for
 * emptiness.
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

std::vector<int> Avto::GetQueue() const {
    return Queue.numbers();
}

void Avto::throwEmptyQueue() {
    throw std::logic_error("Avto: the queue is empty");
}

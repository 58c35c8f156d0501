/*
 * Keeps one pointer, deleting nothing; SetDashboard replaces it, nullptr clears it, and
 * CurrentDashboard throws rather than dereference null.
 */
#include "model/Dashboard.h"

namespace drivesim {

namespace {

Dashboard* currentDashboard = nullptr;

} // namespace

void SetDashboard(Dashboard* dashboard) {
    currentDashboard = dashboard;
}

Dashboard& CurrentDashboard() {
    if (currentDashboard == nullptr) {
        throw std::logic_error("drivesim: the car has no dashboard to write to");
    }
    return *currentDashboard;
}

} // namespace drivesim

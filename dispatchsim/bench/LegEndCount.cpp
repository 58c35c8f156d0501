// The instructions a leg end costs, counted by callgrind rather than timed: BM_Tick's run at a
// given car count (ten orders a car, the random fill's 5 to 14 km), 250 ticks to reach full swing,
// then 100 ticks with callgrind's collection switched on around each tick alone (the top-up of
// the list between ticks is not counted). Prints the log lines those ticks wrote.
//
//     valgrind --tool=callgrind --collect-atstart=no dispatchsim_leg_end_count 20000
//     instructions / lines = a leg end
// Without valgrind it runs the same ticks and prints the same count.
#include "BusyFleet.h"

#include "model/FleetRun.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    const int cars = argc > 1 ? std::atoi(argv[1]) : 20'000;
    const int warmUpTicks = argc > 2 ? std::atoi(argv[2]) : 250;
    const int countedTicks = argc > 3 ? std::atoi(argv[3]) : 100;
    BusyFleet fleet(cars);
    FleetRun& run = fleet.run;
    const auto topUp = [&fleet] { fleet.TopUp(); };
    TickReport report;
    for (int tick = 0; tick < warmUpTicks; ++tick) {
        run.tick(report);
        topUp();
    }
    long long lines = 0;
    for (int tick = 0; tick < countedTicks; ++tick) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_TOGGLE_COLLECT;
        run.tick(report);
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_STOP_INSTRUMENTATION;
        lines += static_cast<long long>(report.log.size());
        topUp();
    }
    std::printf("%d cars: %lld lines in %d ticks\n", cars, lines, countedTicks);
    return 0;
}

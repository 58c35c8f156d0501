#pragma once

// The fleet the tick's benchmarks run: BM_Tick, and the instruction count of a leg end.
#include "model/FleetRun.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

// Cell texts of a random table, kept in memory so that only the build is measured.
inline std::vector<std::string> CellTexts(int points, int low, int high) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> km(low, high);
    const std::size_t side = static_cast<std::size_t>(points) + 1;
    std::vector<std::string> texts(side * side);
    for (std::size_t x = 0; x < side; ++x)
        for (std::size_t y = 0; y < side; ++y)
            texts[x * side + y] = x == y ? "0" : std::to_string(km(random));
    return texts;
}

inline FleetRun::CellText GridOf(const std::vector<std::string>& texts, int points) {
    const std::size_t side = static_cast<std::size_t>(points) + 1;
    return [&texts, side](int column, int row) {
        return texts[static_cast<std::size_t>(column - 1) * side +
                     static_cast<std::size_t>(row - 1)];
    };
}

inline std::vector<std::pair<int, int>> RandomOrders(int count, int points) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> point(0, points);
    std::vector<std::pair<int, int>> orders;
    while (static_cast<int>(orders.size()) < count) {
        const int a = point(random);
        const int b = point(random);
        if (a != b)
            orders.emplace_back(a, b);
    }
    return orders;
}

// `cars` cars over 10 points (the random fill's 5 to 14 km), kept at ten orders a car: what a
// busy fleet's tick meets. Orders come from a fixed list, confirmed at "00г."/"00хв.".
class BusyFleet {
public:
    static constexpr int kPoints = 10;

    explicit BusyFleet(int cars)
        : count(10 * cars), texts(CellTexts(kPoints, 5, 14)), orders(RandomOrders(count, kPoints)) {
        run.reset();
        run.build(cars, kPoints, 2, GridOf(texts, kPoints));
        TopUp();
    }

    // Confirms orders until the list holds ten a car again.
    void TopUp() {
        while (run.GetDisp().GetCountOrder() < count) {
            const auto& [a, b] = orders[next++ % orders.size()];
            run.confirm(a, b, "00г.", "00хв.");
        }
    }

    FleetRun run;

private:
    int count;
    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> orders;
    std::size_t next = 0;
};

#pragma once

#include "model/FleetRun.h"

#include <string>
#include <vector>

// A distance table written out row by row: table[x][y] is the distance from point x to y.
using DistRows = std::vector<std::vector<int>>;

// A small city with three points. Not symmetric (2 -> 3 is 1 km, 3 -> 2 is 3 km), and from
// point 2 the destinations 1 and 3 are equally far.
//                         base  1  2  3
inline const DistRows kCity = {{0, 4, 6, 9},  // base
                               {4, 0, 3, 7},  // 1
                               {6, 3, 0, 1},  // 2
                               {9, 7, 3, 0}}; // 3

inline std::vector<int> Flat(const DistRows& rows) {
    std::vector<int> flat;
    for (const auto& row : rows)
        flat.insert(flat.end(), row.begin(), row.end());
    return flat;
}

// The grid as the configuration window holds it: column x + 1, row y + 1 shows table[x][y].
inline FleetRun::CellText GridOf(DistRows rows) {
    return [rows = std::move(rows)](int column, int row) {
        return std::to_string(rows.at(column - 1).at(row - 1));
    };
}

// A table of `points` points where every trip is `km` long and every diagonal entry 0.
inline DistRows Uniform(int points, int km) {
    DistRows rows(points + 1, std::vector<int>(points + 1, km));
    for (int i = 0; i <= points; ++i)
        rows[i][i] = 0;
    return rows;
}

inline void Build(FleetRun& run, const DistRows& rows, int cars, int fee = 2) {
    run.reset();
    run.build(cars, static_cast<int>(rows.size()) - 1, fee, GridOf(rows));
}

inline void Ticks(FleetRun& run, int count) {
    for (int i = 0; i < count; ++i)
        run.tick();
}

// The busy car whose newest order ends nearest to p, found by walking the whole list.
inline int NearestByWalkingTheList(const Dispatcher& disp, int p) {
    int best = 9999;
    int result = -1;
    for (int i = 0; i < disp.GetCountOrder(); ++i) {
        const Order order = disp.GetOrder(i);
        if (order.Mark == 1 && disp.GetDist(order.To, p) < best) {
            best = disp.GetDist(order.To, p);
            result = order.NumAvto;
        }
    }
    return result;
}

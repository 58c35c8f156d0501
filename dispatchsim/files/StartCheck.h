#pragma once

#include "files/CityText.h"

#include <QString>

#include <functional>

namespace dispatchsim {

// The largest fleet and city a run takes.
inline constexpr int kMaxCityCars = 10000;
inline constexpr int kMaxStartPoints = 1000;

// Whether any data cell (1..lastCell, 1..lastCell) holds the empty text.
using AnyDataCellEmpty = std::function<bool(int lastCell)>;

// The start's checks of a fleet and its city, on the texts as typed or read from a file: the
// refusal to show, or the empty text when the run may start. The window and the command line
// refuse a run with the same words.
//
// One message for missing input: an empty name, no points or no cars (0, empty or no number), or
// an empty data cell. Then one line per count outside its range: cars 1..10000, the fee within
// the 32-bit range, points 1..1000; a fee that is not a whole number in plain decimal (empty,
// "2.5", "1e+30") is outside its range too. The cells are examined only for a point count in
// range.
//
// The largest counts are those of the windows' fields; a benchmark of larger cities raises them.
struct StartLimits {
    int maxCars = kMaxCityCars;
    int maxPoints = kMaxStartPoints;
};
QString StartRefusal(const CityFields& fields, const AnyDataCellEmpty& anyCellEmpty,
                     const StartLimits& limits = {});
QString StartRefusal(const CityText& city, const StartLimits& limits = {});

} // namespace dispatchsim

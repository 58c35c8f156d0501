/*
 * Keeps one digit from 0 to 9 for each unordered pair of locations in a packed triangle, and turns
 * a column of the grid into texts by looking the digits up in a table. Draw fills the triangle
 * through DrawSeededFromClock and passes it to the constructor, which checks its size.
 */
#include "model/RandomDistances.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::array<std::string_view, 10> kKilometres{"5",  "6",  "7",  "8",  "9",
                                                       "10", "11", "12", "13", "14"};

// Widened before the 1 is added, so the largest int does not overflow.
std::size_t SideOf(int pointCount) {
    return pointCount < 0 ? 0 : static_cast<std::size_t>(pointCount) + 1;
}

} // namespace

RandomDistances::RandomDistances(int pointCount, std::vector<std::uint8_t> draws)
    : side(SideOf(pointCount)), draws(std::move(draws)) {
    if (this->draws.size() != side * (side + 1) / 2)
        throw std::invalid_argument("RandomDistances: one draw per pair of locations");
    for (std::uint8_t& draw : this->draws)
        draw %= 10;
}

RandomDistances RandomDistances::Draw(int pointCount, const TimeSource& clock) {
    const std::size_t side = SideOf(pointCount);
    std::vector<std::uint8_t> draws(side * (side + 1) / 2);
    DrawSeededFromClock(clock, [&draws](RandSequence& random) {
        for (std::uint8_t& draw : draws)
            draw = static_cast<std::uint8_t>(random.Next() % 10);
        // DrawSeededFromClock keeps the callback's result in a variable, so the lambda must return
        // something.
        return 0;
    });
    return RandomDistances(pointCount, std::move(draws));
}

void RandomDistances::ColumnTexts(int column, std::span<std::string_view> texts) const {
    const auto c = static_cast<std::size_t>(column);
    if (column < 1 || c > side || texts.size() != side)
        throw std::out_of_range("RandomDistances: no such column");
    // Above the diagonal the column mirrors the draws of rows 1 .. c - 1; below it, it holds
    // the draws of its own row c.
    for (std::size_t r = 1; r < c; ++r)
        texts[r - 1] = kKilometres[draws[firstDraw(r) + (c - r)]];
    texts[c - 1] = "0";
    // With side 4, rows 1, 2 and 3 start at 0, 4 and 7, so column 2, row 3 is draws[5].
    const std::size_t own = firstDraw(c);
    for (std::size_t r = c + 1; r <= side; ++r)
        texts[r - 1] = kKilometres[draws[own + (r - c)]];
}

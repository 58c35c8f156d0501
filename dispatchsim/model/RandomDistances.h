#pragma once

#include "model/SeededDraws.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The random fill of the distance grid for a city of n points: data cells (1..n + 1, 1..n + 1).
// Each pair of locations gets one draw r, taken in the order (1, 1), (1, 2) .. (1, n + 1),
// (2, 2) .. (2, n + 1), .. (n + 1, n + 1), so (n + 1)(n + 2) / 2 draws in all. Cell (i, j) and
// its mirror (j, i) read (r mod 10) + 5 km; the diagonal reads "0", its draws overwritten.
class RandomDistances {
public:
    // `draws` holds r mod 10 for each pair in the order above; a negative count has no cells.
    RandomDistances(int pointCount, std::vector<std::uint8_t> draws);

    // Draws from the C runtime generator, seeded from the clock before and after the draws.
    static RandomDistances Draw(int pointCount, const TimeSource& clock);

    // The number of data columns and rows, n + 1 (0 for a negative point count).
    int Side() const { return static_cast<int>(side); }

    // texts[r - 1] becomes the text of cell (column, r) for r from 1 to Side(); column is 1 to
    // Side() and texts holds Side() views. The views point to static texts.
    void ColumnTexts(int column, std::span<std::string_view> texts) const;

private:
    // Where the draws for (i, i) .. (i, n + 1) begin.
    std::size_t firstDraw(std::size_t i) const { return (i - 1) * (side + 1) - (i - 1) * i / 2; }

    std::size_t side;
    std::vector<std::uint8_t> draws;
};

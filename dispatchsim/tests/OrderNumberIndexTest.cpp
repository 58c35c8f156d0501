/*
 * Checks that OrderNumberIndex maps each added number to its position in the order of adding, and
 * reports npos for numbers it does not hold. Every case goes through one cycle: look up in an
 * empty index, add, look up the numbers and their neighbours, add a duplicate, clear and start
 * again.
 */
#include "model/OrderNumberIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

TEST(OrderNumberIndex, FindsThePositionOfEveryNumberAddedAndNoOther) {
    struct Case {
        const char* name;
        std::vector<int> numbers;
    };
    // Dense numbers are found through the table; numbers far apart switch it to the search.
    const Case cases[] = {
        {"from 1", {1, 2, 3, 4, 5}},
        {"small gaps", {3, 4, 9, 10, 40, 41, 1000}},
        {"wide gaps", {1, 2, 5000, 5001, 1'000'000, 2'000'000'000, 2'147'483'647}},
        {"wide gap first", {7, 100'000, 100'001, 100'002}},
        {"negative", {-2'147'483'647 - 1, -5, 0, 2'147'483'647}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderNumberIndex index;
        EXPECT_EQ(index.find(c.numbers.front()), OrderNumberIndex::npos);
        for (const int n : c.numbers)
            index.add(n);
        EXPECT_EQ(index.size(), c.numbers.size());
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            const int n = c.numbers[i];
            EXPECT_EQ(index.find(n), i) << n;
            // The neighbours are computed in 64 bits because the cases include both ends of int,
            // where n - 1 or n + 1 would overflow.
            for (const std::int64_t wide : {std::int64_t{n} - 1, std::int64_t{n} + 1}) {
                if (wide < std::numeric_limits<int>::min() ||
                    wide > std::numeric_limits<int>::max())
                    continue;
                const auto near = static_cast<int>(wide);
                // A neighbour may itself have been added, as 4 is next to 3 in the small gaps, so
                // only absent ones must give npos.
                if (std::find(c.numbers.begin(), c.numbers.end(), near) == c.numbers.end()) {
                    EXPECT_EQ(index.find(near), OrderNumberIndex::npos) << near;
                }
            }
        }
        // A number already held is refused with an exception.
        EXPECT_THROW(index.add(c.numbers.back()), std::invalid_argument);

        // After clear() the positions count from 0 again, with the table again.
        index.clear();
        EXPECT_EQ(index.find(c.numbers.front()), OrderNumberIndex::npos);
        index.add(c.numbers.back());
        EXPECT_EQ(index.find(c.numbers.back()), 0u);
    }
}

} // namespace

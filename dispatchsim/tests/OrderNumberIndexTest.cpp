/*
 * Checks OrderNumberIndex, which maps strictly increasing order numbers to the positions at which
 * they were added. Numbers enter one at a time through add() or all at once through refill(), and
 * find() gives the position or npos. The first test compares find() with the list itself, and the
 * second uses an index built by add() as the measure for a refilled one. Both probe the numbers
 * next to each stored one and the ends of the int range, where a lookup is likeliest to slip.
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
    // Each list has to be non-empty and strictly increasing: front() and back() are taken from it,
    // and add() refuses a number that does not grow.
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
            // Computed in 64 bits because n + 1 overflows an int when n is 2147483647, and n - 1
            // does at the other end.
            for (const std::int64_t wide : {std::int64_t{n} - 1, std::int64_t{n} + 1}) {
                // The neighbours beyond the int range are no numbers at all.
                if (wide < std::numeric_limits<int>::min() ||
                    wide > std::numeric_limits<int>::max())
                    continue;
                const auto near = static_cast<int>(wide);
                // A neighbour may itself be in the list, as 4 is next to 3 in "small gaps"; only
                // absent ones must give npos.
                if (std::find(c.numbers.begin(), c.numbers.end(), near) == c.numbers.end()) {
                    EXPECT_EQ(index.find(near), OrderNumberIndex::npos) << near;
                }
            }
        }
        // Repeating the last number is refused, so equal numbers count as not growing.
        EXPECT_THROW(index.add(c.numbers.back()), std::invalid_argument);

        // After clear() the positions count from 0 again, with the table again.
        index.clear();
        EXPECT_EQ(index.find(c.numbers.front()), OrderNumberIndex::npos);
        // The largest number goes in first this time and still gets position 0: positions count
        // additions, not values.
        index.add(c.numbers.back());
        EXPECT_EQ(index.find(c.numbers.back()), 0u);
    }
}

// A compacted store is indexed anew in one pass: it finds what the same numbers added one by one
// find, table or search alike, and the orders added after it as well.
TEST(OrderNumberIndex, RefilledFindsWhatAddedFindsAndRefusesNumbersThatDoNotGrow) {
    const std::vector<std::vector<int>> cases = {
        {},
        {5},
        {1, 2, 3, 4, 5},
        {3, 4, 9, 10, 40, 41, 1000},
        {1, 2, 5000, 5001, 1'000'000, 2'000'000'000, 2'147'483'647},
        {-2'147'483'647 - 1, -5, 0, 2'147'483'647},
        {-2'147'483'647 - 1, -2'147'483'647, -2'147'483'646},
    };
    for (const std::vector<int>& numbers : cases) {
        OrderNumberIndex added;
        for (const int n : numbers)
            added.add(n);
        OrderNumberIndex refilled;
        refilled.add(-7); // whatever it held goes
        // The vector comes back empty although -7 was just added, ready to be filled and handed to
        // refill().
        std::vector<int> given = refilled.takeNumbers();
        EXPECT_TRUE(given.empty());
        given = numbers;
        refilled.refill(std::move(given));
        ASSERT_EQ(refilled.size(), numbers.size());
        for (const int n : numbers) {
            for (const std::int64_t near :
                 {std::int64_t{n} - 1, std::int64_t{n}, std::int64_t{n} + 1}) {
                if (near < std::numeric_limits<int>::min() ||
                    near > std::numeric_limits<int>::max())
                    continue;
                EXPECT_EQ(refilled.find(static_cast<int>(near)), added.find(static_cast<int>(near)))
                    << near;
            }
        }
        // No list contains -7, so both must give npos; a leftover from before the refill would be
        // found here. For the empty list this is the only lookup made.
        EXPECT_EQ(refilled.find(-7), added.find(-7));
        // An empty list has no last number, and 2147483647 has no successor in an int. Otherwise
        // the next number takes the position after the last: 1001 after the seven numbers ending
        // in 1000 gets 7.
        if (!numbers.empty() && numbers.back() < std::numeric_limits<int>::max()) {
            refilled.add(numbers.back() + 1);
            EXPECT_EQ(refilled.find(numbers.back() + 1), numbers.size());
        }
    }
    // One list falls and the other repeats a number. A refused refill leaves the index empty, so
    // even the first number, valid by itself, is not found.
    for (const std::vector<int>& wrong : {std::vector<int>{1, 3, 2}, std::vector<int>{4, 4}}) {
        OrderNumberIndex index;
        std::vector<int> given = wrong;
        EXPECT_THROW(index.refill(std::move(given)), std::invalid_argument);
        EXPECT_EQ(index.size(), 0u);
        EXPECT_EQ(index.find(wrong.front()), OrderNumberIndex::npos);
    }
}

} // namespace

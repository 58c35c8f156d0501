/*
 * Tests the set of free cars, first with results worked out by hand and then beside a std::set
 * that takes the same random changes. Both tests begin with reset, which leaves every number from
 * 0 to count - 1 free, and then compare lowest and count as cars are removed and added.
 */
#include "model/FreeCars.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

TEST(FreeCars, TheLowestFreeCarIsFoundAcrossWords) {
    FreeCars cars;
    cars.reset(130);
    EXPECT_EQ(cars.count(), 130);
    EXPECT_EQ(cars.lowest(), 0);
    for (int k = 0; k < 129; ++k)
        cars.remove(k);
    EXPECT_EQ(cars.lowest(), 129); // in the third word, past two empty ones
    cars.remove(129);
    EXPECT_EQ(cars.lowest(), -1);
    EXPECT_EQ(cars.count(), 0);

    cars.add(70);
    EXPECT_EQ(cars.lowest(), 70);
    cars.add(3); // below the word searched last
    EXPECT_EQ(cars.lowest(), 3);
    EXPECT_EQ(cars.count(), 2);

    cars.reset(0);
    EXPECT_EQ(cars.lowest(), -1);
    cars.reset(64); // exactly one full word
    cars.remove(0);
    EXPECT_EQ(cars.lowest(), 1);
}

TEST(FreeCars, AgreesWithASetUnderRandomChanges) {
    std::mt19937 random(3);
    // One car, then the sizes around the edge of a 64-bit word, then several words.
    for (const int count : {1, 63, 64, 65, 500}) {
        SCOPED_TRACE(count);
        FreeCars cars;
        cars.reset(count);
        std::set<int> free;
        for (int k = 0; k < count; ++k)
            free.insert(k);
        for (int step = 0; step < 5000; ++step) {
            const int k = std::uniform_int_distribution<int>(0, count - 1)(random);
            // erase tells whether k was free, so remove is called only for a free car and add only
            // for a taken one.
            if (free.erase(k) != 0) {
                cars.remove(k);
            } else {
                free.insert(k);
                cars.add(k);
            }
            ASSERT_EQ(cars.lowest(), free.empty() ? -1 : *free.begin());
            ASSERT_EQ(cars.count(), static_cast<int>(free.size()));
        }
    }
}

} // namespace

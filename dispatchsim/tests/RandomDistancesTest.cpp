#include "model/RandomDistances.h"
#include "model/RandSequence.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Column(const RandomDistances& distances, int column) {
    std::vector<std::string_view> views(static_cast<std::size_t>(distances.Side()));
    distances.ColumnTexts(column, views);
    return std::vector<std::string>(views.begin(), views.end());
}

TEST(RandomDistances, EachPairTakesOneDrawInRowOrderAndItsMirrorTheSame) {
    // Two points: cells (1..3, 1..3), six draws for (1,1) (1,2) (1,3) (2,2) (2,3) (3,3). Draw k
    // is k, so cell (i, j) reads k + 5 km where k is its draw.
    const RandomDistances distances(2, {0, 1, 2, 3, 4, 5});
    ASSERT_EQ(distances.Side(), 3);
    // Column c lists rows 1..3; the diagonal's draws 0, 3 and 5 are overwritten by "0".
    EXPECT_EQ(Column(distances, 1), (std::vector<std::string>{"0", "6", "7"}));
    EXPECT_EQ(Column(distances, 2), (std::vector<std::string>{"6", "0", "9"}));
    EXPECT_EQ(Column(distances, 3), (std::vector<std::string>{"7", "9", "0"}));

    const RandomDistances wrapped(1, {19, 27, 10});
    EXPECT_EQ(Column(wrapped, 1), (std::vector<std::string>{"0", "12"}));
    EXPECT_EQ(Column(wrapped, 2), (std::vector<std::string>{"12", "0"}));

    EXPECT_EQ(RandomDistances(-3, {}).Side(), 0);
    EXPECT_THROW(RandomDistances(2, {1, 2}), std::invalid_argument);
    std::vector<std::string_view> views(3);
    EXPECT_THROW(distances.ColumnTexts(4, views), std::out_of_range);
}

TEST(RandomDistances, DrawsComeFromTheGeneratorSeededByTheClockTwice) {
    std::vector<std::time_t> seconds{41, 99};
    const RandomDistances distances = RandomDistances::Draw(3, [&seconds] {
        const std::time_t t = seconds.front();
        seconds.erase(seconds.begin());
        return t;
    });
    // The draws are those of std::rand after std::srand(41), in the order of the pairs.
    std::srand(41);
    std::vector<std::uint8_t> draws;
    for (int k = 0; k < 10; ++k)
        draws.push_back(static_cast<std::uint8_t>(std::rand() % 10));
    const RandomDistances expected(3, draws);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(Column(distances, c), Column(expected, c)) << "column " << c;
    // And the generator is left seeded by the second reading of the clock.
    RandSequence after(99);
    std::srand(99);
    const int next = std::rand();
    EXPECT_EQ(after.Next(), next);
}

#ifdef __GLIBC__
TEST(RandSequence, GivesTheCRuntimeSequenceForEverySeed) {
    std::mt19937 random(5);
    std::vector<unsigned> seeds{0,          1,          2,           77,          127773,
                                2147483646, 2147483647, 2147483648u, 4294967295u, 1700000000};
    for (int i = 0; i < 200; ++i)
        seeds.push_back(static_cast<unsigned>(random()));
    for (const unsigned seed : seeds) {
        std::srand(seed);
        RandSequence sequence(seed);
        for (int draw = 0; draw < 2000; ++draw)
            ASSERT_EQ(sequence.Next(), std::rand()) << "seed " << seed << ", draw " << draw;
    }
}
#endif

} // namespace

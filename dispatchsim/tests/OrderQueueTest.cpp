#include "model/OrderQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace {

// Every length the queue meets: empty, up to four kept with the queue, longer ones with the rest
// in their block, which is drained, refilled and moved to its front on the way.
TEST(OrderQueue, AgreesWithADequeWhateverItsLength) {
    std::mt19937 random(23);
    for (const int longest : {1, 2, 4, 5, 8, 9, 40}) {
        SCOPED_TRACE(longest);
        OrderQueue queue;
        std::deque<OrderQueue::Entry> expected;
        int number = 0;
        for (int step = 0; step < 4000; ++step) {
            const bool push =
                expected.empty() || (static_cast<int>(expected.size()) < longest &&
                                     std::uniform_int_distribution<int>(0, 1)(random) == 0);
            if (push) {
                ++number;
                queue.push({number, number % 13});
                expected.push_back({number, number % 13});
            } else {
                queue.pop();
                expected.pop_front();
            }
            ASSERT_EQ(queue.size(), static_cast<int>(expected.size()));
            std::vector<int> numbers;
            for (const OrderQueue::Entry& entry : expected)
                numbers.push_back(entry.Number);
            ASSERT_EQ(queue.numbers(), numbers);
            if (!expected.empty()) {
                ASSERT_EQ(queue.front().Number, expected.front().Number);
                ASSERT_EQ(queue.front().Km, expected.front().Km);
            }
        }
    }
}

} // namespace

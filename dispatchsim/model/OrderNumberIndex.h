#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The positions of the orders in the dispatcher's store, found by their numbers. Orders are added
// with growing numbers at positions 0, 1, 2 ...; a run numbers them 1, 2, 3 ..., so a table by
// number finds each with one read. A store whose numbers spread over more than sixteen times its
// length (a table would outgrow the store) is searched by halves instead, until the next clear().
class OrderNumberIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void clear();
    // Room for `count` orders, added next: how far their numbers spread is judged against the
    // whole of them, not against the first few (a store refilled after its compaction).
    void reserve(std::size_t count);
    // The order `number`, above every number added since clear(), at the next position.
    void add(int number);
    // clear(), then add() of each of `numbers` (growing), in one pass over them and the table:
    // a compacted store is indexed anew at a few instructions an order. The storage of `numbers`
    // becomes the index's; takeNumbers() hands the index's own back to be filled again.
    void refill(std::vector<int>&& numbers);
    std::vector<int> takeNumbers();
    // The position `number` was added at, or npos.
    std::size_t find(int number) const {
        if (!dense)
            return findByHalves(number);
        const auto offset = static_cast<std::uint64_t>(std::int64_t{number} - firstNumber);
        if (offset >= positionOf.size())
            return npos;
        const std::uint32_t position = positionOf[static_cast<std::size_t>(offset)];
        return position == kNone ? npos : position;
    }
    std::size_t size() const { return numbers.size(); }

private:
    static constexpr std::uint32_t kNone = 0xFFFF'FFFF;

    std::size_t findByHalves(int number) const;
    [[noreturn]] void refuseNotGrowing();

    std::vector<int> numbers; // by position, growing
    std::size_t expected = 0; // the count given to reserve()
    // positionOf[number - firstNumber], kNone where no order has that number; used while `dense`.
    std::vector<std::uint32_t> positionOf;
    int firstNumber = 0;
    bool dense = true;
};

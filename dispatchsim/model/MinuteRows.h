#pragma once

#include "model/IndexIterator.h"
#include "model/MinuteStatistics.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

// The statistics rows of a run, a row a minute, read as a vector is read (size, index,
// iteration), each row handed back by value. They are kept in blocks of equal length. Given a
// spill (the window gives one that writes an unnamed temporary file), the oldest full blocks go
// there and come back a block at a time when read, so that the newest rows stay in memory and
// what a run of any length keeps in memory is bounded. When the spill cannot take a block (a
// full disk), the blocks stay in memory, nothing is lost, and SpillError() says why until
// RetrySpill().
class MinuteRows {
public:
    static constexpr std::size_t kBlockRows = 4096; // 224 kB of rows
    // Full blocks kept in memory beside the one being filled, while there is a spill.
    static constexpr std::size_t kKeptBlocks = 4;

    class Spill {
    public:
        virtual ~Spill() = default;
        // Takes block `index`, all of whose predecessors it holds: 0, or the error code (an
        // errno) of why it could not; the block then stays in memory.
        virtual int Put(std::size_t index, std::span<const MinuteStatistics> rows) = 0;
        // Reads block `index` back into `rows` (its length); throws when it cannot.
        virtual void Get(std::size_t index, std::span<MinuteStatistics> rows) const = 0;
        // Forgets every block.
        virtual void Clear() = 0;
    };

    using const_iterator = IndexIterator<MinuteRows, MinuteStatistics>;

    MinuteRows() = default;
    MinuteRows(const MinuteRows&) = delete;
    MinuteRows& operator=(const MinuteRows&) = delete;

    // Where older blocks go (none: every row stays in memory), and the shape of the blocks (tests
    // make them small). Taken when there are no rows; the spill outlives the rows' use of it.
    void SetSpill(Spill* spill, std::size_t keptBlocks = kKeptBlocks,
                  std::size_t blockRows = kBlockRows);

    void push_back(const MinuteStatistics& row);
    // Forgets every row, the spill's included, and gives their memory back.
    void clear();

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // 0 <= index < size().
    MinuteStatistics operator[](std::size_t index) const;
    MinuteStatistics front() const { return (*this)[0]; }
    MinuteStatistics back() const { return (*this)[count - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count}; }
    // Hands the rows to `each`, in order, a block at a time (a span valid during the call).
    template <class Each> void ForEachBlock(Each&& each) const {
        for (std::size_t block = 0; block < blocks.size(); ++block) {
            each(std::span<const MinuteStatistics>(blockOf(block)));
        }
    }
    std::vector<MinuteStatistics> ToVector() const;

    int SpillError() const { return spillError; }
    void RetrySpill();
    // Blocks in memory, and those given to the spill (for tests and benchmarks).
    std::size_t BlocksInMemory() const { return blocks.size() - spilled; }
    std::size_t BlocksSpilled() const { return spilled; }
    // Rows that the blocks in memory have room for.
    std::size_t Capacity() const;

    friend bool operator==(const MinuteRows& rows, const std::vector<MinuteStatistics>& vector);
    friend bool operator==(const MinuteRows& a, const MinuteRows& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    const std::vector<MinuteStatistics>& blockOf(std::size_t block) const;
    void spillOldest();
    void spillMoved();

    Spill* spill = nullptr;
    std::size_t keptBlocks = kKeptBlocks;
    std::size_t blockRows = kBlockRows;
    // Every block, oldest first; the first `spilled` of them empty, their rows in the spill.
    std::vector<std::vector<MinuteStatistics>> blocks;
    std::size_t spilled = 0;
    std::size_t count = 0;
    int spillError = 0;
    // The last blocks read back from the spill.
    struct Cached {
        std::size_t block = SIZE_MAX;
        std::vector<MinuteStatistics> rows;
    };
    mutable Cached cache[2];
    mutable std::size_t cacheNext = 0;
};

/*
 * Appends rows to the newest block and, as a new block starts, hands the oldest full ones beyond
 * those kept to the spill. Reads go through blockOf, which returns a block in memory directly and
 * a spilled one from a two-slot cache. Blocks leave in index order, so `spilled` alone tells where
 * a block's rows are.
 */
#include "model/MinuteRows.h"

#include <algorithm>

void MinuteRows::SetSpill(Spill* to, std::size_t kept, std::size_t rowsABlock) {
    // Rows already held are laid out by the present blockRows, so the call then changes nothing.
    if (!empty()) {
        return;
    }
    clear();
    spill = to;
    keptBlocks = kept;
    blockRows = std::max<std::size_t>(rowsABlock, 1);
}

void MinuteRows::push_back(const MinuteStatistics& row) {
    if (blocks.empty() || blocks.back().size() == blockRows) {
        blocks.emplace_back().reserve(blockRows); // no more room than its rows take
        if (spillError == 0) {
            spillMoved();
        }
    }
    blocks.back().push_back(row);
    ++count;
}

void MinuteRows::spillMoved() {
    // The 1 is the block being filled: with 4 kept, the start of the sixth block sends block 0
    // away.
    while (spill != nullptr && blocks.size() - spilled > keptBlocks + 1 && spillError == 0) {
        spillOldest();
    }
}

void MinuteRows::spillOldest() {
    if (const int error = spill->Put(spilled, blocks[spilled]); error != 0) {
        spillError = error;
        return;
    }
    // Swapping frees the storage, and the empty vector left behind keeps later blocks at their
    // indexes.
    std::vector<MinuteStatistics>().swap(blocks[spilled]);
    ++spilled;
}

void MinuteRows::RetrySpill() {
    spillError = 0;
    spillMoved();
}

void MinuteRows::clear() {
    std::vector<std::vector<MinuteStatistics>>().swap(blocks);
    for (Cached& cached : cache) {
        cached = Cached();
    }
    spilled = 0;
    count = 0;
    spillError = 0;
    if (spill != nullptr) {
        spill->Clear();
    }
}

const std::vector<MinuteStatistics>& MinuteRows::blockOf(std::size_t block) const {
    if (block >= spilled) {
        return blocks[block];
    }
    for (const Cached& cached : cache) {
        if (cached.block == block) {
            return cached.rows;
        }
    }
    Cached& slot = cache[cacheNext];
    cacheNext = (cacheNext + 1) % std::size(cache);
    // The slot names no block until the read succeeds, so that a Get that throws leaves no
    // half-read rows to be found.
    slot.block = SIZE_MAX;
    slot.rows.resize(blockRows); // a spilled block is full
    spill->Get(block, slot.rows);
    slot.block = block;
    return slot.rows;
}

MinuteStatistics MinuteRows::operator[](std::size_t index) const {
    // With 4096 rows a block, index 5000 is row 904 of block 1.
    return blockOf(index / blockRows)[index % blockRows];
}

std::size_t MinuteRows::Capacity() const {
    std::size_t rows = 0;
    for (std::size_t block = spilled; block < blocks.size(); ++block) {
        rows += blocks[block].capacity();
    }
    return rows;
}

std::vector<MinuteStatistics> MinuteRows::ToVector() const {
    std::vector<MinuteStatistics> all;
    all.reserve(count);
    ForEachBlock([&all](std::span<const MinuteStatistics> rows) {
        all.insert(all.end(), rows.begin(), rows.end());
    });
    return all;
}

bool operator==(const MinuteRows& rows, const std::vector<MinuteStatistics>& vector) {
    return rows.size() == vector.size() && std::equal(rows.begin(), rows.end(), vector.begin());
}

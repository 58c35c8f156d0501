/*
 * Checks MinuteRows, a sequence of per-minute records kept in fixed-size blocks, against a plain
 * vector of the same records. Rows() makes the records, push_back feeds them in, and
 * ExpectReadsAs() reads them back by index, iterator and whole copy. FakeSpill stands behind the
 * sequence as its outside store: blocks that no longer fit in memory go to Put(), and reading an
 * old row brings its block back through Get(). Its public fields let a test refuse blocks midway
 * and count what was stored and read.
 */
#include "model/MinuteRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A spill in memory that may refuse blocks, as a full disk does.
class FakeSpill : public MinuteRows::Spill {
public:
    // Returns 0 when the block is taken and an errno value when it is refused; SpillError() later
    // reports that same value.
    int Put(std::size_t index, std::span<const MinuteStatistics> rows) override {
        // The refusal comes before the map is touched, so a refused block leaves no trace and can
        // be offered again under the same index.
        if (full)
            return ENOSPC;
        EXPECT_EQ(index, blocks.size()) << "blocks come one after another";
        blocks[index].assign(rows.begin(), rows.end());
        return 0;
    }
    void Get(std::size_t index, std::span<MinuteStatistics> rows) const override {
        const auto block = blocks.find(index);
        // A block has to be asked for with a span of exactly the length it was stored with; a
        // wrong index or length throws instead of giving partial rows.
        if (block == blocks.end() || block->second.size() != rows.size())
            throw std::runtime_error("no such block");
        std::copy(block->second.begin(), block->second.end(), rows.begin());
        ++reads;
    }
    void Clear() override {
        blocks.clear();
        ++clears;
    }

    bool full = false;
    std::map<std::size_t, std::vector<MinuteStatistics>> blocks;
    // Mutable because Get() is const yet has to count its calls.
    mutable int reads = 0;
    int clears = 0;
};

// Each row starts with its own number m, so no two rows are equal and a lost, repeated or swapped
// row shows up in a comparison.
std::vector<MinuteStatistics> Rows(int count) {
    std::vector<MinuteStatistics> rows;
    for (int m = 0; m < count; ++m)
        rows.push_back(
            {m, m % 7, 100 - m % 7, m / 3, m % 11, 5 * std::int64_t(m), m % 2, m, m % 5});
    return rows;
}

// The ASSERT macros return from this helper only, so a calling test runs on after a mismatch here.
void ExpectReadsAs(const MinuteRows& rows, const std::vector<MinuteStatistics>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    EXPECT_EQ(rows.empty(), expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(rows[i], expected[i]) << "row " << i;
    // Backwards too, as a reader of the newest rows walks them.
    for (std::size_t i = expected.size(); i-- > 0;)
        ASSERT_EQ(rows[i], expected[i]) << "row " << i;
    EXPECT_EQ(rows.ToVector(), expected);
    EXPECT_TRUE(rows == expected);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), expected.begin(), expected.end()));
    // front(), back() and the last-element index need at least one row, so the empty sequence
    // skips them.
    if (!expected.empty()) {
        EXPECT_EQ(rows.front(), expected.front());
        EXPECT_EQ(rows.back(), expected.back());
        EXPECT_EQ(rows.end() - rows.begin(), std::ptrdiff_t(expected.size()));
        EXPECT_EQ(rows.begin()[std::ptrdiff_t(expected.size()) - 1], expected.back());
    }
}

// Rows into every small shape (blocks of 1 to 7 rows, none to three kept in memory beside the one
// being filled), with a spill and without, read as the vector of the same rows.
TEST(MinuteRows, EveryShapeReadsAsTheVectorOfItsRows) {
    for (const std::size_t blockRows : {1u, 2u, 7u}) {
        for (const std::size_t kept : {0u, 1u, 3u}) {
            for (const bool spilling : {true, false}) {
                for (const int count : {0, 1, 7, 8, 50}) {
                    SCOPED_TRACE(std::to_string(blockRows) + " a block, " + std::to_string(kept) +
                                 " kept, " + (spilling ? "spilled, " : "in memory, ") +
                                 std::to_string(count) + " rows");
                    // Declared before the rows that keep a pointer to it, so it is destroyed after
                    // them.
                    FakeSpill spill;
                    MinuteRows rows;
                    rows.SetSpill(spilling ? &spill : nullptr, kept, blockRows);
                    const std::vector<MinuteStatistics> expected = Rows(count);
                    for (const MinuteStatistics& row : expected)
                        rows.push_back(row);
                    ExpectReadsAs(rows, expected);
                    // Rounds up, so a partly filled block counts: 50 rows at 7 a block give (50 +
                    // 6) / 7 = 8, and no rows give 0.
                    const std::size_t blocks = (std::size_t(count) + blockRows - 1) / blockRows;
                    EXPECT_EQ(rows.BlocksSpilled() + rows.BlocksInMemory(), blocks);
                    // The block being filled stays in memory beside the kept ones: of 8 blocks
                    // with 3 kept, 4 are in memory and 4 spilled. With fewer blocks than that,
                    // none is spilled.
                    if (spilling)
                        EXPECT_EQ(rows.BlocksInMemory(), std::min(blocks, kept + 1));
                    else
                        EXPECT_EQ(rows.BlocksSpilled(), 0u);
                    EXPECT_EQ(spill.blocks.size(), rows.BlocksSpilled());
                }
            }
        }
    }
}

TEST(MinuteRows, AClearForgetsTheRowsAndTheSpillsBlocks) {
    FakeSpill spill;
    MinuteRows rows;
    rows.SetSpill(&spill, 1, 4);
    for (const MinuteStatistics& row : Rows(30))
        rows.push_back(row);
    ASSERT_GT(spill.blocks.size(), 0u);
    rows.clear();
    EXPECT_TRUE(spill.blocks.empty());
    ExpectReadsAs(rows, {});
    EXPECT_EQ(rows.Capacity(), 0u);
    // SetSpill() is not called again. Thirteen rows at 4 a block make 4 blocks, of which the kept
    // one and the one being filled stay, leaving 2 spilled. Their indexes restart at 0, as Put()
    // expects.
    const std::vector<MinuteStatistics> again = Rows(13);
    for (const MinuteStatistics& row : again)
        rows.push_back(row);
    ExpectReadsAs(rows, again);
    EXPECT_EQ(rows.BlocksSpilled(), 2u) << "the same spill and shape";
}

// A spill that takes no more blocks (a full disk): no row is lost; the rows say why and keep
// the blocks in memory, and give them to the spill when it has room again.
TEST(MinuteRows, KeepsEveryRowInMemoryWhileTheSpillIsFull) {
    FakeSpill spill;
    MinuteRows rows;
    rows.SetSpill(&spill, 1, 4);
    const std::vector<MinuteStatistics> expected = Rows(90);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Set before the push, because opening a block is what sends an older one out. Rows 0 to
        // 19 fill 5 blocks, 3 of them spilled; row 20 opens the sixth and meets the first refusal.
        spill.full = i >= 20;
        rows.push_back(expected[i]);
    }
    EXPECT_EQ(rows.SpillError(), ENOSPC);
    EXPECT_EQ(rows.BlocksSpilled(), 3u);
    EXPECT_GT(rows.BlocksInMemory(), 15u);
    ExpectReadsAs(rows, expected);
    spill.full = false;
    rows.RetrySpill();
    EXPECT_EQ(rows.SpillError(), 0);
    // All 23 blocks but the kept one and the last, partly filled one have now gone out.
    EXPECT_EQ(rows.BlocksInMemory(), 2u);
    ExpectReadsAs(rows, expected);
}

// Walking the rows in order reads each spilled block back once.
TEST(MinuteRows, AWalkInOrderReadsEachSpilledBlockOnce) {
    FakeSpill spill;
    MinuteRows rows;
    rows.SetSpill(&spill, 0, 8);
    for (const MinuteStatistics& row : Rows(80))
        rows.push_back(row);
    // Eighty rows at 8 a block make 10 blocks, and with none kept only the last stays in memory.
    ASSERT_EQ(rows.BlocksSpilled(), 9u);
    std::int64_t minutes = 0;
    for (const MinuteStatistics& row : rows)
        minutes += row.minute;
    EXPECT_EQ(minutes, 79 * 80 / 2);
    // One read for each of the 9 spilled blocks: a block read back has to be held while its 8 rows
    // are walked, or the count would be 72.
    EXPECT_EQ(spill.reads, 9);
}

} // namespace

/*
 * Checks that a spool gives back its records in order while it moves full blocks from memory to a
 * file. The tests append generated entries, then compare the block and byte counts with what the
 * limits allow and the whole content with the source list. Two tests make the file refuse to grow,
 * by a size limit and by a full disk, and then call RetryStore once there is room.
 */
#include "formkit/RecordSpool.h"
#include "formkit/testing/FullDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Entry {
    int minute;
    int from;
    int to;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// The last field falls by one with each record, so no two are equal and a lost, repeated or
// swapped record shows. Record 20, for example, is {2, 7, 980}.
std::vector<Entry> Entries(int count) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({i / 7, i % 13, 1000 - i});
    }
    return entries;
}

void Fill(formkit::RecordSpool<Entry>& spool, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        spool.Append(entry);
    }
}

// Records into spools of every small shape (blocks of 1 to 40 records, none to three kept in
// memory besides the one being filled) read back as they came, however many went to the file.
TEST(RecordSpool, EveryShapeReadsBackTheRecordsInTheOrderTheyCame) {
    for (const std::uint32_t blockRecords : {1u, 2u, 7u, 40u}) {
        for (const std::uint32_t kept : {0u, 1u, 3u}) {
            for (const int count : {0, 1, 39, 40, 41, 300}) {
                SCOPED_TRACE(std::to_string(blockRecords) + " a block, " + std::to_string(kept) +
                             " kept, " + std::to_string(count) + " records");
                const std::vector<Entry> entries = Entries(count);
                formkit::RecordSpool<Entry> spool(QStringLiteral("записи"),
                                                  {blockRecords, kept, QString()});
                Fill(spool, entries);
                EXPECT_EQ(spool.Count(), count);
                EXPECT_EQ(spool.StoreError(), 0);
                EXPECT_LE(spool.BlocksInMemory(), std::size_t(kept) + 1);
                // Blocks in all, rounded up, less the kept ones and the one being filled. With 41
                // records, 7 a block and 1 kept: 6 - 1 - 1 = 4 blocks, so 28 records in the file.
                // A last block that is exactly full still counts as being filled, and the max
                // covers spools too small to store anything.
                const std::int64_t inFile = std::max<std::int64_t>(
                    0, (count + blockRecords - 1) / blockRecords - std::int64_t(kept) - 1);
                EXPECT_EQ(spool.StoredBytes(), inFile * blockRecords * std::int64_t(sizeof(Entry)));
                EXPECT_EQ(spool.All(), entries);
                EXPECT_EQ(spool.All(), entries) << "read again";
            }
        }
    }
}

TEST(RecordSpool, AClearForgetsEverythingAndTakesTheNewLimits) {
    formkit::RecordSpool<Entry> spool(QStringLiteral("записи"), {4, 1, QString()});
    Fill(spool, Entries(100));
    // Makes sure part of the records is in the file, so that Clear has both places to empty.
    ASSERT_GT(spool.StoredBytes(), 0);
    // New limits wait while the spool holds records; Clear puts them into force.
    spool.SetLimits({8, 0, QString()});
    EXPECT_EQ(spool.GetLimits().blockRecords, 4u) << "not while it holds records";
    spool.Clear();
    EXPECT_EQ(spool.Count(), 0);
    EXPECT_EQ(spool.StoredBytes(), 0);
    EXPECT_EQ(spool.BlocksInMemory(), 0u);
    EXPECT_TRUE(spool.All().empty());
    EXPECT_EQ(spool.GetLimits().blockRecords, 8u);
    const std::vector<Entry> again = Entries(30);
    Fill(spool, again);
    // 30 records make 4 blocks of up to 8; none is kept besides the last, so 3 blocks, 24 records,
    // are stored.
    EXPECT_EQ(spool.StoredBytes(), 24 * std::int64_t(sizeof(Entry)));
    EXPECT_EQ(spool.All(), again);
}

// A file that cannot grow (a file-size limit, a full disk): no record is lost; the spool says
// why, keeps them in memory, and puts them into the file when there is room again.
TEST(RecordSpool, KeepsEveryRecordInMemoryWhileItsFileIsFull) {
    const std::vector<Entry> entries = Entries(400);
    formkit::RecordSpool<Entry> spool(QStringLiteral("записи"), {4, 1, QString()});
    {
        // The limit holds to the end of this block. 400 records make 100 blocks and only the first
        // few fit into the file, hence more than 90 in memory.
        const formkit::testing::FileSizeLimit limit(100);
        Fill(spool, entries);
        EXPECT_EQ(spool.StoreError(), EFBIG);
        EXPECT_LE(spool.StoredBytes(), 100);
        EXPECT_GT(spool.BlocksInMemory(), 90u);
        EXPECT_EQ(spool.All(), entries);
    }
    spool.RetryStore();
    EXPECT_EQ(spool.StoreError(), 0);
    // One kept block and the last one, as if the file had never been full.
    EXPECT_EQ(spool.BlocksInMemory(), 2u);
    EXPECT_EQ(spool.All(), entries);
}

TEST(RecordSpool, SaysSoWhenTheDiskIsFull) {
    formkit::testing::SmallTmpfs disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot().toStdString();
    }
    // Filled before the spool gets its first record, so its writes fail from the start.
    ASSERT_TRUE(disk.Fill());
    const std::vector<Entry> entries = Entries(300);
    // Declared after the disk that holds its file, and so destroyed before it.
    formkit::RecordSpool<Entry> spool(QStringLiteral("записи"), {4, 1, disk.path()});
    Fill(spool, entries);
    EXPECT_EQ(spool.StoreError(), ENOSPC);
    EXPECT_EQ(spool.All(), entries);
    disk.Unfill();
    // Only after Unfill can the blocks waiting in memory be written.
    spool.RetryStore();
    EXPECT_EQ(spool.StoreError(), 0);
    EXPECT_GT(spool.StoredBytes(), 0);
    EXPECT_EQ(spool.All(), entries);
}

} // namespace

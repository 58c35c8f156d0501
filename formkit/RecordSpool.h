#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace formkit {

// Records of one fixed size in bounded memory, in the order they came: the newest blocks stay in
// memory, older ones go to an unnamed temporary file (gone with the process) and are read back a
// block at a time when the records are walked. Nothing is lost when that file cannot be written
// (a full disk): the blocks stay in memory and StoreError() says why, until RetryStore().
class SpooledBytes {
public:
    struct Limits {
        // Records a block holds.
        std::uint32_t blockRecords = 1u << 16;
        // Full blocks kept in memory beside the one being filled.
        std::uint32_t keptBlocks = 2;
        // Where the temporary file is made; empty: the system's temporary folder ($TMPDIR).
        QString folder;
    };

    // `what` names the records in the message of a failed read ("замовлення прогону").
    SpooledBytes(std::size_t recordSize, QString what, Limits limits);
    ~SpooledBytes();
    SpooledBytes(const SpooledBytes&) = delete;
    SpooledBytes& operator=(const SpooledBytes&) = delete;

    const Limits& GetLimits() const { return limits_; }
    // Takes effect now when there are no records, else at the next Clear().
    void SetLimits(Limits limits);

    // `record` points to recordSize bytes.
    void Append(const void* record);
    // Forgets every record and gives the memory and the file back.
    void Clear();

    std::int64_t Count() const { return count_; }
    // Hands every record to `each` in order, a block at a time: its first record and how many
    // follow it. A block from the file is read into one buffer, valid during the call; a failed
    // read is a formkit::Error, in Ukrainian.
    void ForEachBlock(const std::function<void(const std::byte*, std::size_t)>& each) const;

    // The errno of the last failure to put older blocks into the file (0 while there was none);
    // the blocks stay in memory meanwhile and no more are moved until RetryStore().
    int StoreError() const { return storeError_; }
    void RetryStore();
    // Bytes in the file, and blocks in memory (for tests and benchmarks).
    std::int64_t StoredBytes() const { return static_cast<std::int64_t>(stored_) * blockBytes(); }
    std::size_t BlocksInMemory() const { return memory_.size(); }

private:
    std::int64_t blockBytes() const {
        return static_cast<std::int64_t>(recordSize_) * limits_.blockRecords;
    }
    void storeMoved();
    void storeOldest();

    std::size_t recordSize_;
    QString what_;
    Limits limits_;
    Limits nextLimits_;
    // The blocks after the first stored_, oldest first; all but the last one full.
    std::vector<std::unique_ptr<std::byte[]>> memory_;
    std::size_t stored_ = 0; // the first blocks, in the file one after another
    std::int64_t count_ = 0;
    std::uint32_t lastUsed_ = 0; // records in the last block
    int fd_ = -1;
    int storeError_ = 0;
};

// SpooledBytes of one trivially copyable type.
template <class Record> class RecordSpool {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    using Limits = SpooledBytes::Limits;

    explicit RecordSpool(QString what, Limits limits = {})
        : bytes_(sizeof(Record), std::move(what), std::move(limits)) {}

    const Limits& GetLimits() const { return bytes_.GetLimits(); }
    void SetLimits(Limits limits) { bytes_.SetLimits(std::move(limits)); }
    void Append(const Record& record) { bytes_.Append(&record); }
    void Clear() { bytes_.Clear(); }
    std::int64_t Count() const { return bytes_.Count(); }

    // Calls `each` with every record, in order.
    template <class Each> void ForEach(Each&& each) const {
        bytes_.ForEachBlock([&each](const std::byte* data, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) {
                Record record;
                std::memcpy(&record, data + i * sizeof(Record), sizeof(Record));
                each(std::as_const(record));
            }
        });
    }
    // Every record, read back into memory (for tests).
    std::vector<Record> All() const {
        std::vector<Record> all;
        all.reserve(static_cast<std::size_t>(Count()));
        ForEach([&all](const Record& record) { all.push_back(record); });
        return all;
    }

    int StoreError() const { return bytes_.StoreError(); }
    void RetryStore() { bytes_.RetryStore(); }
    std::int64_t StoredBytes() const { return bytes_.StoredBytes(); }
    std::size_t BlocksInMemory() const { return bytes_.BlocksInMemory(); }

private:
    SpooledBytes bytes_;
};

} // namespace formkit

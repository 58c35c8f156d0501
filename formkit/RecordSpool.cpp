/*
 * Appended records are copied into heap blocks of equal size, and opening a new block is what
 * pushes the oldest full ones out to the file. A record's position follows from counts alone:
 * stored_ blocks lie in the file, the rest in memory_ behind them, so walking the file first and
 * memory second gives the order of arrival. Block size therefore has to stay fixed while records
 * exist. A failed write sets storeError_, which stops further moves until it is reset.
 */
#include "formkit/RecordSpool.h"

#include "formkit/AtomicFile.h"
#include "formkit/Error.h"
#include "formkit/detail/UnnamedFile.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace formkit {

namespace {

// A block of zero records would have no room for the record Append copies into it, so 0 becomes 1.
SpooledBytes::Limits Sound(SpooledBytes::Limits limits) {
    limits.blockRecords = std::max<std::uint32_t>(limits.blockRecords, 1);
    return limits;
}

} // namespace

SpooledBytes::SpooledBytes(std::size_t recordSize, QString what, Limits limits)
    : recordSize_(std::max<std::size_t>(recordSize, 1)), what_(std::move(what)),
      limits_(Sound(std::move(limits))), nextLimits_(limits_) {}

SpooledBytes::~SpooledBytes() {
    Clear();
}

void SpooledBytes::SetLimits(Limits limits) {
    // blockBytes() gives both the size of the blocks held and their file offsets, so new limits
    // wait while count_ is not 0.
    nextLimits_ = Sound(std::move(limits));
    if (count_ == 0) {
        limits_ = nextLimits_;
    }
}

void SpooledBytes::Append(const void* record) {
    // A full block is replaced only when the next record comes, so the last block may be full but
    // is not empty.
    if (memory_.empty() || lastUsed_ == limits_.blockRecords) {
        memory_.push_back(
            std::make_unique_for_overwrite<std::byte[]>(static_cast<std::size_t>(blockBytes())));
        lastUsed_ = 0;
        if (storeError_ == 0) {
            storeMoved();
        }
    }
    std::memcpy(memory_.back().get() + std::size_t(lastUsed_) * recordSize_, record, recordSize_);
    ++lastUsed_;
    ++count_;
}

void SpooledBytes::storeMoved() {
    // The extra 1 is the block being filled: with keptBlocks 2, opening a fourth block moves the
    // first out.
    while (memory_.size() > std::size_t(limits_.keptBlocks) + 1 && storeError_ == 0) {
        storeOldest();
    }
}

void SpooledBytes::storeOldest() {
    if (fd_ < 0) {
        if (const int error = detail::OpenUnnamedFile(limits_.folder, fd_); error != 0) {
            storeError_ = error;
            return;
        }
    }
    // Every block in the file is full, so a block's place there is its number. What was written
    // of a block that failed is overwritten by the next try.
    if (const int error = detail::WriteAllAt(fd_, memory_.front().get(),
                                             static_cast<std::size_t>(blockBytes()), StoredBytes());
        error != 0) {
        storeError_ = error;
        return;
    }
    // Dropped only after the whole write succeeded, so a failure leaves the block readable from
    // memory.
    memory_.erase(memory_.begin());
    ++stored_;
}

void SpooledBytes::RetryStore() {
    storeError_ = 0;
    storeMoved();
}

void SpooledBytes::Clear() {
    std::vector<std::unique_ptr<std::byte[]>>().swap(memory_);
    stored_ = 0;
    count_ = 0;
    lastUsed_ = 0;
    storeError_ = 0;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    limits_ = nextLimits_;
}

void SpooledBytes::ForEachBlock(
    const std::function<void(const std::byte*, std::size_t)>& each) const {
    if (stored_ > 0) {
        const auto bytes = static_cast<std::size_t>(blockBytes());
        const auto buffer = std::make_unique_for_overwrite<std::byte[]>(bytes);
        for (std::size_t block = 0; block < stored_; ++block) {
            if (const int error = detail::ReadAllAt(
                    fd_, buffer.get(), bytes, static_cast<std::int64_t>(block) * blockBytes());
                error != 0) {
                throw Error(QStringLiteral("Не вдалося прочитати %1 з тимчасового файлу: %2")
                                .arg(what_, FileErrorReason(error)));
            }
            each(buffer.get(), limits_.blockRecords);
        }
    }
    for (std::size_t block = 0; block < memory_.size(); ++block) {
        const bool last = block + 1 == memory_.size();
        each(memory_[block].get(), last ? lastUsed_ : limits_.blockRecords);
    }
}

} // namespace formkit

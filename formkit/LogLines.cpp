/*
 * Keeps the lines as a row of chunks: the first stored_ of them lie in a temporary file, the rest
 * in memory. Append() fills the newest block; when it begins another, storeOldest() moves old ones
 * out from the front, so the newest is never written out. Readers find a chunk by binary search on
 * its first line or offset, then get its block through blockOf() from memory, the cache or the
 * file. The figures of a chunk stay in memory even when its block does not.
 */
#include "formkit/LogLines.h"

#include "formkit/AtomicFile.h"
#include "formkit/Error.h"
#include "formkit/detail/UnnamedFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace formkit {

namespace {

// Fills data whole or throws, so a read of a line kept in the file can end in an Error.
void readAll(int fd, void* data, std::size_t size, std::int64_t offset) {
    if (const int error = detail::ReadAllAt(fd, data, size, offset); error != 0) {
        throw Error(QStringLiteral("Не вдалося прочитати давніші рядки логу з тимчасового "
                                   "файлу: %1")
                        .arg(FileErrorReason(error)));
    }
}

} // namespace

LogLines::LogLines() = default;

LogLines::LogLines(Limits limits) : limits_(std::move(limits)) {
    limits_.blockUnits = std::max<std::uint32_t>(limits_.blockUnits, 1);
}

LogLines::~LogLines() {
    closeFile();
}

// limits_ is copied, not moved, so the emptied store can be filled again under the same limits.
// Its fd_ goes back to -1: the file has one owner, and the other destructor closes nothing.
LogLines::LogLines(LogLines&& other) noexcept
    : limits_(other.limits_), chunks_(std::move(other.chunks_)),
      stored_(std::exchange(other.stored_, 0)), lineCount_(std::exchange(other.lineCount_, 0)),
      fd_(std::exchange(other.fd_, -1)), fileSize_(std::exchange(other.fileSize_, 0)),
      storeError_(std::exchange(other.storeError_, 0)) {
    for (std::size_t i = 0; i < std::size(cache_); ++i) {
        cache_[i] = std::move(other.cache_[i]);
        // Slots are matched by chunk number alone. A number left here would pass a slot without
        // text off as a chunk of the emptied store once it is filled again.
        other.cache_[i].chunk = SIZE_MAX;
    }
    other.chunks_.clear();
}

LogLines& LogLines::operator=(LogLines&& other) noexcept {
    if (this != &other) {
        closeFile();
        limits_ = other.limits_;
        chunks_ = std::move(other.chunks_);
        other.chunks_.clear();
        stored_ = std::exchange(other.stored_, 0);
        lineCount_ = std::exchange(other.lineCount_, 0);
        fd_ = std::exchange(other.fd_, -1);
        fileSize_ = std::exchange(other.fileSize_, 0);
        storeError_ = std::exchange(other.storeError_, 0);
        for (std::size_t i = 0; i < std::size(cache_); ++i) {
            cache_[i] = std::move(other.cache_[i]);
            other.cache_[i].chunk = SIZE_MAX;
        }
    }
    return *this;
}

void LogLines::closeFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    fileSize_ = 0;
}

// A line goes into the newest block if it fits there whole; otherwise a block is begun and the
// rest of the old one stays unused. In blocks of 10 units, lines of 6, 5 and 5 make two blocks,
// holding 6 and 10. A line over 2147483647 units is cut to that length.
void LogLines::Append(QStringView line) {
    const auto length = static_cast<std::uint32_t>(
        std::min<qsizetype>(line.size(), std::numeric_limits<std::uint32_t>::max() / 2));
    Block* last = chunks_.size() > stored_ ? chunks_.back().block.get() : nullptr;
    if (last == nullptr || last->size - last->used < length) {
        Chunk chunk;
        if (!chunks_.empty()) {
            const Chunk& before = chunks_.back();
            // The offset counts a break for each line: after a chunk of "ab" and "c" (3 units, 2
            // lines) the next begins at 0 + 3 + 2 = 5.
            chunk.firstLine = before.firstLine + before.lines;
            chunk.firstOffset = before.firstOffset + before.units + before.lines;
        }
        chunk.block = std::make_unique<Block>();
        chunk.block->size = std::max(limits_.blockUnits, length);
        chunk.block->text = std::make_unique_for_overwrite<char16_t[]>(chunk.block->size);
        chunks_.push_back(std::move(chunk));
        last = chunks_.back().block.get();
        // The block just begun comes on top of keptBlocks: with 16, the oldest goes out when an
        // 18th is in memory. After a failure no write is tried here, and the blocks gather in
        // memory.
        if (storeError_ == 0) {
            while (chunks_.size() - stored_ > limits_.keptBlocks + std::size_t(1) &&
                   storeError_ == 0) {
                storeOldest();
            }
        }
    }
    std::copy_n(line.utf16(), length, last->text.get() + last->used);
    last->used += length;
    last->ends.push_back(last->used);
    Chunk& chunk = chunks_.back();
    ++chunk.lines;
    chunk.units = last->used;
    ++lineCount_;
}

// Adds the oldest block in memory to the end of the file: 2 lines with 3 units take 8 + 6 = 14
// bytes. The block is freed after both writes succeed, so a failure leaves its lines readable.
void LogLines::storeOldest() {
    Chunk& chunk = chunks_[stored_];
    if (fd_ < 0) {
        if (const int error = detail::OpenUnnamedFile(limits_.folder, fd_); error != 0) {
            storeError_ = error;
            return;
        }
    }
    const Block& block = *chunk.block;
    const std::size_t endsBytes = block.ends.size() * sizeof(std::uint32_t);
    int error = detail::WriteAllAt(fd_, block.ends.data(), endsBytes, fileSize_);
    if (error == 0) {
        error =
            detail::WriteAllAt(fd_, block.text.get(), std::size_t(block.used) * sizeof(char16_t),
                               fileSize_ + std::int64_t(endsBytes));
    }
    if (error != 0) {
        // What was written of it is overwritten by the next try.
        storeError_ = error;
        return;
    }
    chunk.fileOffset = fileSize_;
    fileSize_ += std::int64_t(endsBytes) + std::int64_t(block.used) * 2;
    chunk.block.reset();
    ++stored_;
}

void LogLines::RetryStore() {
    storeError_ = 0;
    while (chunks_.size() - stored_ > limits_.keptBlocks + std::size_t(1) && storeError_ == 0) {
        storeOldest();
    }
}

void LogLines::Clear() {
    std::vector<Chunk>().swap(chunks_);
    // Chunk numbers start from 0 again, so old cached blocks would be taken for new ones.
    for (Cached& cached : cache_) {
        cached = Cached();
    }
    stored_ = 0;
    lineCount_ = 0;
    storeError_ = 0;
    closeFile();
}

// Two slots are filled in turn, so a block from the file holds until its slot comes round again.
// Append() changes the newest block alone, which is in memory, so a cached copy cannot go stale.
const LogLines::Block& LogLines::blockOf(std::size_t index) const {
    const Chunk& chunk = chunks_[index];
    if (chunk.block) {
        return *chunk.block;
    }
    for (const Cached& cached : cache_) {
        if (cached.chunk == index) {
            return cached.block;
        }
    }
    Cached& slot = cache_[cacheNext_];
    cacheNext_ = (cacheNext_ + 1) % std::size(cache_);
    // Marked empty before the read: if readAll() throws, a half-filled slot must not be found as
    // this chunk later.
    slot.chunk = SIZE_MAX;
    slot.block.ends.resize(chunk.lines);
    // A slot that was moved from keeps its size but has no text, hence the second test.
    if (slot.block.size < chunk.units || !slot.block.text) {
        slot.block.text =
            std::make_unique_for_overwrite<char16_t[]>(std::max<std::uint32_t>(chunk.units, 1));
        slot.block.size = std::max<std::uint32_t>(chunk.units, 1);
    }
    const std::size_t endsBytes = std::size_t(chunk.lines) * sizeof(std::uint32_t);
    readAll(fd_, slot.block.ends.data(), endsBytes, chunk.fileOffset);
    readAll(fd_, slot.block.text.get(), std::size_t(chunk.units) * sizeof(char16_t),
            chunk.fileOffset + std::int64_t(endsBytes));
    slot.block.used = chunk.units;
    slot.chunk = index;
    return slot.block;
}

qsizetype LogLines::localStart(const Block& block, std::size_t line) {
    return line == 0 ? 0 : block.ends[line - 1];
}

std::size_t LogLines::chunkOfLine(qsizetype index) const {
    // Most questions are about the newest lines, in view at the end.
    if (index >= chunks_.back().firstLine) {
        return chunks_.size() - 1;
    }
    const auto after =
        std::upper_bound(chunks_.begin(), chunks_.end(), std::int64_t(index),
                         [](std::int64_t value, const Chunk& c) { return value < c.firstLine; });
    return std::size_t(std::distance(chunks_.begin(), after)) - 1;
}

std::size_t LogLines::chunkOfOffset(qsizetype offset) const {
    if (offset >= chunks_.back().firstOffset) {
        return chunks_.size() - 1;
    }
    const auto after =
        std::upper_bound(chunks_.begin(), chunks_.end(), std::int64_t(offset),
                         [](std::int64_t value, const Chunk& c) { return value < c.firstOffset; });
    return after == chunks_.begin() ? 0 : std::size_t(std::distance(chunks_.begin(), after)) - 1;
}

QStringView LogLines::Line(qsizetype index) const {
    const std::size_t c = chunkOfLine(index);
    const Block& block = blockOf(c);
    const auto local = std::size_t(index - chunks_[c].firstLine);
    const qsizetype start = localStart(block, local);
    return QStringView(block.text.get() + start, block.ends[local] - start);
}

qsizetype LogLines::CharacterCount() const {
    if (chunks_.empty()) {
        return 0;
    }
    // No break follows the last line, hence the - 1: "ab" and "c" give 0 + 3 + 2 - 1 = 4.
    const Chunk& last = chunks_.back();
    return last.firstOffset + last.units + last.lines - 1;
}

QString LogLines::Text(qsizetype from, qsizetype to) const {
    const qsizetype count = CharacterCount();
    from = std::clamp<qsizetype>(from, 0, count);
    to = std::clamp<qsizetype>(to, 0, count);
    if (to < from) {
        std::swap(from, to);
    }
    QString text;
    if (from == to) {
        return text;
    }
    text.reserve(to - from);
    for (qsizetype i = LineAt(from); i < Count(); ++i) {
        const qsizetype start = LineStart(i);
        if (start >= to) {
            break;
        }
        const QStringView line = Line(i);
        // The line, then its line break at start + size().
        const qsizetype begin = std::max<qsizetype>(from - start, 0);
        const qsizetype end = std::min<qsizetype>(to - start, line.size());
        if (end > begin) {
            text += line.mid(begin, end - begin);
        }
        if (i + 1 < Count() && start + line.size() >= from && start + line.size() < to) {
            text += QLatin1Char('\n');
        }
    }
    return text;
}

qsizetype LogLines::LineAt(qsizetype offset) const {
    if (lineCount_ == 0) {
        return 0;
    }
    std::size_t c = chunkOfOffset(offset);
    // A block of no lines yet (just begun) holds no offset: the line is the one before it.
    while (c > 0 && chunks_[c].lines == 0) {
        --c;
    }
    const Chunk& chunk = chunks_[c];
    const Block& block = blockOf(c);
    const qsizetype local = offset - chunk.firstOffset;
    // The last line whose start (its local start plus the line breaks before it) <= local.
    std::size_t low = 0;
    std::size_t high = chunk.lines; // the answer is in [low, high)
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (localStart(block, middle) + qsizetype(middle) <= local) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return chunk.firstLine + qsizetype(low);
}

qsizetype LogLines::LineStart(qsizetype index) const {
    if (lineCount_ == 0) {
        return 0;
    }
    index = std::clamp<qsizetype>(index, 0, lineCount_ - 1);
    const std::size_t c = chunkOfLine(index);
    const Chunk& chunk = chunks_[c];
    const auto local = std::size_t(index - chunk.firstLine);
    // Answered from the chunk's own figures, without reading its block back from the file.
    if (local == 0) {
        return chunk.firstOffset;
    }
    return chunk.firstOffset + localStart(blockOf(c), local) + qsizetype(local);
}

} // namespace formkit

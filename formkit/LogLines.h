#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace formkit {

// The lines of a log in bounded memory: their UTF-16 text in large blocks (a line longer than a
// block gets one of its own) with a 4-byte end a line. The newest blocks stay in memory; older
// ones go to an unnamed temporary file (gone with the process) and are read back, a block at a
// time, when a line of theirs is asked for. Nothing is lost when that file cannot be written (a
// full disk): the lines stay in memory and StoreError() says why, until RetryStore().
//
// Read as one text, the lines joined by LF, in UTF-16 offsets; a line break belongs to the line
// before it.
class LogLines {
public:
    struct Limits {
        // UTF-16 units a block holds.
        std::uint32_t blockUnits = 1u << 18; // 512 kB
        // Blocks kept in memory before the oldest goes to the file.
        std::uint32_t keptBlocks = 16;
        // Where the temporary file is made; empty: the system's temporary folder ($TMPDIR).
        QString folder;
    };

    LogLines();
    explicit LogLines(Limits limits);
    ~LogLines();
    LogLines(LogLines&& other) noexcept;
    LogLines& operator=(LogLines&& other) noexcept;
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    const Limits& GetLimits() const { return limits_; }

    // One line: the text is taken as it is, line breaks and all.
    void Append(QStringView line);
    // Forgets every line and gives the memory and the file back.
    void Clear();

    qsizetype Count() const { return lineCount_; }
    bool Empty() const { return lineCount_ == 0; }
    // 0 <= index < Count(). The view stays valid until the next call of this store (a line kept
    // in the file is read back into a small cache).
    QStringView Line(qsizetype index) const;

    // The length of the whole text, line breaks included.
    qsizetype CharacterCount() const;
    // The text between two offsets (clamped to the text, in either order).
    QString Text(qsizetype from, qsizetype to) const;
    // The line an offset is in (clamped; 0 when there are no lines).
    qsizetype LineAt(qsizetype offset) const;
    // Where a line begins (the index clamped; 0 when there are no lines).
    qsizetype LineStart(qsizetype index) const;

    // The errno of the last failure to put older lines into the file (0 while there was none);
    // the lines stay in memory meanwhile and no more are moved until RetryStore().
    int StoreError() const { return storeError_; }
    void RetryStore();
    // Bytes of the lines kept in the file, and blocks kept in memory (for tests and benchmarks).
    std::int64_t StoredBytes() const { return fileSize_; }
    std::size_t BlocksInMemory() const { return chunks_.size() - stored_; }

private:
    // A block's text and the end of each of its lines.
    struct Block {
        std::unique_ptr<char16_t[]> text;
        std::uint32_t size = 0;
        std::uint32_t used = 0;
        std::vector<std::uint32_t> ends;
    };
    // Every block, in memory or in the file (its ends, then its text, at fileOffset).
    struct Chunk {
        std::int64_t firstLine = 0;
        std::int64_t firstOffset = 0; // in the text with line breaks
        std::uint32_t lines = 0;
        std::uint32_t units = 0;
        std::int64_t fileOffset = -1;
        std::unique_ptr<Block> block; // null while in the file
    };
    struct Cached {
        std::size_t chunk = SIZE_MAX;
        Block block;
    };

    std::size_t chunkOfLine(qsizetype index) const;
    std::size_t chunkOfOffset(qsizetype offset) const;
    const Block& blockOf(std::size_t chunk) const;
    static qsizetype localStart(const Block& block, std::size_t line);
    void storeOldest();
    void closeFile();

    Limits limits_;
    std::vector<Chunk> chunks_;
    std::size_t stored_ = 0; // the first chunks, in the file
    qsizetype lineCount_ = 0;
    int fd_ = -1;
    std::int64_t fileSize_ = 0;
    int storeError_ = 0;
    // The last blocks read back from the file.
    mutable Cached cache_[2];
    mutable std::size_t cacheNext_ = 0;
};

} // namespace formkit

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace formkit {

// The lines of a log, kept compactly: their UTF-16 text in large blocks (a line longer than a
// block gets one of its own), 12 bytes of bookkeeping and an 8-byte start offset a line, so a
// million lines cost little more than their text.
//
// Read as one text, the lines joined by LF, in UTF-16 offsets; a line break belongs to the line
// before it.
class LogLines {
public:
    // One line: the text is taken as it is, line breaks and all.
    void Append(QStringView line);
    // Forgets every line and gives the memory back.
    void Clear();

    qsizetype Count() const { return static_cast<qsizetype>(refs_.size()); }
    bool Empty() const { return refs_.empty(); }
    // 0 <= index < Count()
    QStringView Line(qsizetype index) const {
        const LineRef& ref = refs_[static_cast<std::size_t>(index)];
        return QStringView(blocks_[ref.block].get() + ref.offset,
                           static_cast<qsizetype>(ref.length));
    }

    // The length of the whole text, line breaks included.
    qsizetype CharacterCount() const {
        return refs_.empty() ? 0 : starts_.back() + refs_.back().length;
    }
    // The text between two offsets (clamped to the text, in either order).
    QString Text(qsizetype from, qsizetype to) const;
    // The line an offset is in (clamped; 0 when there are no lines).
    qsizetype LineAt(qsizetype offset) const;
    // Where a line begins (the index clamped; 0 when there are no lines).
    qsizetype LineStart(qsizetype index) const;

private:
    struct LineRef {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::uint32_t lastBlockUsed_ = 0;
    std::uint32_t lastBlockSize_ = 0;
    std::vector<LineRef> refs_;
    // Where each line begins in the text with its line breaks.
    std::vector<std::int64_t> starts_;
};

} // namespace formkit

/*
 * Stores lines in blocks and answers offset queries on the joined text. refs_ says where a line's
 * units lie in blocks_, starts_ where the line begins in the joined text; both grow and are
 * cleared together, so one index serves both. Text() finds its first line through LineAt().
 */
#include "formkit/LogLines.h"

#include <algorithm>
#include <limits>

namespace formkit {

namespace {

// Text is stored in blocks of this many UTF-16 units (512 kB).
constexpr std::uint32_t kBlockUnits = 1u << 18;

} // namespace

void LogLines::Append(QStringView line) {
    const auto length = static_cast<std::uint32_t>(
        std::min<qsizetype>(line.size(), std::numeric_limits<std::uint32_t>::max() / 2));
    // A line is never split over blocks; what is left of the last one stays unused. Even an empty
    // first line gets a block, since Line() indexes blocks_.
    if (blocks_.empty() || lastBlockSize_ - lastBlockUsed_ < length) {
        const std::uint32_t size = std::max(kBlockUnits, length);
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
        lastBlockSize_ = size;
        lastBlockUsed_ = 0;
    }
    std::copy_n(line.utf16(), length, blocks_.back().get() + lastBlockUsed_);
    // Must precede the push to refs_, whose back() is still the previous line here: after "ab" at
    // 0 the next line starts at 0 + 2 + 1 = 3.
    starts_.push_back(refs_.empty() ? 0 : starts_.back() + refs_.back().length + 1);
    refs_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), lastBlockUsed_, length});
    lastBlockUsed_ += length;
}

void LogLines::Clear() {
    // Swapped with empty ones: clear() alone would keep the capacity.
    std::vector<std::unique_ptr<char16_t[]>>().swap(blocks_);
    std::vector<LineRef>().swap(refs_);
    std::vector<std::int64_t>().swap(starts_);
    lastBlockUsed_ = 0;
    lastBlockSize_ = 0;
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
    // For "ab" and "cde", offsets 1 to 5 take "b", the break at 2, then "cd".
    for (qsizetype i = LineAt(from); i < Count() && starts_[std::size_t(i)] < to; ++i) {
        const qsizetype start = starts_[std::size_t(i)];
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
    if (refs_.empty()) {
        return 0;
    }
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return after == starts_.begin() ? 0 : std::distance(starts_.begin(), after) - 1;
}

qsizetype LogLines::LineStart(qsizetype index) const {
    if (refs_.empty()) {
        return 0;
    }
    return starts_[std::size_t(std::clamp<qsizetype>(index, 0, Count() - 1))];
}

} // namespace formkit

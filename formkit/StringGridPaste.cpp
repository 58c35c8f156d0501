#include "formkit/StringGridPaste.h"

#include <QByteArray>

#include <algorithm>

namespace formkit::detail {

namespace {

bool endsCell(char16_t unit) {
    return unit == u'\t' || unit == u'\n' || unit == u'\r';
}

} // namespace

PastedBlock::PastedBlock(QStringView text, std::size_t maxColumns, std::size_t maxRows) {
    const char16_t* const units = text.utf16();
    const auto size = static_cast<std::size_t>(text.size());
    if (maxColumns == 0 || maxRows == 0) {
        cut_ = size > 0;
        return;
    }
    std::size_t at = 0;
    while (rowEnds_.size() < maxRows) {
        std::size_t cellsInRow = 0;
        for (;;) {
            const std::size_t start = at;
            while (at < size && !endsCell(units[at])) {
                ++at;
            }
            if (cellsInRow < maxColumns) {
                keepCell(units + start, at - start);
            } else {
                cut_ = true;
            }
            ++cellsInRow;
            if (at < size && units[at] == u'\t') {
                ++at;
                continue;
            }
            break;
        }
        rowEnds_.push_back(cellEnds_.size());
        widest_ = std::max(widest_, std::min(cellsInRow, maxColumns));
        if (at < size) {
            const bool crLf = units[at] == u'\r' && at + 1 < size && units[at + 1] == u'\n';
            at += crLf ? 2 : 1;
        }
        if (at >= size) {
            break;
        }
    }
    cut_ = cut_ || at < size; // rows beyond the last one kept
}

std::size_t PastedBlock::cellsIn(std::size_t row) const {
    return rowEnds_[row] - (row > 0 ? rowEnds_[row - 1] : 0);
}

std::string_view PastedBlock::cell(std::size_t row, std::size_t column) const {
    const std::size_t index = (row > 0 ? rowEnds_[row - 1] : 0) + column;
    const std::size_t begin = index > 0 ? cellEnds_[index - 1] : 0;
    return std::string_view(utf8_).substr(begin, cellEnds_[index] - begin);
}

void PastedBlock::keepCell(const char16_t* from, std::size_t size) {
    const std::size_t begin = utf8_.size();
    utf8_.resize(begin + size);
    for (std::size_t k = 0; k < size; ++k) {
        if (from[k] >= 0x80) {
            // Not plain ASCII: the whole cell through Qt's converter.
            utf8_.resize(begin);
            const QByteArray bytes = QStringView(from, static_cast<qsizetype>(size)).toUtf8();
            utf8_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            break;
        }
        utf8_[begin + k] = static_cast<char>(from[k]);
    }
    cellEnds_.push_back(utf8_.size());
}

} // namespace formkit::detail

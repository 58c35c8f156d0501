#include "formkit/StringGridStore.h"

#include <algorithm>

namespace formkit::detail {

void CellStore::getColumn(int column, int firstRow, std::span<std::string_view> views) const {
    const auto c = static_cast<std::size_t>(column);
    const auto first = static_cast<std::size_t>(firstRow);
    std::size_t stored = 0;
    if (c < columns_.size() && first < columns_[c].cells.size()) {
        const std::vector<CompactText>& cells = columns_[c].cells;
        stored = std::min(views.size(), cells.size() - first);
        for (std::size_t k = 0; k < stored; ++k) {
            views[k] = cells[first + k].view();
        }
    }
    std::fill(views.begin() + static_cast<std::ptrdiff_t>(stored), views.end(), std::string_view());
}

bool CellStore::anyEmpty(int firstColumn, int firstRow, int lastColumn, int lastRow) const {
    if (firstColumn > lastColumn || firstRow > lastRow) {
        return false;
    }
    const auto first = static_cast<std::size_t>(firstRow);
    const auto last = static_cast<std::size_t>(lastRow);
    for (auto c = static_cast<std::size_t>(firstColumn); c <= static_cast<std::size_t>(lastColumn);
         ++c) {
        if (c >= columns_.size() || last >= columns_[c].cells.size()) {
            return true; // a cell never written is empty
        }
        const Column& column = columns_[c];
        if (column.empties == 0) {
            continue; // every stored cell holds a text
        }
        for (std::size_t r = first; r <= last; ++r) {
            if (column.cells[r].empty()) {
                return true;
            }
        }
    }
    return false;
}

void CellStore::setNew(std::size_t c, std::size_t r, std::string_view text, int shownRows) {
    if (text.empty()) {
        return; // a cell never written already reads as empty
    }
    Column& cells = reserve(c, r + 1, shownRows);
    extendEmpty(cells, r);
    cells.cells.emplace_back(text);
}

void CellStore::setColumn(int column, int firstRow, std::span<const std::string_view> texts,
                          int shownRows) {
    const auto c = static_cast<std::size_t>(column);
    const auto first = static_cast<std::size_t>(firstRow);
    std::size_t stored = texts.size();
    while (stored > 0 && texts[stored - 1].empty()) {
        --stored; // trailing empty texts beyond the column need no room
    }
    if (stored > 0) {
        reserve(c, first + stored, shownRows);
    }
    if (c >= columns_.size()) {
        return;
    }
    Column& target = columns_[c];
    std::vector<CompactText>& cells = target.cells;
    // Rows already stored are written over; rows beyond are made straight from the texts, up to
    // the last text that is not empty.
    const std::size_t overEnd = std::min(cells.size(), first + texts.size());
    std::size_t emptiesOut = 0;
    std::size_t emptiesIn = 0;
    for (std::size_t r = first; r < overEnd; ++r) {
        CompactText& cell = cells[r];
        emptiesOut += cell.empty() ? 1 : 0;
        cell.assign(texts[r - first]);
        emptiesIn += texts[r - first].empty() ? 1 : 0;
    }
    const std::size_t newEnd = first + stored;
    if (newEnd > cells.size()) {
        extendEmpty(target, first);
        for (std::size_t r = cells.size(); r < newEnd; ++r) {
            cells.emplace_back(texts[r - first]);
            emptiesIn += texts[r - first].empty() ? 1 : 0;
        }
    }
    target.empties = target.empties - emptiesOut + emptiesIn;
}

// A column that must grow to hold a shown row is given room for all shown rows at once, because
// it is usually being filled row after row; otherwise it grows as a vector does.
CellStore::Column& CellStore::reserve(std::size_t c, std::size_t rows, int shownRows) {
    if (c >= columns_.size()) {
        columns_.resize(c + 1);
    }
    Column& column = columns_[c];
    const auto shown = static_cast<std::size_t>(shownRows);
    if (rows > column.cells.capacity() && rows <= shown) {
        column.cells.reserve(shown);
    }
    return column;
}

void CellStore::extendEmpty(Column& column, std::size_t row) {
    if (row > column.cells.size()) {
        column.empties += row - column.cells.size();
        column.cells.resize(row);
    }
}

} // namespace formkit::detail

/*
 * Stores a table as one run of text plus two lists of end offsets, so a cell is found by
 * arithmetic and no cell owns a string. Cells are appended in column order, and EndColumn() makes
 * them part of the table.
 */
#include "files/CityText.h"

#include <algorithm>

namespace dispatchsim {

std::string_view CityText::Cell(int column, int row) const {
    // With columnEnds {4, 8}, column 2, row 3 gives first = 4 and cell = 6, whose text runs from
    // cellEnds[5] to cellEnds[6]. Nothing is range-checked here, and the view lasts until the
    // buffer changes.
    const std::size_t first = column == 1 ? 0 : columnEnds[static_cast<std::size_t>(column) - 2];
    const std::size_t cell = first + static_cast<std::size_t>(row) - 1;
    const std::size_t begin = cell == 0 ? 0 : cellEnds[cell - 1];
    return std::string_view(bytes).substr(begin, cellEnds[cell] - begin);
}

void CityText::ReadColumn(int column, int firstRow, std::span<std::string_view> texts) const {
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Computed in 64 bits so that a large firstRow plus k cannot overflow.
        const std::int64_t row = std::int64_t{firstRow} + static_cast<std::int64_t>(k);
        const bool inTable =
            column >= 1 && column <= side && row >= 1 && row <= CellsInColumn(column);
        texts[k] = inTable ? Cell(column, static_cast<int>(row)) : std::string_view();
    }
}

bool CityText::AnyCellEmpty(int firstColumn, int firstRow, int lastColumn, int lastRow) const {
    if (firstColumn > lastColumn || firstRow > lastRow) {
        return false;
    }
    // Header cells and cells beyond the table are empty.
    if (firstColumn < 1 || firstRow < 1 || lastColumn > side) {
        return true;
    }
    for (int c = firstColumn; c <= lastColumn; ++c) {
        // Columns may differ in length while the shape is unchecked, so each is tested before
        // Cell() is called.
        if (lastRow > CellsInColumn(c)) {
            return true;
        }
        for (int r = firstRow; r <= lastRow; ++r) {
            if (Cell(c, r).empty()) {
                return true;
            }
        }
    }
    return false;
}

void CityText::Clear() {
    // The fields stay as they are; cells of a column not yet ended are dropped too.
    side = 0;
    bytes.clear();
    cellEnds.clear();
    columnEnds.clear();
}

void CityText::Reserve(std::size_t cells, std::size_t textBytes) {
    cellEnds.reserve(cells);
    bytes.reserve(textBytes);
}

void CityText::AppendCell(std::string_view utf8Text) {
    bytes.append(utf8Text);
    cellEnds.push_back(static_cast<std::uint32_t>(bytes.size()));
}

void CityText::EndColumn() {
    columnEnds.push_back(static_cast<std::uint32_t>(cellEnds.size()));
    ++side;
}

int CityText::CellsInColumn(int column) const {
    const std::size_t c = static_cast<std::size_t>(column) - 1;
    const std::uint32_t first = c == 0 ? 0 : columnEnds[c - 1];
    return static_cast<int>(columnEnds[c] - first);
}

int CityText::CellsInOpenColumn() const {
    const std::uint32_t first = columnEnds.empty() ? 0 : columnEnds.back();
    return static_cast<int>(cellEnds.size() - first);
}

bool CityText::operator==(const CityText& other) const {
    // Offsets must match as well: "1", "23" and "12", "3" share the same bytes.
    return fields == other.fields && side == other.side && bytes == other.bytes &&
           cellEnds == other.cellEnds && columnEnds == other.columnEnds;
}

} // namespace dispatchsim

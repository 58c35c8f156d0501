#pragma once

#include "formkit/StringGridText.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace formkit::detail {

// The grid's texts, addressed by (column, row) from 0: columns of cells, each as long as its last
// written row, so a cell never written costs nothing and reads as the empty text. By column,
// because a run is built by reading the grid column after column. Every column counts its empty
// cells, so asking whether a rectangle holds one costs nothing for a full column.
// Columns and rows are >= 0; the caller checks.
class CellStore {
public:
    // get and set are read and written a million times in a row: they stay in the header.
    std::string_view get(int column, int row) const {
        const auto c = static_cast<std::size_t>(column);
        const auto r = static_cast<std::size_t>(row);
        if (c >= columns_.size() || r >= columns_[c].cells.size()) {
            return {};
        }
        return columns_[c].cells[r].view();
    }
    // views[k] becomes get(column, firstRow + k).
    void getColumn(int column, int firstRow, std::span<std::string_view> views) const;
    // Whether any cell of the rectangle holds the empty text; false for an empty rectangle.
    bool anyEmpty(int firstColumn, int firstRow, int lastColumn, int lastRow) const;

    // shownRows, the displayed row count, is a hint for growing columns.
    void set(int column, int row, std::string_view text, int shownRows) {
        const auto c = static_cast<std::size_t>(column);
        const auto r = static_cast<std::size_t>(row);
        if (c >= columns_.size() || r >= columns_[c].cells.size()) {
            setNew(c, r, text, shownRows);
            return;
        }
        Column& cells = columns_[c];
        CompactText& cell = cells.cells[r];
        cells.empties -= cell.empty() ? 1 : 0;
        cell.assign(text);
        cells.empties += text.empty() ? 1 : 0;
    }
    // texts[k] goes to (column, firstRow + k).
    void setColumn(int column, int firstRow, std::span<const std::string_view> texts,
                   int shownRows);

private:
    struct Column {
        std::vector<CompactText> cells;
        std::size_t empties = 0; // cells that hold the empty text
    };

    // A cell beyond its column's end.
    void setNew(std::size_t c, std::size_t r, std::string_view text, int shownRows);
    // Column c, made if it is not there yet, with room for `rows` cells.
    Column& reserve(std::size_t c, std::size_t rows, int shownRows);
    // Makes the column's cells up to `row` (not included) empty cells.
    static void extendEmpty(Column& column, std::size_t row);

    std::vector<Column> columns_;
};

} // namespace formkit::detail

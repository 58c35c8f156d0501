#pragma once

#include <QStringView>

#include <cstddef>
#include <functional>
#include <string_view>

namespace formkit::detail {

// The size of what a paste wrote: the cells kept of its longest row, its rows kept, and whether
// a cell or a row of the text was left out.
struct PastedExtent {
    std::size_t columns = 0;
    std::size_t rows = 0;
    bool cut = false;
};

// Called for each cell kept, row after row: its column and row within the block (from 0) and its
// text as UTF-8, valid during the call.
using PastedCell = std::function<void(std::size_t column, std::size_t row, std::string_view)>;

// Reads a block of cells as spreadsheets put it on the clipboard: cells separated by tabs, rows
// ended by CR LF, LF or a lone CR; a line end at the very end ends the last row and starts none.
// Only the first maxColumns cells of each row and the first maxRows rows are kept and handed to
// onCell; the rest is read past without being kept, and reading stops after the last row kept.
PastedExtent ReadPastedCells(QStringView text, std::size_t maxColumns, std::size_t maxRows,
                             const PastedCell& onCell);

} // namespace formkit::detail

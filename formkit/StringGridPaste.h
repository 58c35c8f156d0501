#pragma once

#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::detail {

// A block of cells as spreadsheets put it on the clipboard: cells separated by tabs, rows ended
// by CR LF, LF or a lone CR; a line end at the very end ends the last row and starts none. Only
// the first maxColumns cells of each row and the first maxRows rows are kept, as UTF-8; the rest
// is read past without being stored, and reading stops after the last row kept.
class PastedBlock {
public:
    PastedBlock(QStringView text, std::size_t maxColumns, std::size_t maxRows);

    std::size_t rows() const { return rowEnds_.size(); }
    // The cells kept of the longest row.
    std::size_t columns() const { return widest_; }
    // Whether a cell or a row of the text was left out.
    bool cut() const { return cut_; }

    // The cells kept of row `row` (< rows()).
    std::size_t cellsIn(std::size_t row) const;
    // Cell `column` (< cellsIn(row)) of row `row`.
    std::string_view cell(std::size_t row, std::size_t column) const;

private:
    void keepCell(const char16_t* from, std::size_t size);

    std::string utf8_;                  // the kept cells' texts, one after another
    std::vector<std::size_t> cellEnds_; // where each kept cell's text ends in utf8_
    std::vector<std::size_t> rowEnds_;  // the count of kept cells up to each row's end
    std::size_t widest_ = 0;
    bool cut_ = false;
};

} // namespace formkit::detail

#pragma once

#include <span>
#include <string_view>

// The distance grid as a run's build reads it: the texts of a whole column at a time, straight
// from wherever the grid keeps them, so that no cell is copied on its way to the run.
class CellColumns {
public:
    // texts[k] becomes the UTF-8 text of the cell (column, firstRow + k); a cell never written
    // reads as empty. column >= 0 and firstRow >= 0. The views stay valid until the next call or
    // until the grid changes.
    virtual void ReadColumn(int column, int firstRow, std::span<std::string_view> texts) const = 0;

protected:
    CellColumns() = default;
    ~CellColumns() = default;
    CellColumns(const CellColumns&) = default;
    CellColumns& operator=(const CellColumns&) = default;
};

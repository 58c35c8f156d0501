#pragma once

#include "model/CellColumns.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dispatchsim {

// The four settings as their fields hold them, as text: what a start is checked on and what a
// city file keeps.
struct CityFields {
    QString name;
    QString cars;
    QString fee;
    QString points;

    bool operator==(const CityFields&) const = default;
};

// A city as the configuration window shows it, without a window: the fields' texts and the data
// cells' texts, (Side() x Side()) of them, kept column after column in one buffer (a 1000-point
// city's million cells cost their bytes and 4 bytes each). It serves the run's build as the grid
// does: column c, row r is the distance from point c - 1 to point r - 1.
class CityText final : public CellColumns {
public:
    CityFields fields;

    // The side of the table; columns and rows of data cells are 1..Side().
    int Side() const { return side; }
    // 1 <= column, row <= Side(); UTF-8.
    std::string_view Cell(int column, int row) const;
    // Cells beyond the table and the header cells (column or row 0) read as empty.
    void ReadColumn(int column, int firstRow, std::span<std::string_view> texts) const override;
    // Whether a cell of the rectangle of data cells holds the empty text, as the grid answers it;
    // cells beyond the table are empty.
    bool AnyCellEmpty(int firstColumn, int firstRow, int lastColumn, int lastRow) const;

    // Building, a column at a time: Clear(), then the cells of column 1 from row 1 on, EndColumn(),
    // the cells of column 2, ... Side() is the number of columns ended.
    void Clear();
    void Reserve(std::size_t cells, std::size_t bytes);
    void AppendCell(std::string_view utf8Text);
    void EndColumn();
    // The number of cells in each column ended so far, for a check of the table's shape.
    int CellsInColumn(int column) const;
    // The number of cells appended since the last EndColumn().
    int CellsInOpenColumn() const;

    bool operator==(const CityText& other) const;

private:
    int side = 0;
    std::string bytes;
    std::vector<std::uint32_t> cellEnds;   // the end of each cell's text in `bytes`
    std::vector<std::uint32_t> columnEnds; // the end of each column in `cellEnds`
};

} // namespace dispatchsim

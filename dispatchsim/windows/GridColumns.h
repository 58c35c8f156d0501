#pragma once

#include "formkit/StringGrid.h"
#include "model/CellColumns.h"

#include <span>
#include <string_view>

namespace dispatchsim {

// The configuration window's grid as a run's build or a city file reads it, straight from its
// cell store.
class GridColumns final : public CellColumns {
public:
    explicit GridColumns(const formkit::StringGrid& grid) : grid(grid) {}

    void ReadColumn(int column, int firstRow, std::span<std::string_view> texts) const override {
        grid.ReadColumnUtf8(column, firstRow, texts);
    }

private:
    const formkit::StringGrid& grid;
};

} // namespace dispatchsim

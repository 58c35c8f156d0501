#include "files/CityText.h"

#include <algorithm>

namespace dispatchsim {

std::string_view CityText::Cell(int column, int row) const {
    const std::size_t first = column == 1 ? 0 : columnEnds[static_cast<std::size_t>(column) - 2];
    const std::size_t cell = first + static_cast<std::size_t>(row) - 1;
    const std::size_t begin = cell == 0 ? 0 : cellEnds[cell - 1];
    return std::string_view(bytes.data() + begin, cellEnds[cell] - begin);
}

void CityText::ReadColumn(int column, int firstRow, std::span<std::string_view> texts) const {
    // The rows of the column's cells among those asked for; the others read as empty.
    std::int64_t from = 0;
    std::int64_t to = -1;
    if (column >= 1 && column <= side) {
        from = std::max<std::int64_t>(firstRow, 1);
        to = std::min<std::int64_t>(std::int64_t{firstRow} + std::int64_t(texts.size()) - 1,
                                    CellsInColumn(column));
    }
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::int64_t row = std::int64_t{firstRow} + std::int64_t(k);
        if (row < from || row > to) {
            texts[k] = std::string_view();
        }
    }
    if (from > to) {
        return;
    }
    // One cell after another: each begins where the one before it ends.
    const std::size_t first = column == 1 ? 0 : columnEnds[static_cast<std::size_t>(column) - 2];
    std::size_t cell = first + static_cast<std::size_t>(from) - 1;
    std::uint32_t begin = cell == 0 ? 0 : cellEnds[cell - 1];
    const char* const text = bytes.data();
    for (std::int64_t row = from; row <= to; ++row, ++cell) {
        const std::uint32_t end = cellEnds[cell];
        texts[static_cast<std::size_t>(row - firstRow)] =
            std::string_view(text + begin, end - begin);
        begin = end;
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
    side = 0;
    textEnd = 0; // the room in `bytes` kept
    cellEnds.clear();
    columnEnds.clear();
}

void CityText::Reserve(std::size_t cells, std::size_t textBytes) {
    cellEnds.reserve(cells);
    if (bytes.size() < textBytes + kPadding) {
        bytes.resize(textBytes + kPadding);
    }
}

void CityText::makeRoom(std::size_t more) {
    bytes.resize(std::max(2 * bytes.size(), textEnd + more + kPadding));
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
    return fields == other.fields && side == other.side &&
           std::string_view(bytes.data(), textEnd) ==
               std::string_view(other.bytes.data(), other.textEnd) &&
           cellEnds == other.cellEnds && columnEnds == other.columnEnds;
}

} // namespace dispatchsim

#include "files/CityText.h"

#include <algorithm>

namespace dispatchsim {

std::size_t CityText::cellSize(std::size_t cell) const {
    const std::uint8_t size = cellSizes[cell];
    if (size != kLong) {
        return size;
    }
    const auto found = std::lower_bound(longSizes.begin(), longSizes.end(), cell,
                                        [](const std::pair<std::uint32_t, std::uint32_t>& entry,
                                           std::size_t wanted) { return entry.first < wanted; });
    return found->second;
}

std::size_t CityText::cellBegin(std::size_t cell) const {
    std::size_t begin = blockStarts[cell / kBlock];
    for (std::size_t before = cell / kBlock * kBlock; before < cell; ++before) {
        begin += cellSize(before);
    }
    return begin;
}

std::size_t CityText::firstCellOf(int column) const {
    return column == 1 ? 0 : columnEnds[static_cast<std::size_t>(column) - 2];
}

std::string_view CityText::Cell(int column, int row) const {
    const std::size_t cell = firstCellOf(column) + static_cast<std::size_t>(row) - 1;
    return std::string_view(bytes.data() + cellBegin(cell), cellSize(cell));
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
    std::size_t cell = firstCellOf(column) + static_cast<std::size_t>(from) - 1;
    std::size_t begin = cellBegin(cell);
    const char* const text = bytes.data();
    for (std::int64_t row = from; row <= to; ++row, ++cell) {
        const std::size_t size = cellSize(cell);
        texts[static_cast<std::size_t>(row - firstRow)] = std::string_view(text + begin, size);
        begin += size;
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
        const std::size_t first = firstCellOf(c);
        for (int r = firstRow; r <= lastRow; ++r) {
            if (cellSizes[first + static_cast<std::size_t>(r) - 1] == 0) {
                return true;
            }
        }
    }
    return false;
}

void CityText::Clear() {
    side = 0;
    textEnd = 0; // the room in `bytes` kept
    cellSizes.clear();
    blockStarts.clear();
    longSizes.clear();
    columnEnds.clear();
}

void CityText::Reserve(std::size_t cells, std::size_t textBytes) {
    cellSizes.reserve(cells);
    if (bytes.size() < textBytes + kPadding) {
        bytes.resize(textBytes + kPadding);
    }
}

void CityText::makeRoom(std::size_t more) {
    bytes.resize(std::max(2 * bytes.size(), textEnd + more + kPadding));
}

void CityText::EndColumn() {
    columnEnds.push_back(static_cast<std::uint32_t>(cellSizes.size()));
    ++side;
}

int CityText::CellsInColumn(int column) const {
    const std::size_t c = static_cast<std::size_t>(column) - 1;
    const std::uint32_t first = c == 0 ? 0 : columnEnds[c - 1];
    return static_cast<int>(columnEnds[c] - first);
}

int CityText::CellsInOpenColumn() const {
    const std::uint32_t first = columnEnds.empty() ? 0 : columnEnds.back();
    return static_cast<int>(cellSizes.size() - first);
}

bool CityText::operator==(const CityText& other) const {
    return fields == other.fields && side == other.side &&
           std::string_view(bytes.data(), textEnd) ==
               std::string_view(other.bytes.data(), other.textEnd) &&
           cellSizes == other.cellSizes && longSizes == other.longSizes &&
           columnEnds == other.columnEnds;
}

} // namespace dispatchsim

/*
 * Keeps a table of texts in one byte buffer, each cell a size byte followed by its text. A lookup
 * turns column and row into a cell number through columnEnds, jumps to the start of that cell's
 * block and walks the size bytes from there; reads of a range do this once per column and then
 * step from cell to cell. The views handed out point into the buffer, so they last only until it
 * is resized, rewritten or given away.
 */
#include "files/CityText.h"

#include <algorithm>
#include <new>

namespace dispatchsim {

void ByteStore::resize(std::size_t size) {
    if (size == 0) {
        bytes.reset();
        count = 0;
        return;
    }
    // On failure realloc leaves the old block alone and `bytes` still owns it, so the throw leaves
    // the store unchanged.
    char* const moved = static_cast<char*>(std::realloc(bytes.get(), size));
    if (moved == nullptr) {
        throw std::bad_alloc();
    }
    (void)bytes.release(); // realloc freed it or kept it as `moved`
    bytes.reset(moved);
    count = size;
}

std::size_t CityText::cellSize(std::size_t cell, std::size_t at) const {
    const auto size = static_cast<std::uint8_t>(store.data()[at]);
    if (size != kLong) {
        return size;
    }
    // Sizes from 255 up share the byte 255, so the real one is searched by cell number: cell 70 of
    // 300 bytes has the entry (70, 300). The result is used unchecked because each such cell has
    // an entry, one of exactly 255 bytes too.
    const auto found = std::lower_bound(longSizes.begin(), longSizes.end(), cell,
                                        [](const std::pair<std::uint32_t, std::uint32_t>& entry,
                                           std::size_t wanted) { return entry.first < wanted; });
    return found->second;
}

std::size_t CityText::cellAt(std::size_t cell) const {
    // Cell 130 is in block 2, which starts at cell 128, so two cells are stepped over; at most 63
    // ever are.
    std::size_t at = blockStarts[cell / kBlock];
    for (std::size_t before = cell / kBlock * kBlock; before < cell; ++before) {
        at += 1 + cellSize(before, at);
    }
    return at;
}

std::size_t CityText::firstCellOf(int column) const {
    return column == 1 ? 0 : columnEnds[static_cast<std::size_t>(column) - 2];
}

std::string_view CityText::Cell(int column, int row) const {
    const std::size_t cell = firstCellOf(column) + static_cast<std::size_t>(row) - 1;
    const std::size_t at = cellAt(cell);
    return std::string_view(store.data() + at + 1, cellSize(cell, at));
}

void CityText::ReadColumn(int column, int firstRow, std::span<std::string_view> texts) const {
    // The rows of the column's cells among those asked for; the others read as empty.
    std::int64_t from = 0;
    std::int64_t to = -1;
    if (column >= 1 && column <= side) {
        from = std::max<std::int64_t>(firstRow, 1);
        // 64-bit, as firstRow plus the span's length could overflow an int. Three texts from row 0
        // of a 10-cell column give rows 1 to 2, and texts[0] is blanked.
        to = std::min<std::int64_t>(std::int64_t{firstRow} + std::int64_t(texts.size()) - 1,
                                    CellsInColumn(column));
    }
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::int64_t row = std::int64_t{firstRow} + std::int64_t(k);
        if (row < from || row > to) {
            texts[k] = std::string_view();
        }
    }
    // Stops before firstCellOf(), which for column 0 would index columnEnds out of bounds.
    if (from > to) {
        return;
    }
    // One cell after another: each begins where the one before it ends.
    std::size_t cell = firstCellOf(column) + static_cast<std::size_t>(from) - 1;
    std::size_t at = cellAt(cell);
    const char* const text = store.data();
    for (std::int64_t row = from; row <= to; ++row, ++cell) {
        const std::size_t size = cellSize(cell, at);
        texts[static_cast<std::size_t>(row - firstRow)] = std::string_view(text + at + 1, size);
        at += 1 + size;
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
        // Without this the walk below would run on into the next column's cells.
        if (lastRow > CellsInColumn(c)) {
            return true;
        }
        std::size_t cell = firstCellOf(c) + static_cast<std::size_t>(firstRow) - 1;
        std::size_t at = cellAt(cell);
        for (int r = firstRow; r <= lastRow; ++r, ++cell) {
            const std::size_t size = cellSize(cell, at);
            if (size == 0) {
                return true;
            }
            at += 1 + size;
        }
    }
    return false;
}

void CityText::Clear() {
    side = 0;
    textEnd = 0; // the room in `store` kept
    cells = 0;
    blockStarts.clear();
    longSizes.clear();
    columnEnds.clear();
}

void CityText::Reserve(std::size_t cellCount, std::size_t storeBytes) {
    blockStarts.reserve(cellCount / kBlock + 1);
    if (store.size() < storeBytes) {
        store.resize(storeBytes);
    }
}

void CityText::BuildOver(ByteStore&& bytes) {
    Clear();
    store = std::move(bytes);
}

ByteStore CityText::TakeStore() {
    // textEnd must fall to 0 with the store's size, so that a later AppendCell() makes room
    // instead of writing through null.
    Clear();
    return std::move(store);
}

void CityText::FitStore() {
    store.resize(textEnd);
}

void CityText::makeRoom(std::size_t more) {
    // Doubling keeps repeated appends from copying the store each time; the second term covers an
    // empty store or one very long cell.
    store.resize(std::max(2 * store.size(), textEnd + more));
}

void CityText::EndColumn() {
    columnEnds.push_back(static_cast<std::uint32_t>(cells));
    ++side;
}

int CityText::CellsInColumn(int column) const {
    const std::size_t c = static_cast<std::size_t>(column) - 1;
    const std::uint32_t first = c == 0 ? 0 : columnEnds[c - 1];
    return static_cast<int>(columnEnds[c] - first);
}

int CityText::CellsInOpenColumn() const {
    const std::uint32_t first = columnEnds.empty() ? 0 : columnEnds.back();
    return static_cast<int>(cells - first);
}

bool CityText::operator==(const CityText& other) const {
    // Bytes past textEnd are spare room and do not count; blockStarts follows from the cells'
    // sizes.
    return fields == other.fields && side == other.side && cells == other.cells &&
           std::string_view(store.data(), textEnd) ==
               std::string_view(other.store.data(), other.textEnd) &&
           longSizes == other.longSizes && columnEnds == other.columnEnds;
}

} // namespace dispatchsim

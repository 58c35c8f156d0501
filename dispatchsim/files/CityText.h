#pragma once

#include "model/CellColumns.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dispatchsim {

// An allocator whose new elements are left as they come, so that a vector given room by resize()
// writes nothing there: the texts' room is the whole file's size, and only what is written is
// touched (a fresh page costs about 1.3 µs on these machines).
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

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
// city's million cells cost their bytes and about a byte each). It serves the run's build as the
// grid does: column c, row r is the distance from point c - 1 to point r - 1.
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
    void AppendCell(std::string_view utf8Text) {
        if (textEnd + utf8Text.size() > bytes.size()) {
            makeRoom(utf8Text.size());
        }
        if (!utf8Text.empty()) { // no room may be there yet for an empty text
            std::memcpy(bytes.data() + textEnd, utf8Text.data(), utf8Text.size());
        }
        endCell(utf8Text.size());
    }
    // The same for a text that can be read kPadding bytes on from its start, wherever it ends (a
    // token of a padded file): a short text is copied in one move of that fixed size. A reader's
    // million cells of a byte or two each took a third of its time in copies of their length.
    static constexpr std::size_t kPadding = 16;
    [[gnu::always_inline]] void AppendPaddedCell(std::string_view utf8Text) {
        if (textEnd + kPadding > bytes.size() || utf8Text.size() > kPadding) {
            AppendCell(utf8Text);
            return;
        }
        std::memcpy(bytes.data() + textEnd, utf8Text.data(), kPadding);
        endCell(utf8Text.size());
    }
    void EndColumn();
    // The number of cells in each column ended so far, for a check of the table's shape.
    int CellsInColumn(int column) const;
    // The number of cells appended since the last EndColumn().
    int CellsInOpenColumn() const;

    bool operator==(const CityText& other) const;

private:
    // A cell's size takes a byte; a size of kLong or more is kept in longSizes as well. Every
    // kBlock-th cell's start is kept, so that a cell is found from the start of its block: a
    // million cells cost 1.06 MB besides their texts, where a 4-byte end each cost 4 MB (a
    // reading in a process of its own paid about 1.3 µs for each of those pages).
    static constexpr std::uint8_t kLong = 255;
    static constexpr std::size_t kBlock = 64;

    [[gnu::always_inline]] void endCell(std::size_t size) {
        if (cellSizes.size() % kBlock == 0) {
            blockStarts.push_back(static_cast<std::uint32_t>(textEnd));
        }
        if (size >= kLong) {
            longSizes.emplace_back(static_cast<std::uint32_t>(cellSizes.size()),
                                   static_cast<std::uint32_t>(size));
        }
        cellSizes.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(size, kLong)));
        textEnd += size;
    }
    void makeRoom(std::size_t more);
    std::size_t cellSize(std::size_t cell) const;
    std::size_t cellBegin(std::size_t cell) const;
    std::size_t firstCellOf(int column) const;

    int side = 0;
    std::vector<char, UninitializedAllocator<char>> bytes; // the texts, then room for more
    std::size_t textEnd = 0;                               // the end of the texts in `bytes`
    std::vector<std::uint8_t> cellSizes;
    std::vector<std::uint32_t> blockStarts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> longSizes; // (cell, size), by cell
    std::vector<std::uint32_t> columnEnds; // the end of each column's cells, counted in cells
};

} // namespace dispatchsim

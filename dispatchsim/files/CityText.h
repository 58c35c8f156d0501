#pragma once

#include "model/CellColumns.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dispatchsim {

// Bytes from malloc, left as they come: a city's store can then be the very bytes a file was read
// into, its cells written over what was read, and shortened in place (realloc) to the cells when
// the reading is through.
class ByteStore {
public:
    ByteStore() = default;
    explicit ByteStore(std::size_t size) { resize(size); }
    ByteStore(const ByteStore& other) : ByteStore(other.count) {
        if (count > 0) {
            std::memcpy(bytes.get(), other.bytes.get(), count);
        }
    }
    ByteStore& operator=(const ByteStore& other) {
        if (this != &other) {
            *this = ByteStore(other);
        }
        return *this;
    }
    ByteStore(ByteStore&& other) noexcept
        : bytes(std::move(other.bytes)), count(std::exchange(other.count, 0)) {}
    ByteStore& operator=(ByteStore&& other) noexcept {
        bytes = std::move(other.bytes);
        count = std::exchange(other.count, 0);
        return *this;
    }

    char* data() { return bytes.get(); }
    const char* data() const { return bytes.get(); }
    std::size_t size() const { return count; }
    // The first bytes kept, as many as both sizes have; std::bad_alloc when memory runs out.
    void resize(std::size_t size);

private:
    struct Free {
        void operator()(char* place) const noexcept { std::free(place); }
    };
    std::unique_ptr<char, Free> bytes;
    std::size_t count = 0;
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
    // Room for `cells` cells, and a store of at least `storeBytes` (a cell takes its text and a
    // byte); the store is left as it is when it is large enough.
    void Reserve(std::size_t cells, std::size_t storeBytes);
    void AppendCell(std::string_view utf8Text) {
        const std::size_t size = utf8Text.size();
        if (textEnd + 1 + size > store.size()) {
            makeRoom(1 + size);
        }
        char* const at = store.data() + textEnd;
        at[0] = static_cast<char>(std::min<std::size_t>(size, kLong));
        if (size > 0) { // the text may have no bytes to point at
            std::memcpy(at + 1, utf8Text.data(), size);
        }
        endCell(size);
    }

    // Building over a text being read from its front, the cells written over the bytes already
    // read: `bytes` becomes the store (the city cleared). A reader of a file then needs no store
    // of its own, whose fresh pages cost about 1.3 µs each on these machines.
    void BuildOver(ByteStore&& bytes);
    // The store given back, the city cleared and left without one.
    ByteStore TakeStore();
    // The store shortened to the cells written, once the text under it is read.
    void FitStore();
    // A column's cells written over bytes already read (BuildOver), the store's end and the count
    // of cells held in registers while the column is written. The store's bytes from `unread` on
    // are still to be read and are kept: Append() is false, and nothing written, if a cell would
    // reach them. `text` stands in the store at or beyond the cells' end, or anywhere else; when
    // `padded`, it stands in the store after its first byte and 16 bytes from its start can be
    // read, and a short text goes with its size in two 8-byte moves (a reader's million cells of
    // a byte or two each took a third of its time in copies of their length, and its own stores
    // through `char*`, which may be any object, had the parser's state read anew after each).
    class ColumnWriter {
    public:
        explicit ColumnWriter(CityText& city)
            : city(city), base(city.store.data()), end(city.textEnd), count(city.cells) {}

        [[gnu::always_inline]] bool Append(std::string_view text, bool padded, const char* unread) {
            char* const at = base + end;
            const std::size_t size = text.size();
            if (padded && size < kWord * 2 && at + kWord * 2 <= unread) {
                // The byte before the text is overwritten by the size, the rest after it is room.
                std::uint64_t first = 0;
                std::uint64_t second = 0;
                std::memcpy(&first, text.data() - 1, kWord);
                std::memcpy(&second, text.data() - 1 + kWord, kWord);
                *reinterpret_cast<Word*>(at) = (first & ~(std::uint64_t{0xFF} << kFirstByte)) |
                                               (std::uint64_t{size} << kFirstByte);
                *reinterpret_cast<Word*>(at + kWord) = second;
            } else {
                if (at + 1 + size > unread) {
                    return false;
                }
                at[0] = static_cast<char>(std::min<std::size_t>(size, kLong));
                if (size > 0) {
                    std::memmove(at + 1, text.data(), size);
                }
            }
            if (count % kBlock == 0) {
                city.blockStarts.push_back(static_cast<std::uint32_t>(end));
            }
            if (size >= kLong) {
                city.longSizes.emplace_back(static_cast<std::uint32_t>(count),
                                            static_cast<std::uint32_t>(size));
            }
            end += 1 + size;
            ++count;
            return true;
        }
        // The column ended in the city.
        void End() {
            city.textEnd = end;
            city.cells = count;
            city.EndColumn();
        }

    private:
        // An 8-byte store that the compiler knows to touch no object but a number of its type, as
        // a store through char* might; the shift of the word's first byte in memory.
        using Word [[gnu::aligned(1)]] = std::uint64_t;
        static constexpr std::size_t kWord = 8;
        static constexpr int kFirstByte = std::endian::native == std::endian::little ? 0 : 56;

        CityText& city;
        char* const base;
        std::size_t end;
        std::size_t count;
    };
    void EndColumn();
    // The number of cells in each column ended so far, for a check of the table's shape.
    int CellsInColumn(int column) const;
    // The number of cells appended since the last EndColumn().
    int CellsInOpenColumn() const;

    bool operator==(const CityText& other) const;

private:
    // Each cell is a byte of its size, then its text; a size of kLong or more is kept in longSizes
    // as well. Every kBlock-th cell's start is kept, so that a cell is found from the start of its
    // block: a million cells cost 1.06 MB besides their texts, where a 4-byte end each cost 4 MB
    // (a reading in a process of its own paid about 1.3 µs for each of those pages). A size beside
    // its text lets a file's reader write both over the file's bytes already read, as a cell of
    // the file takes at least its text and a comma or a bracket.
    static constexpr std::uint8_t kLong = 255;
    static constexpr std::size_t kBlock = 64;

    // The cell's size byte and text stand at textEnd.
    [[gnu::always_inline]] void endCell(std::size_t size) {
        if (cells % kBlock == 0) {
            blockStarts.push_back(static_cast<std::uint32_t>(textEnd));
        }
        if (size >= kLong) {
            longSizes.emplace_back(static_cast<std::uint32_t>(cells),
                                   static_cast<std::uint32_t>(size));
        }
        textEnd += 1 + size;
        ++cells;
    }
    void makeRoom(std::size_t more);
    // The size of the cell whose size byte stands at `at`.
    std::size_t cellSize(std::size_t cell, std::size_t at) const;
    // Where the cell's size byte stands.
    std::size_t cellAt(std::size_t cell) const;
    std::size_t firstCellOf(int column) const;

    int side = 0;
    ByteStore store;         // the cells, then room for more
    std::size_t textEnd = 0; // the end of the cells in `store`
    std::size_t cells = 0;   // the number of cells
    std::vector<std::uint32_t> blockStarts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> longSizes; // (cell, size), by cell
    std::vector<std::uint32_t> columnEnds; // the end of each column's cells, counted in cells
};

} // namespace dispatchsim

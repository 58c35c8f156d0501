#include "formkit/StringGrid.h"

#include "formkit/Error.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace formkit {

namespace {

// A text in 16 bytes: up to 15 bytes inline, longer ones on the heap. The last byte is the
// inline length, or kOnHeap. The 16 bytes hold no other state, so a text is moved by copying
// them and forgetting the old place; the cell store moves its cells that way.
class CompactText {
public:
    CompactText() noexcept { bytes_.fill(0); }
    ~CompactText() { release(); }
    CompactText(const CompactText&) = delete;
    CompactText& operator=(const CompactText&) = delete;

    // Makes the cell at `where`, raw memory, hold `text`: each of its 16 bytes written once.
    static void constructAt(void* where, std::string_view text) { encode(where, text); }

    // Longer texts are never empty, so an empty text is always inline.
    bool empty() const { return tag() == 0; }

    std::string_view view() const {
        if (onHeap()) [[unlikely]] {
            return *heap();
        }
        return std::string_view(bytes_.data(), tag());
    }

    void assign(std::string_view text) {
        if (onHeap()) {
            if (text.size() > kInline) {
                heap()->assign(text);
                return;
            }
            release();
        }
        encode(bytes_.data(), text);
    }

private:
    static constexpr std::size_t kInline = 15;
    static constexpr std::uint8_t kOnHeap = 0xFF;

    // Writes the 16 bytes of a cell holding `text` to `to`. A short text is put together in two
    // 64-bit words and stored once; grids hold millions of them, and building them byte by byte
    // in memory to copy them on would stall every cell on its own stores.
    static void encode(void* to, std::string_view text) {
        const std::size_t size = text.size();
        if (size > kInline) [[unlikely]] {
            std::array<char, 16> bytes{};
            auto* stored = new std::string(text);
            std::memcpy(bytes.data(), &stored, sizeof stored);
            bytes[kInline] = static_cast<char>(kOnHeap);
            std::memcpy(to, bytes.data(), bytes.size());
            return;
        }
        if constexpr (std::endian::native == std::endian::little) {
            const char* from = text.data();
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            if (size >= 8) {
                low = load<std::uint64_t>(from);
                if (size > 8) {
                    // Text bytes size - 8 .. size - 1; those from 8 on go to the high word's start.
                    high = load<std::uint64_t>(from + size - 8) >> (8 * (16 - size));
                }
            } else if (size >= 4) {
                // Two overlapping 4-byte loads; the bytes they share are the same.
                low = std::uint64_t{load<std::uint32_t>(from)} |
                      std::uint64_t{load<std::uint32_t>(from + size - 4)} << (8 * (size - 4));
            } else if (size > 0) {
                low = std::uint64_t{static_cast<unsigned char>(from[0])} |
                      std::uint64_t{static_cast<unsigned char>(from[size / 2])}
                          << (8 * (size / 2)) |
                      std::uint64_t{static_cast<unsigned char>(from[size - 1])} << (8 * (size - 1));
            }
            high |= std::uint64_t{size} << 56;
            auto* bytes = static_cast<char*>(to);
            std::memcpy(bytes, &low, sizeof low);
            std::memcpy(bytes + 8, &high, sizeof high);
        } else {
            std::array<char, 16> bytes{};
            std::memcpy(bytes.data(), text.data(), size);
            bytes[kInline] = static_cast<char>(size);
            std::memcpy(to, bytes.data(), bytes.size());
        }
    }

    template <typename Word> static Word load(const char* from) {
        Word word;
        std::memcpy(&word, from, sizeof word);
        return word;
    }

    std::uint8_t tag() const { return static_cast<std::uint8_t>(bytes_[kInline]); }
    bool onHeap() const { return tag() == kOnHeap; }
    std::string* heap() const {
        std::string* stored = nullptr;
        std::memcpy(&stored, bytes_.data(), sizeof stored);
        return stored;
    }
    void release() {
        if (onHeap()) {
            delete heap();
            bytes_.fill(0);
        }
    }

    std::array<char, 16> bytes_;
};

static_assert(sizeof(CompactText) == 16);
static_assert(std::is_trivially_copyable_v<std::array<char, 16>>);

// The memory of the columns' cells: blocks cut one after another from chunks, each chunk twice
// as large as the one before, so a store of n bytes takes a few dozen allocations. Chunks of
// 2 MB and more are given to the system as candidates for huge pages: a freshly filled grid of a
// million cells then faults in a few large pages instead of four thousand small ones, which on
// a first fill costs more than writing the cells. A block's memory is reused once every block of
// its chunk is given back; a column that grows takes a new block, so the chunks hold at most
// about twice the cells in use.
class CellArena {
public:
    CellArena() = default;
    CellArena(const CellArena&) = delete;
    CellArena& operator=(const CellArena&) = delete;
    ~CellArena() {
        for (Chunk& chunk : chunks_) {
            freeChunk(chunk);
        }
    }

    struct Block {
        CompactText* cells = nullptr;
        std::size_t chunk = 0;
    };

    Block allocate(std::size_t cells) {
        const std::size_t bytes = cells * sizeof(CompactText);
        if (chunks_.empty() || chunks_[current_].bytes - chunks_[current_].used < bytes) {
            newChunk(bytes);
        }
        Chunk& chunk = chunks_[current_];
        auto* at = reinterpret_cast<CompactText*>(chunk.base + chunk.used);
        chunk.used += bytes;
        ++chunk.blocks;
        return {at, current_};
    }

    // Gives the system back the memory past the last block of the chunk being cut from, up to
    // the end of its large page: the first write to a large page makes all of it resident, and
    // a store that stops growing would otherwise keep up to 2 MB it never uses. Called when a
    // series of writes ends; does nothing when no block was cut since the last call.
    void trimTail() {
#if defined(__linux__) && defined(MADV_DONTNEED)
        if (chunks_.empty()) {
            return;
        }
        Chunk& chunk = chunks_[current_];
        if (!chunk.mapped || chunk.used == chunk.trimmedAt) {
            return;
        }
        chunk.trimmedAt = chunk.used;
        const std::size_t from = (chunk.used + kSmallPage - 1) / kSmallPage * kSmallPage;
        const std::size_t to =
            std::min(chunk.bytes, (chunk.used + kHugePage - 1) / kHugePage * kHugePage);
        if (from < to) {
            madvise(chunk.base + from, to - from, MADV_DONTNEED); // reads back as zeros
        }
#endif
    }

    void release(const Block& block) {
        Chunk& chunk = chunks_[block.chunk];
        if (--chunk.blocks > 0) {
            return;
        }
        if (block.chunk == current_) {
            chunk.used = 0; // the chunk being cut from starts again at its beginning
            chunk.trimmedAt = 0;
        } else {
            freeChunk(chunk);
        }
    }

private:
    struct Chunk {
        char* base = nullptr;
        std::size_t bytes = 0;
        std::size_t used = 0;
        std::size_t blocks = 0;
        bool mapped = false;
        std::size_t trimmedAt = 0; // `used` when the tail was last given back
    };

    static constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static constexpr std::size_t kSmallPage = std::size_t{4} << 10;

    void newChunk(std::size_t atLeast) {
        std::size_t bytes = kFirstChunk;
        if (!chunks_.empty()) {
            bytes = std::max(bytes, 2 * lastBytes_);
        }
        bytes = std::max(bytes, atLeast);
        Chunk chunk;
        chunk.bytes = bytes;
#if defined(__linux__)
        if (bytes >= kHugePage) {
            bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            chunk.bytes = bytes;
            chunk.base = keptChunks().take(bytes);
            if (chunk.base == nullptr) {
                chunk.base = mapAligned(bytes);
            }
            chunk.mapped = chunk.base != nullptr;
        }
#endif
        if (chunk.base == nullptr) {
            chunk.base = static_cast<char*>(
                ::operator new (chunk.bytes, std::align_val_t{alignof(CompactText)}));
        }
        lastBytes_ = chunk.bytes;
        // A chunk whose blocks were all given back leaves an empty slot to fill.
        const auto freeSlot = std::find_if(chunks_.begin(), chunks_.end(),
                                           [](const Chunk& c) { return c.base == nullptr; });
        if (freeSlot != chunks_.end()) {
            *freeSlot = chunk;
            current_ = static_cast<std::size_t>(freeSlot - chunks_.begin());
        } else {
            chunks_.push_back(chunk);
            current_ = chunks_.size() - 1;
        }
        // The chunk cut from before keeps its blocks; an empty one is given back now.
        for (std::size_t k = 0; k < chunks_.size(); ++k) {
            if (k != current_ && chunks_[k].base != nullptr && chunks_[k].blocks == 0) {
                freeChunk(chunks_[k]);
            }
        }
    }

#if defined(__linux__)
    // Large chunks given back by one store, kept for the next up to kKeptBytes in all, as the C
    // library keeps memory it has been given back: a grid made again after another of its size
    // is gone does not fault its memory in again. Shared by every store, so it is locked.
    class KeptChunks {
    public:
        // A kept chunk of exactly `bytes` bytes, or null.
        char* take(std::size_t bytes) {
            const std::lock_guard lock(mutex_);
            const auto found = std::find_if(chunks_.begin(), chunks_.end(),
                                            [&](const auto& kept) { return kept.second == bytes; });
            if (found == chunks_.end()) {
                return nullptr;
            }
            char* base = found->first;
            total_ -= bytes;
            chunks_.erase(found);
            return base;
        }

        // Whether the chunk was kept; if not, the caller gives it back to the system.
        bool keep(char* base, std::size_t bytes) {
            const std::lock_guard lock(mutex_);
            if (total_ + bytes > kKeptBytes) {
                return false;
            }
            total_ += bytes;
            chunks_.emplace_back(base, bytes);
            return true;
        }

    private:
        static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;

        std::mutex mutex_;
        std::vector<std::pair<char*, std::size_t>> chunks_;
        std::size_t total_ = 0;
    };

    // Never destroyed: a grid may be destroyed after the program's static objects.
    static KeptChunks& keptChunks() {
        static auto* kept = new KeptChunks;
        return *kept;
    }

    // bytes (a multiple of kHugePage) of fresh memory aligned to kHugePage, or null.
    static char* mapAligned(std::size_t bytes) {
        const std::size_t reserved = bytes + kHugePage;
        void* raw =
            mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) {
            return nullptr;
        }
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
        const std::size_t head = aligned - start;
        if (head > 0) {
            munmap(raw, head);
        }
        if (const std::size_t tail = reserved - head - bytes; tail > 0) {
            munmap(reinterpret_cast<void*>(aligned + bytes), tail);
        }
        auto* base = reinterpret_cast<char*>(aligned);
#if defined(MADV_HUGEPAGE)
        madvise(base, bytes, MADV_HUGEPAGE); // only advice: without it the chunk works the same
#endif
        return base;
    }
#endif

    static void freeChunk(Chunk& chunk) {
        if (chunk.base == nullptr) {
            return;
        }
#if defined(__linux__)
        if (chunk.mapped) {
            if (!keptChunks().keep(chunk.base, chunk.bytes)) {
                munmap(chunk.base, chunk.bytes);
            }
            chunk = Chunk{};
            return;
        }
#endif
        ::operator delete (chunk.base, std::align_val_t{alignof(CompactText)});
        chunk = Chunk{};
    }

    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;
    std::size_t lastBytes_ = 0;
};

// Columns of cells, each as long as its last written row. By column, because a run is built by
// reading the grid column after column.
class CellStore {
public:
    CellStore() = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    ~CellStore() {
        for (Column& column : columns_) {
            std::destroy_n(column.cells, column.size);
        }
    }

    std::string_view get(int column, int row) const {
        const auto c = static_cast<std::size_t>(column);
        const auto r = static_cast<std::size_t>(row);
        if (c >= columns_.size() || r >= columns_[c].size) {
            return {};
        }
        return columns_[c].cells[r].view();
    }

    void getColumn(int column, int firstRow, std::span<std::string_view> views) const {
        const auto c = static_cast<std::size_t>(column);
        const auto first = static_cast<std::size_t>(firstRow);
        std::size_t stored = 0;
        if (c < columns_.size() && first < columns_[c].size) {
            const CompactText* cells = columns_[c].cells + first;
            stored = std::min(views.size(), columns_[c].size - first);
            for (std::size_t k = 0; k < stored; ++k) {
                views[k] = cells[k].view();
            }
        }
        std::fill(views.begin() + static_cast<std::ptrdiff_t>(stored), views.end(),
                  std::string_view());
    }

    bool anyEmpty(int firstColumn, int firstRow, int lastColumn, int lastRow) const {
        if (firstColumn > lastColumn || firstRow > lastRow) {
            return false;
        }
        const auto first = static_cast<std::size_t>(firstRow);
        const auto last = static_cast<std::size_t>(lastRow);
        for (auto c = static_cast<std::size_t>(firstColumn);
             c <= static_cast<std::size_t>(lastColumn); ++c) {
            if (c >= columns_.size() || last >= columns_[c].size) {
                return true; // a cell never written is empty
            }
            const Column& column = columns_[c];
            if (column.empties == 0) {
                continue; // every stored cell holds a text
            }
            for (std::size_t r = first; r <= last; ++r) {
                if (column.cells[r].empty()) {
                    return true;
                }
            }
        }
        return false;
    }

    // Called when a series of writes ends.
    void settle() { arena_.trimTail(); }

    // shownRows: the displayed row count, a hint for growing columns.
    void set(int column, int row, std::string_view text, int shownRows) {
        const auto c = static_cast<std::size_t>(column);
        const auto r = static_cast<std::size_t>(row);
        if (c >= columns_.size() || r >= columns_[c].size) {
            if (text.empty()) {
                return; // a cell never written already reads as empty
            }
            Column& cells = reserve(c, r + 1, shownRows);
            extendEmpty(cells, r);
            CompactText::constructAt(cells.cells + r, text);
            cells.size = r + 1;
            return;
        }
        Column& cells = columns_[c];
        CompactText& cell = cells.cells[r];
        cells.empties -= cell.empty() ? 1 : 0;
        cell.assign(text);
        cells.empties += text.empty() ? 1 : 0;
    }

    // texts[k] goes to (column, firstRow + k).
    void setColumn(int column, int firstRow, std::span<const std::string_view> texts,
                   int shownRows) {
        const auto c = static_cast<std::size_t>(column);
        const auto first = static_cast<std::size_t>(firstRow);
        std::size_t stored = texts.size();
        while (stored > 0 && texts[stored - 1].empty()) {
            --stored; // trailing empty texts beyond the column need no room
        }
        if (stored > 0) {
            reserve(c, first + stored, shownRows);
        }
        if (c >= columns_.size()) {
            return;
        }
        Column& cells = columns_[c];
        // Rows already stored are written over; rows beyond are made once, straight from the
        // texts, up to the last text that is not empty.
        const std::size_t overEnd = std::min(cells.size, first + texts.size());
        std::size_t emptiesOut = 0;
        std::size_t emptiesIn = 0;
        for (std::size_t r = first; r < overEnd; ++r) {
            CompactText& cell = cells.cells[r];
            emptiesOut += cell.empty() ? 1 : 0;
            cell.assign(texts[r - first]);
            emptiesIn += texts[r - first].empty() ? 1 : 0;
        }
        const std::size_t newEnd = first + stored;
        if (newEnd > cells.size) {
            extendEmpty(cells, first);
            for (std::size_t r = std::max(cells.size, first); r < newEnd; ++r) {
                CompactText::constructAt(cells.cells + r, texts[r - first]);
                emptiesIn += texts[r - first].empty() ? 1 : 0;
            }
            cells.size = newEnd;
        }
        cells.empties = cells.empties - emptiesOut + emptiesIn;
    }

private:
    struct Column {
        CompactText* cells = nullptr;
        std::size_t size = 0;     // cells made, from row 0
        std::size_t capacity = 0; // cells the block has room for
        std::size_t empties = 0;  // made cells that hold the empty text
        CellArena::Block block;
    };

    // Makes column c hold room for `rows` cells. A column that must grow to hold a shown row is
    // given room for all shown rows at once, because it is usually being filled row after row;
    // otherwise it grows to at least twice its room, as a vector does.
    Column& reserve(std::size_t c, std::size_t rows, int shownRows) {
        if (c >= columns_.size()) {
            columns_.resize(c + 1);
        }
        Column& column = columns_[c];
        if (rows <= column.capacity) {
            return column;
        }
        const auto shown = static_cast<std::size_t>(shownRows);
        const std::size_t capacity = rows <= shown ? shown : std::max(rows, 2 * column.capacity);
        const CellArena::Block block = arena_.allocate(capacity);
        if (column.size > 0) {
            // A text is its 16 bytes: the old cells are moved by copying them, and their block
            // is given back without destroying them.
            std::memcpy(static_cast<void*>(block.cells), column.cells,
                        column.size * sizeof(CompactText));
        }
        if (column.cells != nullptr) {
            arena_.release(column.block);
        }
        column.cells = block.cells;
        column.block = block;
        column.capacity = capacity;
        return column;
    }

    // Makes the rows from the column's end up to `row` (not included) empty cells.
    static void extendEmpty(Column& column, std::size_t row) {
        if (row > column.size) {
            std::memset(static_cast<void*>(column.cells + column.size), 0,
                        (row - column.size) * sizeof(CompactText));
            column.empties += row - column.size;
            column.size = row;
        }
    }

    CellArena arena_; // declared first, so that the columns' texts go before their memory
    std::vector<Column> columns_;
};

// Out of line so that the checks on every cell read and write stay a compare and a branch.
[[noreturn, gnu::noinline, gnu::cold]] void refuseCell(int column, int row) {
    throw Error(QStringLiteral("Клітинки (%1, %2) немає в таблиці.").arg(column).arg(row));
}

void checkCell(int column, int row) {
    if (column < 0 || row < 0) [[unlikely]] {
        refuseCell(column, row);
    }
}

} // namespace

namespace detail {

// The view shows data cells (1.., 1..) as its items and the fixed row and column as its
// headers: item (r, c) is grid cell (c + 1, r + 1).
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

    int columns() const { return colCount_; }
    int rows() const { return rowCount_; }

    void setColCount(int count) {
        count = std::max(count, 1);
        if (count != colCount_) {
            beginResetModel();
            colCount_ = count;
            endResetModel();
        }
    }

    void setRowCount(int count) {
        count = std::max(count, 1);
        if (count != rowCount_) {
            beginResetModel();
            rowCount_ = count;
            endResetModel();
        }
    }

    std::string_view text(int column, int row) const { return store_.get(column, row); }
    const CellStore& store() const { return store_; }

    void setText(int column, int row, std::string_view text) {
        store_.set(column, row, text, rowCount_);
        if (updates_ > 0) {
            changedWhileHeld_ = true;
            return;
        }
        store_.settle();
        if (column >= colCount_ || row >= rowCount_) {
            return;
        }
        if (row == 0 && column > 0) {
            emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
        } else if (column == 0 && row > 0) {
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        } else if (column > 0 && row > 0) {
            const QModelIndex changed = index(row - 1, column - 1);
            emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
        }
    }

    void setColumnTexts(int column, int firstRow, std::span<const std::string_view> texts) {
        beginUpdate();
        store_.setColumn(column, firstRow, texts, rowCount_);
        changedWhileHeld_ = true;
        endUpdate();
    }

    void beginUpdate() { ++updates_; }

    void endUpdate() {
        if (updates_ == 0 || --updates_ > 0 || !changedWhileHeld_) {
            return;
        }
        changedWhileHeld_ = false;
        store_.settle();
        const int columns = colCount_ - 1;
        const int rows = rowCount_ - 1;
        if (columns > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
        }
        if (rows > 0) {
            emit headerDataChanged(Qt::Vertical, 0, rows - 1);
        }
        if (columns > 0 && rows > 0) {
            emit dataChanged(index(0, 0), index(rows - 1, columns - 1),
                             {Qt::DisplayRole, Qt::EditRole});
        }
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : rowCount_ - 1;
    }

    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : colCount_ - 1;
    }

    QVariant data(const QModelIndex& item, int role) const override {
        if (!item.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
            return {};
        }
        return utf16(store_.get(item.column() + 1, item.row() + 1));
    }

    bool setData(const QModelIndex& item, const QVariant& value, int role) override {
        if (!item.isValid() || role != Qt::EditRole) {
            return false;
        }
        setText(item.column() + 1, item.row() + 1, value.toString().toStdString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& item) const override {
        if (!item.isValid()) {
            return Qt::NoItemFlags;
        }
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        return orientation == Qt::Horizontal ? utf16(store_.get(section + 1, 0))
                                             : utf16(store_.get(0, section + 1));
    }

private:
    static QString utf16(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    CellStore store_;
    int colCount_ = 5;
    int rowCount_ = 5;
    int updates_ = 0;
    bool changedWhileHeld_ = false;
};

// Tab in a cell's editor commits the text and moves to the next cell, as Qt's delegate does,
// except where Tab leaves the grid: there it commits, closes the editor and leaves.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                const bool next =
                    key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier);
                if (key->modifiers().testFlag(Qt::ControlModifier) || grid_->tabLeavesGrid(next)) {
                    emit commitData(editor);
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                    grid_->leaveGrid(next);
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    StringGrid* grid_;
};

} // namespace detail

namespace {

const int kColumnWidth = 35;
const int kRowHeight = 24;

void setUpFixedHeader(QHeaderView* header) {
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(1);
}

} // namespace

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(new detail::GridModel(this)) {
    setModel(model_);
    setUpFixedHeader(horizontalHeader());
    setUpFixedHeader(verticalHeader());
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    horizontalHeader()->setFixedHeight(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The fixed column is as wide as any other; its width is never measured from the texts.
    verticalHeader()->setFixedWidth(kColumnWidth);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setItemDelegate(new detail::CellDelegate(this));
    setWordWrap(false);
    setCornerButtonEnabled(false);
    SetCurrentCell(1, 1);
}

StringGrid::~StringGrid() = default;

int StringGrid::ColCount() const {
    return model_->columns();
}

int StringGrid::RowCount() const {
    return model_->rows();
}

void StringGrid::SetColCount(int count) {
    model_->setColCount(count);
    if (ColCount() > 1 && RowCount() > 1) {
        SetCurrentCell(1, 1);
    }
}

void StringGrid::SetRowCount(int count) {
    model_->setRowCount(count);
    if (ColCount() > 1 && RowCount() > 1) {
        SetCurrentCell(1, 1);
    }
}

QString StringGrid::Cell(int column, int row) const {
    checkCell(column, row);
    const std::string_view text = model_->text(column, row);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void StringGrid::SetCell(int column, int row, const QString& text) {
    checkCell(column, row);
    model_->setText(column, row, text.toStdString());
}

std::string StringGrid::CellUtf8(int column, int row) const {
    return std::string(CellView(column, row));
}

std::string_view StringGrid::CellView(int column, int row) const {
    checkCell(column, row);
    return model_->text(column, row);
}

void StringGrid::SetCellUtf8(int column, int row, std::string_view utf8Text) {
    checkCell(column, row);
    model_->setText(column, row, utf8Text);
}

void StringGrid::ReadColumnUtf8(int column, int firstRow, std::span<std::string_view> views) const {
    checkCell(column, firstRow);
    const auto lastRow = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (views.size() > lastRow - static_cast<std::size_t>(firstRow) + 1) {
        refuseCell(column, std::numeric_limits<int>::max()); // the rows would pass the last int
    }
    model_->store().getColumn(column, firstRow, views);
}

bool StringGrid::AnyCellEmpty(int firstColumn, int firstRow, int lastColumn, int lastRow) const {
    checkCell(firstColumn, firstRow);
    checkCell(lastColumn, lastRow);
    return model_->store().anyEmpty(firstColumn, firstRow, lastColumn, lastRow);
}

void StringGrid::SetColumnUtf8(int column, int firstRow,
                               std::span<const std::string_view> utf8Texts) {
    checkCell(column, firstRow);
    const auto lastRow = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (utf8Texts.size() > lastRow - static_cast<std::size_t>(firstRow) + 1) {
        refuseCell(column, std::numeric_limits<int>::max()); // the rows would pass the last int
    }
    model_->setColumnTexts(column, firstRow, utf8Texts);
}

void StringGrid::BeginUpdate() {
    model_->beginUpdate();
}

void StringGrid::EndUpdate() {
    model_->endUpdate();
}

int StringGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : -1;
}

int StringGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

void StringGrid::SetCurrentCell(int column, int row) {
    if (column < 1 || row < 1 || column >= ColCount() || row >= RowCount()) {
        throw Error(
            QStringLiteral("Клітинки (%1, %2) немає серед показаних.").arg(column).arg(row));
    }
    setCurrentIndex(model_->index(row - 1, column - 1));
}

// --- Keys and the clipboard ---------------------------------------------------------------

bool StringGrid::tabLeavesGrid(bool next) const {
    const int column = Col();
    const int row = Row();
    if (column < 0 || row < 0) {
        return false; // no cell to move from: Qt's own Tab handling decides
    }
    return next ? column == ColCount() - 1 && row == RowCount() - 1 : column == 1 && row == 1;
}

void StringGrid::leaveGrid(bool next) {
    // QWidget's own move through the window's tab order, not the view's move between cells.
    QWidget::focusNextPrevChild(next);
}

bool StringGrid::focusNextPrevChild(bool next) {
    if (tabLeavesGrid(next)) {
        leaveGrid(next);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && event->modifiers().testFlag(Qt::ControlModifier)) {
        leaveGrid(event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data != nullptr && data->hasText()) {
            PasteText(data->text());
        }
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        if (const QString text = SelectedText(); !text.isEmpty()) {
            QGuiApplication::clipboard()->setText(text);
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::PasteText(const QString& text) {
    const int firstColumn = Col();
    const int firstRow = Row();
    if (firstColumn < 1 || firstRow < 1 || text.isEmpty()) {
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    std::string_view rest(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (rest.ends_with('\n')) {
        rest.remove_suffix(1); // the line end after the last row ends it, it starts no row
    }

    // rows[r]: the cells of row r, as views into utf8.
    std::vector<std::vector<std::string_view>> rows;
    std::size_t widest = 0;
    for (;;) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::vector<std::string_view>& cells = rows.emplace_back();
        for (;;) {
            const std::size_t tab = line.find('\t');
            cells.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos) {
                break;
            }
            line.remove_prefix(tab + 1);
        }
        widest = std::max(widest, cells.size());
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }

    // Cells that would lie past the largest int are not written.
    const auto columnRoom = static_cast<std::size_t>(std::numeric_limits<int>::max() - firstColumn);
    const auto rowRoom = static_cast<std::size_t>(std::numeric_limits<int>::max() - firstRow);
    const std::size_t columns = std::min(widest, columnRoom + 1);
    const std::size_t rowCount = std::min(rows.size(), rowRoom + 1);

    // Column after column, the order the store keeps its cells in.
    BulkUpdate update(*this);
    for (std::size_t c = 0; c < columns; ++c) {
        const int column = firstColumn + static_cast<int>(c);
        for (std::size_t r = 0; r < rowCount; ++r) {
            if (c < rows[r].size()) {
                SetCellUtf8(column, firstRow + static_cast<int>(r), rows[r][c]);
            }
        }
    }
}

QString StringGrid::SelectedText() const {
    if (Col() < 0 || Row() < 0) {
        return QString();
    }
    int left = Col();
    int right = left;
    int top = Row();
    int bottom = top;
    const QItemSelection selection = selectionModel()->selection();
    if (!selection.isEmpty()) {
        left = std::numeric_limits<int>::max();
        top = std::numeric_limits<int>::max();
        right = 0;
        bottom = 0;
        for (const QItemSelectionRange& range : selection) {
            left = std::min(left, range.left() + 1);
            right = std::max(right, range.right() + 1);
            top = std::min(top, range.top() + 1);
            bottom = std::max(bottom, range.bottom() + 1);
        }
    }
    std::string block;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column > left) {
                block += '\t';
            }
            block += model_->text(column, row);
        }
        block += '\n';
    }
    return QString::fromStdString(block);
}

} // namespace formkit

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
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace formkit {

namespace {

// A text in 16 bytes: up to 15 bytes inline, longer ones on the heap. The last byte is the
// inline length, or kOnHeap.
class CompactText {
public:
    CompactText() noexcept { bytes_.fill(0); }
    ~CompactText() { release(); }
    CompactText(CompactText&& other) noexcept : bytes_(other.bytes_) { other.bytes_.fill(0); }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            release();
            bytes_ = other.bytes_;
            other.bytes_.fill(0);
        }
        return *this;
    }
    CompactText(const CompactText&) = delete;
    CompactText& operator=(const CompactText&) = delete;

    // Longer texts are never empty, so an empty text is always inline.
    bool empty() const { return tag() == 0; }

    std::string_view view() const {
        if (onHeap()) {
            return *heap();
        }
        return std::string_view(bytes_.data(), tag());
    }

    void assign(std::string_view text) {
        if (text.size() <= kInline) {
            release();
            copyShort(text);
            bytes_[kInline] = static_cast<char>(text.size());
        } else if (onHeap()) {
            heap()->assign(text);
        } else {
            auto* stored = new std::string(text);
            std::memcpy(bytes_.data(), &stored, sizeof stored);
            bytes_[kInline] = static_cast<char>(kOnHeap);
        }
    }

private:
    static constexpr std::size_t kInline = 15;
    static constexpr std::uint8_t kOnHeap = 0xFF;

    // A memcpy of a variable size is a library call; grids hold millions of short texts, so the
    // up to 15 bytes are moved in two overlapping fixed-size copies instead.
    void copyShort(std::string_view text) {
        char* to = bytes_.data();
        const char* from = text.data();
        const std::size_t size = text.size();
        if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size > 0) {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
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

// Columns of cells, each as long as its last written row. By column, because a run is built by
// reading the grid column after column.
class CellStore {
public:
    std::string_view get(int column, int row) const {
        const auto c = static_cast<std::size_t>(column);
        const auto r = static_cast<std::size_t>(row);
        if (c >= columns_.size() || r >= columns_[c].size()) {
            return {};
        }
        return columns_[c][r].view();
    }

    void getColumn(int column, int firstRow, std::span<std::string_view> views) const {
        const auto c = static_cast<std::size_t>(column);
        const auto first = static_cast<std::size_t>(firstRow);
        std::size_t stored = 0;
        if (c < columns_.size() && first < columns_[c].size()) {
            const std::vector<CompactText>& cells = columns_[c];
            stored = std::min(views.size(), cells.size() - first);
            for (std::size_t k = 0; k < stored; ++k) {
                views[k] = cells[first + k].view();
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
            if (c >= columns_.size() || last >= columns_[c].size()) {
                return true; // a cell never written is empty
            }
            const std::vector<CompactText>& cells = columns_[c];
            for (std::size_t r = first; r <= last; ++r) {
                if (cells[r].empty()) {
                    return true;
                }
            }
        }
        return false;
    }

    // shownRows: the displayed row count, a hint for growing columns.
    void set(int column, int row, std::string_view text, int shownRows) {
        const auto c = static_cast<std::size_t>(column);
        const auto r = static_cast<std::size_t>(row);
        if (c >= columns_.size() || r >= columns_[c].size()) {
            if (text.empty()) {
                return; // a cell never written already reads as empty
            }
            grow(c, r, shownRows);
        }
        columns_[c][r].assign(text);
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
            grow(c, first + stored - 1, shownRows);
        }
        if (c >= columns_.size()) {
            return;
        }
        std::vector<CompactText>& cells = columns_[c];
        const std::size_t end = std::min(cells.size(), first + texts.size());
        for (std::size_t r = first; r < end; ++r) {
            cells[r].assign(texts[r - first]);
        }
    }

private:
    // Makes (c, r) stored. A column that must grow to hold a shown row is given room for all
    // shown rows at once, because it is usually being filled row after row.
    void grow(std::size_t c, std::size_t r, int shownRows) {
        if (c >= columns_.size()) {
            columns_.resize(c + 1);
        }
        std::vector<CompactText>& cells = columns_[c];
        const auto shown = static_cast<std::size_t>(shownRows);
        if (r >= cells.capacity() && r < shown) {
            cells.reserve(shown);
        }
        if (r >= cells.size()) {
            cells.resize(r + 1);
        }
    }

    std::vector<std::vector<CompactText>> columns_;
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

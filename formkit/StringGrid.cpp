/*
 * Shows a table of texts in a Qt table view and converts between two numberings: callers count the
 * fixed row and column as 0, while the view's indexes start at the first data cell, so view (0, 0)
 * is grid (1, 1). Cell reads and writes refuse negative coordinates and then go to the model,
 * whose store also takes cells beyond the displayed size. Copy, paste and the Tab rules work from
 * the current cell, and a paste runs as one bulk update.
 */
#include "formkit/StringGrid.h"

#include "formkit/Accessibility.h"
#include "formkit/Dialogs.h"
#include "formkit/Error.h"
#include "formkit/StringGridDelegate.h"
#include "formkit/StringGridModel.h"
#include "formkit/StringGridPaste.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace formkit {

namespace {

// Out of line so that the checks on every cell read and write stay a compare and a branch.
[[noreturn, gnu::noinline, gnu::cold]] void refuseCell(int column, int row) {
    throw Error(QStringLiteral("Клітинки (%1, %2) немає в таблиці.").arg(column).arg(row));
}

// There is no upper limit to check, since cells beyond the displayed size may be read and written.
void checkCell(int column, int row) {
    if (column < 0 || row < 0) [[unlikely]] {
        refuseCell(column, row);
    }
}

const int kColumnWidth = 35;
const int kRowHeight = 24;

void setUpFixedHeader(QHeaderView* header) {
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Replaces the style's own minimum, which could be larger than a size asked for.
    header->setMinimumSectionSize(1);
}

} // namespace

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(new detail::GridModel(this)) {
    // The grid's own accessible table, not the one Qt may have made for the view being built.
    InstallAccessibility();
    // Qt keeps one interface per object, so one made earlier would go on being used. Deleting it
    // by its id makes the next query build a new one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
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
    // Needs the model set and at least 2 x 2 cells by now, or SetCurrentCell throws out of the
    // constructor.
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
    // A count of 1 leaves only fixed cells in that direction; there is then no cell (1, 1), and
    // SetCurrentCell would throw.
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
    // The copy keeps the result valid after later writes, unlike the view it is made from.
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
    // The rows from firstRow to the largest int, both included, are the room: firstRow 5 leaves
    // the largest int minus 4, and firstRow at the largest int leaves one. Counting in size_t
    // keeps the + 1 from overflowing an int.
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
    // The same limit as in ReadColumnUtf8, tested before the model is touched, so a refused call
    // writes nothing.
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
    // The + 1 steps over the fixed column, which has no index in the view.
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
    // Qt takes the row first: grid cell (3, 2), column 3 of row 2, becomes index(1, 2).
    setCurrentIndex(model_->index(row - 1, column - 1));
}

// --- Keys and the clipboard ---------------------------------------------------------------

bool StringGrid::tabLeavesGrid(bool next) const {
    const int column = Col();
    const int row = Row();
    if (column < 0 || row < 0) {
        return false; // no cell to move from: Qt's own Tab handling decides
    }
    // With ColCount() 5 and RowCount() 4, Tab leaves from (4, 3) and Shift+Tab from (1, 1).
    return next ? column == ColCount() - 1 && row == RowCount() - 1 : column == 1 && row == 1;
}

void StringGrid::leaveGrid(bool next) {
    // QWidget's own move through the window's tab order, not the view's move between cells.
    QWidget::focusNextPrevChild(next);
}

bool StringGrid::focusNextPrevChild(bool next) {
    // The view's own Tab handling moves between cells and wraps round at the ends, so the two end
    // cells must be caught before the base class is called.
    if (tabLeavesGrid(next)) {
        leaveGrid(next);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && event->modifiers().testFlag(Qt::ControlModifier)) {
        // Going back may arrive as Key_Backtab or as Key_Tab with Shift held; only a plain Key_Tab
        // goes forward.
        leaveGrid(event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data != nullptr && data->hasText()) {
            PasteText(data->text());
        }
        // Accepted even when the clipboard has no text, so the key is not passed on to a parent
        // widget.
        event->accept();
        return;
    }
    // Caught before the base class, whose own copy takes the current cell only. An empty result
    // leaves the clipboard as it was.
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
    // Counts the cells from first up to the limit: 1001 from column 1, 2 from column 1000, 0 from
    // 1002 on. The max keeps a negative count from turning into a huge size_t.
    const auto room = [](int first) {
        return static_cast<std::size_t>(std::max(kLastPastedCell - first + 1, 0));
    };
    // Declared outside the inner block, which closes the bulk update at its end, so the message
    // below is not shown with an update still open.
    detail::PastedExtent pasted;
    {
        // Row after row as the text runs: the columns' ends being written are few enough to stay
        // in the cache, and nothing of the text is kept but the cell being written.
        BulkUpdate update(*this);
        pasted = detail::ReadPastedCells(
            text, room(firstColumn), room(firstRow),
            [&](std::size_t column, std::size_t row, std::string_view cell) {
                // Positions in the text are added to the current cell: pasting at (3, 2) puts the
                // text's cell (1, 0) into (4, 2).
                model_->setText(firstColumn + static_cast<int>(column),
                                firstRow + static_cast<int>(row), cell);
            });
    }
    if (pasted.cut) {
        ShowMessage(this, QStringLiteral("Вставлено %1 × %2; решту пропущено")
                              .arg(pasted.columns)
                              .arg(pasted.rows));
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
        // The box starts inside out, so the first range sets all four sides and later ones can
        // only widen it. The ranges are in view numbering: view columns 0 to 2 become grid columns
        // 1 to 3.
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
    // Gathered as UTF-8, as the model hands it out, and converted to a QString once at the end.
    std::string block;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            // The tab goes before each cell but the first, so a row of a and b is a, tab, b, LF,
            // with no tab at its end.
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

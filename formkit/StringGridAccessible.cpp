/*
 * Describes the grid to a screen reader as a table, in two numberings. Children run row by row
 * over the displayed cells, fixed ones included, while the table interface counts data cells only,
 * from 0, and takes its row and column descriptions from the fixed cells. Both ways end in
 * child(), which makes a cell's interface when first asked, registers it with Qt and remembers its
 * id. The remembered cells are dropped when the model reports anything but changed data, and when
 * the table itself goes.
 */
#include "formkit/StringGridAccessible.h"

#include "formkit/StringGrid.h"
#include "formkit/StringGridCellAccessible.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <limits>

namespace formkit::detail {

GridAccessible::GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
    // Registered interfaces stay in Qt's cache until deleted by id, so they would otherwise
    // outlive the table.
    dropCells();
}

StringGrid* GridAccessible::grid() const {
    return static_cast<StringGrid*>(widget());
}

void GridAccessible::dropCells() {
    for (const QAccessible::Id id : std::as_const(cells_)) {
        QAccessible::deleteAccessibleInterface(id);
    }
    cells_.clear();
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString GridAccessible::text(QAccessible::Text kind) const {
    return kind == QAccessible::Description ? grid()->accessibleDescription()
                                            : grid()->accessibleName();
}

int GridAccessible::childCount() const {
    // Multiplied as long long because 50000 x 50000 is 2500000000, more than an int holds; such a
    // grid reports the largest int.
    const long long cells = static_cast<long long>(grid()->ColCount()) * grid()->RowCount();
    return static_cast<int>(std::min<long long>(cells, std::numeric_limits<int>::max()));
}

QAccessibleInterface* GridAccessible::child(int index) const {
    // A reader may ask for a number it counted before the grid became smaller: no child there.
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // With 5 columns, index 13 is column 3 of row 2; indexOfChild turns it back as 2 * 5 + 3.
    const int columns = grid()->ColCount();
    const int column = index % columns;
    const int row = index / columns;
    // The column fills the upper 32 bits and the row the lower, so no two cells share a key.
    const quint64 key = quint64{static_cast<unsigned>(column)} << 32 | static_cast<unsigned>(row);
    if (const auto made = cells_.constFind(key); made != cells_.constEnd()) {
        return QAccessible::accessibleInterface(made.value());
    }
    auto* cell = new GridCellAccessible(grid(), column, row);
    // Registering hands the interface over to Qt's cache; the id kept here lets later calls return
    // the same object for the same cell.
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* GridAccessible::cell(int column, int row) const {
    // Each coordinate is checked by itself, since a column too large could still give a valid
    // index: with 5 columns, column 5 of row 0 would come out as column 0 of row 1.
    if (column < 0 || row < 0 || column >= grid()->ColCount() || row >= grid()->RowCount()) {
        return nullptr;
    }
    return child(row * grid()->ColCount() + column);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The grid's scroll bars, headers and editor are parts of the table, not its children.
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    if (cell == nullptr || cell->grid() != grid() || !cell->isValid()) {
        return -1;
    }
    return cell->row() * grid()->ColCount() + cell->column();
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex item = grid()->indexAt(at);
    // On a scrolled grid indexAt can name a cell for a point over the headers, so the point must
    // also lie inside the viewport.
    if (!item.isValid() || !grid()->viewport()->rect().contains(at)) {
        return nullptr;
    }
    return cell(item.column() + 1, item.row() + 1);
}

QAccessibleInterface* GridAccessible::focusChild() const {
    if (!FocusInGrid(*grid())) {
        return nullptr;
    }
    // Without a current cell both are -1, and cell() answers nullptr.
    return cell(grid()->Col(), grid()->Row());
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
        return nullptr;
    }
    // The interface gives the row first and counts from the first data cell: cellAt(0, 2) is grid
    // cell (3, 1).
    return cell(column + 1, row + 1);
}

int GridAccessible::selectedCellCount() const {
    return static_cast<int>(grid()->selectionModel()->selectedIndexes().size());
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& item : grid()->selectionModel()->selectedIndexes()) {
        if (QAccessibleInterface* selected = cell(item.column() + 1, item.row() + 1)) {
            cells.append(selected);
        }
    }
    return cells;
}

QString GridAccessible::columnDescription(int column) const {
    // Data column 0 has its heading in grid cell (1, 0).
    return column >= 0 && column < columnCount() ? grid()->Cell(column + 1, 0) : QString();
}

QString GridAccessible::rowDescription(int row) const {
    return row >= 0 && row < rowCount() ? grid()->Cell(0, row + 1) : QString();
}

int GridAccessible::selectedColumnCount() const {
    // Qt lists a column here only when all its rows are selected, so a partly selected one does
    // not count.
    return static_cast<int>(grid()->selectionModel()->selectedColumns().size());
}

int GridAccessible::selectedRowCount() const {
    return static_cast<int>(grid()->selectionModel()->selectedRows().size());
}

int GridAccessible::columnCount() const {
    // The fixed column is left out: ColCount() 5 gives 4.
    return grid()->ColCount() - 1;
}

int GridAccessible::rowCount() const {
    return grid()->RowCount() - 1;
}

QList<int> GridAccessible::selectedColumns() const {
    QList<int> columns;
    for (const QModelIndex& item : grid()->selectionModel()->selectedColumns()) {
        columns.append(item.column());
    }
    return columns;
}

QList<int> GridAccessible::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& item : grid()->selectionModel()->selectedRows()) {
        rows.append(item.row());
    }
    return rows;
}

bool GridAccessible::isColumnSelected(int column) const {
    return grid()->selectionModel()->isColumnSelected(column, QModelIndex());
}

bool GridAccessible::isRowSelected(int row) const {
    return grid()->selectionModel()->isRowSelected(row, QModelIndex());
}

namespace {

// The grid selects one rectangle: a row or a column selected by a reader replaces it.
bool selectRange(StringGrid* grid, int firstRow, int firstColumn, int lastRow, int lastColumn,
                 QItemSelectionModel::SelectionFlags how) {
    const QAbstractItemModel* model = grid->model();
    const QModelIndex first = model->index(firstRow, firstColumn);
    const QModelIndex last = model->index(lastRow, lastColumn);
    // Without both corners there is no such range: the selection stays as it was and the reader is
    // told false.
    if (!first.isValid() || !last.isValid()) {
        return false;
    }
    // Changes the selection only; the current cell, and so Col() and Row(), stays where it was.
    grid->selectionModel()->select(QItemSelection(first, last), how);
    return true;
}

} // namespace

bool GridAccessible::selectRow(int row) {
    return selectRange(grid(), row, 0, row, columnCount() - 1, QItemSelectionModel::ClearAndSelect);
}

bool GridAccessible::selectColumn(int column) {
    return selectRange(grid(), 0, column, rowCount() - 1, column,
                       QItemSelectionModel::ClearAndSelect);
}

bool GridAccessible::unselectRow(int row) {
    // Takes just this row's cells out and leaves the rest of the selection.
    return selectRange(grid(), row, 0, row, columnCount() - 1, QItemSelectionModel::Deselect);
}

bool GridAccessible::unselectColumn(int column) {
    return selectRange(grid(), 0, column, rowCount() - 1, column, QItemSelectionModel::Deselect);
}

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    // Texts are read when asked for; only a new displayed size renumbers the cells.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) {
        // Each interface was made for a fixed column and row, so after a size change some may
        // stand for cells no longer shown; child() makes new ones on request.
        dropCells();
    }
}

} // namespace formkit::detail

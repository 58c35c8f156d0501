/*
 * Presents one grid cell to assistive tools: each object keeps a fixed column and row and asks the
 * grid for text, position and state at every call, so nothing here needs refreshing when a text
 * changes. Text, position and state test validity first, because the grid can shrink or be
 * destroyed while the object lives on. Data cells, headers and the corner share the class, told
 * apart by whether column or row is 0; selection, focus and editing are offered for data cells
 * alone.
 */
#include "formkit/StringGridCellAccessible.h"

#include "formkit/StringGrid.h"
#include "formkit/StringGridAccessible.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QWidget>
#include <QWindow>

namespace formkit::detail {

bool FocusInGrid(const StringGrid& grid) {
    const QWidget* focus = QApplication::focusWidget();
    // An open cell editor holds the focus itself, as a descendant of the grid, so comparing with
    // the grid alone would miss it.
    return focus != nullptr && (focus == &grid || grid.isAncestorOf(focus));
}

GridCellAccessible::GridCellAccessible(StringGrid* grid, int column, int row)
    : grid_(grid), column_(column), row_(row) {}

bool GridCellAccessible::isValid() const {
    // The guarded pointer turns null when the grid is destroyed, so it is tested before use. If
    // ColCount() drops from 5 to 4, a cell of column 4 turns invalid.
    return grid_ != nullptr && column_ < grid_->ColCount() && row_ < grid_->RowCount();
}

QWindow* GridCellAccessible::window() const {
    return grid_ != nullptr ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(grid_.data());
}

QAccessibleInterface* GridCellAccessible::child(int index) const {
    (void)index;
    return nullptr;
}

int GridCellAccessible::indexOfChild(const QAccessibleInterface* child) const {
    (void)child;
    return -1;
}

QAccessibleInterface* GridCellAccessible::childAt(int x, int y) const {
    (void)x;
    (void)y;
    return nullptr;
}

QString GridCellAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name || !isValid()) {
        return QString();
    }
    return grid_->Cell(column_, row_);
}

void GridCellAccessible::setText(QAccessible::Text kind, const QString& text) {
    // Headers and the corner keep their text: a write to them is dropped silently.
    if (kind == QAccessible::Name && isValid() && dataCell()) {
        grid_->SetCell(column_, row_, text);
    }
}

QRect GridCellAccessible::rect() const {
    if (!isValid()) {
        return QRect();
    }
    const QHeaderView* columns = grid_->horizontalHeader();
    const QHeaderView* rows = grid_->verticalHeader();
    // Each header scrolls with the cells: a cell's left edge is its column's, its top its row's.
    const int x = column_ > 0 ? columns->sectionViewportPosition(column_ - 1) : -rows->width();
    const int y = row_ > 0 ? rows->sectionViewportPosition(row_ - 1) : -columns->height();
    const int width = column_ > 0 ? columns->sectionSize(column_ - 1) : rows->width();
    const int height = row_ > 0 ? rows->sectionSize(row_ - 1) : columns->height();
    // Both offsets count from the viewport's origin, with the headers to its left and above it:
    // for a row header 40 wide and a column header 20 high, the corner starts at (-40, -20).
    return QRect(grid_->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
}

QRect GridCellAccessible::shownArea() const {
    // Headers lie outside the viewport of the data cells, so testing them against it would report
    // them as invisible even while they are shown.
    const QWidget* area = grid_->viewport();
    if (row_ == 0 && column_ > 0) {
        area = grid_->horizontalHeader()->viewport();
    } else if (column_ == 0 && row_ > 0) {
        area = grid_->verticalHeader()->viewport();
    } else if (row_ == 0) {
        area = grid_; // the corner, above the row headers
    }
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

QAccessible::Role GridCellAccessible::role() const {
    if (dataCell()) {
        return QAccessible::Cell;
    }
    if (row_ == 0 && column_ > 0) {
        return QAccessible::ColumnHeader;
    }
    if (column_ == 0 && row_ > 0) {
        return QAccessible::RowHeader;
    }
    return QAccessible::Pane; // the corner, as Qt's own tables have it
}

QAccessible::State GridCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // A cell scrolled out of its area still exists, so it is marked invisible rather than invalid.
    if (!grid_->isVisible() || !shownArea().intersects(rect())) {
        state.invisible = true;
    }
    if (dataCell()) {
        state.focusable = true;
        state.selectable = true;
        state.editable = true;
        state.selected = isSelected();
        state.focused = FocusInGrid(*grid_) && grid_->Col() == column_ && grid_->Row() == row_;
    }
    return state;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface && dataCell()) {
        // The cast comes before the conversion to void* because the second base class has its own
        // address within the object; passing plain this would hand out the wrong one.
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

bool GridCellAccessible::isSelected() const {
    return isValid() && dataCell() &&
           grid_->selectionModel()->isSelected(grid_->model()->index(row_ - 1, column_ - 1));
}

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
    const auto* table = dynamic_cast<const GridAccessible*>(parent());
    // Row 0 of the same column is its header; if the parent is no grid table or has no such cell,
    // the list is empty.
    QAccessibleInterface* header = table != nullptr ? table->cell(column_, 0) : nullptr;
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const {
    const auto* table = dynamic_cast<const GridAccessible*>(parent());
    QAccessibleInterface* header = table != nullptr ? table->cell(0, row_) : nullptr;
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>{};
}

} // namespace formkit::detail

#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace formkit {
class StringGrid;
}

namespace formkit::detail {

// Whether the grid or the editor of one of its cells has the focus.
bool FocusInGrid(const StringGrid& grid);

// One shown cell of a string grid as a screen reader hears it: a data cell (with its place in the
// table), a column header (row 0), a row header (column 0) or the corner. Its name is its text.
// A data cell is focused only while the focus is in the grid and the cell is the current one (an
// editor open in it is no child of the table, so the cell stands for it): when the focus leaves
// the grid, no cell of it reports the focus.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(StringGrid* grid, int column, int row);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface, for data cells: their row and column among the data cells.
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return column_ - 1; }
    int rowIndex() const override { return row_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    const StringGrid* grid() const { return grid_; }
    int column() const { return column_; }
    int row() const { return row_; }

private:
    bool dataCell() const { return column_ > 0 && row_ > 0; }
    // The area of the grid's window that shows this kind of cell, in global coordinates.
    QRect shownArea() const;

    QPointer<StringGrid> grid_;
    int column_;
    int row_;
};

} // namespace formkit::detail

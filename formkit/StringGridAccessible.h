#pragma once

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QHash>

namespace formkit {
class StringGrid;
}

namespace formkit::detail {

// What a screen reader is told of a string grid: a table whose children are all its shown cells,
// fixed row and column included, numbered row after row as Qt's own table views number them
// (child row * ColCount() + column; the corner is child 0), so the focus and selection events
// the view sends name the right cell. A number past the cells gives no child, and a part of the
// grid that is no cell (a scroll bar, a header, the editor) has no number, without a warning. The
// cells are made when first asked for and dropped when the displayed size changes.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(StringGrid* grid);
    ~GridAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    // Its name for every kind of text but the accessible description, as Qt's own tables tell it.
    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The grid cell (column, row) as a child; null outside the displayed size.
    QAccessibleInterface* cell(int column, int row) const;

    // QAccessibleTableInterface: rows and columns of the data cells, from 0.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    StringGrid* grid() const;
    void dropCells();

    // The cells made so far, by (column, row): a cell keeps its place whatever the displayed
    // size, so one made before a change of size is never taken for another.
    mutable QHash<quint64, QAccessible::Id> cells_;
};

} // namespace formkit::detail

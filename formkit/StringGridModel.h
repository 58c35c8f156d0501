#pragma once

#include "formkit/StringGridStore.h"

#include <QAbstractTableModel>

#include <span>
#include <string_view>

namespace formkit::detail {

// The grid's texts as Qt's view sees them. The view shows data cells (1.., 1..) as its items and
// the fixed row and column as its headers: item (r, c) is grid cell (c + 1, r + 1). Writes while
// an update is held reach the view once, when the last one ends.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The displayed size, fixed row and column included; at least 1.
    int columns() const { return colCount_; }
    int rows() const { return rowCount_; }
    void setColCount(int count);
    void setRowCount(int count);

    std::string_view text(int column, int row) const { return store_.get(column, row); }
    const CellStore& store() const { return store_; }
    // Inline, as the store's set: a grid is filled a cell at a time.
    void setText(int column, int row, std::string_view text) {
        store_.set(column, row, text, rowCount_);
        if (updates_ > 0) {
            changedWhileHeld_ = true;
            return;
        }
        announce(column, row);
    }
    void setColumnTexts(int column, int firstRow, std::span<const std::string_view> texts);

    void beginUpdate() { ++updates_; }
    void endUpdate();

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& item, int role) const override;
    bool setData(const QModelIndex& item, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& item) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Tells the view that a shown cell changed.
    void announce(int column, int row);
    // A new displayed size renumbers the view's items: the view starts afresh.
    void setCount(int& field, int count);

    CellStore store_;
    int colCount_ = 5;
    int rowCount_ = 5;
    int updates_ = 0;
    bool changedWhileHeld_ = false;
};

} // namespace formkit::detail

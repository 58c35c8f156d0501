/*
 * Connects the text store to Qt's view, shifting indexes by one between grid cells and view items:
 * grid cell (3, 2) is item row 1, column 2. Writes go to the store first and are then announced,
 * at once or, while an update is held, in one sweep when the outermost update ends. A change of
 * displayed size resets the view instead.
 */
#include "formkit/StringGridModel.h"

#include <algorithm>

namespace formkit::detail {

namespace {

QString utf16(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void GridModel::setColCount(int count) {
    setCount(colCount_, count);
}

void GridModel::setRowCount(int count) {
    setCount(rowCount_, count);
}

void GridModel::setCount(int& field, int count) {
    // A size of 1 leaves just the fixed row or column, so the view is told of 0 items, never a
    // negative count.
    count = std::max(count, 1);
    if (count != field) {
        beginResetModel();
        field = count;
        endResetModel();
    }
}

void GridModel::announce(int column, int row) {
    // A text outside the displayed size is stored but not announced, since the view has no item
    // for it.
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

void GridModel::setColumnTexts(int column, int firstRow, std::span<const std::string_view> texts) {
    // Holding an update turns the column into one announcement; inside a caller's own update it
    // stays silent until that one ends.
    beginUpdate();
    store_.setColumn(column, firstRow, texts, rowCount_);
    changedWhileHeld_ = true;
    endUpdate();
}

void GridModel::endUpdate() {
    // An end without a begin is ignored, and the count is tested before it is lowered so that it
    // can't go below 0.
    if (updates_ == 0 || --updates_ > 0 || !changedWhileHeld_) {
        return;
    }
    changedWhileHeld_ = false;
    // The changed cells aren't recorded, so the whole shown range is announced: 5 columns give
    // header sections 0 to 3.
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

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowCount_ - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colCount_ - 1;
}

QVariant GridModel::data(const QModelIndex& item, int role) const {
    if (!item.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return utf16(store_.get(item.column() + 1, item.row() + 1));
}

bool GridModel::setData(const QModelIndex& item, const QVariant& value, int role) {
    if (!item.isValid() || role != Qt::EditRole) {
        return false;
    }
    // Going through setText means an edit from the view is held and announced like any other
    // write.
    setText(item.column() + 1, item.row() + 1, value.toString().toStdString());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& item) const {
    if (!item.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    return orientation == Qt::Horizontal ? utf16(store_.get(section + 1, 0))
                                         : utf16(store_.get(0, section + 1));
}

} // namespace formkit::detail

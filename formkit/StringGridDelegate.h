#pragma once

#include <QStyledItemDelegate>

namespace formkit {
class StringGrid;
}

namespace formkit::detail {

// Tab in a cell's editor commits the text and moves to the next cell, as Qt's delegate does,
// except where Tab leaves the grid: there it commits, closes the editor and leaves.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid* grid);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    StringGrid* grid_;
};

} // namespace formkit::detail

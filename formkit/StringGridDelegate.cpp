/*
 * Watches the keys of an open cell editor and takes over Tab and Backtab where they lead out of
 * the grid, leaving other events to Qt's delegate.
 */
#include "formkit/StringGridDelegate.h"

#include "formkit/StringGrid.h"

#include <QKeyEvent>

namespace formkit::detail {

CellDelegate::CellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor != nullptr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool next =
                key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier);
            // Ctrl+Tab leaves from any cell; otherwise the grid decides by direction.
            if (key->modifiers().testFlag(Qt::ControlModifier) || grid_->tabLeavesGrid(next)) {
                // The text is committed while the editor is still open, and NoHint keeps the view
                // from opening a neighbouring cell.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                grid_->leaveGrid(next);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace formkit::detail

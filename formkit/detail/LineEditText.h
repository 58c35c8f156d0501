#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>

class QLineEdit;

namespace formkit::detail {

// A line edit's text as a screen reader reads and edits it: the text shown (a password's
// masked), the caret and the selection, the pieces between boundaries (see TextPieces.h) and
// where each character is drawn. Shared by every line edit and by the spin edit's field.
class LineEditText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit LineEditText(QLineEdit* edit) : edit_(edit) {}

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: refused when the field is read-only or its validator
    // refuses the new text.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    QLineEdit* lineEdit() const { return edit_; }

private:
    QString shown() const;
    void edit(int startOffset, int endOffset, const QString& text);

    QLineEdit* edit_;
};

} // namespace formkit::detail

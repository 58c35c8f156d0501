#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include "formkit/detail/SingleSelection.h"
#include "formkit/detail/StaticText.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>

class QLineEdit;

namespace formkit::detail {

// A line edit's text as a screen reader reads and edits it: the text shown (a password's
// masked), the caret and the selection, the pieces between boundaries (see TextPieces.h) and
// where each character is drawn. Shared by every line edit and by the spin edit's field.
class LineEditText : public SingleSelection<ShownTextPieces<QAccessibleTextInterface>>,
                     public QAccessibleEditableTextInterface {
public:
    explicit LineEditText(QLineEdit* edit) : edit_(edit) {}

    QString ShownText() const override;

    // This text's interfaces asked for by `type` (text, editable text), or null.
    void* TextInterfaceCast(QAccessible::InterfaceType type);
    // What a reader is told of an editable one-line text: editable or read-only, selectable.
    void AddTextStates(QAccessible::State& state) const;

    // QAccessibleTextInterface
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface: refused when the field is read-only or its validator
    // refuses the new text.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    QLineEdit* lineEdit() const { return edit_; }
    int AnchorOffset() const override;
    void SelectText(int anchor, int caret) override;

private:
    void edit(int startOffset, int endOffset, const QString& text);

    QLineEdit* edit_;
};

} // namespace formkit::detail

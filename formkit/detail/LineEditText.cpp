/*
 * Answers a screen reader's queries and edits from a QLineEdit, keeping nothing but the pointer to
 * it, so each answer is the field's current state. Caret and selection calls come through
 * SingleSelection, which holds the offsets within the text before calling AnchorOffset and
 * SelectText here. The editing calls all end in edit(), which decides whether a change is allowed.
 */
#include "formkit/detail/LineEditText.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>

namespace formkit::detail {

namespace {

// Qt's line edit keeps this margin between its frame's contents and the text.
constexpr int kTextMargin = 2;

} // namespace

QString LineEditText::ShownText() const {
    return edit_->displayText();
}

void* LineEditText::TextInterfaceCast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return nullptr;
    }
}

void LineEditText::AddTextStates(QAccessible::State& state) const {
    state.editable = !edit_->isReadOnly();
    state.readOnly = edit_->isReadOnly();
    state.passwordEdit = edit_->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
}

int LineEditText::cursorPosition() const {
    return edit_->cursorPosition();
}

// In "abcdef" with "bc" selected the selection runs from 1 to 3: a caret at 1 gives anchor 3, a
// caret at 3 gives anchor 1. With no selection the anchor equals the caret, which is how
// selectionCount() comes to 0.
int LineEditText::AnchorOffset() const {
    const int caret = edit_->cursorPosition();
    if (!edit_->hasSelectedText()) {
        return caret;
    }
    return caret == edit_->selectionStart() ? edit_->selectionEnd() : edit_->selectionStart();
}

void LineEditText::SelectText(int anchor, int caret) {
    // No length deselects, the caret at `anchor`.
    edit_->setSelection(anchor, caret - anchor);
}

// Measured from the start of the text inside the frame: a text wider than the field, scrolled,
// is measured as if it were not.
QRect LineEditText::characterRect(int offset) const {
    const QString all = ShownText();
    if (offset < 0 || offset >= all.size()) {
        return QRect();
    }
    QStyleOptionFrame option;
    option.initFrom(edit_);
    option.lineWidth =
        edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect contents =
        edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_) -
        edit_->textMargins();
    const QFontMetrics metrics(edit_->font());
    const int left = contents.left() + kTextMargin + metrics.horizontalAdvance(all.left(offset));
    // Centred, half pixels rounded up: contents 20 high and a font 15 high put the text (20 - 15 +
    // 1) / 2 = 3 below the top.
    const int top = contents.top() + (contents.height() - metrics.height() + 1) / 2;
    const QRect local(left, top, metrics.horizontalAdvance(all.mid(offset, 1)), metrics.height());
    return QRect(edit_->mapToGlobal(local.topLeft()), local.size());
}

int LineEditText::offsetAtPoint(const QPoint& point) const {
    const QPoint local = edit_->mapFromGlobal(point);
    if (!edit_->rect().contains(local)) {
        return -1;
    }
    return edit_->cursorPositionAt(local);
}

void LineEditText::scrollToSubstring(int startIndex, int endIndex) {
    (void)startIndex;
    // The field scrolls to keep its caret in view, so the caret is moved; any selection is dropped
    // with it.
    setCursorPosition(endIndex);
}

void LineEditText::edit(int startOffset, int endOffset, const QString& text) {
    // A masked field is refused too: a reader's offsets count the displayed text, which need not
    // match text() there.
    if (edit_->isReadOnly() || edit_->echoMode() != QLineEdit::Normal) {
        return;
    }
    const QString old = edit_->text();
    const auto count = static_cast<int>(old.size());
    startOffset = std::clamp(startOffset, 0, count);
    // Held from the start upwards, so reversed offsets become an insertion instead of a negative
    // length.
    endOffset = std::clamp(endOffset, startOffset, count);
    QString changed = old;
    changed.replace(startOffset, endOffset - startOffset, text);
    int caret = startOffset + static_cast<int>(text.size());
    // Only Invalid refuses; an Intermediate text goes in. validate() takes both arguments by
    // reference and may change them, hence the clamp to the changed text below.
    if (const QValidator* validator = edit_->validator();
        validator != nullptr && validator->validate(changed, caret) == QValidator::Invalid) {
        return;
    }
    edit_->setText(changed);
    // Must follow setText(), which moves the caret to the end.
    edit_->setCursorPosition(std::clamp(caret, 0, static_cast<int>(changed.size())));
}

void LineEditText::deleteText(int startOffset, int endOffset) {
    edit(startOffset, endOffset, QString());
}

void LineEditText::insertText(int offset, const QString& text) {
    edit(offset, offset, text);
}

void LineEditText::replaceText(int startOffset, int endOffset, const QString& text) {
    edit(startOffset, endOffset, text);
}

} // namespace formkit::detail

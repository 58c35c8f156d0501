/*
 * Reads the text and caret from the QTextEdit on request and stores neither here, so both follow
 * the box's present content.
 */
#include "formkit/TextDisplayAccessible.h"

#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace formkit {

TextDisplayAccessible::TextDisplayAccessible(QTextEdit* edit)
    : StaticTextAccessible(edit, QAccessible::EditableText) {}

QAccessible::State TextDisplayAccessible::state() const {
    QAccessible::State state = StaticTextAccessible::state();
    state.multiLine = true;
    return state;
}

QString TextDisplayAccessible::ShownText() const {
    return static_cast<const QTextEdit*>(widget())->toPlainText();
}

int TextDisplayAccessible::cursorPosition() const {
    return static_cast<const QTextEdit*>(widget())->textCursor().position();
}

void TextDisplayAccessible::setCursorPosition(int position) {
    auto* edit = static_cast<QTextEdit*>(widget());
    // textCursor() returns a copy, so the box's caret moves only when setTextCursor() hands it
    // back.
    QTextCursor cursor = edit->textCursor();
    // Out-of-range positions go to the nearest end (-3 becomes 0), because QTextCursor rejects
    // them.
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    edit->setTextCursor(cursor);
}

} // namespace formkit

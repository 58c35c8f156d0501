/*
 * Adds the multi-line state to what StaticTextAccessible reports and supplies the text box's plain
 * text, read from the widget at each call.
 */
#include "formkit/TextDisplayAccessible.h"

#include <QTextEdit>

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

} // namespace formkit

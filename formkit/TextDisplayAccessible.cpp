#include "formkit/TextDisplayAccessible.h"

#include <QTextEdit>

namespace formkit {

TextDisplayAccessible::TextDisplayAccessible(QTextEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

void* TextDisplayAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextDisplayAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
}

QString TextDisplayAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return ShownText();
    }
    return QAccessibleWidget::text(kind);
}

QString TextDisplayAccessible::ShownText() const {
    return static_cast<const QTextEdit*>(widget())->toPlainText();
}

} // namespace formkit

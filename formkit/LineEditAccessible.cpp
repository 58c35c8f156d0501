/*
 * Puts a line edit's text interface on top of Qt's widget accessibility: LineEditText is asked
 * first for an interface and adds its states, and what it does not cover goes to
 * QAccessibleWidget.
 */
#include "formkit/LineEditAccessible.h"

#include <QLineEdit>

namespace formkit {

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText), LineEditText(edit) {}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    void* text = TextInterfaceCast(type);
    return text != nullptr ? text : QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    AddTextStates(state);
    return state;
}

QString LineEditAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        // The text as shown: a password field gives its mask characters here, not its content.
        return lineEdit()->displayText();
    }
    return QAccessibleWidget::text(kind);
}

void LineEditAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (kind == QAccessible::Value) {
        replaceText(0, characterCount(), text);
        return;
    }
    QAccessibleWidget::setText(kind, text);
}

} // namespace formkit

/*
 * Presents a widget to a screen reader as read-only text, adding the text interface, the read-only
 * state and the value to what QAccessibleWidget answers.
 */
#include "formkit/detail/StaticTextAccessible.h"

namespace formkit::detail {

StaticTextAccessible::StaticTextAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

void* StaticTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The cast must come before the conversion to void*: with two bases, the text interface
        // need not start at this object's own address.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State StaticTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
}

QString StaticTextAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return ShownText();
    }
    return QAccessibleWidget::text(kind);
}

} // namespace formkit::detail

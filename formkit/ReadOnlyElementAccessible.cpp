#include "formkit/ReadOnlyElementAccessible.h"

#include "formkit/ReadOnlyElement.h"

namespace formkit {

ReadOnlyElementAccessible::ReadOnlyElementAccessible(ReadOnlyElement* element)
    : QAccessibleWidget(element, element->Role()) {}

const ReadOnlyElement& ReadOnlyElementAccessible::element() const {
    return *static_cast<const ReadOnlyElement*>(widget());
}

void* ReadOnlyElementAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface && element().ValueRange()) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ReadOnlyElementAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
}

QString ReadOnlyElementAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return ShownText();
    }
    return QAccessibleWidget::text(kind);
}

QString ReadOnlyElementAccessible::ShownText() const {
    return element().Read().text;
}

QVariant ReadOnlyElementAccessible::currentValue() const {
    return element().Read().value;
}

QVariant ReadOnlyElementAccessible::maximumValue() const {
    return element().ValueRange() ? QVariant(element().ValueRange()->second) : QVariant();
}

QVariant ReadOnlyElementAccessible::minimumValue() const {
    return element().ValueRange() ? QVariant(element().ValueRange()->first) : QVariant();
}

} // namespace formkit

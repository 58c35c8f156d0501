/*
 * Presents a ReadOnlyElement as static text with the element's own role, and as a value when it
 * has a range. Text and current value each call the element's read function anew, so nothing is
 * cached between queries.
 */
#include "formkit/ReadOnlyElementAccessible.h"

#include "formkit/ReadOnlyElement.h"

namespace formkit {

ReadOnlyElementAccessible::ReadOnlyElementAccessible(ReadOnlyElement* element)
    : StaticTextAccessible(element, element->Role()) {}

// The cast holds because the constructor accepts only a ReadOnlyElement.
const ReadOnlyElement& ReadOnlyElementAccessible::element() const {
    return *static_cast<const ReadOnlyElement*>(widget());
}

void* ReadOnlyElementAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Without a range the request falls through to the base class.
    if (type == QAccessible::ValueInterface && element().ValueRange()) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return StaticTextAccessible::interface_cast(type);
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

#include "formkit/ReadOutAccessible.h"

#include <QLabel>

namespace formkit {

ReadOutAccessible::ReadOutAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

const QLabel* ReadOutAccessible::label() const {
    return static_cast<const QLabel*>(widget());
}

void* ReadOutAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString ReadOutAccessible::ShownText() const {
    return label()->text();
}

QString ReadOutAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name:
        return !label()->accessibleName().isEmpty() ? label()->accessibleName() : ShownText();
    case QAccessible::Description:
        return !label()->accessibleDescription().isEmpty() ? label()->accessibleDescription()
                                                           : caption();
    case QAccessible::Value:
        return ShownText();
    default:
        return QAccessibleWidget::text(kind);
    }
}

QString ReadOutAccessible::caption() const {
    if (const QWidget* parent = label()->parentWidget()) {
        for (const QObject* sibling : parent->children()) {
            const auto* caption = qobject_cast<const QLabel*>(sibling);
            if (caption != nullptr && caption->buddy() == label()) {
                return caption->text();
            }
        }
    }
    return QString();
}

} // namespace formkit

/*
 * Answers a screen reader's questions about a value label from the QLabel itself at the time of
 * each call, keeping no copy that could go stale.
 */
#include "formkit/ReadOutAccessible.h"

#include <QLabel>

namespace formkit {

ReadOutAccessible::ReadOutAccessible(QLabel* label)
    : StaticTextAccessible(label, QAccessible::StaticText) {}

const QLabel* ReadOutAccessible::label() const {
    // Holds because the constructor accepts nothing but a QLabel.
    return static_cast<const QLabel*>(widget());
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
    default:
        return StaticTextAccessible::text(kind);
    }
}

QString ReadOutAccessible::caption() const {
    if (const QWidget* parent = label()->parentWidget()) {
        // Only children of the same parent are searched, and the first label whose buddy is this
        // one wins; a caption inside another container is not found.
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

#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include "formkit/detail/StaticText.h"

#include <QAccessibleWidget>

namespace formkit::detail {

// A widget that shows a text it never edits (a read-out, a drawn element, a text display) to a
// screen reader: read-only, its value and its text interface the text it shows (ShownText()).
class StaticTextAccessible : public QAccessibleWidget, public StaticText {
public:
    StaticTextAccessible(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
};

} // namespace formkit::detail

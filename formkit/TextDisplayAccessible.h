#pragma once

#include "formkit/detail/StaticText.h"

#include <QAccessibleWidget>

class QTextEdit;

namespace formkit {

// A text box that only displays (MarkTextDisplay: the help) to a screen reader:
// a read-only multi-line text whose value is its plain text, walked by Qt's boundary rules made
// safe (Qt's own text-edit interface warns of a position out of range at the first line's
// boundaries). Nothing in it is selected; the caret stands at its start.
class TextDisplayAccessible : public QAccessibleWidget, public detail::StaticText {
public:
    explicit TextDisplayAccessible(QTextEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    QString ShownText() const override;
};

} // namespace formkit

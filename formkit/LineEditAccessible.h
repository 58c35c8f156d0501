#pragma once

#include "formkit/detail/LineEditText.h"

#include <QAccessibleWidget>

class QLineEdit;

namespace formkit {

// Every line edit to a screen reader: an editable text named by its label, whose value is its
// text, read and edited through formkit's text interface (no query at the end of the text can
// hang the program, as Qt 6.4's own line-edit interface does).
class LineEditAccessible : public QAccessibleWidget, public detail::LineEditText {
public:
    explicit LineEditAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
};

} // namespace formkit

/*
 * Derives the role and text a screen reader gets from the widget's mark and type at each query, so
 * a later change of kind shows at the next one.
 */
#include "formkit/WindowAccessible.h"

#include "formkit/Form.h"

#include <QMessageBox>
#include <QVariant>

namespace formkit {

const char* const WindowAccessible::kDialogMark = "formkit_dialog";

WindowAccessible::WindowAccessible(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window) {}

QAccessible::Role WindowAccessible::role() const {
    // The mark is tested first, so it overrides a Form's own kind; a property never set gives an
    // invalid QVariant, whose toBool() is false.
    if (widget()->property(kDialogMark).toBool()) {
        return QAccessible::Dialog;
    }
    if (const auto* form = dynamic_cast<const Form*>(widget())) {
        return form->GetKind() == Form::Kind::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }
    return QAccessible::Window;
}

QString WindowAccessible::text(QAccessible::Text kind) const {
    // A message box's text is what it says; Qt's own box reports it as the value.
    if (kind == QAccessible::Value) {
        if (const auto* box = qobject_cast<const QMessageBox*>(widget())) {
            return box->text();
        }
    }
    return QAccessibleWidget::text(kind);
}

} // namespace formkit

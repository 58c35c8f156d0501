#pragma once

#include <QAccessibleWidget>

namespace formkit {

// A Form is a window, or a dialog (Form::SetKind), never an anonymous pane; a window marked by
// MarkDialog (a message box) is a dialog. A message box's value is what it says.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;

    // The dynamic property that MarkDialog sets.
    static const char* const kDialogMark;
};

} // namespace formkit

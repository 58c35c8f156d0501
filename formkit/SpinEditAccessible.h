#pragma once

#include "formkit/detail/LineEditText.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace formkit {

class SpinEdit;

// A spin edit to a screen reader, as Qt's own spin boxes are: a spin box named by its label
// whose text, caret and selection are those of its field (so what is typed is heard as typed),
// and whose value is the number shown, within the bounds or not, with the bounds beside it. An
// empty or non-number text reads as 0, as the program reads it. The field inside is the spin
// box itself, no child of its own.
class SpinEditAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public detail::LineEditText {
public:
    explicit SpinEditAccessible(SpinEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;

    // QAccessibleValueInterface
    QVariant currentValue() const override;
    // Held within the bounds, as a stepped value is.
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

private:
    SpinEdit* spinEdit() const;
};

} // namespace formkit

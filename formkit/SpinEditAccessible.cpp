/*
 * Presents a SpinEdit as one spin box: number queries go to the SpinEdit, while text, caret and
 * selection queries go through the LineEditText base, which is built on the inner field.
 */
#include "formkit/SpinEditAccessible.h"

#include "formkit/SpinEdit.h"

#include <QLineEdit>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace formkit {

SpinEditAccessible::SpinEditAccessible(SpinEdit* edit)
    : QAccessibleWidget(edit, QAccessible::SpinBox), LineEditText(edit->Field()) {}

SpinEdit* SpinEditAccessible::spinEdit() const {
    return static_cast<SpinEdit*>(widget());
}

void* SpinEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) {
        // With several base classes the address depends on the base, so the cast must name the
        // interface before the pointer becomes void*.
        return static_cast<QAccessibleValueInterface*>(this);
    }
    void* text = TextInterfaceCast(type);
    return text != nullptr ? text : QAccessibleWidget::interface_cast(type);
}

QAccessible::State SpinEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    AddTextStates(state);
    return state;
}

QString SpinEditAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return spinEdit()->Text();
    }
    return QAccessibleWidget::text(kind);
}

QVariant SpinEditAccessible::currentValue() const {
    const std::optional<std::int64_t> typed = spinEdit()->TypedValue();
    if (!typed) {
        // An empty text gives 0 held within the bounds, so 5 when they are 5 to 10.
        return spinEdit()->Value();
    }
    if (*typed >= INT_MIN && *typed <= INT_MAX) {
        return static_cast<int>(*typed);
    }
    // Beyond int, and perhaps beyond int64: the number as it is written.
    return spinEdit()->Text().toDouble();
}

void SpinEditAccessible::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double wanted = value.toDouble(&ok);
    // std::clamp would pass NaN through, and converting NaN to int is undefined.
    if (!ok || std::isnan(wanted)) {
        return;
    }
    const SpinEdit& edit = *spinEdit();
    // Clamping as a double comes first, so the conversion always fits an int: 1e12 becomes
    // MaxValue(), and 7.9 is cut to 7.
    spinEdit()->SetValue(static_cast<int>(std::clamp(wanted, static_cast<double>(edit.MinValue()),
                                                     static_cast<double>(edit.MaxValue()))));
}

QVariant SpinEditAccessible::maximumValue() const {
    return spinEdit()->MaxValue();
}

QVariant SpinEditAccessible::minimumValue() const {
    return spinEdit()->MinValue();
}

} // namespace formkit

#include "formkit/SpinEdit.h"

#include "formkit/Accessibility.h"
#include "formkit/Error.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace formkit {

namespace {

std::optional<int> integerIn(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    detail::MakeAccessible(*this); // a screen reader hears its value, bounds and changes
    // A number below the minimum may stand while it is typed; leaving the field brings it up.
    QObject::connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        QString text = Text();
        fixup(text);
        if (text != Text()) {
            SetText(text);
        }
    });
    SetValue(0);
}

QString SpinEdit::Text() const {
    return lineEdit()->text();
}

void SpinEdit::SetText(const QString& text) {
    lineEdit()->setText(text);
    update(); // the arrows' enabled state follows the text
}

int SpinEdit::Value() const {
    return std::clamp(integerIn(Text()).value_or(0), min_, max_);
}

void SpinEdit::SetValue(int value) {
    SetText(QString::number(std::clamp(value, min_, max_)));
}

void SpinEdit::SetBounds(int min, int max) {
    if (min > max) {
        throw Error(QStringLiteral("Межі поля: найменше значення %1 більше за найбільше %2.")
                        .arg(min)
                        .arg(max));
    }
    min_ = min;
    max_ = max;
    if (const std::optional<int> value = integerIn(Text())) {
        if (*value < min_ || *value > max_) {
            SetValue(*value);
        }
    }
}

void SpinEdit::stepBy(int steps) {
    const std::int64_t stepped = std::int64_t{Value()} + steps;
    SetValue(static_cast<int>(std::clamp<std::int64_t>(stepped, min_, max_)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (isReadOnly()) {
        return StepNone;
    }
    const int value = Value();
    StepEnabled enabled = StepNone;
    if (value < max_) {
        enabled |= StepUpEnabled;
    }
    if (value > min_) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

QValidator::State SpinEdit::validate(QString& input, int& pos) const {
    (void)pos;
    if (input.isEmpty() || (input == QLatin1String("-") && min_ < 0)) {
        return QValidator::Acceptable; // reads as 0, as it stands
    }
    const bool negative = input.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(input).mid(negative ? 1 : 0);
    if (digits.isEmpty() || (negative && min_ >= 0) ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) {
        return QValidator::Invalid;
    }
    const std::optional<int> value = integerIn(input);
    if (!value || *value > max_) {
        return QValidator::Invalid;
    }
    if (*value < min_) {
        // More digits can still make a positive number reach the minimum.
        return *value >= 0 ? QValidator::Intermediate : QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const {
    if (const std::optional<int> value = integerIn(input)) {
        input = QString::number(std::clamp(*value, min_, max_));
    }
}

} // namespace formkit

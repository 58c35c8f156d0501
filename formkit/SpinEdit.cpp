#include "formkit/SpinEdit.h"

#include "formkit/Error.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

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

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// An optional minus sign and at least one ASCII digit.
bool isWholeNumber(QStringView text) {
    const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), isAsciiDigit);
}

// The value to step from: the typed number (an int64 beyond the int range is held just past
// it, so that one step brings it back) or 0.
std::int64_t stepBase(const std::optional<std::int64_t>& typed) {
    constexpr std::int64_t below = std::int64_t{INT_MIN} - 1;
    constexpr std::int64_t above = std::int64_t{INT_MAX} + 1;
    return std::clamp<std::int64_t>(typed.value_or(0), below, above);
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    SetValue(0);
    announceChanges();
}

void SpinEdit::announceChanges() {
    // Every change, typed, stepped or written by the program, passes through the text field.
    // Qt's spin box base announces the new text; the value and the caret are told here, the
    // caret as the spin edit's own, since its field is no element of its own to a reader.
    // A text that reads as the same value ("" and "0", "7" and "07") is no news.
    QObject::connect(lineEdit(), &QLineEdit::textChanged, this, [this, last = Value()]() mutable {
        const int value = Value();
        if (value == last) {
            return;
        }
        last = value;
        QAccessibleValueChangeEvent changed(this, value);
        QAccessible::updateAccessibility(&changed);
    });
    QObject::connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (enteringFocus_) {
            return;
        }
        QAccessibleTextCursorEvent moved(this, now);
        QAccessible::updateAccessibility(&moved);
    });
}

void SpinEdit::focusInEvent(QFocusEvent* event) {
    // Entering the field selects its text and moves its caret before Qt tells a reader of the
    // focus: Orca follows such a caret event silently to the field and then hears the focus as
    // no news (the value, no name). The caret is read with the focus; its move is not told.
    const bool entering = std::exchange(enteringFocus_, true);
    QAbstractSpinBox::focusInEvent(event);
    enteringFocus_ = entering;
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

std::optional<std::int64_t> SpinEdit::TypedValue() const {
    return TypedNumber(Text());
}

std::optional<std::int64_t> TypedNumber(const QString& text) {
    if (!isWholeNumber(text)) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (ok) {
        return value;
    }
    // More digits than an int64 holds.
    return text.startsWith(u'-') ? INT64_MIN : INT64_MAX;
}

bool SpinEdit::InRange() const {
    const std::optional<std::int64_t> typed = TypedValue();
    return !typed || (*typed >= min_ && *typed <= max_);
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
    const std::int64_t stepped = stepBase(TypedValue()) + steps;
    SetValue(static_cast<int>(std::clamp<std::int64_t>(stepped, min_, max_)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (isReadOnly()) {
        return StepNone;
    }
    const std::int64_t value = stepBase(TypedValue());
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
    // The text stands as typed, in range or not: the value's user decides what to do with it.
    if (input.isEmpty() || input == QLatin1String("-") || isWholeNumber(input)) {
        return QValidator::Acceptable;
    }
    return QValidator::Invalid;
}

void SpinEdit::fixup(QString& input) const {
    // Nothing typed is ever changed.
    (void)input;
}

QString OutOfRangeMessage(const SpinEdit& field, const QString& labelText) {
    if (field.InRange()) {
        return QString();
    }
    QString caption = labelText.trimmed();
    if (caption.endsWith(u':')) {
        caption.chop(1);
    }
    caption = caption.trimmed();
    if (!caption.isEmpty()) {
        caption[0] = caption[0].toUpper();
    }
    return QStringLiteral("%1 має бути від %2 до %3")
        .arg(caption)
        .arg(field.MinValue())
        .arg(field.MaxValue());
}

QString OutOfRangeMessages(std::initializer_list<std::pair<const SpinEdit*, QString>> fields) {
    QStringList refusals;
    for (const auto& [field, labelText] : fields) {
        if (const QString refusal = OutOfRangeMessage(*field, labelText); !refusal.isEmpty()) {
            refusals.append(refusal);
        }
    }
    return refusals.join(QLatin1Char('\n'));
}

} // namespace formkit

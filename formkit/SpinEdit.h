#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace formkit {

// An integer input with up and down buttons, step 1. The text is what counts: Value() reads the
// integer in it, and an empty or non-integer text reads as 0. Typing takes digits and a leading
// minus sign only, and what is typed stays as typed: a number beyond the bounds (or beyond int)
// is never cut or changed, not even when the field is left. Whoever uses the value refuses such
// a number through InRange() / TypedValue(). Stepping (buttons, arrow keys) always lands within
// the bounds (no overflow at the int limits).
class SpinEdit : public QAbstractSpinBox {
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The integer in the text, or 0 when the text is empty or not an integer; held within the
    // bounds.
    int Value() const;
    // The whole number in the text as typed, not held within the bounds (one beyond the int64
    // range reads as the nearest int64 limit), or nothing when the text is empty or not a whole
    // number.
    std::optional<std::int64_t> TypedValue() const;
    // False when the text is a whole number outside the bounds; an empty or non-number text is
    // in range (it reads as 0).
    bool InRange() const;
    // Writes the value, held within the bounds, as decimal text.
    void SetValue(int value);

    // min <= max, or throws formkit::Error. The text is brought within the new bounds.
    void SetBounds(int min, int max);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }

    // The text as it stands, and a way to put any text there (it is not checked).
    QString Text() const;
    void SetText(const QString& text);

    // The text field inside, for its accessible interface.
    QLineEdit* Field() const { return lineEdit(); }

    void stepBy(int steps) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    // Tells a screen reader of every change of the value, the text and the caret.
    void announceChanges();

    int min_ = INT_MIN;
    int max_ = INT_MAX;
    bool enteringFocus_ = false; // inside focusInEvent
};

// The whole number a text holds as a spin edit reads what is typed (an optional minus sign and
// ASCII digits; one beyond the int64 range reads as the nearest int64 limit), or nothing when the
// text is empty or not a whole number. The same as SpinEdit::TypedValue, for texts that come
// from elsewhere (a file).
std::optional<std::int64_t> TypedNumber(const QString& text);

// The refusal of a field whose text is a whole number outside its bounds, named by the text of
// its label (without the colon, first letter capitalised): "К-ть авто має бути від 0 до 10000".
// Empty when the field is in range.
QString OutOfRangeMessage(const SpinEdit& field, const QString& labelText);

// The refusals of every field out of range, one line each, in the order given; empty when all are
// in range. Each field comes with the text of its label.
QString OutOfRangeMessages(std::initializer_list<std::pair<const SpinEdit*, QString>> fields);

} // namespace formkit

#pragma once

#include <QAbstractSpinBox>

#include <climits>

namespace formkit {

// An integer input with up and down buttons, step 1. The text is what counts: Value() reads the
// integer in it, and an empty or non-integer text reads as 0. Without bounds any int can be
// entered; with bounds a larger value cannot be typed, and stepping stops at either bound (no
// overflow at the int limits).
class SpinEdit : public QAbstractSpinBox {
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The integer in the text, or 0 when the text is empty or not an integer; held within the
    // bounds (a number below the minimum can stand in the text only while it is being typed).
    int Value() const;
    // Writes the value, held within the bounds, as decimal text.
    void SetValue(int value);

    // min <= max, or throws formkit::Error. The text is brought within the new bounds.
    void SetBounds(int min, int max);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }

    // The text as it stands, and a way to put any text there (it is not checked).
    QString Text() const;
    void SetText(const QString& text);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int min_ = INT_MIN;
    int max_ = INT_MAX;
};

} // namespace formkit

#pragma once

#include <QAccessible>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace formkit {

// Something a window draws rather than a control (a dial, a clock made of labels): one element
// of its own for a screen reader, lying over the place where it is drawn. It draws nothing,
// takes no focus and lets the mouse through, so the window looks and works as before. Its
// interface (ReadOnlyElementAccessible) reads it afresh each time it is asked.
class ReadOnlyElement : public QWidget {
public:
    // What a screen reader reads as the element's value: a number (null when there is none) and
    // its text.
    struct Reading {
        QVariant value;
        QString text;
    };
    using Range = std::pair<int, int>; // the value's minimum and maximum

    ReadOnlyElement(QWidget* parent, const char* name, QRect rect, QAccessible::Role role,
                    const QString& accessibleName, std::function<Reading()> read,
                    std::optional<Range> range = std::nullopt);

    QAccessible::Role Role() const { return role_; }
    Reading Read() const { return read_(); }
    // Only an element with a range has a value to a reader.
    const std::optional<Range>& ValueRange() const { return range_; }

private:
    QAccessible::Role role_;
    std::function<Reading()> read_;
    std::optional<Range> range_;
};

} // namespace formkit

#pragma once

#include "formkit/detail/StaticTextAccessible.h"

class QLabel;

namespace formkit {

// A label that shows a value (MarkReadOut) to a screen reader: a label heard as the value it
// shows, as Qt's own labels are heard as their text (an accessible name, when given, is the
// name instead), whose text is that value too, and whose description is what it is: its
// accessible description, or else the caption of the label whose buddy it is, which is also
// the label it is labelled by.
class ReadOutAccessible : public detail::StaticTextAccessible {
public:
    explicit ReadOutAccessible(QLabel* label);

    QString text(QAccessible::Text kind) const override;

    QString ShownText() const override;

private:
    const QLabel* label() const;
    // The text of the label beside this one whose buddy it is.
    QString caption() const;
};

} // namespace formkit

#pragma once

#include "formkit/detail/StaticTextAccessible.h"

class QTextEdit;

namespace formkit {

// A text box that only displays (MarkTextDisplay: the help) to a screen reader: a read-only
// multi-line text whose value is its plain text, walked by Qt's boundary rules made safe (Qt's
// own text-edit interface warns of a position out of range at the first line's boundaries).
// Nothing in it is selected; the caret stands at its start.
class TextDisplayAccessible : public detail::StaticTextAccessible {
public:
    explicit TextDisplayAccessible(QTextEdit* edit);

    QAccessible::State state() const override;
    QString ShownText() const override;
};

} // namespace formkit

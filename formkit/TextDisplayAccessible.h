#pragma once

#include "formkit/detail/StaticTextAccessible.h"

class QTextEdit;

namespace formkit {

// A text box that only displays (MarkTextDisplay: the help) to a screen reader: a read-only
// multi-line text whose value is its plain text, walked by Qt's boundary rules made safe (Qt's
// own text-edit interface warns of a position out of range at the first line's boundaries).
// Nothing in it is selected. The caret is the box's own: at its start while the box is disabled,
// and where the arrows put it in a read-only box that the keyboard reaches, so that a reader
// follows it line by line.
class TextDisplayAccessible : public detail::StaticTextAccessible {
public:
    explicit TextDisplayAccessible(QTextEdit* edit);

    QAccessible::State state() const override;
    QString ShownText() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
};

} // namespace formkit

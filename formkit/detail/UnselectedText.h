#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include <QAccessibleTextInterface>
#include <QRect>

namespace formkit::detail {

// The part of a text interface that a text with nothing selected, the caret at its start and no
// geometry of its own has nothing to say about.
class UnselectedText : public QAccessibleTextInterface {
public:
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
};

} // namespace formkit::detail

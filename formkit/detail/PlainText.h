#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include <QAccessibleTextInterface>
#include <QRect>
#include <QString>

#include <utility>

namespace formkit::detail {

// A plain text with nothing selected, for Qt's own boundary rules (QAccessibleTextInterface's
// textBeforeOffset, textAtOffset and textAfterOffset) to run over.
class PlainText : public QAccessibleTextInterface {
public:
    explicit PlainText(QString text) : text_(std::move(text)) {}

    QString text(int startOffset, int endOffset) const override {
        return text_.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(text_.size()); }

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
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = -1;
        return QString();
    }

private:
    QString text_;
};

} // namespace formkit::detail

#pragma once

#include "formkit/LogMemo.h"
#include "formkit/detail/SingleSelection.h"

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

namespace formkit {

// What a screen reader hears of a LogMemo: a read-only multi-line text whose value is its lines
// joined by LF. A reader walks it by characters, words, sentences and lines with Qt's own
// boundary rules, sees and sets its caret and selection, and gets its pieces from the lines
// around the offset asked for, never the whole text.
class LogMemoAccessible : public QAccessibleWidget,
                          public detail::SingleSelection<QAccessibleTextInterface> {
public:
    explicit LogMemoAccessible(LogMemo* memo);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    // QAccessibleTextInterface
    int cursorPosition() const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    int AnchorOffset() const override;
    void SelectText(int anchor, int caret) override;

private:
    enum class Side { Before, At, After };

    LogMemo* memo() const { return static_cast<LogMemo*>(widget()); }
    QString textAround(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                       int* startOffset, int* endOffset) const;
};

} // namespace formkit

#pragma once

#include "formkit/LogLines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QTextLayout;

namespace formkit {

// A read-only log: lines appended at the end, a vertical scroll bar, the newest line scrolled
// into view after every append. It looks as a plain-text memo does (sunken frame, the widget's
// font and colours, a 4 px margin) and wraps long lines at its width.
//
// The lines are kept in a compact store of their own (LogLines) and only the lines in view are
// laid out, so a log of a million lines costs little more than its text. The scroll bar counts
// lines; a line taller than the view shows from its top.
//
// The user selects text with the mouse (drag, Shift+click, double click for a word) or the
// keyboard (Shift with the arrows, Home, End, Page Up, Page Down, Ctrl+Home, Ctrl+End), copies
// it with Ctrl+C and selects all with Ctrl+A; the text cannot be changed.
//
// A screen reader reads it as a read-only multi-line text (LogMemoAccessible): the whole text is
// the lines joined by LF, and each appended line and each Clear is announced to it.
class LogMemo : public QAbstractScrollArea {
public:
    explicit LogMemo(QWidget* parent = nullptr);
    ~LogMemo() override;

    // A text with line breaks (LF, CR LF or CR) is appended as several lines.
    void AppendLine(const QString& line);
    // Empties the log and gives its memory back to the system.
    void Clear();

    // Where the lines are kept: the newest in memory, older ones in a temporary file (LogLines).
    // Takes effect at once on an empty log, else at the next Clear.
    void SetStoreLimits(LogLines::Limits limits);
    // The errno of the last failure to keep older lines in the temporary file (a full disk), 0
    // while there is none. The lines stay in memory meanwhile; RetryStore() tries again.
    int StoreError() const { return lines_.StoreError(); }
    void RetryStore() { lines_.RetryStore(); }
    // Bytes of the older lines in the temporary file.
    std::int64_t StoredBytes() const { return lines_.StoredBytes(); }

    qsizetype LineCount() const { return lines_.Count(); }
    // 0 <= index < LineCount()
    QString Line(qsizetype index) const;
    // Every line, oldest first: a copy of the whole log (for tests and short logs).
    QStringList Lines() const;

    bool isReadOnly() const { return true; }

    // The selected text, lines joined by LF; empty when nothing is selected.
    QString SelectedText() const;
    void SelectAll();
    // Puts the selected text on the clipboard; nothing happens when nothing is selected.
    void Copy() const;

    // Writes the lines in Windows-1251, each followed by CR LF (the last included; an empty log
    // gives an empty file), replacing the file only when all is written. The text is encoded
    // and written piece by piece, never as a second copy of the log. On failure (a character
    // outside the code page, a file that cannot be written, a full disk) throws formkit::Error
    // with a message naming the file and the reason; an existing file is then left untouched.
    void SaveToFile(const QString& path) const;

    // The text as one string, the lines joined by LF, in UTF-16 offsets (for screen readers,
    // which walk it piece by piece). A line break belongs to the line before it.
    qsizetype CharacterCount() const;
    // The text between two offsets (clamped to the text, in either order).
    QString Text(qsizetype from, qsizetype to) const;
    // The line an offset is in (clamped; 0 in an empty log) and where a line begins.
    qsizetype LineAt(qsizetype offset) const;
    qsizetype LineStart(qsizetype index) const;
    // The caret and the other end of the selection: equal when nothing is selected.
    qsizetype CursorOffset() const;
    qsizetype AnchorOffset() const;
    // Selects from `anchor` to `cursor` (clamped), the caret at `cursor` and scrolled into view.
    void Select(qsizetype anchor, qsizetype cursor);
    // Scrolls the line of `offset` into view.
    void ScrollTo(qsizetype offset);
    // Where the character at `offset` is drawn, in screen coordinates; empty when out of view.
    QRect CharacterRect(qsizetype offset);
    // The offset nearest to a point in screen coordinates, or -1 when it is outside the view.
    qsizetype OffsetAt(QPoint screenPoint) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A place in the text: a line and a UTF-16 offset in it.
    struct Position {
        qsizetype line = 0;
        qsizetype column = 0;
        friend bool operator==(const Position&, const Position&) = default;
        friend auto operator<=>(const Position&, const Position&) = default;
    };
    Position positionOf(qsizetype offset) const;
    qsizetype offsetOf(Position position) const;
    // Tells a screen reader where the caret and the selection are now, when they moved.
    void announceCursor();
    // Tells a screen reader that the text of `removed` is gone.
    void announceRemoved(const LogLines& removed);

    // Layout of the lines in view, made on demand and kept while width and font stay.
    QTextLayout& layoutOf(qsizetype index) const;
    qreal heightOf(qsizetype index) const;
    void dropLayouts();
    // Where the first line in view begins, in view coordinates.
    qreal startY() const;
    void scheduleRelayout();
    void relayout();
    int firstShown() const;
    void ensureVisible(qsizetype line);
    void placeCursor(Position position, bool select);
    Position positionAt(QPoint point) const;
    enum class Move;
    Position moved(Position from, Move move);
    void restartBlink();

    LogLines lines_;
    LogLines::Limits limits_;

    mutable std::map<qsizetype, std::unique_ptr<QTextLayout>> layouts_;
    bool relayoutPending_ = false;
    bool inRelayout_ = false;
    bool followEnd_ = true;
    // At the end of the log the view shows as many whole visual lines as fit, so its first
    // line may start part of the way into a wrapped line: endTop_ and the height skipped.
    qsizetype endTop_ = 0;
    qreal endSkip_ = 0;

    Position cursor_;
    Position anchor_;
    Position announcedCursor_;
    Position announcedAnchor_;
    bool selecting_ = false;
    bool caretShown_ = false;
    qreal preferredX_ = -1;
    QBasicTimer blink_;
};

} // namespace formkit

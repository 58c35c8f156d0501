/*
 * Shows an append-only log as wrapped text with a caret and a selection, and tells a screen reader
 * what changes. The scroll bar counts log lines, not pixels: its value is the first line shown,
 * and painting, hit tests and scrolling walk down or up from there, adding heightOf() of lines
 * laid out on demand. A change of the lines, the size or the font leads to relayout(), which sets
 * the bar's range; after an append it is put off, so methods that rely on the bar settle it first.
 * Key and mouse handlers work on line and column positions, and announceCursor() reports the
 * outcome.
 */
#include "formkit/LogMemo.h"

#include "formkit/Accessibility.h"
#include "formkit/Windows1251Writer.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace formkit {

namespace {

// The margin around the text, as a plain-text document has it.
constexpr int kMargin = 4;
// Laid-out lines kept at most; the lines in view are far fewer.
constexpr std::size_t kKeptLayouts = 2000;
// A Clear is told to a screen reader in pieces of at most this many UTF-16 units.
constexpr qsizetype kAnnouncedPiece = 1 << 16;

// An offset as Qt's accessibility events carry it.
int toInt(qsizetype offset) {
    // An offset too large for an int is told as the largest int instead of wrapping to a negative
    // one.
    return static_cast<int>(std::min<qsizetype>(offset, std::numeric_limits<int>::max()));
}

} // namespace

// What a key can ask of the caret; keyPressEvent() picks one and moved() works it out. The line
// moves go by visual rows of a wrapped line, the page moves by whole log lines.
enum class LogMemo::Move {
    NextChar,
    PreviousChar,
    NextWord,
    PreviousWord,
    NextLine,
    PreviousLine,
    LineStart,
    LineEnd,
    DocumentStart,
    DocumentEnd,
    NextPage,
    PreviousPage,
};

LogMemo::LogMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    InstallAccessibility();
    // The bar stays even when there is nothing to scroll. If it came and went, the width of the
    // viewport would change, and with it the wrapping of the lines already laid out.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    relayout();
}

LogMemo::~LogMemo() = default;

QString LogMemo::Line(qsizetype index) const {
    if (index < 0 || index >= LineCount()) {
        return QString();
    }
    return lines_.Line(index).toString();
}

QStringList LogMemo::Lines() const {
    QStringList lines;
    lines.reserve(LineCount());
    for (qsizetype i = 0; i < LineCount(); ++i) {
        lines.append(lines_.Line(i).toString());
    }
    return lines;
}

// Adds at least one line, since what follows the last break is added even when empty. "a\r\nb\n"
// gives "a", "b" and "": CR LF counts as one break, and the text after the final LF is an empty
// line.
void LogMemo::AppendLine(const QString& line) {
    const qsizetype end = CharacterCount();
    const QStringView text(line);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines_.Append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    lines_.Append(text.mid(start));
    // New lines bring the end back into view, even if the user had scrolled up.
    followEnd_ = true;
    scheduleRelayout();
    // With "ab" in the log, adding "c" is told as "\nc" inserted at 2. The first line of an empty
    // log is told at 0 without a break.
    if (QAccessible::isActive()) {
        // The line arrives at the end, after the line break that now ends the line before it;
        // the caret stays where it was.
        QAccessibleTextInsertEvent inserted(this, toInt(end), Text(end, CharacterCount()));
        inserted.setCursorPosition(toInt(CursorOffset()));
        QAccessible::updateAccessibility(&inserted);
    }
}

// Layouts are kept by line number, so they have to go together with the lines. The inner block
// ends the life of the removed lines before malloc_trim() runs; while they lived, there would be
// little to give back.
void LogMemo::Clear() {
    {
        // The lines leave the view first, as with any removal a reader hears of afterwards.
        const LogLines removed = std::exchange(lines_, LogLines(limits_));
        dropLayouts();
        cursor_ = anchor_ = Position{};
        selecting_ = false;
        followEnd_ = true;
        relayout();
        if (QAccessible::isActive()) {
            announceRemoved(removed);
        }
    }
    // glibc keeps freed blocks for later allocations; the log's were the bulk of the program.
    ::malloc_trim(0);
    announceCursor();
}

// A log that holds lines keeps its present store; the new limits then take effect at the next
// Clear(), which makes a fresh one.
void LogMemo::SetStoreLimits(LogLines::Limits limits) {
    limits_ = std::move(limits);
    if (lines_.Empty()) {
        lines_ = LogLines(limits_);
    }
}

// 150000 units go as 84464 to 150000, then 18928 to 84464, then 0 to 18928.
void LogMemo::announceRemoved(const LogLines& removed) {
    // In pieces from the end, each true of the text as it stood just before it went, so that no
    // second copy of a long log is ever made.
    for (qsizetype end = removed.CharacterCount(); end > 0;) {
        qsizetype start = std::max<qsizetype>(end - kAnnouncedPiece, 0);
        // The cut would fall inside a surrogate pair, so the piece takes in the first half too and
        // is one unit longer.
        if (start > 0 && removed.Text(start, start + 1).front().isLowSurrogate()) {
            --start;
        }
        QAccessibleTextRemoveEvent gone(this, toInt(start), removed.Text(start, end));
        QAccessible::updateAccessibility(&gone);
        end = start;
    }
}

qsizetype LogMemo::CharacterCount() const {
    return lines_.CharacterCount();
}

QString LogMemo::Text(qsizetype from, qsizetype to) const {
    return lines_.Text(from, to);
}

qsizetype LogMemo::LineAt(qsizetype offset) const {
    return lines_.LineAt(offset);
}

qsizetype LogMemo::LineStart(qsizetype index) const {
    return lines_.LineStart(index);
}

LogMemo::Position LogMemo::positionOf(qsizetype offset) const {
    if (lines_.Empty()) {
        return Position{};
    }
    const qsizetype line = LineAt(offset);
    return Position{
        line, std::clamp<qsizetype>(offset - lines_.LineStart(line), 0, lines_.Line(line).size())};
}

qsizetype LogMemo::offsetOf(Position position) const {
    return lines_.Empty() ? 0 : lines_.LineStart(position.line) + position.column;
}

qsizetype LogMemo::CursorOffset() const {
    return offsetOf(cursor_);
}

qsizetype LogMemo::AnchorOffset() const {
    return offsetOf(anchor_);
}

// The anchor is set first, as placeCursor() keeps it and then announces both ends in one go.
void LogMemo::Select(qsizetype anchor, qsizetype cursor) {
    preferredX_ = -1;
    anchor_ = positionOf(anchor);
    placeCursor(positionOf(cursor), true);
}

void LogMemo::ScrollTo(qsizetype offset) {
    if (!lines_.Empty()) {
        ensureVisible(LineAt(offset));
    }
}

// Where the character is on the screen, found by adding up line heights from the top of the view.
// The result is an empty rectangle when its line is not reached before the bottom of the viewport
// or lies above the first line shown.
QRect LogMemo::CharacterRect(qsizetype offset) {
    if (relayoutPending_) {
        relayout();
    }
    if (lines_.Empty()) {
        return QRect();
    }
    const Position at = positionOf(offset);
    const int height = viewport()->height();
    qreal y = startY();
    for (qsizetype i = firstShown(); i < LineCount() && y < height; ++i) {
        if (i == at.line) {
            const QTextLayout& layout = layoutOf(i);
            const auto column = static_cast<int>(at.column);
            const QTextLine line = layout.lineForTextPosition(column);
            if (!line.isValid()) {
                return QRect();
            }
            const qreal x = line.cursorToX(column);
            // At the end of a row there is no next character to measure to, so the rectangle
            // becomes one pixel wide. In right-to-left text the next edge lies to the left, hence
            // the min() and abs() below.
            const qreal next =
                column < line.textStart() + line.textLength() ? line.cursorToX(column + 1) : x;
            const QRectF drawn(kMargin + std::min(x, next), y + line.y(),
                               std::max<qreal>(std::abs(next - x), 1), line.height());
            return drawn.toAlignedRect().translated(viewport()->mapToGlobal(QPoint(0, 0)));
        }
        y += heightOf(i);
    }
    return QRect();
}

// Gives -1 for a point outside the viewport; inside it, the nearest position in the text.
qsizetype LogMemo::OffsetAt(QPoint screenPoint) const {
    const QPoint point = viewport()->mapFromGlobal(screenPoint);
    if (!viewport()->rect().contains(point)) {
        return -1;
    }
    return offsetOf(positionAt(point));
}

void LogMemo::announceCursor() {
    if (cursor_ == announcedCursor_ && anchor_ == announcedAnchor_) {
        return;
    }
    // As Qt's own text widgets tell it: the caret whenever it moves, the selection whenever
    // something is or was selected and its ends changed.
    const bool caretMoved = cursor_ != announcedCursor_;
    // Turning a selection round, from anchor 3 and caret 5 to anchor 5 and caret 3, keeps the same
    // ends and is told as a caret move alone. Dropping a selection is told too, with both ends
    // equal.
    const bool selectionChanged =
        (anchor_ != cursor_ || announcedAnchor_ != announcedCursor_) &&
        std::minmax(cursor_, anchor_) != std::minmax(announcedCursor_, announcedAnchor_);
    // Remembered even when nobody listens, so that a reader started later hears of changes from
    // then on and not of old ones.
    announcedCursor_ = cursor_;
    announcedAnchor_ = anchor_;
    if (!QAccessible::isActive()) {
        return;
    }
    if (selectionChanged) {
        const Position from = std::min(anchor_, cursor_);
        const Position to = std::max(anchor_, cursor_);
        QAccessibleTextSelectionEvent selected(this, toInt(offsetOf(from)), toInt(offsetOf(to)));
        selected.setCursorPosition(toInt(offsetOf(cursor_)));
        QAccessible::updateAccessibility(&selected);
    }
    if (caretMoved) {
        QAccessibleTextCursorEvent moved(this, toInt(offsetOf(cursor_)));
        QAccessible::updateAccessibility(&moved);
    }
}

// From column 1 of "ab" to column 1 of "c" gives "b\nc": the first and last lines are cut at the
// ends of the selection, and the lines between go in whole.
QString LogMemo::SelectedText() const {
    if (anchor_ == cursor_ || lines_.Empty()) {
        return QString();
    }
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    QString text;
    for (qsizetype i = from.line; i <= to.line; ++i) {
        const QStringView line = lines_.Line(i);
        const qsizetype begin = i == from.line ? from.column : 0;
        const qsizetype end = i == to.line ? to.column : line.size();
        text += line.mid(begin, end - begin);
        if (i != to.line) {
            text += QLatin1Char('\n');
        }
    }
    return text;
}

// Does not go through placeCursor(), so the view stays where it is although the caret goes to the
// end of the log.
void LogMemo::SelectAll() {
    if (lines_.Empty()) {
        return;
    }
    anchor_ = Position{};
    cursor_ = Position{LineCount() - 1, lines_.Line(LineCount() - 1).size()};
    viewport()->update();
    announceCursor();
}

void LogMemo::Copy() const {
    const QString text = SelectedText();
    // With nothing selected the clipboard keeps what it had. A selection of just a line break is
    // copied.
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

void LogMemo::SaveToFile(const QString& path) const {
    Windows1251Writer file(path);
    for (qsizetype i = 0; i < LineCount(); ++i) {
        // WriteLine() refuses a line it cannot encode; the message counts lines from 1. Commit()
        // comes once, after the whole loop.
        if (!file.WriteLine(lines_.Line(i))) {
            file.Fail(UnencodableLineMessage(i + 1, path));
        }
    }
    file.Commit();
}

// --- The view -----------------------------------------------------------------------------

qreal LogMemo::startY() const {
    // At the end of the log the top line may fit in part. Its first endSkip_ pixels are then drawn
    // above the viewport, so that the last line of the log comes fully into view below.
    if (firstShown() == endTop_ && endSkip_ > 0) {
        return -endSkip_;
    }
    // The document's top margin shows only while its first line is at the top.
    return firstShown() == 0 ? kMargin : 0;
}

int LogMemo::firstShown() const {
    return verticalScrollBar()->value();
}

// Lays a line out on first use and keeps the result. Added lines do not change and their numbers
// do not shift, so a layout goes out of date with the font or the width alone, and those handlers
// drop them. The reference must not be used after dropLayouts().
QTextLayout& LogMemo::layoutOf(qsizetype index) const {
    std::unique_ptr<QTextLayout>& slot = layouts_[index];
    if (!slot) {
        slot = std::make_unique<QTextLayout>(lines_.Line(index).toString(), font(), viewport());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        slot->setTextOption(option);
        slot->setCacheEnabled(true);
        // A viewport narrower than the two margins still gets a width of 1 rather than a negative
        // one.
        const qreal width = std::max(1, viewport()->width() - 2 * kMargin);
        qreal height = 0;
        slot->beginLayout();
        for (QTextLine line = slot->createLine(); line.isValid(); line = slot->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
            // Negative leading draws the next row closer. heightOf() applies the same correction
            // to the last row, so both agree on where a line ends.
            if (line.leading() < 0) {
                height += std::ceil(line.leading());
            }
        }
        slot->endLayout();
    }
    return *slot;
}

qreal LogMemo::heightOf(qsizetype index) const {
    const QTextLayout& layout = layoutOf(index);
    const int count = layout.lineCount();
    if (count == 0) {
        return 0;
    }
    const QTextLine last = layout.lineAt(count - 1);
    qreal height = last.y() + last.height();
    if (last.leading() < 0) {
        height += std::ceil(last.leading());
    }
    return height;
}

// Called where no reference from layoutOf() is in use any more; one held across it would dangle.
void LogMemo::dropLayouts() {
    layouts_.clear();
}

// Many lines added in one go share one relayout, run when control returns to the event loop. The
// flag is checked again there because painting, ensureVisible() or Clear() may have done the work
// already.
void LogMemo::scheduleRelayout() {
    if (relayoutPending_) {
        return;
    }
    relayoutPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (relayoutPending_) {
                relayout();
            }
        },
        Qt::QueuedConnection);
}

// Finds the lowest top line from which the end of the log is in view, walking up from the last
// line. The walk stops once the view is full, so its cost depends on the height of the view and
// not on the length of the log.
void LogMemo::relayout() {
    relayoutPending_ = false;
    if (layouts_.size() > kKeptLayouts) {
        dropLayouts();
    }
    // As a plain-text view counts it: the lines that fit whole above the last one's bottom
    // margin, within the view less the top margin and one pixel.
    const qsizetype count = LineCount();
    const qreal visible = viewport()->height() - kMargin - 1;
    qreal y = kMargin;
    qsizetype fromBottom = 0;
    qsizetype partial = -1;
    endSkip_ = 0;
    for (qsizetype i = count - 1; i >= 0; --i) {
        y += heightOf(i);
        if (y > visible) {
            // The visual lines of this one that still fit whole.
            const QTextLayout& layout = layoutOf(i);
            // With 100 pixels visible, three one-row lines of 20 and above them a line of three
            // such rows, y = 4 + 60 + 60 = 124, which is 24 too much. The rows start at 0, 20 and
            // 40, so the third is the first to fit, and endSkip_ is the bottom of the second one's
            // text. The first row starts at 0 and y - visible is above 0, so n is at least 1 when
            // the test holds.
            for (int n = 0; n < layout.lineCount(); ++n) {
                if (layout.lineAt(n).y() >= y - visible) {
                    partial = i;
                    // Drawn from the bottom of the text of the line above it (n > 0 here).
                    endSkip_ = std::floor(layout.lineAt(n - 1).naturalTextRect().bottom());
                    break;
                }
            }
            break;
        }
        ++fromBottom;
    }
    // A line that fits in part becomes the top. Otherwise 10 lines of which 4 fit give 6, and a
    // last line too tall for the view still gives itself, count - 1, so the top never passes the
    // last line.
    const qsizetype maxTop = partial >= 0 ? partial
                             : count == 0 ? 0
                                          : count - std::max<qsizetype>(fromBottom, 1);
    endTop_ = maxTop;
    const int top = static_cast<int>(std::min<qsizetype>(maxTop, std::numeric_limits<int>::max()));
    // Changing the bar can call scrollContentsBy(), which would take it for the user's scrolling
    // and set followEnd_ anew. The range goes before the value, as the bar limits a value to its
    // range.
    inRelayout_ = true;
    verticalScrollBar()->setRange(0, top);
    verticalScrollBar()->setPageStep(static_cast<int>(std::max<qsizetype>(fromBottom, 1)));
    if (followEnd_) {
        verticalScrollBar()->setValue(top);
    }
    inRelayout_ = false;
    viewport()->update();
}

bool LogMemo::event(QEvent* event) {
    switch (event->type()) {
    // Accepting the override makes these keys arrive in keyPressEvent() even where a window has a
    // shortcut on the same keys.
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Paint:
    case QEvent::Show:
        if (relayoutPending_) {
            relayout();
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

// Draws from the first line shown down to the bottom of the viewport; lines outside are not laid
// out here. A waiting relayout is done first, as it can change which line is at the top.
void LogMemo::paintEvent(QPaintEvent* event) {
    (void)event;
    if (relayoutPending_) {
        relayout();
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    const bool hasSelection = from != to;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));

    const int height = viewport()->height();
    qreal y = startY();
    for (qsizetype i = firstShown(); i < LineCount() && y < height; ++i) {
        QTextLayout& layout = layoutOf(i);
        QList<QTextLayout::FormatRange> selections;
        if (hasSelection && i >= from.line && i <= to.line) {
            const qsizetype length = lines_.Line(i).size();
            const qsizetype begin = i == from.line ? from.column : 0;
            // A selection that goes on past this line takes its line break too.
            const qsizetype end = i == to.line ? to.column : length + 1;
            // An empty line inside the selection runs from 0 to 1 and so still gets a range; a
            // selection that ends at column 0 adds none on that line.
            if (end > begin) {
                selections.append(
                    {static_cast<int>(begin), static_cast<int>(end - begin), selected});
            }
        }
        const QPointF origin(kMargin, y);
        layout.draw(&painter, origin, selections);
        if (caretShown_ && hasFocus() && cursor_.line == i) {
            layout.drawCursor(&painter, origin, static_cast<int>(cursor_.column), 1);
        }
        y += heightOf(i);
    }
}

// The wrapping follows the width, so the old layouts are of no use. If the end was in view,
// relayout() brings it back there.
void LogMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    dropLayouts();
    relayout();
}

void LogMemo::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Layouts hold the font they were made with. Other changes, such as colours, need a repaint
    // alone, since paintEvent() reads the palette each time.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        dropLayouts();
        relayout();
    }
    viewport()->update();
}

void LogMemo::scrollContentsBy(int dx, int dy) {
    (void)dx;
    (void)dy;
    // Scrolling to the very end makes later relayouts keep it in view, and scrolling away stops
    // that until AppendLine() or Clear() sets it again. The deltas count lines, not pixels, so the
    // viewport is repainted rather than shifted.
    if (!inRelayout_) {
        followEnd_ = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    }
    viewport()->update();
}

// The point is in viewport coordinates. With the top at 4 and rows of 20, y = 30 is 6 pixels into
// the second line. Above the first line shown the answer is its start; below the text, the last
// row of the last line, at the x of the point.
LogMemo::Position LogMemo::positionAt(QPoint point) const {
    if (lines_.Empty()) {
        return Position{};
    }
    qreal y = startY();
    const qsizetype first = firstShown();
    if (point.y() < y) {
        return Position{first, 0};
    }
    for (qsizetype i = first; i < LineCount(); ++i) {
        const QTextLayout& layout = layoutOf(i);
        const qreal h = heightOf(i);
        if (point.y() < y + h || i == LineCount() - 1) {
            const qreal inLine = point.y() - y;
            for (int n = 0; n < layout.lineCount(); ++n) {
                const QTextLine line = layout.lineAt(n);
                if (inLine < line.y() + line.height() || n == layout.lineCount() - 1) {
                    return Position{i, line.xToCursor(point.x() - kMargin)};
                }
            }
            return Position{i, 0};
        }
        y += h;
    }
    return Position{LineCount() - 1, lines_.Line(LineCount() - 1).size()};
}

void LogMemo::ensureVisible(qsizetype line) {
    // Before the waiting relayout the bar's maximum may still be the old one, and a value for a
    // newly added line would be cut to it.
    if (relayoutPending_) {
        relayout();
    }
    // An empty log has no line to show: a click or a key in it has nothing to scroll to.
    if (lines_.Empty()) {
        return;
    }
    line = std::clamp<qsizetype>(line, 0, LineCount() - 1);
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value()) {
        bar->setValue(static_cast<int>(line));
        return;
    }
    // The topmost first line from which `line` still fits whole.
    const qreal visible = viewport()->height();
    qreal y = 0;
    qsizetype top = line;
    for (qsizetype i = line; i >= bar->value(); --i) {
        y += heightOf(i);
        if (y > visible - (i == 0 ? kMargin : 0)) {
            break;
        }
        top = i;
    }
    if (top > bar->value()) {
        bar->setValue(static_cast<int>(std::min<qsizetype>(top, bar->maximum())));
    }
}

// With select the anchor stays and the selection stretches to the new place; without it the
// selection is dropped. The announcement comes last, when the view has already scrolled to the
// caret.
void LogMemo::placeCursor(Position position, bool select) {
    cursor_ = position;
    if (!select) {
        anchor_ = position;
    }
    ensureVisible(position.line);
    restartBlink();
    viewport()->update();
    announceCursor();
}

// Works out the target without moving the caret; preferredX_ is the one thing it changes. The
// position given must lie in the log. A step past the end or start of a line crosses its break,
// and at either end of the log the position stays.
LogMemo::Position LogMemo::moved(Position from, Move move) {
    if (lines_.Empty()) {
        return Position{};
    }
    const qsizetype last = LineCount() - 1;
    const qsizetype length = lines_.Line(from.line).size();
    QTextLayout& layout = layoutOf(from.line);
    const auto visualLine = [&layout](qsizetype column) {
        return layout.lineForTextPosition(static_cast<int>(column));
    };
    switch (move) {
    case Move::NextChar:
    case Move::NextWord:
        if (from.column < length) {
            return Position{from.line, layout.nextCursorPosition(
                                           static_cast<int>(from.column),
                                           move == Move::NextWord ? QTextLayout::SkipWords
                                                                  : QTextLayout::SkipCharacters)};
        }
        return from.line < last ? Position{from.line + 1, 0} : from;
    case Move::PreviousChar:
    case Move::PreviousWord:
        if (from.column > 0) {
            return Position{from.line,
                            layout.previousCursorPosition(static_cast<int>(from.column),
                                                          move == Move::PreviousWord
                                                              ? QTextLayout::SkipWords
                                                              : QTextLayout::SkipCharacters)};
        }
        return from.line > 0 ? Position{from.line - 1, lines_.Line(from.line - 1).size()} : from;
    case Move::NextLine:
    case Move::PreviousLine: {
        const QTextLine current = visualLine(from.column);
        // The x of the first vertical step is kept for the next ones, so going down through a
        // short line and on to a long one returns to the old column. A value below 0 means none is
        // kept.
        const qreal x = preferredX_ >= 0 ? preferredX_ : current.cursorToX(int(from.column));
        preferredX_ = x;
        const int n = current.isValid() ? current.lineNumber() : 0;
        if (move == Move::NextLine) {
            if (n + 1 < layout.lineCount()) {
                return Position{from.line, layout.lineAt(n + 1).xToCursor(x)};
            }
            // Down from the last row goes to the end of the log, and up from the first row to its
            // start.
            if (from.line == last) {
                return Position{from.line, length};
            }
            return Position{from.line + 1, layoutOf(from.line + 1).lineAt(0).xToCursor(x)};
        }
        if (n > 0) {
            return Position{from.line, layout.lineAt(n - 1).xToCursor(x)};
        }
        if (from.line == 0) {
            return Position{0, 0};
        }
        QTextLayout& above = layoutOf(from.line - 1);
        return Position{from.line - 1, above.lineAt(above.lineCount() - 1).xToCursor(x)};
    }
    case Move::LineStart: {
        const QTextLine current = visualLine(from.column);
        return Position{from.line, current.isValid() ? current.textStart() : 0};
    }
    // For a row over columns 10 to 19 of a wrapped line the answer is 19, since column 20 belongs
    // to the row below.
    case Move::LineEnd: {
        const QTextLine current = visualLine(from.column);
        if (!current.isValid() || current.lineNumber() == layout.lineCount() - 1) {
            return Position{from.line, length};
        }
        // The end of a wrapped line, before the break, so the cursor stays on it.
        return Position{from.line, std::max(current.textStart(),
                                            current.textStart() + current.textLength() - 1)};
    }
    case Move::DocumentStart:
        return Position{0, 0};
    case Move::DocumentEnd:
        return Position{last, lines_.Line(last).size()};
    case Move::NextPage:
    case Move::PreviousPage: {
        // The page is the number of whole lines that relayout() found to fit at the end of the
        // log. The column is kept, but cut to the length of the new line.
        const qsizetype page = std::max(1, verticalScrollBar()->pageStep());
        const qsizetype line = std::clamp<qsizetype>(
            move == Move::NextPage ? from.line + page : from.line - page, 0, last);
        return Position{line, std::min(from.column, lines_.Line(line).size())};
    }
    }
    return from;
}

void LogMemo::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    struct Binding {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Move to;
    };
    static const std::array<Binding, 12> bindings{{
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::NextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::PreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::NextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::PreviousLine},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::LineStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::LineEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         Move::DocumentStart},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::DocumentEnd},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::PreviousPage},
    }};
    // The first binding that matches wins, and its selecting form keeps the anchor. A key that
    // matches none is ignored, so that a parent widget can have it.
    for (const Binding& binding : bindings) {
        const bool move = event->matches(binding.move);
        const bool select = event->matches(binding.select);
        if (move || select) {
            // Up and down alone keep the remembered x; after any other move it would pull the
            // caret back to an old column.
            if (binding.to != Move::NextLine && binding.to != Move::PreviousLine) {
                preferredX_ = -1;
            }
            placeCursor(moved(cursor_, binding.to), select);
            // A held key can lay out many lines without a relayout() that would trim them. By now
            // moved() and placeCursor() have returned, so no layout is in use.
            if (layouts_.size() > kKeptLayouts) {
                dropLayouts();
            }
            return;
        }
    }
    event->ignore();
}

// Starts a drag: selecting_ lets mouseMoveEvent() stretch the selection until the button is
// released. With Shift the old anchor stays, and the selection reaches to the click.
void LogMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    preferredX_ = -1;
    selecting_ = true;
    placeCursor(positionAt(event->position().toPoint()),
                event->modifiers().testFlag(Qt::ShiftModifier));
}

void LogMemo::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) {
        return;
    }
    const QPoint point = event->position().toPoint();
    QScrollBar* bar = verticalScrollBar();
    // Beyond the top or bottom edge, a move of the mouse scrolls by one log line. The bar is moved
    // first, so that positionAt() looks at the text now under the pointer.
    if (point.y() < 0) {
        bar->setValue(bar->value() - 1);
    } else if (point.y() > viewport()->height()) {
        bar->setValue(bar->value() + 1);
    }
    cursor_ = positionAt(point);
    viewport()->update();
    announceCursor();
}

void LogMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Where the platform has a separate mouse selection, a finished drag fills it. A plain
        // click selects nothing and leaves it alone.
        if (clipboard->supportsSelection() && anchor_ != cursor_) {
            clipboard->setText(SelectedText(), QClipboard::Selection);
        }
    }
}

// In "ab cd", column 4 is inside a word and gives 3 to 5; column 3, where a word starts, keeps it
// as the beginning and finds the end at 5; column 2, where one ends, gives 0 to 2.
void LogMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lines_.Empty()) {
        return;
    }
    const Position at = positionAt(event->position().toPoint());
    const QString line = lines_.Line(at.line).toString();
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
    words.setPosition(at.column);
    qsizetype begin = at.column;
    qsizetype end = at.column;
    if (!words.isAtBoundary() ||
        words.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)) {
        end = words.toNextBoundary();
        // toNextBoundary() has moved the finder, so it is put back before the search to the left.
        words.setPosition(at.column);
    }
    if (!words.isAtBoundary() || words.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem)) {
        begin = words.toPreviousBoundary();
    }
    // The finder gives -1 when there is no further boundary; that becomes the start or the end of
    // the line.
    anchor_ = Position{at.line, std::max<qsizetype>(begin, 0)};
    cursor_ = Position{at.line, end < 0 ? line.size() : end};
    viewport()->update();
    announceCursor();
}

void LogMemo::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void LogMemo::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Without the focus there is no caret, so the timer need not wake the program.
    blink_.stop();
    caretShown_ = false;
    viewport()->update();
}

// The caret shows at once after a move, whatever phase the blinking was in. The flash time covers
// both phases, so 1000 ms means a change every 500. Below 2 the caret stays on without blinking.
void LogMemo::restartBlink() {
    caretShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash >= 2 && hasFocus()) {
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
}

void LogMemo::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update();
        return;
    }
    // Timers other than the caret's belong to the base class.
    QAbstractScrollArea::timerEvent(event);
}

// exec() returns when the menu closes, so the menu can live on the stack and its actions can use
// this. Copying is offered when something is selected, and selecting when the log has lines.
void LogMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("&Копіювати"), [this] { Copy(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(anchor_ != cursor_);
    QAction* all = menu.addAction(QStringLiteral("Виділити &все"), [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!lines_.Empty());
    menu.exec(event->globalPos());
}

} // namespace formkit

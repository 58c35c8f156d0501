#include "formkit/LogMemoAccessible.h"
#include "formkit/LogAnnouncement.h"
#include "formkit/detail/PlainText.h"

#include <algorithm>
#include <limits>

namespace formkit {

namespace {

// Qt's interface speaks int while the memo counts in qsizetype. Clamping saturates instead of
// wrapping: 3000000000 becomes 2147483647, and -1 passes through unchanged.
int toInt(qsizetype value) {
    return static_cast<int>(std::clamp<qsizetype>(value, -1, std::numeric_limits<int>::max()));
}

} // namespace

LogMemoAccessible::LogMemoAccessible(LogMemo* memo)
    : QAccessibleWidget(memo, QAccessible::EditableText) {
    // A reader reads this log: its new lines are said while it has the focus.
    LogAnnouncement::Of(memo);
}

void* LogMemoAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The caller gets a void* and casts it back to the text interface, so the pointer must be
        // adjusted to that base first; a plain this would point at another base.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LogMemoAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString LogMemoAccessible::text(QAccessible::Text kind) const {
    // The value is the whole log built as one string on each request, so it costs more than the
    // offset queries.
    if (kind == QAccessible::Value) {
        return memo()->Text(0, memo()->CharacterCount());
    }
    return QAccessibleWidget::text(kind);
}

int LogMemoAccessible::cursorPosition() const {
    return toInt(memo()->CursorOffset());
}

int LogMemoAccessible::AnchorOffset() const {
    return toInt(memo()->AnchorOffset());
}

void LogMemoAccessible::SelectText(int anchor, int caret) {
    memo()->Select(anchor, caret);
}

QString LogMemoAccessible::text(int startOffset, int endOffset) const {
    return memo()->Text(startOffset, endOffset);
}

int LogMemoAccessible::characterCount() const {
    return toInt(memo()->CharacterCount());
}

QString LogMemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return textAround(Side::Before, offset, boundaryType, startOffset, endOffset);
}

QString LogMemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    return textAround(Side::At, offset, boundaryType, startOffset, endOffset);
}

QString LogMemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    return textAround(Side::After, offset, boundaryType, startOffset, endOffset);
}

// The rectangle is passed on unconverted, so the memo has to give it in the screen coordinates
// that Qt's text interface uses.
QRect LogMemoAccessible::characterRect(int offset) const {
    return memo()->CharacterRect(offset);
}

int LogMemoAccessible::offsetAtPoint(const QPoint& point) const {
    return toInt(memo()->OffsetAt(point));
}

void LogMemoAccessible::scrollToSubstring(int startIndex, int endIndex) {
    (void)endIndex;
    memo()->ScrollTo(startIndex);
}

QString LogMemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // Plain text: no attributes anywhere.
    *startOffset = *endOffset = offset;
    return QString();
}

// Qt's boundary rules applied to the lines around `offset`. No character, word, sentence or
// line reaches across a line break except the whitespace between words; a piece found at an
// end of the lines taken may go on beyond it, so more lines are taken until it does not.
QString LogMemoAccessible::textAround(Side side, int offset,
                                      QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                      int* endOffset) const {
    *startOffset = *endOffset = -1;
    const LogMemo& log = *memo();
    const qsizetype count = log.CharacterCount();
    // An offset of -1 stands for the end of the text.
    const qsizetype at = offset == -1 ? count : offset;
    // Nothing lies before offset 0 or after the last offset, and no character sits at the end.
    // Words, sentences and lines may still be asked for there, since the caret can stand at the
    // end.
    if (count == 0 || at < 0 || at > count || (side == Side::Before && at == 0) ||
        (side == Side::After && at == count) ||
        (side == Side::At && boundaryType == QAccessible::CharBoundary && at == count)) {
        return QString();
    }
    if (boundaryType == QAccessible::NoBoundary) {
        if (side != Side::At) {
            return QString();
        }
        *startOffset = 0;
        *endOffset = toInt(count);
        return log.Text(0, count);
    }
    // The search starts with the offset's line and one neighbour on each side, cut to the log's
    // first and last lines.
    const qsizetype line = log.LineAt(at);
    const qsizetype lastLine = log.LineCount() - 1;
    qsizetype first = std::max<qsizetype>(line - 1, 0);
    qsizetype last = std::min(line + 1, lastLine);
    for (;;) {
        const qsizetype begin = log.LineStart(first);
        // The line feed after the last line taken is left out: if the next line starts at 20, the
        // piece ends at 19. The log's last line ends at the character count.
        const qsizetype end = last < lastLine ? log.LineStart(last + 1) - 1 : count;
        const detail::PlainText piece(log.Text(begin, end));
        const int inPiece = toInt(at - begin);
        // Qt's rule for the word or sentence at an offset never returns when a word or a
        // sentence ends at the end of its text: at the end of the lines taken, more are
        // taken; at the end of the log, the piece there is the one that ends there.
        const bool atEnd = side == Side::At && at == end &&
                           (boundaryType == QAccessible::WordBoundary ||
                            boundaryType == QAccessible::SentenceBoundary);
        if (atEnd && last < lastLine) {
            last = std::min(last + (last - first + 1), lastLine);
            continue;
        }
        int start = -1;
        int stop = -1;
        QString found;
        switch (side) {
        case Side::Before:
            found = piece.textBeforeOffset(inPiece, boundaryType, &start, &stop);
            break;
        case Side::At:
            // At the very end the search asks about the character before it. In the log "one two",
            // offset 7 is looked up as 6 and gives "two", 4 to 7; its stop equals 7, so it is
            // accepted. A piece that stops sooner is refused, and both offsets stay -1.
            found = piece.textAtOffset(atEnd ? inPiece - 1 : inPiece, boundaryType, &start, &stop);
            if (atEnd && stop != inPiece) {
                return QString();
            }
            break;
        case Side::After:
            found = piece.textAfterOffset(inPiece, boundaryType, &start, &stop);
            break;
        }
        // Nothing found: what is asked for lies beyond the lines taken, before or after.
        const bool notFound = start < 0;
        // An edge counts as open only while lines remain beyond it. At the log's own ends the
        // answer is final, so the loop ends at the latest when the whole log is taken.
        const bool needsEarlier = first > 0 && (notFound ? side == Side::Before : start == 0);
        const bool needsLater =
            last < lastLine && (notFound ? side != Side::Before : stop == end - begin);
        if (!needsEarlier && !needsLater) {
            // PlainText counts from the start of the piece, so begin is added back: with begin
            // 100, a match from 4 to 9 is reported as 104 to 109.
            if (!notFound) {
                *startOffset = toInt(begin + start);
                *endOffset = toInt(begin + stop);
            }
            return found;
        }
        const qsizetype taken = last - first + 1;
        if (needsEarlier) {
            first = std::max<qsizetype>(first - taken, 0);
        }
        if (needsLater) {
            last = std::min(last + taken, lastLine);
        }
    }
}

} // namespace formkit

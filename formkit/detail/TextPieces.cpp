#include "formkit/detail/TextPieces.h"

#include "formkit/detail/PlainText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace formkit::detail {

namespace {

// Nothing found is (-1, -1); Qt's rule says (-1, 0) before the first word, and the caller
// asked for a piece of the text, not for Qt's quirk.
QString found(const QString& piece, int* startOffset, int* endOffset) {
    if (*startOffset < 0 || *endOffset < 0) {
        *startOffset = *endOffset = -1;
    }
    return piece;
}

} // namespace

QString TextBetween(const QString& text, int startOffset, int endOffset) {
    const auto count = static_cast<int>(text.size());
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, 0, count);
    return startOffset < endOffset ? text.mid(startOffset, endOffset - startOffset) : QString();
}

namespace {

constexpr QTextBoundaryFinder::BoundaryReasons kItemEdges =
    QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;

// The finder Qt's rule walks with, for the boundaries it walks; none for the others.
std::optional<QTextBoundaryFinder::BoundaryType> finderType(QAccessible::TextBoundaryType type) {
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return std::nullopt;
    }
}

// Qt's walk back from `offset` to the first boundary that starts or ends a piece: -1 when it
// walked off the start of the text.
int walkBack(QTextBoundaryFinder& finder, int offset) {
    finder.setPosition(offset);
    while ((finder.boundaryReasons() & kItemEdges) == 0) {
        if (finder.toPreviousBoundary() <= 0) {
            break;
        }
    }
    return static_cast<int>(finder.position());
}

} // namespace

bool EndlessAtOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
    const auto length = static_cast<int>(text.size());
    if (offset == -1) {
        offset = length;
    }
    const std::optional<QTextBoundaryFinder::BoundaryType> type = finderType(boundary);
    if (!type || length == 0 || offset < 0 || offset > length) {
        return false;
    }
    // From where the walk back stops Qt walks forward to the next boundary; from the end of the
    // text, or from before its start, there is no next one, and it asks again for ever.
    QTextBoundaryFinder finder(*type, text);
    const int start = walkBack(finder, offset);
    return start < 0 || start == length;
}

QString TextBeforeOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                         int* startOffset, int* endOffset) {
    const PlainText plain(text);
    return found(plain.textBeforeOffset(offset, boundary, startOffset, endOffset), startOffset,
                 endOffset);
}

QString TextAtOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                     int* startOffset, int* endOffset) {
    const PlainText plain(text);
    if (!EndlessAtOffset(text, offset, boundary)) {
        return found(plain.textAtOffset(offset, boundary, startOffset, endOffset), startOffset,
                     endOffset);
    }
    const auto length = static_cast<int>(text.size());
    QTextBoundaryFinder finder(*finderType(boundary), text);
    int start = walkBack(finder, offset == -1 ? length : offset);
    if (start == length) {
        // At the very end: the piece that ends there, walked from the character before it.
        start = std::max(walkBack(finder, length - 1), 0);
    }
    // Walked off the start: the piece runs from the start of the text.
    start = std::max(start, 0);
    finder.setPosition(start);
    int end = length;
    for (qsizetype next = finder.toNextBoundary(); next >= 0 && next < length;
         next = finder.toNextBoundary()) {
        if ((finder.boundaryReasons() & kItemEdges) != 0) {
            end = static_cast<int>(next);
            break;
        }
    }
    const bool atEnd = offset == -1 || offset == length;
    if (atEnd && end != length) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = start;
    *endOffset = end;
    return text.mid(start, end - start);
}

QString TextAfterOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                        int* startOffset, int* endOffset) {
    const PlainText plain(text);
    return found(plain.textAfterOffset(offset, boundary, startOffset, endOffset), startOffset,
                 endOffset);
}

} // namespace formkit::detail

#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include <QAccessible>
#include <QString>

namespace formkit::detail {

// Qt's boundary rules (QAccessibleTextInterface's textBeforeOffset, textAtOffset and
// textAfterOffset) over a whole text, for the controls whose text is short: line edits, spin
// edits, read-out labels. Qt 6.4's rule for the piece at the very end of a text never returns
// when a word or a sentence ends there (the query loops inside Qt and the program hangs); there
// the piece is the one that ends at the end, found from the character before it. Every other
// query is Qt's own. Offset -1 means the end of the text.
QString TextBeforeOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                         int* startOffset, int* endOffset);
QString TextAtOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                     int* startOffset, int* endOffset);
QString TextAfterOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                        int* startOffset, int* endOffset);

// The text from `startOffset` to `endOffset`, both held within it; empty when they are reversed.
QString TextBetween(const QString& text, int startOffset, int endOffset);

// True where Qt 6.4's own textAtOffset would never return.
bool EndlessAtOffset(const QString& text, int offset, QAccessible::TextBoundaryType boundary);

} // namespace formkit::detail

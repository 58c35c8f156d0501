/*
 * Answers a screen reader's questions about a text that is only shown. Each answer starts from a
 * new call of ShownText(), so nothing is stored here and offsets refer to the text as it stands at
 * that call. The boundary queries go on to the functions of TextPieces.h.
 */
#include "formkit/detail/StaticText.h"

#include "formkit/detail/TextPieces.h"

#include <algorithm>

namespace formkit::detail {

void StaticText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

// Offsets are held within the text first: over "abc", 1 to 9 gives "bc" and 2 to 1 gives nothing.
QString StaticText::text(int startOffset, int endOffset) const {
    return TextBetween(ShownText(), startOffset, endOffset);
}

int StaticText::characterCount() const {
    return static_cast<int>(ShownText().size());
}

QString StaticText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    return TextBeforeOffset(ShownText(), offset, boundaryType, startOffset, endOffset);
}

QString StaticText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                 int* startOffset, int* endOffset) const {
    return TextAtOffset(ShownText(), offset, boundaryType, startOffset, endOffset);
}

QString StaticText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                    int* startOffset, int* endOffset) const {
    return TextAfterOffset(ShownText(), offset, boundaryType, startOffset, endOffset);
}

// One run without attributes covers the whole text, whatever the offset, so a reader stepping from
// run to run is done after the first.
QString StaticText::attributes(int offset, int* startOffset, int* endOffset) const {
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

} // namespace formkit::detail

#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include "formkit/detail/TextPieces.h"
#include "formkit/detail/UnselectedText.h"

#include <QAccessibleTextInterface>
#include <QString>

namespace formkit::detail {

// The pieces of a text a control shows whole, as a screen reader reads it by characters, words,
// sentences and lines (Qt's boundary rules, made safe: see TextPieces.h), with no attributes
// anywhere. `Base` is the text interface it completes; the control gives ShownText().
template <class Base> class ShownTextPieces : public Base {
public:
    virtual QString ShownText() const = 0;

    QString text(int startOffset, int endOffset) const override {
        return TextBetween(ShownText(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(ShownText().size()); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override {
        return TextBeforeOffset(ShownText(), offset, boundaryType, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        return TextAtOffset(ShownText(), offset, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override {
        return TextAfterOffset(ShownText(), offset, boundaryType, startOffset, endOffset);
    }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
};

// A text that is only shown, never edited or selected (a read-out label, a drawn element); the
// caret stands at its start.
using StaticText = ShownTextPieces<UnselectedText>;

} // namespace formkit::detail

#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include "formkit/detail/UnselectedText.h"

#include <QString>

#include <utility>

namespace formkit::detail {

// A plain text with nothing selected, for Qt's own boundary rules (QAccessibleTextInterface's
// textBeforeOffset, textAtOffset and textAfterOffset) to run over.
class PlainText : public UnselectedText {
public:
    explicit PlainText(QString text) : text_(std::move(text)) {}

    QString text(int startOffset, int endOffset) const override {
        return text_.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(text_.size()); }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = -1;
        return QString();
    }

private:
    QString text_;
};

} // namespace formkit::detail

#pragma once

// Shared between formkit's own sources and its tests; not part of its public interface.

#include <QAccessibleTextInterface>

#include <algorithm>

namespace formkit::detail {

// The caret and the one selection of a text, as a screen reader sees and sets them: a selection
// runs from an anchor to the caret, and an empty one is none. Offsets a reader asks for are held
// within the text. `Base` is the text interface it completes; the control gives the caret
// (cursorPosition), the anchor and a way to select.
template <class Base> class SingleSelection : public Base {
public:
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && selectionCount() == 1) {
            const int anchor = AnchorOffset();
            const int caret = this->cursorPosition();
            *startOffset = std::min(anchor, caret);
            *endOffset = std::max(anchor, caret);
        }
    }
    int selectionCount() const override { return AnchorOffset() != this->cursorPosition() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            const int caret = this->cursorPosition();
            SelectText(caret, caret);
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // The caret ends where the selection was drawn to, as when selected from the keyboard.
        if (selectionIndex == 0) {
            SelectText(held(startOffset), held(endOffset));
        }
    }
    void setCursorPosition(int position) override {
        position = held(position);
        SelectText(position, position);
    }

protected:
    // Where the selection starts, the caret standing at its other end; the caret when nothing is
    // selected.
    virtual int AnchorOffset() const = 0;
    // Selects from `anchor` to `caret`, both within the text, and puts the caret at `caret`.
    virtual void SelectText(int anchor, int caret) = 0;

private:
    int held(int offset) const { return std::clamp(offset, 0, this->characterCount()); }
};

} // namespace formkit::detail

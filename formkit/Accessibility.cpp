#include "formkit/Accessibility.h"
#include "formkit/detail/PlainText.h"

#include "formkit/LineEditAccessible.h"
#include "formkit/LogMemo.h"
#include "formkit/PictureBoxAccessible.h"
#include "formkit/ReadOnlyElementAccessible.h"
#include "formkit/ReadOutAccessible.h"
#include "formkit/SpinEditAccessible.h"
#include "formkit/TextDisplayAccessible.h"
#include "formkit/WindowAccessible.h"

#include "formkit/Form.h"
#include "formkit/PictureBox.h"
#include "formkit/ReadOnlyElement.h"
#include "formkit/SpinEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace formkit {

namespace {

// The dynamic properties that mark a read-out label and a text display. A widget without Q_OBJECT
// of its own reports its Qt base class's name to the factory, so the mark tells it apart.
const char* const kReadOutMark = "formkit_readOut";
const char* const kTextDisplayMark = "formkit_textDisplay";

// Qt asks for a widget's interface as soon as the widget reports its first change, often while
// it is still being built, and keeps that interface for the widget's life. A widget marked
// later drops the interface Qt made, so the next query reaches the factory below.
void dropCachedInterface(QObject* object) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

int toInt(qsizetype value) {
    return static_cast<int>(std::clamp<qsizetype>(value, -1, std::numeric_limits<int>::max()));
}

// The log is read as one text, its lines joined by LF, as a plain-text editor reports it. A
// reader that walks it gets its pieces from the lines around the offset asked for, never the
// whole text.
class LogMemoInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LogMemoInterface(LogMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return memo()->Text(0, memo()->CharacterCount());
        }
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0) {
            return;
        }
        const qsizetype anchor = memo()->AnchorOffset();
        const qsizetype cursor = memo()->CursorOffset();
        const auto [from, to] = std::minmax(anchor, cursor);
        *startOffset = toInt(from);
        *endOffset = toInt(to);
    }
    int selectionCount() const override {
        return memo()->AnchorOffset() != memo()->CursorOffset() ? 1 : 0;
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            memo()->Select(memo()->CursorOffset(), memo()->CursorOffset());
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            memo()->Select(startOffset, endOffset);
        }
    }
    int cursorPosition() const override { return toInt(memo()->CursorOffset()); }
    void setCursorPosition(int position) override { memo()->Select(position, position); }

    QString text(int startOffset, int endOffset) const override {
        return memo()->Text(startOffset, endOffset);
    }
    int characterCount() const override { return toInt(memo()->CharacterCount()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override {
        return textAround(Side::Before, offset, boundaryType, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        return textAround(Side::At, offset, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override {
        return textAround(Side::After, offset, boundaryType, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override { return memo()->CharacterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return toInt(memo()->OffsetAt(point)); }
    void scrollToSubstring(int startIndex, int endIndex) override {
        (void)endIndex;
        memo()->ScrollTo(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // Plain text: no attributes anywhere.
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    enum class Side { Before, At, After };

    LogMemo* memo() const { return static_cast<LogMemo*>(widget()); }

    // Qt's boundary rules applied to the lines around `offset`. No character, word, sentence or
    // line reaches across a line break except the whitespace between words; a piece found at an
    // end of the lines taken may go on beyond it, so more lines are taken until it does not.
    QString textAround(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                       int* startOffset, int* endOffset) const {
        *startOffset = *endOffset = -1;
        const LogMemo& log = *memo();
        const qsizetype count = log.CharacterCount();
        const qsizetype at = offset == -1 ? count : offset;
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
        const qsizetype line = log.LineAt(at);
        const qsizetype lastLine = log.LineCount() - 1;
        qsizetype first = std::max<qsizetype>(line - 1, 0);
        qsizetype last = std::min(line + 1, lastLine);
        for (;;) {
            const qsizetype begin = log.LineStart(first);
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
                found =
                    piece.textAtOffset(atEnd ? inPiece - 1 : inPiece, boundaryType, &start, &stop);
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
            const bool needsEarlier = first > 0 && (notFound ? side == Side::Before : start == 0);
            const bool needsLater =
                last < lastLine && (notFound ? side != Side::Before : stop == end - begin);
            if (!needsEarlier && !needsLater) {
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
};

// A row of dialog buttons hands its focus to its default button, and Qt then reports the row
// as focused too: a reader would hear an unnamed panel where the button has the focus.
class ButtonRowAccessible : public QAccessibleWidget {
public:
    explicit ButtonRowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = QApplication::focusWidget() == widget();
        return state;
    }
};

// The one place where formkit's interfaces are chosen, each for the widget it sits beside.
QAccessibleInterface* formkitInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("QLabel") && widget->property(kReadOutMark).toBool()) {
        return new ReadOutAccessible(static_cast<QLabel*>(widget));
    }
    if (className == QLatin1String("QLineEdit")) {
        return new LineEditAccessible(static_cast<QLineEdit*>(widget));
    }
    if (className == QLatin1String("QTextEdit") && widget->property(kTextDisplayMark).toBool()) {
        return new TextDisplayAccessible(static_cast<QTextEdit*>(widget));
    }
    // formkit's widgets declare no meta-object of their own, so Qt asks for them by their
    // base's class name.
    if (className == QLatin1String("QAbstractScrollArea")) {
        if (auto* memo = dynamic_cast<LogMemo*>(widget)) {
            return new LogMemoInterface(memo);
        }
        return nullptr;
    }
    if (className == QLatin1String("QAbstractSpinBox")) {
        if (auto* edit = dynamic_cast<SpinEdit*>(widget)) {
            return new SpinEditAccessible(edit);
        }
        return nullptr;
    }
    if (className == QLatin1String("QDialogButtonBox")) {
        return new ButtonRowAccessible(widget);
    }
    if (className == QLatin1String("QWidget")) {
        if (auto* element = dynamic_cast<ReadOnlyElement*>(widget)) {
            return new ReadOnlyElementAccessible(element);
        }
        if (auto* picture = dynamic_cast<PictureBox*>(widget)) {
            return new PictureBoxAccessible(picture);
        }
    }
    if (widget->isWindow() &&
        (widget->property(WindowAccessible::kDialogMark).toBool() ||
         (className == QLatin1String("QWidget") && dynamic_cast<Form*>(widget) != nullptr))) {
        return new WindowAccessible(widget);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    // Factories installed later are asked first, so this one must come after Qt's own, which
    // the application object installs.
    static const bool installed = [] {
        QAccessible::installFactory(formkitInterface);
        return true;
    }();
    (void)installed;
}

void MarkReadOut(QLabel* label) {
    InstallAccessibility();
    label->setProperty(kReadOutMark, true);
    dropCachedInterface(label);
}

void MarkTextDisplay(QTextEdit* edit) {
    InstallAccessibility();
    edit->setProperty(kTextDisplayMark, true);
    dropCachedInterface(edit);
}

void MarkDialog(QWidget* window) {
    InstallAccessibility();
    window->setProperty(WindowAccessible::kDialogMark, true);
    dropCachedInterface(window);
}

} // namespace formkit

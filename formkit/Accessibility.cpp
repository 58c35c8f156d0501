#include "formkit/Accessibility.h"
#include "formkit/detail/PlainText.h"

#include "formkit/Form.h"
#include "formkit/LogMemo.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/StringGridAccessible.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace formkit {

namespace {

// Dynamic properties that mark a widget for formkit's interfaces. A widget without Q_OBJECT of
// its own reports its Qt base class's name to the factory, so the mark tells it apart.
const char* const kReadOutMark = "formkit_readOut";
const char* const kDialogMark = "formkit_dialog";

// Qt asks for a widget's interface as soon as the widget reports its first change, often while
// it is still being built, and keeps that interface for the widget's life. A widget marked
// later drops the interface Qt made, so the next query reaches the factory below.
void dropCachedInterface(QObject* object) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override {
        if (widget()->property(kDialogMark).toBool()) {
            return QAccessible::Dialog;
        }
        if (const auto* form = dynamic_cast<const Form*>(widget())) {
            return form->GetKind() == Form::Kind::Dialog ? QAccessible::Dialog
                                                         : QAccessible::Window;
        }
        return QAccessible::Window;
    }

    QString text(QAccessible::Text kind) const override {
        // A message box's text is what it says; Qt's own box reports it as the value.
        if (kind == QAccessible::Value) {
            if (const auto* box = qobject_cast<const QMessageBox*>(widget())) {
                return box->text();
            }
        }
        return QAccessibleWidget::text(kind);
    }
};

class SpinEditInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinEditInterface(SpinEdit* edit) : QAccessibleWidget(edit, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The text field inside is the spin box itself to a reader, as in Qt's own spin boxes.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int index) const override {
        (void)index;
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        (void)child;
        return -1;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return edit()->Text();
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return edit()->Value(); }
    void setCurrentValue(const QVariant& value) override { edit()->SetValue(value.toInt()); }
    QVariant maximumValue() const override { return edit()->MaxValue(); }
    QVariant minimumValue() const override { return edit()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    SpinEdit* edit() const { return static_cast<SpinEdit*>(widget()); }
};

class ReadOutInterface : public QAccessibleWidget {
public:
    explicit ReadOutInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        switch (kind) {
        case QAccessible::Name:
            if (!label->accessibleName().isEmpty()) {
                return label->accessibleName();
            }
            return captionOf(label);
        case QAccessible::Value:
            return label->text();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

private:
    // The text of the label beside this one whose buddy it is.
    static QString captionOf(const QLabel* label) {
        if (const QWidget* parent = label->parentWidget()) {
            for (const QObject* sibling : parent->children()) {
                const auto* caption = qobject_cast<const QLabel*>(sibling);
                if (caption != nullptr && caption->buddy() == label) {
                    return caption->text();
                }
            }
        }
        return QString();
    }
};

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

QAccessibleInterface* formkitInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("QLabel") && widget->property(kReadOutMark).toBool()) {
        return new ReadOutInterface(static_cast<QLabel*>(widget));
    }
    // LogMemo declares no meta-object of its own, so Qt asks for it by its base's class name.
    if (className == QLatin1String("QAbstractScrollArea")) {
        if (auto* memo = dynamic_cast<LogMemo*>(widget)) {
            return new LogMemoInterface(memo);
        }
        return nullptr;
    }
    if (className == QLatin1String("QTableView")) {
        if (auto* grid = dynamic_cast<StringGrid*>(widget)) {
            return new detail::GridAccessible(grid);
        }
        return nullptr;
    }
    if (className == QLatin1String("QAbstractSpinBox")) {
        if (auto* edit = dynamic_cast<SpinEdit*>(widget)) {
            return new SpinEditInterface(edit);
        }
        return nullptr;
    }
    if (widget->isWindow() &&
        (widget->property(kDialogMark).toBool() ||
         (className == QLatin1String("QWidget") && dynamic_cast<Form*>(widget) != nullptr))) {
        return new WindowInterface(widget);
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

void MarkDialog(QWidget* window) {
    InstallAccessibility();
    window->setProperty(kDialogMark, true);
    dropCachedInterface(window);
}

namespace detail {

void MakeAccessible(SpinEdit& edit) {
    InstallAccessibility();
    dropCachedInterface(&edit);
    // Every change, typed, stepped or written by the program, passes through the text field.
    const auto* field = edit.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (field == nullptr) {
        return;
    }
    // A new text that reads as the same value ("" and "0", "7" and "07") is no news.
    QObject::connect(field, &QLineEdit::textChanged, &edit, [&edit, last = edit.Value()]() mutable {
        const int value = edit.Value();
        if (value == last) {
            return;
        }
        last = value;
        QAccessibleValueChangeEvent changed(&edit, value);
        QAccessible::updateAccessibility(&changed);
    });
}

} // namespace detail

} // namespace formkit

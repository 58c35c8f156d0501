#include "formkit/Accessibility.h"

#include "formkit/Form.h"
#include "formkit/LogMemoAccessible.h"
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
            return new LogMemoAccessible(memo);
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

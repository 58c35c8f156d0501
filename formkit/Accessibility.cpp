#include "formkit/Accessibility.h"

#include "formkit/LineEditAccessible.h"
#include "formkit/LogMemoAccessible.h"
#include "formkit/PictureBoxAccessible.h"
#include "formkit/ReadOnlyElementAccessible.h"
#include "formkit/ReadOutAccessible.h"
#include "formkit/SpinEditAccessible.h"
#include "formkit/TextDisplayAccessible.h"
#include "formkit/WindowAccessible.h"

#include "formkit/Announcement.h"
#include "formkit/Form.h"
#include "formkit/PictureBox.h"
#include "formkit/ReadOnlyElement.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/StringGridAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVariant>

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

// A widget that hands its focus to another (a row of dialog buttons to its default button, a
// scroll area's viewport to the area) is reported by Qt as focused whenever that other one is: a
// reader would hear an unnamed panel beside the control that has the focus. It is focused only
// when it holds the focus itself.
class FocusProxyAccessible : public QAccessibleWidget {
public:
    FocusProxyAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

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
            return new SpinEditAccessible(edit);
        }
        return nullptr;
    }
    if (className == QLatin1String("QDialogButtonBox")) {
        return new FocusProxyAccessible(widget, QAccessible::Grouping);
    }
    if (className == QLatin1String("QWidget")) {
        if (dynamic_cast<Announcement*>(widget) != nullptr) {
            return new QAccessibleWidget(widget, QAccessible::Notification);
        }
        if (auto* element = dynamic_cast<ReadOnlyElement*>(widget)) {
            return new ReadOnlyElementAccessible(element);
        }
        if (auto* picture = dynamic_cast<PictureBox*>(widget)) {
            return new PictureBoxAccessible(picture);
        }
        if (!widget->isWindow() && widget->focusProxy() != nullptr) {
            return new FocusProxyAccessible(widget, QAccessible::Client);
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

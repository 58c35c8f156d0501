// What a screen reader is told about formkit's windows and controls, read through Qt's own
// accessibility API.
#include "formkit/Accessibility.h"
#include "formkit/Dialogs.h"
#include "formkit/Form.h"
#include "formkit/SpinEdit.h"
#include "formkit/testing/Accessible.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using formkit::testing::AccessibleView;
using formkit::testing::Read;

QAccessibleValueInterface* valueOf(QObject* object) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
    return element != nullptr ? element->valueInterface() : nullptr;
}

TEST(AccessibleSpinEdit, ReportsItsOwnValueAndBoundsAndTakesAValue) {
    QGroupBox box(QStringLiteral("Настройка Атопарку"));
    QLabel caption(QStringLiteral("К-ть авто:"), &box);
    formkit::SpinEdit bounded(&box);
    caption.setBuddy(&bounded);
    bounded.SetBounds(0, 10000);
    bounded.SetValue(5);
    formkit::SpinEdit free(&box);
    free.SetText(QStringLiteral("-12"));

    EXPECT_EQ(Read(&bounded), (AccessibleView{"SpinBox", "К-ть авто:", "5"}));
    EXPECT_EQ(Read(&free).value, QStringLiteral("-12"));
    struct Case {
        formkit::SpinEdit* edit;
        int value, min, max;
    };
    for (const Case& c : {Case{&bounded, 5, 0, 10000}, Case{&free, -12, INT_MIN, INT_MAX}}) {
        QAccessibleValueInterface* value = valueOf(c.edit);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), c.value);
        EXPECT_EQ(value->minimumValue().toInt(), c.min);
        EXPECT_EQ(value->maximumValue().toInt(), c.max);
        EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    }

    valueOf(&bounded)->setCurrentValue(20000); // held within the bounds, as typed values are
    EXPECT_EQ(bounded.Value(), 10000);
    EXPECT_EQ(Read(&bounded).value, QStringLiteral("10000"));
}

TEST(AccessibleSpinEdit, EveryChangeOfItsValueIsAnnounced) {
    formkit::SpinEdit edit;
    edit.SetBounds(0, 100);
    edit.SetValue(5);
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    formkit::testing::AccessibilityEvents events;

    edit.SetValue(7);
    edit.stepBy(1);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Backspace); // "9" -> "", which reads as 0
    QTest::keyClick(&edit, '0');               // still 0: nothing to tell
    QTest::keyClick(&edit, '3');
    std::vector<int> announced;
    for (const auto& change : events.ValueChanges()) {
        EXPECT_EQ(change.object, &edit);
        if (change.value.isValid()) { // Qt's spin box base adds a value-less event of its own
            announced.push_back(change.value.toInt());
        }
    }
    EXPECT_EQ(announced, (std::vector<int>{7, 8, 9, 0, 3}));
}

// A form that is a dialog to a reader.
class DialogForm : public formkit::Form {
public:
    DialogForm() {
        SetCaption(QStringLiteral("Справка"));
        SetKind(Kind::Dialog);
    }
};

TEST(AccessibleWindows, FormsAreWindowsOrDialogsAndMessageBoxesDialogs) {
    formkit::Form window;
    window.SetCaption(QStringLiteral("Настройка конфігурацій"));
    DialogForm dialog;
    EXPECT_EQ(Read(&window), (AccessibleView{"Window", "Настройка конфігурацій", ""}));
    EXPECT_EQ(Read(&dialog), (AccessibleView{"Dialog", "Справка", ""}));

    // A real box, read while it is open.
    AccessibleView box;
    QTimer::singleShot(0, [&] {
        QWidget* open = QApplication::activeModalWidget();
        ASSERT_NE(open, nullptr);
        box = Read(open);
        static_cast<QMessageBox*>(open)->button(QMessageBox::Ok)->click();
    });
    formkit::ShowMessage(&window, QStringLiteral("Впевніться що всі дані введені вірно!"));
    EXPECT_EQ(box, (AccessibleView{"Dialog", formkit::ProgramName(),
                                   "Впевніться що всі дані введені вірно!"}));
}

TEST(AccessibleReadOut, IsReadAsItsCaptionAndTheValueItShows) {
    QWidget panel;
    QLabel caption(QStringLiteral("Сума виручки:"), &panel);
    QLabel money(QStringLiteral("0 грн."), &panel);
    QLabel hours(QStringLiteral("00"), &panel);
    caption.setBuddy(&money);
    formkit::MarkReadOut(&money);
    formkit::MarkReadOut(&hours);
    hours.setAccessibleName(QStringLiteral("Час, години"));

    EXPECT_EQ(Read(&money), (AccessibleView{"StaticText", "Сума виручки:", "0 грн."}));
    money.setText(QStringLiteral("140 грн."));
    EXPECT_EQ(Read(&money).value, QStringLiteral("140 грн."));
    EXPECT_EQ(Read(&hours), (AccessibleView{"StaticText", "Час, години", "00"}));
    EXPECT_EQ(Read(&caption), (AccessibleView{"StaticText", "Сума виручки:", ""}));
}

} // namespace

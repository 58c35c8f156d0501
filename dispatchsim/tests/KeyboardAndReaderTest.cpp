// Both windows from the keyboard alone and as a screen reader reads them.
#include "WindowFixture.h"

#include "formkit/LogMemo.h"
#include "formkit/StringGrid.h"
#include "formkit/Timer.h"
#include "formkit/testing/Accessible.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <QAccessible>
#include <QAccessibleInterface>

#include <string>
#include <utility>
#include <vector>

namespace dispatchsim::testing {
namespace {

using formkit::testing::AccessibleView;
using formkit::testing::Read;

// The named control that has the focus: a spin edit's text field counts as the spin edit.
std::string Focused() {
    // Starts at the focused widget and climbs through its parents, passing over unnamed ones and
    // Qt's own inner parts, whose names begin with "qt_". With no focus at all, or no named
    // ancestor, the result is "(none)", which a failed comparison can print.
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            return name.toStdString();
        }
    }
    return "(none)";
}

// The target is looked up anew on each call, so a row of presses follows the focus as it moves,
// just as real keys would.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

using KeyboardOnly = FleetWindowTest;

// Walks the configuration window in one chain: each Tab starts where the last one left the focus,
// so the steps can't be reordered. With 10 points plus the base the grid has 11 x 11 cells, and
// Tab visits each of them before it moves on.
TEST_F(KeyboardOnly, TabRunsThroughTheGridOnToTheButtonsAndEnterStartsTheFleet) {
    ShowConfiguration();
    form1->EdNazva->setFocus();
    for (const char* next : {"SeCountAvto", "SeMoney", "SeCount", "Sg"}) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), next);
    }
    EXPECT_EQ(form1->Sg->Col(), 1);
    EXPECT_EQ(form1->Sg->Row(), 1);
    // Tab into the grid has already put the cursor on cell 1, so counting from 2 gives the 120
    // presses that end on cell 121, column 11 and row 11.
    for (int cell = 2; cell <= 11 * 11; ++cell) {
        Press(Qt::Key_Tab);
    }
    EXPECT_EQ(Focused(), "Sg");
    EXPECT_EQ(form1->Sg->Col(), 11);
    EXPECT_EQ(form1->Sg->Row(), 11);
    Press(Qt::Key_Tab); // from the last of the 121 cells
    EXPECT_EQ(Focused(), "BtRandom");
    // Shift+Tab returns to the grid from the button after it, and Ctrl+Tab moves on to that same
    // button.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "Sg");
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Focused(), "BtRandom");

    // The focus is on BtRandom here. Cell (1, 1) is the distance from the base to itself, so its
    // value doesn't depend on the random draw.
    Press(Qt::Key_Return);
    EXPECT_EQ(form1->Sg->Cell(1, 1), QStringLiteral("0")) << "Enter filled the grid";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "BtRun");
    // Key_Enter with the keypad modifier is the numeric pad's Enter, a different key code from
    // Key_Return, so both are tried on buttons. Starting swaps the two windows, and no message box
    // may appear on the way.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form2->isVisible());
    EXPECT_FALSE(form1->isVisible());
    EXPECT_TRUE(boxes->messages().isEmpty());
}

// Takes one order through the panel and then leaves, pressing each button by key. The wait for an
// active window comes first because Press() sends its key to the application's focus widget, which
// exists only in an active window.
TEST_F(KeyboardOnly, EnterOnTheOperationWindowsButtonsTakesAnOrderAndLeaves) {
    StartRun();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form2.get()));
    form2->BtAddZ->setFocus();
    Press(Qt::Key_Return);
    ASSERT_TRUE(form2->PnOrder->isVisible());
    // The panel hands the focus to its first point, and a reader hears that field alone.
    EXPECT_EQ(Focused(), "SeA");
    // The focus state has to move with the focus: the field reports it and the button that opened
    // the panel no longer does.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(form2->SeA)->state().focused);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(form2->BtAddZ)->state().focused);
    form2->SeA->SetValue(2);
    form2->SeB->SetValue(5);
    form2->BtYes->setFocus();
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(form2->PnOrder->isVisible());
    ASSERT_EQ(form2->Memo->Lines().size(), 1);
    EXPECT_TRUE(form2->Memo->Lines().front().contains(QStringLiteral("2")));

    // Leaving the operation window brings the configuration window back, the reverse of the swap
    // at the start.
    form2->BtExit->setFocus();
    Press(Qt::Key_Return);
    EXPECT_FALSE(form2->isVisible());
    EXPECT_TRUE(form1->isVisible());
}

TEST_F(KeyboardOnly, EscapeCancelsTheOrderPanelAndEnterInAPointConfirmsIt) {
    StartRun();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form2.get()));
    // Opens the panel and leaves the focus in SeA, which the steps below rely on. A failed ASSERT
    // inside the lambda leaves only the lambda, not the test.
    const auto propose = [&] {
        form2->BtAddZ->setFocus();
        Press(Qt::Key_Return);
        ASSERT_TRUE(form2->PnOrder->isVisible());
        ASSERT_EQ(Focused(), "SeA");
    };

    // Escape in either point, or on a button of the panel, withdraws the order as "Відмінити"
    // does; the focus goes back to the button that proposed it.
    for (const char* where : {"SeA", "SeB", "BtNo"}) {
        SCOPED_TRACE(where);
        propose();
        // The controls are found by object name, so the names in these tables must match those set
        // on the window.
        form2->findChild<QWidget*>(QString::fromLatin1(where))->setFocus();
        Press(Qt::Key_Escape);
        EXPECT_FALSE(form2->PnOrder->isVisible());
        EXPECT_EQ(Focused(), "BtAddZ");
    }
    // Three cancelled proposals have left no line in the log.
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());

    // Enter (either key) in either point confirms it as "Підтвердити" does.
    struct Case {
        const char* field;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // One row for each point field, each with a different Enter key, so both fields and both keys
    // are covered in two passes.
    const Case cases[] = {{"SeA", Qt::Key_Return, Qt::NoModifier},
                          {"SeB", Qt::Key_Enter, Qt::KeypadModifier}};
    // Counts the confirmed orders. Each confirmation must add exactly one log line, so the log
    // holds 1 line after the first pass and 2 after the second; the refused order below must leave
    // it at 2.
    int orders = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        propose();
        form2->SeA->SetValue(2);
        form2->SeB->SetValue(5);
        form2->findChild<QWidget*>(QString::fromLatin1(c.field))->setFocus();
        Press(c.key, c.modifiers);
        EXPECT_FALSE(form2->PnOrder->isVisible());
        EXPECT_EQ(Focused(), "BtAddZ");
        ASSERT_EQ(form2->Memo->Lines().size(), ++orders);
        EXPECT_TRUE(form2->Memo->Lines().back().contains(QStringLiteral("з пункту 2 в пункт 5")));
    }

    // A refused order keeps the panel and its points, as the button does.
    propose();
    // An order from point 3 to point 3 is refused with one message box. The focus is still in SeA,
    // where propose() left it, so Return goes through the field and not through the button.
    form2->SeA->SetValue(3);
    form2->SeB->SetValue(3);
    Press(Qt::Key_Return);
    EXPECT_TRUE(form2->PnOrder->isVisible());
    EXPECT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(form2->Memo->Lines().size(), orders);
}

using ScreenReader = FleetWindowTest;

// One row of a reading table: a control and what a reader gets for it, written as role, name and
// value.
struct Expected {
    QObject* control;
    AccessibleView view;
};

// Checks go on after a mismatch, so one run shows each control that reads wrongly, with its object
// name in the trace.
void ExpectRead(const std::vector<Expected>& table) {
    for (const Expected& row : table) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(Read(row.control), row.view);
    }
}

// The spin edits and the text field must take their names from the captions beside them, while
// their contents come as the value. The values are the ones the window opens with: 5 cars, 2 per
// km, 10 points.
TEST_F(ScreenReader, HearsEverySettingOfTheConfigurationWindowByItsLabel) {
    ShowConfiguration();
    ExpectRead({
        {form1.get(), {"Window", "Настройка конфігурацій", ""}},
        {form1->GroupBox1, {"Grouping", "Настройка Атопарку", ""}},
        {form1->EdNazva, {"EditableText", "Назва:", "Taxi"}},
        {form1->SeCountAvto, {"SpinBox", "К-ть авто:", "5"}},
        {form1->SeMoney, {"SpinBox", "Плата за 1 км:", "2"}},
        {form1->GroupBox2, {"Grouping", "Настройки міста", ""}},
        {form1->SeCount, {"SpinBox", "К-ть можливих точок призначення:", "10"}},
        // Qt's tables give their name as their value too.
        {form1->GroupBox3, {"Grouping", "Відстані між точками (км)", ""}},
        {form1->Sg, {"Table", "Відстані між точками (км)", "Відстані між точками (км)"}},
        {form1->BtRandom, {"Button", "Ввести відстані випадковим чином", ""}},
        {form1->BtRun, {"Button", "Почати роботу атопарку", ""}},
        {form1->BtExit, {"Button", "Вийти", ""}},
    });
}

// One order and one tick give the read-outs known values: minute 01, one of the 5 cars out and 4
// in the garage, one order waiting and none completed. The panel is opened after the tick and left
// unconfirmed, so points 4 and 9 show in its fields without changing the counts.
TEST_F(ScreenReader, HearsTheClockTheStatisticsTheOrderPointsAndTheLog) {
    StartRun();
    Order(3, 7);
    Tick(1);
    Click(form2->BtAddZ);
    form2->SeA->SetValue(4);
    form2->SeB->SetValue(9);
    ExpectRead({
        {form2.get(), {"Window", "Taxi", ""}},
        {form2->GroupBox1, {"Grouping", "Інформація роботи автопарку", ""}},
        // The read-outs are heard as what they show (see their accessible descriptions below).
        {form2->LbH, {"StaticText", "00г.", "00г."}},
        {form2->LbM, {"StaticText", "01хв.", "01хв."}},
        {form2->LbCountAV, {"StaticText", "1", "1"}},
        {form2->LbCountAB, {"StaticText", "4", "4"}},
        {form2->LbCountZV, {"StaticText", "0", "0"}},
        {form2->LbCountZC, {"StaticText", "1", "1"}},
        {form2->LbMoney, {"StaticText", "0грн.", "0грн."}}, // as the tick writes it
        {form2->PnOrder, {"Border", "Замовлення", ""}},
        {form2->SeA, {"SpinBox", "З пункту:", "4"}},
        {form2->SeB, {"SpinBox", "в пункт:", "9"}},
        {form2->BtYes, {"Button", "Підтвердити", ""}},
        {form2->BtNo, {"Button", "Відмінити", ""}},
        {form2->GroupBox2, {"Grouping", "Лог", ""}},
        {form2->Memo, {"EditableText", "Лог", form2->Memo->Lines().join(QLatin1Char('\n'))}},
        {form2->BtSave, {"Button", "Зберегти лог", ""}},
        {form2->BtClear, {"Button", "Очистити лог", ""}},
    });
    // A read-out's name is the text it shows, such as "4", which says nothing of what is counted.
    // The caption is therefore carried by the accessible description, checked here for each
    // read-out.
    const std::pair<QLabel*, const char*> described[] = {
        {form2->LbH, "Час, години"},
        {form2->LbM, "Час, хвилини"},
        {form2->LbCountAV, "К-ть авто на виїзді:"},
        {form2->LbCountAB, "К-ть авто в гаражі:"},
        {form2->LbCountZV, "К-ть виконаних замовлень:"},
        {form2->LbCountZC, "К-ть замовлень в черзі:"},
        {form2->LbMoney, "Сума виручки:"},
    };
    for (const auto& [readOut, caption] : described) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(readOut)->text(QAccessible::Description),
                  QString::fromUtf8(caption))
            << readOut->objectName().toStdString();
    }
}

// Both shortcuts for the pause are pressed with the focus in the log, and the one for the
// statistics with the focus on a button, so neither depends on one place. Each press must be
// announced once.
TEST_F(ScreenReader, HearsThePauseAndTheClockAndStatisticsOnDemandWhereverTheFocusIs) {
    StartRun();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form2.get()));
    formkit::testing::AccessibilityEvents events;
    form2->Memo->setFocus();
    Press(Qt::Key_P, Qt::ControlModifier);
    Press(Qt::Key_P, Qt::ControlModifier);
    // The Pause key toggles the same state as Ctrl+P. Four presses in all leave the run resumed
    // before the ticks below.
    Press(Qt::Key_Pause);
    Press(Qt::Key_Pause);
    EXPECT_EQ(events.Announcements(),
              (std::vector<QString>{QStringLiteral("Пауза"), QStringLiteral("Продовжено"),
                                    QStringLiteral("Пауза"), QStringLiteral("Продовжено")}));

    // The values shown at that moment, each with its caption.
    Order(3, 7);
    Tick(2);
    // Drops what was announced so far, so that the comparison sees only the answer to Ctrl+I: a
    // single announcement with the clock at 00:02 and all the statistics.
    events.Clear();
    form2->BtSave->setFocus();
    Press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(events.Announcements(),
              std::vector<QString>{QStringLiteral(
                  "Час: 00г.:02хв. К-ть авто на виїзді: 1. К-ть авто в гаражі: 4. "
                  "К-ть виконаних замовлень: 0. К-ть замовлень в черзі: 1. Сума виручки: 0грн.")});
}

// Runs one fast turn that writes several log lines and compares the text insertions reported for
// the log with the lines that were added.
TEST_F(ScreenReader, HearsTheLinesOfATurnAsOneInsertionIntoTheLog) {
    // Thousands of lines a second at the fastest speed, one event each, drowned the reader.
    StartRun();
    form2->MnSpeed[3]->trigger(); // "Швидкість ×600": thirty minutes a turn
    form2->Timer->SetInterval(0);
    Order(3, 7);
    Order(2, 5);
    // The recorder and the copy of the log come after both orders, so the lines written when they
    // were placed don't count as part of the turn.
    formkit::testing::AccessibilityEvents events;
    const QStringList before = form2->Memo->Lines();
    Tick();
    const QStringList after = form2->Memo->Lines();
    // With fewer than two new lines, a single event would not show that lines are grouped.
    ASSERT_GE(after.size() - before.size(), 2) << "the orders' pickups and completions";
    std::vector<QString> inserted;
    // Other controls may report changes in the same turn, so only insertions into the log are
    // kept. The list must then hold exactly one text with all the new lines joined.
    for (const auto& change : events.TextChanges()) {
        if (change.object == form2->Memo && change.type == QAccessible::TextInserted) {
            inserted.push_back(change.text);
        }
    }
    // After the line break that now ends the line before.
    EXPECT_EQ(inserted, std::vector<QString>{QLatin1Char('\n') +
                                             after.mid(before.size()).join(QLatin1Char('\n'))});
}

} // namespace
} // namespace dispatchsim::testing

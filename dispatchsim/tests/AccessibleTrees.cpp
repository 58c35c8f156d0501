// Not a test: writes what a screen reader is told about each window (role, name, value of every
// element) to dispatchsim-accessible-tree.txt, for a look by eye.
//   SCREENSHOT_DIR=/tmp QT_QPA_PLATFORM=offscreen
//   build/<dir>/dispatchsim/tests/dispatchsim_screenshots --gtest_filter='AccessibleTrees*'
#include "WindowFixture.h"
#include "windows/AutoOrdersDialog.h"
#include "windows/ChartWindow.h"

#include "formkit/Dialogs.h"
#include "formkit/StringGrid.h"
#include "formkit/testing/Accessible.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace dispatchsim::testing {
namespace {

using AccessibleTrees = FleetWindowTest;

TEST_F(AccessibleTrees, OfBothWindowsAndAMessageBox) {
    formkit::testing::AccessibleTreeReport report;

    ShowConfiguration();
    Click(form1->BtRandom);
    form1->Sg->setFocus();
    report.Add(QStringLiteral("Configuration window, after the random fill"), form1.get());

    boxes.reset(); // a real box, read while it is open
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        report.Add(QStringLiteral("Message box"), box);
        box->button(QMessageBox::Ok)->click();
    });
    formkit::ShowMessage(form1.get(), QStringLiteral("Впевніться що всі дані введені вірно!"));
    boxes.emplace();

    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    Tick(3);
    Order(3, 7);
    Tick(2);
    Click(form2->BtAddZ);
    ASSERT_TRUE(form2->PnOrder->isVisible());
    report.Add(QStringLiteral("Operation window, a run at 00:05 with the order panel open"),
               form2.get());

    Click(form2->BtNo);
    QTimer::singleShot(0, [&] {
        report.Add(QStringLiteral("Automatic orders dialog"), form2->AutoOrdersForm.get());
        Click(form2->AutoOrdersForm->BtCancel);
    });
    form2->MnAutoOrders->trigger();
    form2->MnChart->trigger();
    report.Add(QStringLiteral("Chart window"), &form2->ChartForm());

    EXPECT_TRUE(report.Save(QStringLiteral("dispatchsim-accessible-tree.txt")));
}

} // namespace
} // namespace dispatchsim::testing

// Not a test: writes what a screen reader is told about the help and about windows and a message
// box (role, name, value of every element) to drivesim-accessible-tree.txt, for a look by eye.
// From the folder with the pictures, build/<dir>/drivesim:
//   SCREENSHOT_DIR=/tmp QT_QPA_PLATFORM=offscreen
//   tests/drivesim_screenshots --gtest_filter='AccessibleTrees*'
#include "WindowFixture.h"

#include "formkit/Dialogs.h"
#include "formkit/testing/Accessible.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace drivesim::testing {
namespace {

using AccessibleTrees = WindowTest;

TEST_F(AccessibleTrees, OfHelpAboutAndAMessageBox) {
    formkit::testing::AccessibleTreeReport report;
    ShowMainWindow();

    for (formkit::Form* window :
         {static_cast<formkit::Form*>(form2.get()), static_cast<formkit::Form*>(form3.get())}) {
        QTimer::singleShot(0, [&, window] {
            report.Add(window->Caption() + QStringLiteral(", shown modal over the main window"),
                       window);
            window->Close();
        });
        window->ShowModal();
    }

    const formkit::BoxHook recorder = formkit::SetBoxHook({}); // a real box, read while open
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        report.Add(QStringLiteral("Message box"), box);
        box->button(QMessageBox::Ok)->click();
    });
    formkit::ShowMessage(form1.get(), QStringLiteral("Зупиніться!!! Заправка на ходу неможлива"));
    formkit::SetBoxHook(recorder);

    EXPECT_TRUE(report.Save(QStringLiteral("drivesim-accessible-tree.txt")));
}

} // namespace
} // namespace drivesim::testing

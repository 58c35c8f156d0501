// Not a test: writes what a screen reader is told about the help and about windows and a message
// box (role, name, value of every element) to drivesim-accessible-tree.txt, for a look by eye.
// From the folder with the pictures, build/<dir>/drivesim:
//   SCREENSHOT_DIR=/tmp QT_QPA_PLATFORM=offscreen
//   tests/drivesim_screenshots --gtest_filter='AccessibleTrees*'
#include "WindowFixture.h"

#include "formkit/Dialogs.h"
#include "formkit/testing/Accessible.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtGlobal>

namespace drivesim::testing {
namespace {

using AccessibleTrees = WindowTest;

TEST_F(AccessibleTrees, OfHelpAboutAndAMessageBox) {
    QString report;
    const auto section = [&](const QString& title, QObject* root) {
        report += QStringLiteral("## %1\n\n").arg(title) + formkit::testing::AccessibleTree(root) +
                  QLatin1Char('\n');
    };
    ShowMainWindow();

    for (formkit::Form* window :
         {static_cast<formkit::Form*>(form2.get()), static_cast<formkit::Form*>(form3.get())}) {
        QTimer::singleShot(0, [&, window] {
            section(window->Caption() + QStringLiteral(", shown modal over the main window"),
                    window);
            window->Close();
        });
        window->ShowModal();
    }

    const formkit::BoxHook recorder = formkit::SetBoxHook({}); // a real box, read while open
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        section(QStringLiteral("Message box"), box);
        box->button(QMessageBox::Ok)->click();
    });
    formkit::ShowMessage(form1.get(), QStringLiteral("Зупиніться!!! Заправка на ходу неможлива"));
    formkit::SetBoxHook(recorder);

    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("."));
    QFile file(QDir(folder).filePath(QStringLiteral("drivesim-accessible-tree.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(report.toUtf8());
}

} // namespace
} // namespace drivesim::testing

// Not a test: saves the menus' windows as a person sees them, for a look by eye (run with the
// other screenshots, see TakeScreenshots.cpp).
#include "WindowFixture.h"

#include "HelpMenu.h"
#include "HelpWindow.h"

#include "formkit/testing/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QtGlobal>

namespace dispatchsim::testing {
namespace {

QString ShotPath(const char* name) {
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("."));
    return QDir(folder).filePath(QString::fromLatin1(name));
}

using CityScreenshots = FleetWindowTest;

TEST_F(CityScreenshots, OfTheMenuTheHelpWindowAndTheAboutBox) {
    ShowConfiguration();
    Click(form1->BtRandom);
    form1->MainMenu->setActiveAction(form1->MnFile->menuAction());
    ProcessEvents();
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form1.get(), ShotPath("dispatchsim-config-menu.png")));
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form1->MnFile, ShotPath("dispatchsim-file-menu.png")));
    form1->MnFile->hide();

    form1->MnHelp->actions().value(0)->trigger();
    auto* help =
        dynamic_cast<HelpWindow*>(form1->findChild<QWidget*>(QStringLiteral("HelpWindow")));
    ASSERT_NE(help, nullptr);
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(help, ShotPath("dispatchsim-help.png")));
    help->Close();

    // The real box, as the user meets it: grabbed once it is up, then closed.
    boxes.reset();
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(formkit::testing::SaveScreenshot(box, ShotPath("dispatchsim-about.png")));
        box->accept();
    });
    form1->MnHelp->actions().value(1)->trigger();
}

} // namespace
} // namespace dispatchsim::testing

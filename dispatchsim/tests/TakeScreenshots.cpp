// Not a test: saves the two windows as a person sees them, for a look by eye.
//   SCREENSHOT_DIR=/work/main/screenshots QT_QPA_PLATFORM=offscreen
//   build/<dir>/dispatchsim/tests/dispatchsim_screenshots
#include "WindowFixture.h"
#include "windows/AutoOrdersDialog.h"
#include "windows/ChartWindow.h"
#include "windows/ExperimentWindow.h"
#include "windows/HelpWindow.h"
#include "windows/RunSummaryDialog.h"

#include "formkit/Controls.h"
#include "formkit/SpinEdit.h"
#include "formkit/Timer.h"
#include "formkit/testing/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtGlobal>

#include <functional>

namespace dispatchsim::testing {
namespace {

// Falls back to the current directory when SCREENSHOT_DIR is unset.
QString ShotPath(const char* name) {
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("."));
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// Each test brings the windows into one state through their own controls and saves pictures of it.
// What is checked is mainly that the state was reached and the picture saved; how it looks is left
// to the eye.
class Screenshots : public FleetWindowTest {
protected:
    // A random city of `points` points run by `cars` cars, with orders by themselves at `perHour`
    // an hour from seed 2026; `shown` sees the automatic orders' dialog filled in.
    void StartWithAutomaticOrders(const QString& cars, const QString& points,
                                  const QString& perHour,
                                  const std::function<void(AutoOrdersDialog&)>& shown = {}) {
        ShowConfiguration();
        // Both sizes are typed before BtRandom, so that the city is filled at its final size.
        Type(form1->SeCountAvto, cars);
        Type(form1->SeCount, points);
        Click(form1->BtRandom);
        Click(form1->BtRun);
        // In a helper, ASSERT leaves only the helper: the calling test goes on after a failure
        // here.
        ASSERT_TRUE(form2->isVisible());
        // Queued before the trigger below, which does not return while the dialog is open; the
        // dialog's own event loop runs this. Capturing by reference holds because the trigger
        // returns only after BtOk.
        QTimer::singleShot(0, form2.get(), [&] {
            AutoOrdersDialog& dialog = *form2->AutoOrdersForm;
            Type(dialog.SePerHour, perHour);
            Type(dialog.SeSeed, QStringLiteral("2026"));
            // Runs once the fields are filled and must leave the dialog open, as BtOk is clicked
            // after it.
            if (shown) {
                shown(dialog);
            }
            Click(dialog.BtOk);
        });
        form2->MnAutoOrders->trigger();
    }
};

TEST_F(Screenshots, OfTheTwoWindows) {
    ShowConfiguration();
    Click(form1->BtRandom);
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(form1.get(), ShotPath("dispatchsim-config.png")));

    Type(form1->SeCountAvto, QStringLiteral("2"));
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    Tick(4);
    Order(3, 7);
    Order(5, 2);
    Order(8, 1); // both cars busy: queued for one of them
    // The distance changes with the random city, so the wait is counted from it rather than fixed.
    Tick(Distance(0, 3) + 1);
    // Opens the order panel, so that the picture shows it too.
    Click(form2->BtAddZ);
    ProcessEvents();
    EXPECT_TRUE(form2->PnOrder->isVisible());
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form2.get(), ShotPath("dispatchsim-operation.png")));
}

// The clock and the statistics with numbers far beyond a working day's.
TEST_F(Screenshots, OfTheOperationWindowWithLargeNumbers) {
    ShowConfiguration();
    Click(form1->BtRandom);
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    Tick(3);
    namespace controls = formkit::controls;
    // The captions are written straight into the labels, with no tick between here and the picture
    // that could replace them. 2147483647 is the largest 32-bit int, the widest number such a
    // counter can show.
    controls::SetCaption(form2->LbH, QStringLiteral("18500г."));
    controls::SetCaption(form2->LbM, QStringLiteral("44хв."));
    controls::SetCaption(form2->LbCountAV, QStringLiteral("2147483647"));
    controls::SetCaption(form2->LbCountAB, QStringLiteral("1000000"));
    controls::SetCaption(form2->LbCountZV, QStringLiteral("123456789"));
    controls::SetCaption(form2->LbCountZC, QStringLiteral("2147483647"));
    controls::SetCaption(form2->LbMoney, QStringLiteral("2147483647 грн."));
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(
        form2.get(), ShotPath("dispatchsim-operation-large-numbers.png")));
}

TEST_F(Screenshots, OfABadCellSelectedAfterTheBuildRefusedIt) {
    ShowConfiguration();
    Click(form1->BtRandom);
    TypeCell(4, 3, QStringLiteral("x"));
    // The operation window opens in spite of the bad cell; leaving it leads back to the
    // configuration window, where the cell is to be seen selected.
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    Click(form2->BtExit);
    // Qt may paint a selection differently in an inactive window, so the picture waits until this
    // one is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    ProcessEvents();
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form1.get(), ShotPath("dispatchsim-bad-cell.png")));
}

TEST_F(Screenshots, OfTheChartAfterASimulatedDay) {
    StartWithAutomaticOrders(QStringLiteral("80"), QStringLiteral("30"), QStringLiteral("170"),
                             [](AutoOrdersDialog& dialog) {
                                 // The dialog exists on screen only during this callback, so its
                                 // picture is taken here.
                                 ProcessEvents();
                                 EXPECT_TRUE(formkit::testing::SaveScreenshot(
                                     &dialog, ShotPath("dispatchsim-auto-orders.png")));
                             });
    // A day is 1440 minutes, at 170 orders an hour about 4080 orders.
    Tick(24 * 60);
    form2->MnChart->trigger();
    // Events are processed after each change, so that layout and painting are done before the
    // picture.
    ProcessEvents();
    form2->ChartForm().Follow();
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(&form2->ChartForm(),
                                                 ShotPath("dispatchsim-chart-day.png")));
    // The waiting time alone in its panel: the minute's mean hidden from the legend.
    ChartWindow& chart = form2->ChartForm();
    chart.ShowLine(ChartWindow::MeanWaitOfMinute, false);
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(&chart, ShotPath("dispatchsim-chart-wait.png")));
    // Put back at once; the next picture is of the operation window, so the chart need not be
    // repainted first.
    chart.ShowLine(ChartWindow::MeanWaitOfMinute, true);
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form2.get(), ShotPath("dispatchsim-operation-day.png")));

    form2->MnSpeed[4]->trigger();
    form2->Timer->SetInterval(0); // never ticks by itself here
    // popup() returns immediately, unlike exec(), so the menu can be pictured from here; it stays
    // open until hidden below.
    form2->MnSimulation->popup(form2->mapToGlobal(form2->ClientArea().topLeft()));
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(form2->MnSimulation,
                                                 ShotPath("dispatchsim-simulation-menu.png")));
    form2->MnSimulation->hide();
}

// The student's city: 200 points, 3,000 orders an hour, a fleet just big enough, for a week.
TEST_F(Screenshots, OfTheChartAfterASimulatedWeek) {
    StartWithAutomaticOrders(QStringLiteral("1000"), QStringLiteral("200"), QStringLiteral("3000"));
    // Opened before the ticks, so the chart is up while the week's 10080 minutes arrive, unlike in
    // the day's test.
    form2->MnChart->trigger();
    for (int day = 0; day < 7; ++day) {
        Tick(24 * 60);
        // Cleared daily, the log holds one day at most: at 3000 orders an hour that is about
        // 72,000 orders, against 504,000 in the week.
        form2->BtClearClick(); // a week's log is not what this looks at
    }
    ProcessEvents();
    form2->ChartForm().Follow();
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(&form2->ChartForm(),
                                                 ShotPath("dispatchsim-chart-week.png")));
}

TEST_F(Screenshots, OfTheRunsSummaryAfterASimulatedDay) {
    StartWithAutomaticOrders(QStringLiteral("300"), QStringLiteral("200"), QStringLiteral("3000"));
    Tick(24 * 60);
    // Set only inside the callback, so the check at the end also fails if the callback never ran.
    bool shot = false;
    // Queued first because the trigger below blocks while the summary is open; without the click
    // on BtClose it would not return.
    QTimer::singleShot(0, form2.get(), [&] {
        ProcessEvents();
        shot = formkit::testing::SaveScreenshot(form2->SummaryForm.get(),
                                                ShotPath("dispatchsim-run-summary.png"));
        Click(form2->SummaryForm->BtClose);
    });
    form2->MnSummary->trigger();
    EXPECT_TRUE(shot);
}

// The student's question through "Експеримент…": a 200-point city at 3,000 orders an hour, the
// fleets from 800 to 1,400, two fees, three seeds each, a day a run.
TEST_F(Screenshots, OfTheExperimentsResult) {
    ShowConfiguration();
    Type(form1->SeCount, QStringLiteral("200"));
    Type(form1->SeCountAvto, QStringLiteral("1000"));
    Click(form1->BtRandom);
    form1->MnExperiment->trigger();
    ExperimentWindow& window = *form1->ExperimentForm;
    // 800 to 1400 in steps of 50 makes 13 fleets; with two fees and three seeds that is 78
    // combinations.
    Type(window.SeCarsFrom, QStringLiteral("800"));
    Type(window.SeCarsTo, QStringLiteral("1400"));
    Type(window.SeCarsStep, QStringLiteral("50"));
    window.EdRates->setText(QStringLiteral("3000"));
    // These fields take a list in one text, here two fees parted by a comma.
    window.EdFees->setText(QStringLiteral("2, 5"));
    Type(window.SeReplications, QStringLiteral("3"));
    Type(window.SeMasterSeed, QStringLiteral("1"));
    Type(window.SeMinutes, QStringLiteral("1440"));
    window.EdBound->setText(QStringLiteral("12"));
    Click(window.BtStart);
    // Blocks until the runs are done, without relying on the window to have drawn them, so the
    // progress is brought up to date by hand before the picture.
    window.Runs()->Wait();
    window.ShowProgress();
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(&window, ShotPath("dispatchsim-experiment.png")));
    window.Close();
}

TEST_F(Screenshots, OfTheMenuTheHelpWindowAndTheAboutBox) {
    ShowConfiguration();
    Click(form1->BtRandom);
    // Opens the File menu under the menu bar as a popup. A popup is a window of its own, so it
    // gets a second picture besides that of the form.
    form1->MainMenu->setActiveAction(form1->MnFile->menuAction());
    ProcessEvents();
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form1.get(), ShotPath("dispatchsim-config-menu.png")));
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form1->MnFile, ShotPath("dispatchsim-file-menu.png")));
    // Hidden before going on, so that the open popup does not stay over the windows that follow.
    form1->MnFile->hide();

    form1->MnHelp->actions().value(0)->trigger();
    // The help window is found by its object name among the descendants of form1. The cast gives
    // null both when none is found and when the type is another, and the assertion covers both.
    auto* help =
        dynamic_cast<HelpWindow*>(form1->findChild<QWidget*>(QStringLiteral("HelpWindow")));
    ASSERT_NE(help, nullptr);
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(help, ShotPath("dispatchsim-help.png")));
    help->Close();

    // The real box, as the user meets it: grabbed once it is up, then closed.
    boxes.reset();
    // The box is modal and blocks the trigger below, so the callback is queued first and finds the
    // box as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(formkit::testing::SaveScreenshot(box, ShotPath("dispatchsim-about.png")));
        // Ends the box's event loop, which lets the trigger return and the test finish.
        box->accept();
    });
    form1->MnHelp->actions().value(1)->trigger();
}

} // namespace
} // namespace dispatchsim::testing

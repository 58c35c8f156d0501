// The operation window's menu "Симуляція": the pause, the speeds, the orders that come by
// themselves or from a file, the saved orders and statistics, and the chart of the run.
#include "WindowFixture.h"

#include "windows/AutoOrdersDialog.h"
#include "windows/ChartPoints.h"
#include "windows/ChartWindow.h"

#include "model/OrderGenerator.h"

#include "formkit/AtomicFile.h"
#include "formkit/LogMemo.h"
#include "formkit/SpinEdit.h"
#include "formkit/Timer.h"
#include "formkit/testing/FullDisk.h"
#include "formkit/testing/OpenDialogAnswer.h"
#include "formkit/testing/SaveDialogAnswer.h"

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace dispatchsim::testing {
namespace {

using formkit::testing::SaveDialogAnswer;

// What a run shows and keeps, compared between runs of the same orders.
struct RunTrace {
    // The lines of the window's memo.
    QStringList log;
    // The clock's hour and minute, then the five statistics captions, in the sequence Trace()
    // lists them.
    QStringList labels;
    std::vector<MinuteStatistics> minutes;
    std::vector<PlacedOrder> orders;
};

class SimulationMenu : public FleetWindowTest {
protected:
    SimulationMenu() {
        // The fastest speed reads a clock that moves one millisecond a look, so that each of its
        // slices runs the same minutes.
        form2->SetWallClock([now = std::int64_t{0}]() mutable { return now++; });
    }

    RunTrace Trace() const {
        return {form2->Memo->Lines(),
                {form2->LbH->text(), form2->LbM->text(), form2->LbCountAB->text(),
                 form2->LbCountAV->text(), form2->LbCountZV->text(), form2->LbCountZC->text(),
                 form2->LbMoney->text()},
                Fleet.MinuteLog().ToVector(),
                form2->PlacedOrders().All()};
    }

    // Chooses a speed from the menu; the timer still never ticks by itself.
    void ChooseSpeed(int index) {
        form2->MnSpeed[static_cast<std::size_t>(index)]->trigger();
        // This has to follow the trigger, since a choice of speed may give the timer an interval
        // of its own.
        form2->Timer->SetInterval(0);
    }

    enum class Answer { Ok, Cancel, Enter };

    // Opens "Автоматичні замовлення…" and answers it: the two fields typed over, then OK,
    // Скасувати or Enter in the seed's field. `seen` gets the seed the dialog proposed.
    void AnswerAutoOrders(const QString& perHour, const QString& seed, Answer answer = Answer::Ok,
                          QString* seen = nullptr) {
        bool answered = false;
        // Queued before the trigger below, because that call does not return until the dialog is
        // closed; the lambda runs from the dialog's own event loop.
        QTimer::singleShot(0, form2.get(), [&] {
            AutoOrdersDialog* dialog = form2->AutoOrdersForm.get();
            answered = dialog->isVisible();
            // Read before the typing below replaces the proposed seed.
            if (seen != nullptr) {
                *seen = dialog->SeSeed->Text();
            }
            Type(dialog->SePerHour, perHour);
            Type(dialog->SeSeed, seed);
            if (answer == Answer::Enter) {
                QTest::keyClick(dialog->SeSeed, Qt::Key_Return);
            } else {
                Click(answer == Answer::Ok ? dialog->BtOk : dialog->BtCancel);
            }
            // A refusal leaves the dialog open.
            if (dialog->isVisible()) {
                // Without this a refused dialog would stay open and the trigger would never
                // return.
                Click(dialog->BtCancel);
            }
        });
        form2->MnAutoOrders->trigger();
        // Shows that the lambda ran and found the dialog open; otherwise the settings were never
        // entered.
        EXPECT_TRUE(answered);
        EXPECT_FALSE(form2->AutoOrdersForm->isVisible());
    }

    void LoadOrders(const QString& path) {
        // The answer must exist before the item is triggered and lasts until the end of this call.
        formkit::testing::OpenDialogAnswer answer(path);
        form2->MnOrdersFromFile->trigger();
    }

    void SaveThrough(QAction* item, const QString& path) {
        SaveDialogAnswer answer(path);
        item->trigger();
    }

    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded and the caller goes on with empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // The file is closed, and so flushed, when the function returns; a test can load it right
    // afterwards. A failed ASSERT leaves only this helper, not the test that called it.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Each test gets its own directory, removed together with the fixture.
    QTemporaryDir folder;
};

// None of the checks is fatal, so one difference does not hide the others.
void ExpectSameRun(const RunTrace& actual, const RunTrace& expected) {
    EXPECT_EQ(actual.log, expected.log);
    EXPECT_EQ(actual.labels, expected.labels);
    EXPECT_TRUE(actual.minutes == expected.minutes);
    EXPECT_TRUE(actual.orders == expected.orders);
}

TEST_F(SimulationMenu, TheMenuHoldsItsItemsAndStartsAtSpeedOneUnpaused) {
    QStringList captions;
    for (const QAction* action : form2->MnSimulation->actions()) {
        if (!action->isSeparator()) {
            captions << action->text();
        }
    }
    EXPECT_EQ(captions, (QStringList{"Пауза", "Швидкість ×1", "Швидкість ×10", "Швидкість ×60",
                                     "Швидкість ×600", "Якнайшвидше", "Автоматичні замовлення…",
                                     "Замовлення з файлу…", "Зберегти замовлення…", "Графік роботи",
                                     "Експорт статистики…", "Підсумок прогону…"}));
    EXPECT_EQ(form2->MnSimulation->title(), QStringLiteral("Симуляція"));
    EXPECT_FALSE(form2->MnPause->isChecked());
    EXPECT_TRUE(form2->MnSpeed[0]->isChecked());
    StartRun();
    EXPECT_EQ(form2->Timer->Interval(), 0) << "the fixture's timer, untouched by the start";
    Tick();
    EXPECT_EQ(Fleet.GetMinutesRun(), 1);
}

TEST_F(SimulationMenu, TheMenuBarStandsAboveTheClientAreaWhoseControlsKeepTheirPlaces) {
    StartRun();
    QStringList menus;
    for (const QAction* action : form2->MainMenu->actions()) {
        menus << action->text();
    }
    EXPECT_EQ(menus, (QStringList{"Симуляція", "Довідка"}));
    // The client area begins below the menu bar, so its top is the offset the group boxes are
    // measured from.
    const int top = form2->ClientArea().top();
    EXPECT_GT(top, 0);
    EXPECT_EQ(form2->MainMenu->geometry(), QRect(0, 0, form2->width(), top));
    EXPECT_EQ(form2->GroupBox1->geometry(), QRect(8, top, 497, 153));
    // The first box is 153 high and this one starts 152 lower, so their borders share one row of
    // pixels.
    EXPECT_EQ(form2->GroupBox2->geometry(), QRect(8, top + 152, 497, 241));
    // A widget's geometry is relative to its parent, so the height of the menu bar does not enter
    // here.
    EXPECT_EQ(form2->PnOrder->geometry(), QRect(96, 32, 297, 73)) << "inside its group box";
}

TEST_F(SimulationMenu, PauseStopsTheClockAndAnOrderConfirmedMeanwhileTakesTheCurrentMinute) {
    StartRun();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form2.get()));
    Tick(3);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::Key_Pause)}) {
        SCOPED_TRACE(key.toString().toStdString());
        QTest::keySequence(QApplication::focusWidget(), key);
        EXPECT_TRUE(form2->MnPause->isChecked());
        EXPECT_FALSE(form2->Timer->Enabled());
        Tick(5);
        EXPECT_EQ(Fleet.GetMinutesRun(), 3);
        EXPECT_EQ(form2->LbM->text(), QStringLiteral("03хв."));

        QTest::keySequence(QApplication::focusWidget(), key);
        EXPECT_FALSE(form2->MnPause->isChecked());
        EXPECT_TRUE(form2->Timer->Enabled());
    }
    form2->MnPause->trigger();
    Order(3, 7);
    EXPECT_TRUE(form2->Memo->Lines().last().startsWith(Stamp(3) + " : Прийнято замовлення"));
    ASSERT_EQ(form2->PlacedOrders().All().size(), 1u);
    EXPECT_TRUE((form2->PlacedOrders().All()[0] == PlacedOrder{3, 3, 7}));
    EXPECT_EQ(Fleet.GetAvtos()[0].GetState(), 1) << "the car left at once";

    // The pause is the window's: the next run waits at minute 0 until it is lifted.
    Click(form2->BtExit);
    Click(form1->BtRun);
    EXPECT_FALSE(form2->Timer->Enabled());
    form2->MnPause->trigger();
    EXPECT_TRUE(form2->Timer->Enabled());
}

TEST_F(SimulationMenu, EverySpeedGivesTheLogStatisticsAndOrdersOfSpeedOne) {
    // 120 minutes: a whole number of turns at every speed (3 and 30 minutes a tick, and the
    // fastest speed's 15 a slice on the test's clock).
    constexpr int kMinutes = 120;
    const auto run = [&](int speed) {
        ChooseSpeed(speed);
        while (Fleet.GetMinutesRun() < kMinutes) {
            Tick();
        }
        // The loop stops at the first turn that reaches the limit, so a turn that does not divide
        // 120 is caught here: steps of 50 would end at 150.
        EXPECT_EQ(Fleet.GetMinutesRun(), kMinutes);
        return Trace();
    };
    StartRun();
    AnswerAutoOrders(QStringLiteral("240"), QStringLiteral("2024"));
    const RunTrace reference = run(0);
    // 240 an hour for two hours gives about 480 orders, so the bound only makes sure that the
    // comparison is not between nearly empty runs.
    ASSERT_GT(reference.orders.size(), 200u);
    ASSERT_GT(reference.log.size(), reference.orders.size() + 30); // cars arrive and finish too

    for (int speed = 1; speed < 5; ++speed) {
        SCOPED_TRACE(form2->MnSpeed[static_cast<std::size_t>(speed)]->text().toStdString());
        // Leaving and starting again puts the clock back to 0, while the settings of the automatic
        // orders stay in force. The next speed is chosen inside run(), before the first tick.
        Click(form2->BtExit);
        Click(form1->BtRun); // the same city, the orders coming by themselves from the same seed
        ExpectSameRun(run(speed), reference);
        EXPECT_TRUE(form2->MnSpeed[static_cast<std::size_t>(speed)]->isChecked());
    }
}

TEST_F(SimulationMenu, AGeneratedRunReplayedFromItsSavedOrdersGivesTheSameLogByteForByte) {
    const QString orders = folder.filePath(QStringLiteral("orders.csv"));
    const QString firstLog = folder.filePath(QStringLiteral("first.txt"));
    const QString replayLog = folder.filePath(QStringLiteral("replay.txt"));
    StartRun();
    AnswerAutoOrders(QStringLiteral("300"), QStringLiteral("42"));
    Tick(10);
    // The pause holds the clock at minute 10 while the manual order is entered. It is recorded
    // after that minute's generated orders, and the replay depends on the file keeping this
    // sequence.
    form2->MnPause->trigger();
    Order(2, 9); // by hand, after the minute's generated orders
    form2->MnPause->trigger();
    Tick(80);
    SaveThrough(form2->MnSaveOrders, orders);
    {
        // The block ends the life of this answer straight after the save it is meant for.
        SaveDialogAnswer answer(firstLog);
        Click(form2->BtSave);
    }
    // Taken now because the restart below empties the fleet's record.
    const RunTrace first = Trace();
    EXPECT_TRUE(FileBytes(orders).startsWith("minute,from,to\r\n"));

    // A rate of 0 turns the generator off before the restart; otherwise the replay would get
    // generated orders on top of those from the file.
    AnswerAutoOrders(QStringLiteral("0"), QStringLiteral("0"));
    Click(form2->BtExit);
    Click(form1->BtRun);
    // Loaded at minute 0, before any tick, so that the orders of minute 0 are not missed.
    LoadOrders(orders);
    // The same length as the first run: 10 minutes and then 80.
    Tick(90);
    {
        SaveDialogAnswer answer(replayLog);
        Click(form2->BtSave);
    }
    EXPECT_TRUE(boxes->boxes().empty());
    // 300 an hour over 90 minutes gives about 450 orders, enough for the equal logs to mean
    // something.
    ASSERT_GT(first.orders.size(), 300u);
    EXPECT_EQ(FileBytes(replayLog), FileBytes(firstLog));
    ExpectSameRun(Trace(), first);
}

TEST_F(SimulationMenu, ABadOrdersFileIsRefusedWholeWithOneMessageNamingItsLine) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"minute,from,to\n0,1,2\n0,11,3\n", "рядок 3: "},
        {"minute,from,to\n5,1,2\n4,2,3\n", "рядок 3: "},
        {"minute,from,to\n0,4,4\n", "рядок 2: "},
        {"from,to\n", "рядок 1: "},
    };
    StartRun();
    const QString path = folder.filePath(QStringLiteral("bad.csv"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        boxes->clear();
        WriteFile(path, c.file);
        LoadOrders(path);
        ASSERT_EQ(boxes->messages().size(), 1);
        EXPECT_TRUE(boxes->messages()[0].startsWith(
            QStringLiteral("Файл замовлень \"%1\", ").arg(path) + QString::fromUtf8(c.message)))
            << boxes->messages()[0].toStdString();
    }
    Tick(6);
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());
    EXPECT_TRUE(form2->PlacedOrders().All().empty());

    // A file that cannot be read is named in the error box.
    boxes->clear();
    LoadOrders(folder.filePath(QStringLiteral("missing.csv")));
    ASSERT_EQ(boxes->errors().size(), 1);
    EXPECT_TRUE(boxes->errors()[0].contains(QStringLiteral("missing.csv")));
}

// A FIFO would hold the window in `open` for ever, /dev/zero would be read until the memory
// runs out: both are refused before they are opened, in the program's words, and the run goes
// on.
TEST_F(SimulationMenu, AnOrdersFileThatIsNoRegularFileIsRefusedAndTheRunGoesOn) {
    const QString fifo = folder.filePath(QStringLiteral("orders.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = folder.filePath(QStringLiteral("zero.csv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    StartRun();
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {fifo, "іменований канал не є звичайним файлом"},
        {zero, "символьний пристрій не є звичайним файлом"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        boxes->clear();
        LoadOrders(c.path);
        EXPECT_EQ(boxes->errors(), QStringList{QStringLiteral("Файл замовлень \"%1\": %2.")
                                                   .arg(c.path, QString::fromUtf8(c.reason))});
        EXPECT_TRUE(boxes->messages().isEmpty());
    }
    Tick(3);
    EXPECT_EQ(Fleet.GetMinutesRun(), 3);
    Order(1, 2);
    EXPECT_EQ(form2->PlacedOrders().All().size(), 1u);
}

TEST_F(SimulationMenu, OrdersFromAFileArePlacedWhenTheClockReachesTheirMinute) {
    StartRun();
    Tick(2);
    const QString path = folder.filePath(QStringLiteral("orders.csv"));
    WriteFile(path, "minute,from,to\r\n1,5,6\r\n2,3,7\r\n4,8,1\r\n4,2,9\r\n");
    LoadOrders(path);
    // Minute 1 is gone; minute 2's order is placed now.
    EXPECT_EQ(form2->Memo->Lines(),
              QStringList{Stamp(2) + QStringLiteral(" : Прийнято замовлення з пункту 3 в пункт 7. "
                                                    "Замовлення взяло авто під номером: 1. ")});
    Tick(2);
    EXPECT_TRUE(
        (form2->PlacedOrders().All() == std::vector<PlacedOrder>{{2, 3, 7}, {4, 8, 1}, {4, 2, 9}}));
}

TEST_F(SimulationMenu, TheAutoOrdersDialogProposesASeedRefusesARateOutOfRangeAndMayBeCancelled) {
    StartRun();
    QString proposed;
    AnswerAutoOrders(QStringLiteral("100001"), QStringLiteral("5"), Answer::Ok, &proposed);
    EXPECT_EQ(boxes->messages(),
              QStringList{QStringLiteral("Замовлень за годину має бути від 0 до 100000")});
    bool isNumber = false;
    EXPECT_GE(proposed.toLongLong(&isNumber), 0);
    EXPECT_TRUE(isNumber) << proposed.toStdString();

    AnswerAutoOrders(QStringLiteral("6000"), QStringLiteral("5"), Answer::Cancel);
    Tick(10);
    EXPECT_TRUE(form2->PlacedOrders().All().empty()) << "cancelled: nothing comes by itself";

    AnswerAutoOrders(QStringLiteral("6000"), QStringLiteral("5"), Answer::Enter);
    Tick(2);
    EXPECT_GT(form2->PlacedOrders().All().size(), 100u);
    // The chosen settings are shown again, seed included.
    QString shown;
    AnswerAutoOrders(QStringLiteral("0"), QStringLiteral("0"), Answer::Ok, &shown);
    EXPECT_EQ(shown, QStringLiteral("5"));
    const std::size_t placed = form2->PlacedOrders().All().size();
    Tick(5);
    EXPECT_EQ(form2->PlacedOrders().All().size(), placed) << "rate 0: no more orders by themselves";
}

TEST_F(SimulationMenu, TheStatisticsExportHoldsARowForEveryMinuteFromTheStart) {
    StartRun();
    Order(3, 7);
    Tick(30);
    const QString path = folder.filePath(QStringLiteral("statistics.csv"));
    SaveThrough(form2->MnExportStatistics, path);
    const QList<QByteArray> lines = FileBytes(path).split('\n');
    // Splitting at LF leaves the CR at the end of each line and an empty piece after the last one.
    ASSERT_EQ(lines.size(), 1 + 31 + 1); // the header, minutes 0 to 30, nothing after the last
    EXPECT_EQ(lines[0], "minute,cars_out,cars_in_garage,orders_done,orders_waiting,revenue,"
                        "picked_up,mean_wait_min,max_wait_min\r");
    // Five cars are still in the garage at minute 0, although an order was confirmed in it: the
    // row shows the fleet as built. The mean and the longest wait are empty, not 0, because nobody
    // was picked up.
    EXPECT_EQ(lines[1], "0,0,5,0,0,0,0,,\r");
    EXPECT_TRUE(lines[31].startsWith("30,"));
    EXPECT_TRUE(lines.last().isEmpty());

    // A save that fails leaves nothing behind and says why.
    SaveThrough(form2->MnExportStatistics, folder.filePath(QStringLiteral("none/s.csv")));
    // The folder "none" does not exist, so the file cannot be created.
    EXPECT_EQ(boxes->errors().size(), 1);
}

// The chart window is made when it is first asked for, and then shows the run so far.
TEST_F(SimulationMenu, TheChartWindowIsMadeWhenFirstAskedForAndShowsTheRunSoFar) {
    const auto chartWindows = [] {
        int count = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            count += window->windowTitle() == QStringLiteral("Графік роботи") ? 1 : 0;
        return count;
    };
    StartRun();
    Order(3, 7);
    Tick(5);
    EXPECT_EQ(chartWindows(), 0);
    form2->MnChart->trigger();
    EXPECT_EQ(chartWindows(), 1);
    ChartWindow& chart = form2->ChartForm();
    ASSERT_TRUE(chart.isVisible());
    EXPECT_EQ(chart.RunTitle->text(),
              form1->EdNazva->text() + QStringLiteral(" — 5 авто, 10 пунктів, замовлення вручну"));
    EXPECT_EQ(chart.Lines[ChartWindow::CarsInGarage]->count(), 6);
    EXPECT_EQ(&form2->ChartForm(), &chart);
}

TEST_F(SimulationMenu, TheChartFollowsTheRunAndIsSavedAsPngOrSvg) {
    StartRun();
    Order(3, 7);
    form2->MnChart->trigger();
    ChartWindow& chart = form2->ChartForm();
    ASSERT_TRUE(chart.isVisible());
    EXPECT_EQ(chart.windowTitle(), QStringLiteral("Графік роботи"));
    // The title names the run: the city, its cars and points, how the orders come.
    EXPECT_EQ(chart.RunTitle->text(),
              form1->EdNazva->text() + QStringLiteral(" — 5 авто, 10 пунктів, замовлення вручну"));
    EXPECT_EQ(chart.Lines[ChartWindow::CarsInGarage]->count(), 1);
    Tick(40);
    const QLineSeries& garage = *chart.Lines[ChartWindow::CarsInGarage];
    ASSERT_EQ(garage.count(), 41);
    EXPECT_EQ(garage.at(0), QPointF(0, 5));
    EXPECT_EQ(garage.at(1), QPointF(1.0 / 60, 4));
    EXPECT_EQ(chart.Lines[ChartWindow::DoneLastHour]->at(40).y(), 1);
    EXPECT_EQ(chart.Lines[ChartWindow::PickedUpLastHour]->at(40).y(), 1);
    // One car picked up after its drive from the garage, so one point of the minute's mean;
    // the mean since the start and the hour's 95th percentile hold it from then on.
    const int wait = Distance(0, 3) + 1;
    ASSERT_EQ(chart.Lines[ChartWindow::MeanWaitOfMinute]->count(), 1);
    EXPECT_EQ(chart.Lines[ChartWindow::MeanWaitOfMinute]->at(0), QPointF(wait / 60.0, wait));
    for (const ChartWindow::Line line :
         {ChartWindow::MeanWaitSinceStart, ChartWindow::WaitP95LastHour}) {
        const QLineSeries& series = *chart.Lines[line];
        ASSERT_EQ(series.count(), 41 - wait) << line;
        EXPECT_EQ(series.at(0), QPointF(wait / 60.0, wait)) << line;
        EXPECT_EQ(series.at(series.count() - 1).y(), wait) << line;
    }
    EXPECT_EQ(chart.Lines[ChartWindow::RevenueLastHour]->at(40).y(), Distance(3, 7) * 2);
    // A reader hears the run's figures: the summary, and each panel's at the last minute.
    EXPECT_TRUE(chart.Panels->accessibleDescription().contains(
        QStringLiteral("Прийнято замовлень: 1, забрано: 1, виконано: 1, в черзі: 0")))
        << chart.Panels->accessibleDescription().toStdString();
    EXPECT_EQ(chart.Views[ChartWindow::FleetPanel]->accessibleDescription(),
              QStringLiteral("Авто на виїзді: 0; Авто в гаражі: 5. ") +
                  chart.Panels->accessibleDescription());
    EXPECT_TRUE(chart.Views[ChartWindow::WaitPanel]->accessibleDescription().startsWith(
        QStringLiteral("Середнє за хвилину: немає; Середнє від початку: %1,00").arg(wait)));

    // A click on a legend entry hides its line; the panel's axis then fits the lines still
    // shown there: here the one car out; the other panels keep theirs.
    const QCategoryAxis& fleetAxis = *chart.AxesValue[ChartWindow::FleetPanel];
    EXPECT_GE(fleetAxis.max(), 5);
    const double ordersEnd = chart.AxesValue[ChartWindow::OrdersPanel]->max();
    emit chart.Charts[ChartWindow::FleetPanel]
        ->legend()
        ->markers(chart.Lines[ChartWindow::CarsInGarage])[0]
        ->clicked();
    EXPECT_FALSE(chart.Lines[ChartWindow::CarsInGarage]->isVisible());
    EXPECT_EQ(fleetAxis.max(), 1);
    EXPECT_EQ(chart.AxesValue[ChartWindow::OrdersPanel]->max(), ordersEnd);
    chart.ShowLine(ChartWindow::CarsInGarage, true);
    EXPECT_GE(fleetAxis.max(), 5);
    chart.ShowLine(ChartWindow::CarsOut, false);
    Tick();
    EXPECT_EQ(chart.Lines[ChartWindow::CarsInGarage]->count(), 42);
    EXPECT_EQ(chart.Lines[ChartWindow::CarsOut]->count(), 41) << "hidden: left as it was";

    // An hour after the pickup the hour holds no wait: its percentile stops there.
    Tick(60);
    const QLineSeries& p95 = *chart.Lines[ChartWindow::WaitP95LastHour];
    EXPECT_EQ(p95.at(p95.count() - 1).x(), (wait + 59) / 60.0);

    // One time axis for all panels: the same hours, one hour at the same place on each.
    ProcessEvents();
    const QRectF lowest = chart.Charts[ChartWindow::RevenuePanel]->plotArea();
    for (std::size_t p = 0; p < ChartWindow::PanelCount; ++p) {
        EXPECT_EQ(chart.AxesTime[p]->max(), chart.AxesTime[ChartWindow::RevenuePanel]->max());
        EXPECT_NEAR(chart.Charts[p]->plotArea().left(), lowest.left(), 1) << p;
        EXPECT_NEAR(chart.Charts[p]->plotArea().right(), lowest.right(), 1) << p;
    }

    const QString png = folder.filePath(QStringLiteral("chart.png"));
    const QString svg = folder.filePath(QStringLiteral("chart.SVG"));
    {
        SaveDialogAnswer answer(png);
        Click(chart.BtSaveChart);
    }
    SaveDialogAnswer answer(svg);
    Click(chart.BtSaveChart);
    EXPECT_TRUE(FileBytes(png).startsWith("\x89PNG\r\n"));
    // Every panel with the title in one picture.
    EXPECT_EQ(QImage(png).size() / QImage(png).devicePixelRatio(), chart.Panels->size());
    const QByteArray svgBytes = FileBytes(svg);
    EXPECT_TRUE(svgBytes.contains("<svg")) << svgBytes.left(200).toStdString();
    EXPECT_TRUE(svgBytes.contains("Графік роботи"));
    EXPECT_TRUE(svgBytes.contains(chart.RunTitle->text().toUtf8()));
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(SimulationMenu, TheChartsAxesCountInWholeNumbersGroupedByThousands) {
    EXPECT_EQ(GroupedNumber(0), QStringLiteral("0"));
    EXPECT_EQ(GroupedNumber(12500), QStringLiteral("12\u00a0500"));
    EXPECT_EQ(GroupedNumber(1234567), QStringLiteral("1\u00a0234\u00a0567"));
    ShowConfiguration();
    Type(form1->SeMoney, QStringLiteral("500"));
    Click(form1->BtRandom);
    Click(form1->BtRun);
    form2->MnChart->trigger();
    ChartWindow& chart = form2->ChartForm();
    Tick(3);
    // Before any revenue: 0 and 1, not four rounded labels between them.
    EXPECT_EQ(chart.AxesValue[ChartWindow::RevenuePanel]->categoriesLabels(),
              QStringList({QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(chart.AxesValue[ChartWindow::FleetPanel]->categoriesLabels(),
              QStringList({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"),
                           QStringLiteral("6")}));
    // A busy run: thousands of hryvnias an hour, grouped.
    AnswerAutoOrders(QStringLiteral("3000"), QStringLiteral("5"));
    Tick(120);
    const QStringList money = chart.AxesValue[ChartWindow::RevenuePanel]->categoriesLabels();
    ASSERT_GE(money.size(), 2);
    EXPECT_TRUE(money.last().contains(QChar(0x00a0))) << money.join(u'|').toStdString();
    EXPECT_TRUE(
        chart.RunTitle->text().endsWith(QStringLiteral("3\u00a0000 замовлень за годину, зерно 5")))
        << chart.RunTitle->text().toStdString();
}

namespace {
std::optional<double> CarsOf(const ChartRows& r, std::size_t i) {
    return r.rows[i].carsOut;
}
std::optional<double> WaitOf(const ChartRows& r, std::size_t i) {
    if (r.rows[i].pickedUp == 0) {
        return std::nullopt;
    }
    return static_cast<double>(r.rows[i].waitSum);
}
std::optional<double> MeanSoFar(const ChartRows& r, std::size_t i) {
    return static_cast<double>(r.waitSumTo[i]) / static_cast<double>(r.pickedUpTo[i]);
}
} // namespace

TEST(ChartPoints, ALongRunGivesTheLowestAndHighestOfEachBucketInTimeOrder) {
    std::vector<MinuteStatistics> rows(10081);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].minute = static_cast<std::int64_t>(i);
        rows[i].carsOut = static_cast<int>(i % 7);
        rows[i].pickedUp = i % 3 == 0 ? 1 : 0;
        rows[i].waitSum = static_cast<std::int64_t>(i % 11);
    }
    rows[5000].carsOut = 1000; // a peak of one minute
    RunningSums sums;
    QList<QPointF> points;
    EXPECT_EQ(MinMaxPoints(sums.Over(rows), 700, CarsOf, points), 1000);
    EXPECT_LE(points.size(), 2 * 700);
    EXPECT_GE(points.size(), 2 * 600);
    EXPECT_TRUE(points.contains(QPointF(5000.0 / 60, 1000)));
    for (qsizetype i = 1; i < points.size(); ++i) {
        ASSERT_LT(points[i - 1].x(), points[i].x()) << i;
    }

    // Rows without a value are left out; a short run keeps every row.
    MinMaxPoints(sums.Over(RowsView(rows).first(30)), 700, WaitOf, points);
    EXPECT_EQ(points.size(), 10);
    EXPECT_EQ(points[1], QPointF(3.0 / 60, 3));
    EXPECT_EQ(MinMaxPoints(sums.Over({}), 700, WaitOf, points), 0);
    EXPECT_TRUE(points.isEmpty());
}

TEST(ChartPoints, RunningSumsAddOnlyTheNewRowsAndStartAgainForAShorterRun) {
    std::vector<MinuteStatistics> rows(200);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].minute = static_cast<std::int64_t>(i);
        rows[i].pickedUp = i == 0 ? 0 : 2;
        rows[i].waitSum = i == 0 ? 0 : static_cast<std::int64_t>(2 * i);
    }
    RunningSums sums;
    sums.Over(RowsView(rows).first(50));
    const ChartRows all = sums.Over(rows);
    ASSERT_EQ(all.pickedUpTo.size(), 200u);
    EXPECT_EQ(all.pickedUpTo[199], 2 * 199);
    EXPECT_EQ(all.waitSumTo[199], 199 * 200); // 2 (1 + 2 + ... + 199)
    EXPECT_EQ(MeanSoFar(all, 199), 100);
    EXPECT_EQ(ChartRows::HourBefore(59), 0u);
    EXPECT_EQ(ChartRows::HourBefore(60), 0u);
    EXPECT_EQ(ChartRows::HourBefore(199), 139u);
    // Another run, shorter: summed from its own first row.
    rows.resize(10);
    rows[3].pickedUp = 7;
    EXPECT_EQ(sums.Over(rows).pickedUpTo[9], 2 * 8 + 7);
}

} // namespace
} // namespace dispatchsim::testing

namespace dispatchsim::testing {
namespace {

// Every dialog of the menu holds the clock while it is open, and the clock goes on as it was
// afterwards: running when it ran, paused when it was paused.
TEST_F(SimulationMenu, TheClockStopsWhileADialogOfTheMenuIsOpenAndGoesOnAsItWas) {
    StartRun();
    struct Seen {
        std::int64_t minutesBefore = -1;
        std::int64_t minutesAfter = -1;
        bool timerEnabled = true;
    };
    Seen seen;
    // What the test does "while the dialog is open": it looks, then tries three ticks.
    const auto whileOpen = [&] {
        seen.minutesBefore = Fleet.GetMinutesRun();
        seen.timerEnabled = form2->Timer->Enabled();
        Tick(3);
        seen.minutesAfter = Fleet.GetMinutesRun();
    };
    const QString orders = folder.filePath(QStringLiteral("orders.csv"));
    WriteFile(orders, "minute,from,to\r\n");
    struct Item {
        QAction* action;
        std::function<void()> open;
    };
    const Item items[] = {
        {form2->MnAutoOrders,
         [&] {
             QTimer::singleShot(0, form2.get(), [&] {
                 whileOpen();
                 Click(form2->AutoOrdersForm->BtCancel);
             });
             form2->MnAutoOrders->trigger();
         }},
        {form2->MnOrdersFromFile,
         [&] {
             const formkit::OpenDialogHook previous =
                 formkit::SetOpenDialogHook([&](const QString&) -> std::optional<QString> {
                     whileOpen();
                     return orders;
                 });
             form2->MnOrdersFromFile->trigger();
             formkit::SetOpenDialogHook(previous);
         }},
        {form2->MnSaveOrders,
         [&] {
             SaveDialogAnswer answer([&]() -> std::optional<QString> {
                 whileOpen();
                 return std::nullopt;
             });
             form2->MnSaveOrders->trigger();
         }},
        {form2->MnExportStatistics,
         [&] {
             SaveDialogAnswer answer([&]() -> std::optional<QString> {
                 whileOpen();
                 return folder.filePath(QStringLiteral("statistics.csv"));
             });
             form2->MnExportStatistics->trigger();
         }},
    };
    for (const bool pausedBefore : {false, true}) {
        if (form2->MnPause->isChecked() != pausedBefore) {
            form2->MnPause->trigger();
        }
        for (const Item& item : items) {
            SCOPED_TRACE(item.action->text().toStdString() + (pausedBefore ? " paused" : ""));
            Tick();
            seen = Seen{};
            item.open();
            EXPECT_GE(seen.minutesBefore, 0) << "the dialog was opened";
            EXPECT_FALSE(seen.timerEnabled);
            EXPECT_EQ(seen.minutesAfter, seen.minutesBefore);
            EXPECT_EQ(form2->Timer->Enabled(), !pausedBefore);
            EXPECT_EQ(form2->MnPause->isChecked(), pausedBefore);
        }
    }
    EXPECT_TRUE(boxes->boxes().empty()) << boxes->messages().join(u'\n').toStdString();
}

// Loaded while the run is at minute 5, a file's orders of minutes 2 and 3 are said to be skipped,
// in one message; those of minute 5 are placed at once and the later ones at their minutes.
TEST_F(SimulationMenu, AFileWithOrdersBeforeTheCurrentMinutePlacesTheRestAndSaysHowManyItSkipped) {
    const QString orders = folder.filePath(QStringLiteral("orders.csv"));
    WriteFile(orders, "minute,from,to\r\n2,1,2\r\n3,2,3\r\n3,4,5\r\n5,3,4\r\n7,5,6\r\n");
    StartRun();
    Tick(5);
    LoadOrders(orders);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].toStdString(),
              std::string("Пропущено замовлень з файлу: 3 — вони раніші за поточну хвилину "
                          "прогону 5 (00г. : 05хв.). Решту замовлень буде прийнято в їхні "
                          "хвилини."));
    EXPECT_TRUE((form2->PlacedOrders().All() == std::vector<PlacedOrder>{{5, 3, 4}}));
    Tick(3);
    EXPECT_TRUE((form2->PlacedOrders().All() == std::vector<PlacedOrder>{{5, 3, 4}, {7, 5, 6}}));

    // Loaded at the start, nothing is skipped and nothing is said.
    boxes->clear();
    Click(form2->BtExit);
    Click(form1->BtRun);
    LoadOrders(orders);
    EXPECT_TRUE(boxes->boxes().empty());
    Tick(8);
    EXPECT_EQ(form2->PlacedOrders().All().size(), 5u);
}

// OK with the settings that run keeps their stream; changed settings take effect from the next
// minute, whose orders come from the new stream's start, and no minute draws twice.
TEST_F(SimulationMenu, AutomaticOrdersAreDrawnOnceWhateverTheDialogIsAnswered) {
    const auto ordersOf = [this](std::int64_t from, std::int64_t to) {
        std::vector<PlacedOrder> chosen;
        for (const PlacedOrder& order : form2->PlacedOrders().All()) {
            if (order.minute >= from && order.minute <= to) {
                chosen.push_back(order);
            }
        }
        return chosen;
    };
    StartRun();
    AnswerAutoOrders(QStringLiteral("600"), QStringLiteral("31"));
    Tick(10);
    const RunTrace reference = Trace();
    ASSERT_GT(reference.orders.size(), 60u);

    Click(form2->BtExit);
    Click(form1->BtRun);
    Tick(4);
    AnswerAutoOrders(QStringLiteral("600"), QStringLiteral("31"));
    Tick(6);
    ExpectSameRun(Trace(), reference);

    Click(form2->BtExit);
    Click(form1->BtRun);
    Tick(4);
    AnswerAutoOrders(QStringLiteral("300"), QStringLiteral("32"));
    Tick(6);
    const std::vector<PlacedOrder> before = ordersOf(0, 4);
    EXPECT_TRUE(before == std::vector<PlacedOrder>(reference.orders.begin(),
                                                   reference.orders.begin() +
                                                       static_cast<std::ptrdiff_t>(before.size())));
    EXPECT_TRUE(ordersOf(0, 4).size() == [&] {
        std::size_t count = 0;
        for (const PlacedOrder& order : reference.orders) {
            count += order.minute <= 4 ? 1 : 0;
        }
        return count;
    }()) << "minute 4 drew once";
    OrderGenerator fresh(32, 300, Fleet.GetDisp().GetCountPoint());
    std::vector<PlacedOrder> expected;
    for (int minute = 5; minute <= 10; ++minute) {
        std::vector<Proposal> drawn;
        fresh.Draw(drawn);
        for (const Proposal& order : drawn) {
            expected.push_back({minute, order.A, order.B});
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(ordersOf(5, 10) == expected);
}

} // namespace
} // namespace dispatchsim::testing

namespace dispatchsim::testing {
namespace {

// The log's older lines find no room in the temporary file: the clock pauses with one message
// saying what to do, and once there is room again the run goes on and its log loses no line.
TEST_F(SimulationMenu, AFullLogStorePausesTheClockWithAMessageAndTheLogLosesNoLine) {
    constexpr int kMinutes = 60;
    form2->Memo->SetStoreLimits({256, 1, QString()});
    StartRun();
    AnswerAutoOrders(QStringLiteral("3000"), QStringLiteral("77"));
    {
        const formkit::testing::FileSizeLimit limit(16 * 1024);
        while (!form2->MnPause->isChecked() && Fleet.GetMinutesRun() < kMinutes) {
            Tick();
        }
        ASSERT_TRUE(form2->MnPause->isChecked()) << "the disk never filled";
        EXPECT_FALSE(form2->Timer->Enabled());
        ASSERT_EQ(boxes->messages().size(), 1);
        const QString message = boxes->messages()[0];
        EXPECT_TRUE(message.startsWith(QStringLiteral("Немає місця для давніших рядків логу")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("«Зберегти лог»")));
        EXPECT_TRUE(message.contains(QStringLiteral("«Очистити лог»")));
        EXPECT_TRUE(message.contains(formkit::FileErrorReason(EFBIG))) << message.toStdString();
        const std::int64_t stopped = Fleet.GetMinutesRun();
        Tick(3);
        EXPECT_EQ(Fleet.GetMinutesRun(), stopped);
    }
    form2->MnPause->trigger(); // room again: on with the run
    while (Fleet.GetMinutesRun() < kMinutes) {
        Tick();
    }
    EXPECT_EQ(form2->Memo->StoreError(), 0);
    EXPECT_GT(form2->Memo->StoredBytes(), 16 * 1024);
    EXPECT_EQ(boxes->messages().size(), 1);
    const QString stored = folder.filePath(QStringLiteral("stored.txt"));
    {
        SaveDialogAnswer answer(stored);
        Click(form2->BtSave);
    }

    // The same run again, with room all the time.
    Click(form2->BtExit);
    Click(form1->BtRun);
    while (Fleet.GetMinutesRun() < kMinutes) {
        Tick();
    }
    const QString kept = folder.filePath(QStringLiteral("kept.txt"));
    {
        SaveDialogAnswer answer(kept);
        Click(form2->BtSave);
    }
    EXPECT_GT(FileBytes(kept).count("\r\n"), 1000);
    EXPECT_EQ(FileBytes(stored), FileBytes(kept));
    EXPECT_EQ(boxes->messages().size(), 1);
}

} // namespace
} // namespace dispatchsim::testing

namespace dispatchsim::testing {
namespace {

// Each save dialog of the window proposes a name and a filter that fit what it saves, with all
// files as the second choice; the log is saved over an existing file without a question, as it
// always was.
TEST_F(SimulationMenu, EachSaveDialogProposesANameAndAFilterForWhatItSaves) {
    StartRun();
    const struct {
        const char* what;
        std::function<void()> open;
        QString filter;
        QString name;
        bool asks;
    } cases[] = {
        {"the log", [this] { Click(form2->BtSave); },
         QStringLiteral("Текстові файли (*.txt);;Усі файли (*)"), QStringLiteral("лог.txt"), false},
        {"the orders", [this] { form2->MnSaveOrders->trigger(); },
         QStringLiteral("CSV (*.csv);;Усі файли (*)"), QStringLiteral("замовлення.csv"), true},
        {"the statistics", [this] { form2->MnExportStatistics->trigger(); },
         QStringLiteral("CSV (*.csv);;Усі файли (*)"), QStringLiteral("статистика.csv"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveDialogAnswer answer(std::nullopt);
        c.open();
        ASSERT_EQ(answer.requests().size(), 1u);
        EXPECT_EQ(answer.requests()[0].filter, c.filter);
        EXPECT_EQ(answer.requests()[0].suggestedName, c.name);
        EXPECT_EQ(answer.requests()[0].asksBeforeReplacing, c.asks);
    }
}

} // namespace
} // namespace dispatchsim::testing

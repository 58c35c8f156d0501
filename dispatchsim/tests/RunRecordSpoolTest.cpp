// The operation window keeps its run's orders in a spool and the older blocks of its statistics
// rows in a temporary file (the newest of both in memory): what "Зберегти замовлення…" and
// "Експорт статистики…" write, the chart's points and the run's figures are those of a record
// that keeps everything in memory, and a file that finds no room pauses the clock and loses
// nothing.
#include "WindowFixture.h"

#include "windows/AutoOrdersDialog.h"
#include "windows/ChartPoints.h"
#include "windows/GridColumns.h"

#include "formkit/AtomicFile.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/Timer.h"
#include "formkit/testing/FullDisk.h"
#include "formkit/testing/SaveDialogAnswer.h"
#include "model/OrderGenerator.h"
#include "model/OrdersCsv.h"
#include "model/RunSummary.h"
#include "model/Simulation.h"
#include "model/StatisticsCsv.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace dispatchsim::testing {
namespace {

constexpr int kPerHour = 1200;
constexpr int kCars = 600; // enough for the orders: their waits stay short
constexpr int kSeed = 61;

class RunRecordSpool : public FleetWindowTest {
protected:
    // Small blocks: a run of an hour or two puts most of its orders and rows into the files.
    RunRecordSpool() {
        form2->PlacedOrders().SetLimits({16, 1, QString()});
        form2->SetRowBlocks(1, 8);
    }

    // A run with orders coming by themselves, at the fastest speed on a test clock.
    void StartGeneratedRun() {
        form2->SetWallClock([now = std::int64_t{0}]() mutable { return now++; });
        form1->SeCountAvto->SetValue(kCars);
        StartRun();
        QTimer::singleShot(0, form2.get(), [this] {
            form2->AutoOrdersForm->SePerHour->SetValue(kPerHour);
            form2->AutoOrdersForm->SeSeed->SetValue(kSeed);
            form2->AutoOrdersForm->BtOkClick();
        });
        form2->MnAutoOrders->trigger();
        form2->MnSpeed.back()->trigger();
        form2->Timer->SetInterval(0);
    }

    void RunTo(std::int64_t minutes) {
        while (Fleet.GetMinutesRun() < minutes) {
            Tick();
        }
    }

    QByteArray SavedThrough(QAction* item) {
        const QString path = folder.filePath(QStringLiteral("saved.csv"));
        formkit::testing::SaveDialogAnswer answer(path);
        item->trigger();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QByteArray SavedOrders() { return SavedThrough(form2->MnSaveOrders); }
    QByteArray SavedStatistics() { return SavedThrough(form2->MnExportStatistics); }

    // The window's run as a model run that keeps every order: the same city, fleet and orders to
    // the same minute.
    void RunKept(FleetRun& kept) const {
        kept.build(form1->SeCountAvto->Value(), form1->SeCount->Value(), form1->SeMoney->Value(),
                   GridColumns(*form1->Sg));
        Simulation simulation(kept);
        simulation.SetGenerator(OrderGenerator(kSeed, kPerHour, form1->SeCount->Value()));
        LineBlock lines;
        simulation.ConfirmDue(lines);
        TickReport report;
        while (kept.GetMinutesRun() < Fleet.GetMinutesRun()) {
            simulation.Advance(report);
        }
    }

    static QByteArray OrdersFile(const FleetRun& kept) {
        std::string text;
        WriteOrdersCsv(kept.PlacedOrders(), [&text](std::string_view piece) { text += piece; });
        return QByteArray::fromStdString(text);
    }
    static QByteArray StatisticsFile(const FleetRun& kept) {
        EXPECT_EQ(kept.MinuteLog().BlocksSpilled(), 0u);
        std::string text;
        WriteStatisticsCsv(kept.MinuteLog().ToVector(),
                           [&text](std::string_view piece) { text += piece; });
        return QByteArray::fromStdString(text);
    }

    QTemporaryDir folder;
};

TEST_F(RunRecordSpool, TheSavedFilesTheChartAndTheFiguresAreThoseOfARecordKeptInMemory) {
    StartGeneratedRun();
    RunTo(150);
    ASSERT_EQ(form2->PlacedOrders().StoreError(), 0);
    ASSERT_GT(form2->PlacedOrders().StoredBytes(), 2500 * 12) << "most orders in the file";
    EXPECT_LE(form2->PlacedOrders().BlocksInMemory(), 2u);

    FleetRun kept;
    RunKept(kept);
    ASSERT_GT(kept.PlacedOrders().size(), 2800u);
    EXPECT_EQ(form2->PlacedOrders().Count(), std::int64_t(kept.PlacedOrders().size()));
    EXPECT_EQ(SavedOrders(), OrdersFile(kept));
    // The waits of the orders still waiting are counted from the minutes the window's record
    // holds for them alone.
    EXPECT_GT(kept.Record().Waits().Count(), 2500);
    EXPECT_TRUE(SummarizeRun(Fleet) == SummarizeRun(kept));
    EXPECT_LT(Fleet.Record().HeldMinutes(), 40u);

    // The rows: all but the newest two blocks in the file, read back for the file and the chart.
    const MinuteRows& rows = Fleet.MinuteLog();
    ASSERT_GT(rows.BlocksSpilled(), 15u);
    EXPECT_LE(rows.BlocksInMemory(), 2u);
    EXPECT_TRUE(rows == kept.MinuteLog().ToVector());
    EXPECT_EQ(SavedStatistics(), StatisticsFile(kept));
    // Each figure of the chart, the hourly ones reading an hour back among the rows included.
    const RowValue waiting = [](const ChartRows& r, std::size_t i) -> std::optional<double> {
        return r.rows[i].ordersWaiting;
    };
    const RowValue revenueInTheHour = [](const ChartRows& r,
                                         std::size_t i) -> std::optional<double> {
        return static_cast<double>(r.rows[i].revenue - r.rows[ChartRows::HourBefore(i)].revenue);
    };
    const RowValue pickedUpInTheHour = [](const ChartRows& r,
                                          std::size_t i) -> std::optional<double> {
        return static_cast<double>(r.pickedUpTo[i] - r.pickedUpTo[ChartRows::HourBefore(i)]);
    };
    const std::vector<MinuteStatistics> keptRows = kept.MinuteLog().ToVector();
    RunningSums spilledSums;
    RunningSums keptSums;
    const ChartRows fromFile = spilledSums.Over(rows);
    const ChartRows fromMemory = keptSums.Over(keptRows);
    for (const RowValue value : {waiting, revenueInTheHour, pickedUpInTheHour}) {
        for (const int buckets : {7, 40, 500}) {
            QList<QPointF> spilled;
            QList<QPointF> inMemory;
            MinMaxPoints(fromFile, buckets, value, spilled);
            MinMaxPoints(fromMemory, buckets, value, inMemory);
            EXPECT_EQ(spilled, inMemory) << buckets << " buckets";
        }
    }
    EXPECT_TRUE(boxes->boxes().empty());

    // A run that is over cannot save its orders any more: they are given back at once.
    Click(form2->BtExit);
    EXPECT_EQ(form2->PlacedOrders().Count(), 0);
    EXPECT_EQ(form2->PlacedOrders().StoredBytes(), 0);
    EXPECT_EQ(form2->PlacedOrders().BlocksInMemory(), 0u);
}

// The orders' file cannot grow (a file-size limit, as a full disk stops it): the clock pauses
// with one message saying so and what to do; once there is room again the run goes on, and
// every order is saved as a record that keeps them saves it.
TEST_F(RunRecordSpool, AFullSpoolPausesTheClockWithAMessageAndLosesNoOrder) {
    constexpr std::int64_t kMinutes = 120;
    StartGeneratedRun();
    {
        const formkit::testing::FileSizeLimit limit(1024);
        while (!form2->MnPause->isChecked() && Fleet.GetMinutesRun() < kMinutes) {
            Tick();
        }
        ASSERT_TRUE(form2->MnPause->isChecked()) << "the spool's file never filled";
        EXPECT_FALSE(form2->Timer->Enabled());
        EXPECT_EQ(form2->PlacedOrders().StoreError(), EFBIG);
        ASSERT_EQ(boxes->messages().size(), 1);
        const QString message = boxes->messages()[0];
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Немає місця для давніших замовлень прогону")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("нічого не втрачено")));
        EXPECT_TRUE(message.contains(QStringLiteral("зніміть паузу (Симуляція → Пауза)")));
        EXPECT_TRUE(message.contains(formkit::FileErrorReason(EFBIG))) << message.toStdString();
        const std::int64_t stopped = Fleet.GetMinutesRun();
        Tick(3);
        EXPECT_EQ(Fleet.GetMinutesRun(), stopped);
    }
    form2->MnPause->trigger(); // room again: on with the run
    RunTo(kMinutes);
    EXPECT_EQ(form2->PlacedOrders().StoreError(), 0);
    EXPECT_GT(form2->PlacedOrders().StoredBytes(), 1024);
    EXPECT_LE(form2->PlacedOrders().BlocksInMemory(), 2u);
    EXPECT_EQ(boxes->messages().size(), 1);

    FleetRun kept;
    RunKept(kept);
    ASSERT_GT(kept.PlacedOrders().size(), 2000u);
    EXPECT_EQ(SavedOrders(), OrdersFile(kept));
    EXPECT_EQ(SavedStatistics(), StatisticsFile(kept));
    EXPECT_TRUE(SummarizeRun(Fleet) == SummarizeRun(kept));
}

// The same for the rows' file: the clock pauses with one message, and no row is lost.
TEST_F(RunRecordSpool, AFullRowsFilePausesTheClockWithAMessageAndLosesNoRow) {
    constexpr std::int64_t kMinutes = 120;
    form2->PlacedOrders().SetLimits({1u << 16, 2, QString()}); // the orders stay in memory
    StartGeneratedRun();
    {
        const formkit::testing::FileSizeLimit limit(1024); // two blocks of 8 rows
        while (!form2->MnPause->isChecked() && Fleet.GetMinutesRun() < kMinutes) {
            Tick();
        }
        ASSERT_TRUE(form2->MnPause->isChecked()) << "the rows' file never filled";
        EXPECT_EQ(Fleet.Record().MinuteSpillError(), EFBIG);
        EXPECT_EQ(form2->PlacedOrders().StoredBytes(), 0);
        ASSERT_EQ(boxes->messages().size(), 1);
        const QString message = boxes->messages()[0];
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Немає місця для давніших рядків статистики прогону")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(formkit::FileErrorReason(EFBIG))) << message.toStdString();
        const std::int64_t stopped = Fleet.GetMinutesRun();
        Tick(3);
        EXPECT_EQ(Fleet.GetMinutesRun(), stopped);
    }
    form2->MnPause->trigger();
    RunTo(kMinutes);
    EXPECT_EQ(Fleet.Record().MinuteSpillError(), 0);
    EXPECT_LE(Fleet.MinuteLog().BlocksInMemory(), 2u);
    EXPECT_EQ(boxes->messages().size(), 1);

    FleetRun kept;
    RunKept(kept);
    EXPECT_EQ(SavedStatistics(), StatisticsFile(kept));
    EXPECT_EQ(SavedOrders(), OrdersFile(kept));
}

} // namespace
} // namespace dispatchsim::testing

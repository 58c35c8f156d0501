// One city and one orders file, run in the operation window at the fastest speed and by
// `dispatchsim --run`: the saved log and the exported statistics are the same bytes.
#include "WindowFixture.h"

#include "cli/CommandLine.h"
#include "windows/AutoOrdersDialog.h"
#include "windows/RunSummaryDialog.h"

#include "formkit/SpinEdit.h"
#include "formkit/Timer.h"
#include "formkit/testing/OpenDialogAnswer.h"
#include "formkit/testing/SaveDialogAnswer.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <map>

namespace dispatchsim::testing {
namespace {

using formkit::testing::SaveDialogAnswer;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Orders for a city of `points` points over `minutes` minutes, a few a minute, some minutes
// without any, from a small generator of the test's own.
QByteArray OrdersFile(int points, int minutes) {
    QByteArray text = "minute,from,to\n";
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    for (int minute = 0; minute < minutes; ++minute) {
        for (std::uint32_t k = next(4); k > 0; --k) {
            const int from = static_cast<int>(next(static_cast<std::uint32_t>(points))) + 1;
            int to = static_cast<int>(next(static_cast<std::uint32_t>(points - 1))) + 1;
            to += to >= from ? 1 : 0;
            text += QByteArray::number(minute) + ',' + QByteArray::number(from) + ',' +
                    QByteArray::number(to) + '\n';
        }
    }
    return text;
}

class WindowAndCommandLine : public FleetWindowTest {
protected:
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    // The run just started takes orders.csv, runs at "Якнайшвидше" to `minutes` and saves its
    // log as window.log.
    void LoadOrdersRunFastestAndSaveLog(std::int64_t minutes) {
        {
            formkit::testing::OpenDialogAnswer answer(file("orders.csv"));
            form2->MnOrdersFromFile->trigger();
        }
        form2->MnSpeed.back()->trigger(); // "Якнайшвидше"
        form2->Timer->SetInterval(0);
        while (Fleet.GetMinutesRun() < minutes) {
            Tick();
        }
        ASSERT_EQ(Fleet.GetMinutesRun(), minutes);
        SaveDialogAnswer answer(file("window.log"));
        Click(form2->BtSave);
    }
    QTemporaryDir folder;
};

TEST_F(WindowAndCommandLine, OneCityAndOrdersFileGiveTheSameLogAndStatisticsBothWays) {
    constexpr int kPoints = 12;
    constexpr int kMinutes = 300; // a whole number of the fastest speed's slices on the test clock
    ShowConfiguration();
    Type(form1->SeCount, QString::number(kPoints));
    Type(form1->SeCountAvto, QStringLiteral("3")); // few cars, so that orders queue and wait
    Click(form1->BtRandom);
    {
        SaveDialogAnswer answer(file("city.city.json"));
        form1->MnSaveAs->trigger();
    }
    QFile orders(file("orders.csv"));
    ASSERT_TRUE(orders.open(QIODevice::WriteOnly));
    orders.write(OrdersFile(kPoints, kMinutes));
    orders.close();

    form2->SetWallClock([now = std::int64_t{0}]() mutable { return now++; });
    Click(form1->BtRun);
    LoadOrdersRunFastestAndSaveLog(kMinutes);
    {
        SaveDialogAnswer answer(file("window.csv"));
        form2->MnExportStatistics->trigger();
    }
    EXPECT_TRUE(boxes->boxes().empty());

    RunRequest request;
    request.city = file("city.city.json");
    request.minutes = kMinutes;
    request.orders = file("orders.csv");
    request.log = file("command.log");
    request.stats = file("command.csv");
    std::FILE* quiet = std::tmpfile();
    ASSERT_EQ(RunHeadless(request, quiet, quiet, false), RunStatus::Done);
    std::fclose(quiet);

    const QByteArray log = FileBytes(file("window.log"));
    EXPECT_GT(log.count("\r\n"), 300); // orders taken, cars at their pickups and done
    EXPECT_EQ(FileBytes(file("command.log")), log);
    EXPECT_EQ(FileBytes(file("command.csv")), FileBytes(file("window.csv")));
}

// What the summary window says for the run so far, and what `dispatchsim --run` prints and
// appends for the same city and orders: the same figures, whether the orders come from a file or
// by themselves from a seed. The window says it when asked and again at "Вийти".
TEST_F(WindowAndCommandLine, TheRunsSummaryInTheWindowIsWhatTheCommandLinePrints) {
    constexpr int kPoints = 12;
    constexpr int kMinutes = 300;
    ShowConfiguration();
    Type(form1->SeCount, QString::number(kPoints));
    Type(form1->SeCountAvto, QStringLiteral("3"));
    Click(form1->BtRandom);
    {
        SaveDialogAnswer answer(file("city.city.json"));
        form1->MnSaveAs->trigger();
    }
    QFile orders(file("orders.csv"));
    ASSERT_TRUE(orders.open(QIODevice::WriteOnly));
    // And two orders beyond the run's end.
    orders.write(OrdersFile(kPoints, kMinutes + 1) + "400,1,2\n401,2,1\n");
    orders.close();

    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "orders from a file" : "automatic orders");
        form2->SetWallClock([now = std::int64_t{0}]() mutable { return now++; });
        Click(form1->BtRun);
        if (fromFile) {
            formkit::testing::OpenDialogAnswer answer(file("orders.csv"));
            form2->MnOrdersFromFile->trigger();
        } else {
            QTimer::singleShot(0, form2.get(), [&] {
                AutoOrdersDialog* dialog = form2->AutoOrdersForm.get();
                Type(dialog->SePerHour, QStringLiteral("150"));
                Type(dialog->SeSeed, QStringLiteral("77"));
                Click(dialog->BtOk);
            });
            form2->MnAutoOrders->trigger();
        }
        while (Fleet.GetMinutesRun() < kMinutes) {
            Tick();
        }
        std::map<QString, QString> shown;
        bool asked = false;
        const auto read = [&] {
            RunSummaryDialog* dialog = form2->SummaryForm.get();
            asked = dialog->isVisible();
            for (QLabel* value : dialog->findChildren<QLabel*>()) {
                if (!value->objectName().isEmpty()) {
                    shown[value->objectName()] = value->text().remove(QChar(0x00A0));
                    // A reader hears the value, described by its caption.
                    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(value);
                    EXPECT_EQ(heard->text(QAccessible::Name), value->text());
                    QString caption;
                    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                        if (label->buddy() == value) {
                            caption = label->text();
                        }
                    }
                    EXPECT_FALSE(caption.isEmpty()) << value->objectName().toStdString();
                    EXPECT_EQ(heard->text(QAccessible::Description), caption);
                }
            }
        };
        QTimer::singleShot(0, form2.get(), [&] {
            read();
            Click(form2->SummaryForm->BtClose);
        });
        form2->MnSummary->trigger();
        ASSERT_TRUE(asked);
        EXPECT_FALSE(form2->SummaryForm->isVisible());

        RunRequest request;
        request.city = file("city.city.json");
        request.minutes = kMinutes;
        if (fromFile) {
            request.orders = file("orders.csv");
        } else {
            request.ordersPerHour = 150;
            request.seed = 77;
        }
        request.summary = file(fromFile ? "file.csv" : "auto.csv");
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_EQ(RunHeadless(request, out, err, false), RunStatus::Done);
        std::rewind(out);
        std::string printed;
        for (int c; (c = std::fgetc(out)) != EOF;) {
            printed += static_cast<char>(c);
        }
        std::fclose(out);
        std::fclose(err);
        const QList<QByteArray> table = FileBytes(request.summary).trimmed().split('\n');
        ASSERT_EQ(table.size(), 2);
        const QList<QByteArray> columns = table[0].split(',');
        const QList<QByteArray> line = table[1].split(',');
        ASSERT_EQ(line.size(), columns.size()) << table[1].constData();
        const auto at = [&](const char* column) {
            return QString::fromUtf8(line[columns.indexOf(column)]);
        };
        ASSERT_GT(at("picked_up").toInt(), 40);
        EXPECT_EQ(shown["LbAccepted"], at("orders"));
        EXPECT_EQ(shown["LbDone"], at("done"));
        EXPECT_EQ(shown["LbWaiting"], at("waiting"));
        EXPECT_EQ(shown["LbPickedUp"], at("picked_up"));
        EXPECT_EQ(shown["LbAfterEnd"], at("confirmed_after_end"));
        EXPECT_EQ(shown["LbMeanWait"], at("mean_wait_min") + " хв.");
        EXPECT_EQ(shown["LbMedianWait"], at("median_wait_min") + " хв.");
        EXPECT_EQ(shown["LbP95Wait"], at("p95_wait_min") + " хв.");
        EXPECT_EQ(shown["LbMaxWait"], at("max_wait_min") + " хв.");
        EXPECT_EQ(shown["LbMoney"], at("revenue") + " грн.");
        EXPECT_EQ(shown["LbMoneyPerHour"], at("revenue_per_hour") + " грн.");
        EXPECT_EQ(shown["LbCars"], at("cars"));
        EXPECT_EQ(shown["LbPoints"], at("points"));
        EXPECT_EQ(shown["LbCityFile"], at("city_file"));
        EXPECT_EQ(shown["LbCity"], at("city"));
        EXPECT_EQ(shown["LbTime"], QStringLiteral("300 хв. (5 год 00 хв)"));
        if (fromFile) {
            EXPECT_EQ(shown["LbBeyondEnd"], QStringLiteral("2"));
            EXPECT_EQ(at("orders_beyond_end"), QStringLiteral("2"));
            EXPECT_EQ(shown["LbOrdersFile"], at("orders_file"));
            EXPECT_EQ(shown["LbAutoOrders"], QStringLiteral("немає"));
        } else {
            EXPECT_EQ(shown["LbAutoOrders"], QStringLiteral("150 за годину, зерно 77"));
            EXPECT_EQ(shown["LbOrdersFile"], QStringLiteral("немає"));
        }
        const QString words = QString::fromStdString(printed);
        EXPECT_TRUE(
            words.contains(QStringLiteral("Замовлень прийнято: %1, виконано: %2, у черзі: %3.")
                               .arg(shown["LbAccepted"], shown["LbDone"], shown["LbWaiting"])))
            << printed;
        EXPECT_TRUE(words.contains(
            QStringLiteral("Авто поза гаражем: %1 авто-хвилин.").arg(shown["LbCarsOut"])))
            << printed;

        // "Вийти" says the same again, beside the configuration window.
        const std::map<QString, QString> asWhenAsked = shown;
        Click(form2->BtExit);
        ASSERT_TRUE(form2->SummaryForm->isVisible());
        shown.clear();
        read();
        EXPECT_EQ(shown, asWhenAsked);
        Click(form2->SummaryForm->BtClose);
        EXPECT_FALSE(form2->SummaryForm->isVisible());
        EXPECT_TRUE(boxes->boxes().empty());
    }
}

} // namespace
} // namespace dispatchsim::testing

namespace dispatchsim::testing {
namespace {

// Automatic orders of one rate and seed, on before the run starts or switched on at its minute 0
// while it waits paused: the window's orders, log and statistics are those of the command line.
TEST_F(WindowAndCommandLine, AutomaticOrdersGiveTheSameRunInTheWindowAndOnTheCommandLine) {
    constexpr int kMinutes = 300;
    constexpr int kPerHour = 900;
    constexpr int kSeed = 4242;
    ShowConfiguration();
    Type(form1->SeCount, QStringLiteral("15"));
    Type(form1->SeCountAvto, QStringLiteral("4"));
    Click(form1->BtRandom);
    {
        SaveDialogAnswer answer(file("city.city.json"));
        form1->MnSaveAs->trigger();
    }
    RunRequest request;
    request.city = file("city.city.json");
    request.minutes = kMinutes;
    request.ordersPerHour = kPerHour;
    request.seed = kSeed;
    request.log = file("command.log");
    request.stats = file("command.csv");
    request.ordersOut = file("command-orders.csv");
    std::FILE* quiet = std::tmpfile();
    ASSERT_EQ(RunHeadless(request, quiet, quiet, false), RunStatus::Done);
    std::fclose(quiet);

    form2->SetWallClock([now = std::int64_t{0}]() mutable { return now++; });
    const auto setAutoOrders = [this] {
        QTimer::singleShot(0, form2.get(), [this] {
            AutoOrdersDialog& dialog = *form2->AutoOrdersForm;
            Type(dialog.SePerHour, QString::number(kPerHour));
            Type(dialog.SeSeed, QString::number(kSeed));
            Click(dialog.BtOk);
        });
        form2->MnAutoOrders->trigger();
    };
    for (const bool onBeforeTheStart : {true, false}) {
        SCOPED_TRACE(onBeforeTheStart ? "on before the start" : "switched on at minute 0");
        if (onBeforeTheStart) {
            // Set in an earlier run, kept for the next.
            Click(form1->BtRun);
            setAutoOrders();
            Click(form2->BtExit);
            form2->MnPause->trigger();
            Click(form1->BtRun);
            form2->MnPause->trigger();
        } else {
            // Off in the run before, then on at minute 0 of a run that waits paused.
            Click(form1->BtRun);
            QTimer::singleShot(0, form2.get(), [this] {
                Type(form2->AutoOrdersForm->SePerHour, QStringLiteral("0"));
                Click(form2->AutoOrdersForm->BtOk);
            });
            form2->MnAutoOrders->trigger();
            Click(form2->BtExit);
            form2->MnPause->trigger();
            Click(form1->BtRun);
            ASSERT_TRUE(form2->MnPause->isChecked());
            ASSERT_TRUE(form2->PlacedOrders().All().empty());
            setAutoOrders();
            setAutoOrders(); // the same values again: nothing changes
            form2->MnPause->trigger();
        }
        form2->MnSpeed.back()->trigger();
        form2->Timer->SetInterval(0);
        while (Fleet.GetMinutesRun() < kMinutes) {
            Tick();
        }
        ASSERT_EQ(Fleet.GetMinutesRun(), kMinutes);
        {
            SaveDialogAnswer answer(file("window.log"));
            Click(form2->BtSave);
        }
        {
            SaveDialogAnswer answer(file("window.csv"));
            form2->MnExportStatistics->trigger();
        }
        {
            SaveDialogAnswer answer(file("window-orders.csv"));
            form2->MnSaveOrders->trigger();
        }
        EXPECT_TRUE(boxes->boxes().empty());
        EXPECT_GT(FileBytes(file("window-orders.csv")).count('\n'), kMinutes * kPerHour / 60 / 2);
        EXPECT_EQ(FileBytes(file("window-orders.csv")), FileBytes(file("command-orders.csv")));
        EXPECT_EQ(FileBytes(file("window.log")), FileBytes(file("command.log")));
        EXPECT_EQ(FileBytes(file("window.csv")), FileBytes(file("command.csv")));
        Click(form2->BtExit);
    }
}

// The orders of a file and generated ones together: in each minute the file's first, then the
// generated ones, in the window as on the command line.
TEST_F(WindowAndCommandLine, OrdersFromAFileAndGeneratedOnesGiveTheSameLogBothWays) {
    constexpr int kPoints = 12;
    constexpr int kMinutes = 240;
    constexpr int kPerHour = 300;
    constexpr std::uint64_t kSeed = 9;
    ShowConfiguration();
    Type(form1->SeCount, QString::number(kPoints));
    Type(form1->SeCountAvto, QStringLiteral("4"));
    Click(form1->BtRandom);
    {
        SaveDialogAnswer answer(file("city.city.json"));
        form1->MnSaveAs->trigger();
    }
    // From minute 1: the file is loaded into a run whose minute 0 has been confirmed.
    QByteArray orders = OrdersFile(kPoints, kMinutes);
    orders.replace("\n0,", "\n1,");
    QFile ordersFile(file("orders.csv"));
    ASSERT_TRUE(ordersFile.open(QIODevice::WriteOnly));
    ordersFile.write(orders);
    ordersFile.close();

    form2->SetWallClock([now = std::int64_t{0}]() mutable { return now++; });
    // Automatic orders are the window's setting, kept for the next run, which draws them from
    // its start as the command line does.
    Click(form1->BtRun);
    QTimer::singleShot(0, form2.get(), [this] {
        AutoOrdersDialog* dialog = form2->AutoOrdersForm.get();
        Type(dialog->SePerHour, QString::number(kPerHour));
        Type(dialog->SeSeed, QString::number(kSeed));
        Click(dialog->BtOk);
    });
    form2->MnAutoOrders->trigger();
    Click(form2->BtExit);
    Click(form1->BtRun);
    LoadOrdersRunFastestAndSaveLog(kMinutes);
    EXPECT_TRUE(boxes->boxes().empty());

    const auto parsed = ParseRunRequest({"--run", file("city.city.json"), "--minutes",
                                         QString::number(kMinutes), "--orders", file("orders.csv"),
                                         "--orders-per-hour", QString::number(kPerHour), "--seed",
                                         QString::number(kSeed), "--log", file("command.log")});
    ASSERT_TRUE(std::holds_alternative<RunRequest>(parsed))
        << std::get<QString>(parsed).toStdString();
    std::FILE* quiet = std::tmpfile();
    ASSERT_EQ(RunHeadless(std::get<RunRequest>(parsed), quiet, quiet, false), RunStatus::Done);
    std::fclose(quiet);

    const QByteArray log = FileBytes(file("window.log"));
    // A line at least for each order of the file and each of the about 1200 generated.
    EXPECT_GT(log.count("\r\n"), orders.count('\n') + kPerHour * 3);
    EXPECT_EQ(FileBytes(file("command.log")), log);
}

} // namespace
} // namespace dispatchsim::testing

// One city and one orders file, run in the operation window at the fastest speed and by
// `dispatchsim --run`: the saved log and the exported statistics are the same bytes.
#include "WindowFixture.h"

#include "cli/CommandLine.h"
#include "windows/AutoOrdersDialog.h"

#include "formkit/SpinEdit.h"
#include "formkit/Timer.h"
#include "formkit/testing/OpenDialogAnswer.h"
#include "formkit/testing/SaveDialogAnswer.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdio>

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
    {
        formkit::testing::OpenDialogAnswer answer(file("orders.csv"));
        form2->MnOrdersFromFile->trigger();
    }
    form2->MnSpeed.back()->trigger(); // "Якнайшвидше"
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
    {
        formkit::testing::OpenDialogAnswer answer(file("orders.csv"));
        form2->MnOrdersFromFile->trigger();
    }
    form2->MnSpeed.back()->trigger(); // "Якнайшвидше"
    form2->Timer->SetInterval(0);
    while (Fleet.GetMinutesRun() < kMinutes) {
        Tick();
    }
    ASSERT_EQ(Fleet.GetMinutesRun(), kMinutes);
    {
        SaveDialogAnswer answer(file("window.log"));
        Click(form2->BtSave);
    }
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

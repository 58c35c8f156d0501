// "Експеримент…" through the real windows: a small experiment over the current city, its table
// exported and compared, line by line, with `dispatchsim --run` for the same settings and seed.
#include "WindowFixture.h"

#include "cli/CommandLine.h"
#include "windows/ExperimentWindow.h"

#include "formkit/SpinEdit.h"
#include "formkit/testing/SaveDialogAnswer.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace dispatchsim::testing {
namespace {

using formkit::testing::SaveDialogAnswer;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. A file
    // that does not open yields no bytes, and the callers' line counts then fail too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A line of a summary table without its last field, the run's wall time.
QByteArray WithoutWallTime(const QByteArray& line) {
    return line.left(line.lastIndexOf(','));
}

// Each test gets a fixture of its own, and with it a fresh temporary folder that is removed with
// its files when the test ends.
class Experiments : public FleetWindowTest {
protected:
    QString file(const QString& name) const { return folder.filePath(name); }

    // A city of 12 points, saved, and the experiment's window opened over it.
    ExperimentWindow& OpenExperiment() {
        // The order matters: the counts are typed before the button that makes the city reads
        // them, and the city is saved before the experiment, because the runs from the command
        // line later load it from that file.
        ShowConfiguration();
        Type(form1->SeCount, QStringLiteral("12"));
        Type(form1->SeCountAvto, QStringLiteral("3"));
        Click(form1->BtRandom);
        {
            // The answer has to exist before the action is triggered, since trigger() runs the
            // handler at once and the dialog is asked for inside it. The block ends the answer's
            // life right after.
            SaveDialogAnswer answer(file(QStringLiteral("city.city.json")));
            form1->MnSaveAs->trigger();
        }
        form1->MnExperiment->trigger();
        EXPECT_TRUE(form1->ExperimentForm && form1->ExperimentForm->isVisible());
        return *form1->ExperimentForm;
    }

    QTemporaryDir folder;
};

TEST_F(Experiments, EveryExportedLineIsTheSummaryLineOfTheSameRunFromTheCommandLine) {
    ExperimentWindow& window = OpenExperiment();
    Type(window.SeCarsFrom, QStringLiteral("2"));
    Type(window.SeCarsTo, QStringLiteral("4"));
    Type(window.SeCarsStep, QStringLiteral("1"));
    // The rates are separated by a comma and the fees below by a semicolon, so both separators are
    // tried. In the bound, "12,5", the comma is a decimal one.
    window.EdRates->setText(QStringLiteral("90, 150"));
    window.EdFees->setText(QStringLiteral("2; 7"));
    Type(window.SeReplications, QStringLiteral("2"));
    Type(window.SeMasterSeed, QStringLiteral("40"));
    Type(window.SeMinutes, QStringLiteral("200"));
    window.EdBound->setText(QStringLiteral("12,5"));
    Click(window.BtStart);
    EXPECT_EQ(window.LbSeeds->text(), QStringLiteral("Зерна: 40, 41"));
    ASSERT_NE(window.Runs(), nullptr);
    // Wait blocks until the runs have ended. ShowProgress is then called directly, so the checks
    // below do not depend on when the window would next refresh itself.
    window.Runs()->Wait();
    window.ShowProgress();
    EXPECT_TRUE(window.BtStart->isEnabled());
    EXPECT_FALSE(window.BtCancel->isEnabled());
    EXPECT_EQ(window.Progress->value(), window.Progress->maximum());
    // Two rates, two fees, fleets of 2, 3 and 4 cars and two seeds give 24 rows, one for each run.
    EXPECT_EQ(window.Table->model()->rowCount(), 2 * 2 * 3 * 2);
    EXPECT_TRUE(window.LbAnswer->text().contains(QStringLiteral("90 замовлень за годину, плата 7")))
        << window.LbAnswer->text().toStdString();
    // A band and a line for each rate and fee, the bound and the marks.
    EXPECT_EQ(window.Chart->series().size(), 2 * 4 + 2);
    EXPECT_TRUE(boxes->boxes().empty());

    const QString exported = file(QStringLiteral("experiment.csv"));
    {
        SaveDialogAnswer answer(exported);
        Click(window.BtExport);
    }
    const QList<QByteArray> lines = FileBytes(exported).split('\n');
    // The header, 24 runs and an empty piece: the file ends with a line break, and split returns
    // what follows it as a last, empty element.
    ASSERT_EQ(lines.size(), 1 + 24 + 1);
    // Splitting took the line break away, while SummaryHeader() carries its own, so it is put back
    // for the comparison.
    EXPECT_EQ(lines[0] + '\n', QByteArray::fromStdString(SummaryHeader()));
    EXPECT_TRUE(lines.last().isEmpty());
    const QList<QByteArray> columns = lines[0].split(',');
    std::map<QByteArray, QByteArray> waitsByFee; // the fee changes no wait
    for (int i = 1; i <= 24; ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        const QList<QByteArray> fields = lines[i].split(',');
        ASSERT_EQ(fields.size(), columns.size());
        // Fields are found by the header's column names and not by position, so a new column
        // elsewhere in the table does not upset these checks.
        const auto at = [&](const char* column) { return fields[columns.indexOf(column)]; };
        // The request is filled from the exported line itself, apart from the city and the
        // minutes. A line that names a wrong rate, seed, fleet or fee would therefore lead to a
        // different run and fail the comparison.
        RunRequest request;
        request.city = file(QStringLiteral("city.city.json"));
        request.minutes = 200;
        request.ordersPerHour = at("orders_per_hour").toInt();
        request.seed = at("seed").toULongLong();
        request.cars = QString::fromUtf8(at("cars"));
        request.fee = QString::fromUtf8(at("fee"));
        request.summary = file(QStringLiteral("run-%1.csv").arg(i));
        std::FILE* quiet = std::tmpfile();
        ASSERT_EQ(RunHeadless(request, quiet, quiet, false), RunStatus::Done);
        std::fclose(quiet);
        const QList<QByteArray> table = FileBytes(request.summary).split('\n');
        // Again the header, a single run and the empty piece after the last line break.
        ASSERT_EQ(table.size(), 3);
        EXPECT_EQ(table[0], lines[0]);
        EXPECT_EQ(WithoutWallTime(table[1]), WithoutWallTime(lines[i]));
        // And the program itself, for the first line of each rate: its own process, no display.
        if (i % 12 == 1) {
            const QString own = file(QStringLiteral("own-%1.csv").arg(i));
            QProcess program;
            // With the channels merged, readAll() below shows the error output too when the exit
            // code is not 0.
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QStringLiteral(DISPATCHSIM_PROGRAM),
                          {QStringLiteral("--run"), request.city, QStringLiteral("--minutes"),
                           QStringLiteral("200"), QStringLiteral("--orders-per-hour"),
                           QString::fromUtf8(at("orders_per_hour")), QStringLiteral("--seed"),
                           QString::fromUtf8(at("seed")), QStringLiteral("--cars"), *request.cars,
                           QStringLiteral("--fee"), *request.fee, QStringLiteral("--summary"),
                           own});
            // The exit code and the summary file mean something only once the process has ended;
            // after 60 seconds without an end the test gives up.
            ASSERT_TRUE(program.waitForFinished(60000));
            EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
            const QList<QByteArray> ownTable = FileBytes(own).split('\n');
            ASSERT_EQ(ownTable.size(), 3);
            EXPECT_EQ(WithoutWallTime(ownTable[1]), WithoutWallTime(lines[i]));
        }
        EXPECT_NE(at("picked_up"), "0");

        // The key leaves the fee out on purpose: the lines for fee 2 and fee 7 of the same fleet,
        // rate and seed meet under one key, and their waits must be equal.
        const QByteArray run = at("cars") + '/' + at("orders_per_hour") + '/' + at("seed");
        const QByteArray waits = at("mean_wait_min") + '/' + at("p95_wait_min");
        // emplace does not overwrite, so the first line's waits stay in the map and `added` is
        // false for the second line, which is then compared with them.
        const auto [found, added] = waitsByFee.emplace(run, waits);
        if (!added) {
            EXPECT_EQ(found->second, waits) << "fee 2 and 7 of " << run.toStdString();
        }
    }
    // 3 fleets x 2 rates x 2 seeds are 12 keys for 24 lines, so the lines did meet and the
    // comparison above was not skipped.
    EXPECT_EQ(waitsByFee.size(), 12u);
}

TEST_F(Experiments, ACancelEndsTheRunsAndTheWindowKeepsWhatEnded) {
    ExperimentWindow& window = OpenExperiment();
    Type(window.SeCarsFrom, QStringLiteral("1"));
    Type(window.SeCarsTo, QStringLiteral("3"));
    // A million minutes a run keeps the experiment busy until the cancel is clicked, so the
    // buttons can be looked at while it runs.
    Type(window.SeMinutes, QStringLiteral("1000000"));
    Click(window.BtStart);
    EXPECT_FALSE(window.BtStart->isEnabled());
    EXPECT_TRUE(window.BtCancel->isEnabled());
    EXPECT_FALSE(window.SeCarsFrom->isEnabled());
    Click(window.BtCancel);
    window.Runs()->Wait();
    window.ShowProgress();
    EXPECT_TRUE(window.BtStart->isEnabled());
    EXPECT_EQ(window.LbTimeLeft->text(), QStringLiteral("Скасовано"));
    // No run had ended before the cancel, so there is no row to keep and nothing to export.
    EXPECT_EQ(window.Table->model()->rowCount(), 0);
    EXPECT_FALSE(window.BtExport->isEnabled());

    // Fields that cannot make an experiment are refused in words, and nothing starts.
    struct Case {
        // `from` goes into the first fleet field while the last fleet stays at 3 from above, so 9
        // is beyond it. The other cases use a valid 1, which leaves the named field as the only
        // wrong one.
        const char* rates;
        const char* fees;
        const char* from;
        const char* said;
    };
    const Case cases[] = {
        {"", "2", "1", "«Замовлень за годину» — цілі числа від 0 до 100000 через кому"},
        {"3000, x", "2", "1", "«Замовлень за годину» — цілі числа від 0 до 100000 через кому"},
        {"100001", "2", "1", "«Замовлень за годину» — цілі числа від 0 до 100000 через кому"},
        {"3000", "2.5", "1", "«Плата за 1 км» — цілі числа через кому"},
        {"3000", "2", "9", "«Авто від» не може бути більше, ніж «до»"},
    };
    for (const Case& c : cases) {
        boxes->clear();
        window.EdRates->setText(QString::fromUtf8(c.rates));
        window.EdFees->setText(QString::fromUtf8(c.fees));
        Type(window.SeCarsFrom, QString::fromUtf8(c.from));
        // The cancelled experiment is still held by the window. An unchanged pointer after the
        // click shows that a refused start neither replaces nor drops it.
        Experiment* before = window.Runs();
        Click(window.BtStart);
        // ASSERT, because the next line reads the first message and there must be one.
        ASSERT_EQ(boxes->messages().size(), 1) << c.rates;
        EXPECT_EQ(boxes->messages()[0], QString::fromUtf8(c.said));
        EXPECT_EQ(window.Runs(), before);
    }
}

TEST(ExperimentWindow, TheSmallestFleetKeepsEverySeedWithinTheBoundFromThereOn) {
    // With ten pickups in each result, a wait sum of 10 x mean gives exactly that mean.
    const auto result = [](int cars, std::int64_t waitSum, std::int64_t p95) {
        ExperimentResult r;
        r.settings.cars = cars;
        r.figures.pickedUp = 10;
        r.figures.waitSum = waitSum;
        r.figures.p95Wait = p95;
        return r;
    };
    // Means 9, 6 | 7, 4 | 4, 3 | 5, 6 | 3, 3 (cars 10 .. 50); p95 twice the mean.
    std::vector<ExperimentResult> line;
    const int means[][2] = {{9, 6}, {7, 4}, {4, 3}, {5, 6}, {3, 3}};
    for (int k = 0; k < 5; ++k) {
        for (const int mean : means[k]) {
            line.push_back(result(10 * (k + 1), 10 * mean, 2 * mean));
        }
    }
    // The bound itself counts as within. Going down from the largest fleet, 50, 40 and 30 have no
    // mean above 6, and 20 breaks the row with its 7.
    EXPECT_EQ(ExperimentWindow::SmallestFleet(line, 6, false), 30)
        << "40 has a seed at 6: within; 20 has one at 7";
    // Fleet 30 alone would fit with its 4 and 3, but every larger fleet must fit as well, and the
    // 6 of fleet 40 does not.
    EXPECT_EQ(ExperimentWindow::SmallestFleet(line, 5.5, false), 50) << "40 has a seed at 6";
    EXPECT_EQ(ExperimentWindow::SmallestFleet(line, 2.9, false), std::nullopt);
    // With `true` the p95 is judged in place of the mean. The greatest is 2 x 9 = 18, so even 10
    // cars are within; at 12 the 14 of fleet 20 is too much, and 30 is the answer.
    EXPECT_EQ(ExperimentWindow::SmallestFleet(line, 18, true), 10);
    EXPECT_EQ(ExperimentWindow::SmallestFleet(line, 12, true), 30);
    // A run without pickups has no wait and keeps within nothing.
    line.push_back(result(50, 0, 0));
    // This run belongs to the largest fleet, so with it failing no fleet holds from there on. Its
    // wait sum of 0 must not be taken for a perfect mean.
    line.back().figures.pickedUp = 0;
    EXPECT_EQ(ExperimentWindow::SmallestFleet(line, 6, false), std::nullopt);
}

} // namespace
} // namespace dispatchsim::testing

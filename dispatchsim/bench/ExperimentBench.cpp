// "Експеримент…" against GNU parallel, side by side in one run: 31 fleet sizes × 3 seeds of a
// 200-point random city at 3,000 orders an hour, a simulated day each; the experiment through its
// window with the event loop's longest gap meanwhile (what a click waits at most), and the same 93
// runs as `dispatchsim --run` processes under `parallel` on as many cores.
#include "FleetWindows.h"

#include "files/CityFile.h"
#include "model/RandomDistances.h"
#include "windows/ExperimentWindow.h"

#include "formkit/SpinEdit.h"
#include "formkit/bench/BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using dispatchsim::ExperimentWindow;

constexpr int kPoints = 200;
constexpr int kCarsFrom = 700;
constexpr int kCarsStep = 20;
constexpr int kFleets = 31; // 700 .. 1300
constexpr int kSeeds = 3;
constexpr int kOrdersPerHour = 3000;
constexpr int kMinutes = 1440;

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// The random city, as the configuration window fills it, and its file for the command line.
std::shared_ptr<const dispatchsim::CityText> City() {
    static const std::shared_ptr<const dispatchsim::CityText> city = [] {
        const RandomDistances distances = RandomDistances::Draw(kPoints, [] { return 1; });
        auto text = std::make_shared<dispatchsim::CityText>();
        text->fields = {QStringLiteral("Taxi"), QStringLiteral("1000"), QStringLiteral("2"),
                        QString::number(kPoints)};
        std::vector<std::string_view> column(static_cast<std::size_t>(distances.Side()));
        for (int c = 1; c <= distances.Side(); ++c) {
            distances.ColumnTexts(c, column);
            for (const std::string_view cell : column) {
                text->AppendCell(cell);
            }
            text->EndColumn();
        }
        dispatchsim::WriteCityFile(Folder().filePath(QStringLiteral("city.city.json")), *text);
        return text;
    }();
    return city;
}

// The experiment's fields: `fleets` fleets from kCarsFrom by `step`, `seeds` seeds, `minutes` each.
struct Fields {
    int fleets;
    int step;
    int seeds;
    int minutes;
};

void BM_ExperimentWindow(benchmark::State& state, Fields fields) {
    ExperimentWindow window;
    RunSettings base;
    base.cityName = "Taxi";
    base.cityFile = Folder().filePath(QStringLiteral("city.city.json")).toStdString();
    base.points = kPoints;
    window.SetCity(City(), base, 1000, 2);
    window.SeCarsFrom->SetValue(kCarsFrom);
    window.SeCarsTo->SetValue(kCarsFrom + (fields.fleets - 1) * fields.step);
    window.SeCarsStep->SetValue(fields.step);
    window.EdRates->setText(QString::number(kOrdersPerHour));
    window.EdFees->setText(QStringLiteral("2"));
    window.SeReplications->SetValue(fields.seeds);
    window.SeMasterSeed->SetValue(1);
    window.SeMinutes->SetValue(fields.minutes);
    window.Show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer wall;
        wall.start();
        window.BtStartClick();
        dispatchsim::bench::LoopProbe probe(loop,
                                            [&window] { return window.Runs()->State().finished; });
        probe.Start();
        loop.exec();
        state.counters["wall_s"] = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        state.counters["max_gap_ms"] = static_cast<double>(probe.longestGap) / 1e6;
        state.counters["events"] = static_cast<double>(probe.count);
        // The last look at the runs, the table made: a gap of its own if the loop had not seen it.
        QElapsedTimer last;
        last.start();
        window.ShowProgress();
        state.counters["last_show_ms"] = static_cast<double>(last.nsecsElapsed()) / 1e6;
        const auto results = window.Runs()->Results();
        state.counters["runs"] = static_cast<double>(std::count_if(
            results.begin(), results.end(), [](const auto& r) { return r.has_value(); }));
    }
    state.counters["threads"] = QThread::idealThreadCount();
    window.Close();
}

void BM_GnuParallel(benchmark::State& state) {
    City();
    QStringList fleets;
    for (int k = 0; k < kFleets; ++k) {
        fleets << QString::number(kCarsFrom + k * kCarsStep);
    }
    const QString summary = Folder().filePath(QStringLiteral("parallel.csv"));
    QStringList arguments{QStringLiteral("-j"),
                          QString::number(QThread::idealThreadCount()),
                          QStringLiteral(DISPATCHSIM_PROGRAM),
                          QStringLiteral("--run"),
                          Folder().filePath(QStringLiteral("city.city.json")),
                          QStringLiteral("--minutes"),
                          QString::number(kMinutes),
                          QStringLiteral("--orders-per-hour"),
                          QString::number(kOrdersPerHour),
                          QStringLiteral("--cars"),
                          QStringLiteral("{1}"),
                          QStringLiteral("--seed"),
                          QStringLiteral("{2}"),
                          QStringLiteral("--summary"),
                          summary,
                          QStringLiteral(":::")};
    arguments << fleets << QStringLiteral(":::") << QStringLiteral("1") << QStringLiteral("2")
              << QStringLiteral("3");
    for (auto _ : state) {
        QFile::remove(summary);
        QProcess parallel;
        parallel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        parallel.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer wall;
        wall.start();
        parallel.start(QStringLiteral("parallel"), arguments);
        if (!parallel.waitForFinished(-1) || parallel.exitCode() != 0) {
            state.SkipWithError("parallel failed");
            return;
        }
        state.counters["wall_s"] = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    }
    QFile table(summary);
    table.open(QIODevice::ReadOnly);
    state.counters["runs"] = static_cast<double>(table.readAll().count('\n') - 1);
    state.counters["threads"] = QThread::idealThreadCount();
}

} // namespace

int main(int argc, char** argv) {
    dispatchsim::bench::FleetWindows windows(argc, argv);
    // Alternately, so that both meet the machine in the same state.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_ExperimentWindow/31x3", BM_ExperimentWindow,
                                     Fields{kFleets, kCarsStep, kSeeds, kMinutes})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_GnuParallel/31x3", BM_GnuParallel)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    // The most runs an experiment takes, short ones: the window while its results pour in, and
    // its table of 10,000 rows made at the end.
    benchmark::RegisterBenchmark("BM_ExperimentWindow/2500x4/60min", BM_ExperimentWindow,
                                 Fields{2500, 1, 4, 60})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    formkit::bench::RunBenchmarks(argc, argv);
    return 0;
}

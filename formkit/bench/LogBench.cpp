// The log memo with a million lines of about 80 characters, as a long run of a large fleet
// writes them. Run by hand:
//   build/<folder>/formkit/bench/formkit_log_bench
// peak_MB is the peak resident memory of the whole process so far (getrusage ru_maxrss): a
// figure of one benchmark alone needs a process of its own (--benchmark_filter=BM_LogClear/1).

#include "formkit/LogMemo.h"
#include "formkit/Program.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QStringList>
#include <QTemporaryDir>

#include "formkit/bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <optional>

namespace {

using formkit::bench::PeakRssMegabytes;

const int kLines = 1'000'000;

// A thousand different lines of 78 to 82 characters, Cyrillic as the fleet's log is.
const QStringList& sampleLines() {
    static const QStringList lines = [] {
        QStringList made;
        for (int i = 0; i < 1000; ++i) {
            made.append(QStringLiteral("%1г.:%2хв. : Авто №%3 виконало замовлення і повернулось на "
                                       "базу, пункт %4.")
                            .arg(i % 24, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0'))
                            .arg(i * 7 % 10000)
                            .arg(i % 1000));
        }
        return made;
    }();
    return lines;
}

// A memo of the operation window's size and font, shown.
std::unique_ptr<formkit::LogMemo> shownMemo() {
    auto memo = std::make_unique<formkit::LogMemo>();
    QFont font = memo->font();
    font.setBold(true);
    memo->setFont(font);
    memo->resize(481, 185);
    memo->show();
    QCoreApplication::processEvents();
    return memo;
}

void appendAll(formkit::LogMemo& memo) {
    const QStringList& lines = sampleLines();
    for (int i = 0; i < kLines; ++i) {
        memo.AppendLine(lines[i % lines.size()]);
        // The event loop runs between ticks: the view catches up and paints.
        if (i % 10000 == 9999) {
            QCoreApplication::processEvents();
        }
    }
    QCoreApplication::processEvents();
}

// Appends 1,000,000 lines to a shown memo, the view following the newest line.
void BM_LogAppend(benchmark::State& state) {
    auto memo = shownMemo();
    for (auto _ : state) {
        state.PauseTiming();
        memo->Clear();
        state.ResumeTiming();
        appendAll(*memo);
    }
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(kLines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LogAppend)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saves the 1,000,000 lines (about 81 MB in Windows-1251) to a file.
void BM_LogSave(benchmark::State& state) {
    auto memo = shownMemo();
    appendAll(*memo);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    for (auto _ : state) {
        memo->SaveToFile(path);
    }
    state.counters["peak_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LogSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// While it lives a screen reader is listening, as far as the memo can tell: Qt sends its
// accessibility events, and they are dropped here as a reader that keeps nothing would.
class ListeningReader {
public:
    ListeningReader() {
        QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
        accessibility()->setActive(true);
    }
    ~ListeningReader() {
        accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    ListeningReader(const ListeningReader&) = delete;
    ListeningReader& operator=(const ListeningReader&) = delete;

private:
    static QPlatformAccessibility* accessibility() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
};

// Clears the 1,000,000 lines; /1 with a screen reader listening, who is told of the removal.
void BM_LogClear(benchmark::State& state) {
    std::optional<ListeningReader> reader;
    if (state.range(0) != 0) {
        reader.emplace();
    }
    auto memo = shownMemo();
    for (auto _ : state) {
        state.PauseTiming();
        appendAll(*memo);
        state.ResumeTiming();
        memo->Clear();
    }
    state.counters["peak_MB"] = PeakRssMegabytes();
}
// A few iterations: each one first appends the million lines again, untimed.
BENCHMARK(BM_LogClear)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    formkit::bench::UseOffscreenUnlessChosen();
    QApplication application(argc, argv);
    formkit::InitProgram("formkit_log_bench");
    formkit::bench::RunBenchmarks(argc, argv);
    return 0;
}

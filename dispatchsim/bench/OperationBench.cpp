// The operation window at the fastest speed, through the real windows (offscreen): a simulated
// day of a 1000-point random city with 10,000 cars and 6,000 orders an hour coming by
// themselves, with the log and the chart open; and the chart's redraw after a simulated week.
// Run by hand:
//   build/<folder>/dispatchsim/bench/dispatchsim_operation_bench
// The day reports, beside its time, the longest gap between two processed events posted while
// it runs (each one posts the next as it is processed, so a gap is a stretch in which the window
// answered nothing), the repaints of the log a second, and the peak memory of the process.

#include "FleetWindows.h"
#include "windows/AutoOrdersDialog.h"
#include "windows/ChartWindow.h"

#include "formkit/LogMemo.h"
#include "formkit/SpinEdit.h"
#include "model/OrderGenerator.h"
#include "model/Simulation.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include "formkit/bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

using dispatchsim::Form1;
using dispatchsim::Form2;

constexpr int kPoints = 1000;
constexpr int kCars = 10000;
constexpr int kOrdersPerHour = 6000;
constexpr std::int64_t kDay = 1440;
constexpr std::int64_t kWeek = 7 * kDay;

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
    long paints = 0;
};

void StartRun() {
    Form1->BtRunClick();
    QCoreApplication::processEvents();
}

// The orders that come by themselves, set through their dialog as a user sets them.
void SetAutoOrders(int perHour, int seed) {
    QTimer::singleShot(0, Form2, [perHour, seed] {
        dispatchsim::AutoOrdersDialog& dialog = *Form2->AutoOrdersForm;
        dialog.SePerHour->SetValue(perHour);
        dialog.SeSeed->SetValue(seed);
        dialog.BtOkClick();
    });
    Form2->MnAutoOrders->trigger();
}

void BM_FastestDay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Form2->MnPause->setChecked(true);
        Form2->MnPauseClick();
        StartRun();
        SetAutoOrders(kOrdersPerHour, 18);
        Form2->MnChart->trigger();
        Form2->MnSpeed[4]->trigger();
        PaintCounter paints;
        Form2->Memo->viewport()->installEventFilter(&paints);
        QEventLoop loop;
        dispatchsim::bench::LoopProbe probe(
            loop, [] { return dispatchsim::Fleet.GetMinutesRun() >= kDay; });
        QElapsedTimer day;
        state.ResumeTiming();

        day.start();
        probe.Start();
        Form2->MnPause->setChecked(false);
        Form2->MnPauseClick();
        loop.exec();
        const double seconds = static_cast<double>(day.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        Form2->MnPause->setChecked(true);
        Form2->MnPauseClick();
        Form2->Memo->viewport()->removeEventFilter(&paints);
        state.counters["minutes"] = static_cast<double>(dispatchsim::Fleet.GetMinutesRun());
        state.counters["orders"] = static_cast<double>(dispatchsim::Fleet.Record().OrderCount());
        state.counters["log_lines"] = static_cast<double>(Form2->Memo->LineCount());
        state.counters["max_gap_ms"] = static_cast<double>(probe.longestGap) / 1e6;
        state.counters["events"] = static_cast<double>(probe.count);
        state.counters["repaints_per_s"] = static_cast<double>(paints.paints) / seconds;
        state.counters["peak_rss_MB"] = formkit::bench::PeakRssMegabytes();
        if (dispatchsim::bench::FleetWindows::Boxes() != 0 ||
            dispatchsim::Fleet.GetMinutesRun() < kDay) {
            state.SkipWithError("the day did not run");
        }
        Form2->ChartForm().Hide();
        Form2->BtExitClick();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The resident memory of the process now, in MB.
double CurrentRssMegabytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The same city and orders at the fastest speed for a stretch of wall time (60 s: about nine
// months simulated), the log and the chart open; then "Очистити лог", "Вийти" and the next run's
// start. The log keeps its older lines in its temporary file, the run's record its older orders
// and rows in theirs, so the memory stays bounded however long the run goes; run alone for its
// peak (--benchmark_filter=BM_FastestWallTime).
void BM_FastestWallTime(benchmark::State& state) {
    const auto seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Form2->MnPause->setChecked(true);
        Form2->MnPauseClick();
        StartRun();
        SetAutoOrders(kOrdersPerHour, 18);
        Form2->MnChart->trigger();
        Form2->MnSpeed[4]->trigger();
        QCoreApplication::processEvents();
        const double before = CurrentRssMegabytes();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        state.ResumeTiming();

        Form2->MnPause->setChecked(false);
        Form2->MnPauseClick();
        loop.exec();

        state.PauseTiming();
        Form2->MnPause->setChecked(true);
        Form2->MnPauseClick();
        const double atEnd = CurrentRssMegabytes();
        const double peak = formkit::bench::PeakRssMegabytes();
        state.counters["minutes"] = static_cast<double>(dispatchsim::Fleet.GetMinutesRun());
        state.counters["orders"] = static_cast<double>(dispatchsim::Fleet.Record().OrderCount());
        state.counters["log_lines"] = static_cast<double>(Form2->Memo->LineCount());
        state.counters["log_file_MB"] = static_cast<double>(Form2->Memo->StoredBytes()) / 1e6;
        state.counters["orders_file_MB"] =
            static_cast<double>(Form2->PlacedOrders().StoredBytes()) / 1e6;
        const MinuteRows& rows = dispatchsim::Fleet.MinuteLog();
        state.counters["rows_in_memory_MB"] =
            static_cast<double>(rows.Capacity() * sizeof(MinuteStatistics)) / 1e6;
        state.counters["rows_file_MB"] =
            static_cast<double>(rows.BlocksSpilled() * MinuteRows::kBlockRows *
                                sizeof(MinuteStatistics)) /
            1e6;
        Form2->BtClearClick();
        QCoreApplication::processEvents();
        const double cleared = CurrentRssMegabytes();
        state.counters["rss_before_MB"] = before;
        state.counters["rss_at_end_MB"] = atEnd;
        state.counters["peak_rss_MB"] = peak;
        state.counters["rss_cleared_MB"] = cleared;
        state.counters["cleared_to_before"] = cleared / before;
        if (dispatchsim::bench::FleetWindows::Boxes() != 0) {
            state.SkipWithError("a message box was shown");
        }
        Form2->ChartForm().Hide();
        Form2->BtExitClick();
        QCoreApplication::processEvents();
        state.counters["rss_after_exit_MB"] = CurrentRssMegabytes();
        // The next run, built paused: the finished run's record is given back first.
        StartRun();
        QCoreApplication::processEvents();
        state.counters["rss_next_run_MB"] = CurrentRssMegabytes();
        Form2->BtExitClick();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// A week of a small busy city, then the chart's redraw: its points made again (Follow) and the
// view painted, and each of the two on its own.
enum ChartPart { kFollow = 1, kPaint = 2, kRedraw = kFollow | kPaint };

void BM_ChartAfterWeek(benchmark::State& state, int part) {
    FleetRun run;
    run.reset();
    constexpr int points = 10;
    run.build(200, points, 2, [](int column, int row) {
        return std::to_string(column == row ? 0 : 1 + (column * 7 + row * 3) % 9);
    });
    Simulation simulation(run);
    simulation.SetGenerator(OrderGenerator(7, 600, points));
    LineBlock lines;
    simulation.ConfirmDue(lines);
    TickReport report;
    while (run.GetMinutesRun() < kWeek) {
        simulation.Advance(report);
    }
    dispatchsim::ChartWindow chart(run);
    chart.Show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if ((part & kFollow) != 0) {
            chart.Follow();
        }
        if ((part & kPaint) != 0) {
            for (QChartView* view : chart.Views) {
                view->viewport()->repaint();
            }
        }
    }
    state.counters["minutes"] = static_cast<double>(run.MinuteLog().size());
    state.counters["view_width"] = chart.Views[0]->width();
    chart.Hide();
}

} // namespace

int main(int argc, char** argv) {
    dispatchsim::bench::FleetWindows windows(argc, argv);
    Form1->SeCount->SetValue(kPoints);
    Form1->SeCountAvto->SetValue(kCars);
    Form1->Show();
    QCoreApplication::processEvents();
    Form1->BtRandomClick();

    benchmark::RegisterBenchmark("BM_FastestDay/1000/10000/6000", BM_FastestDay)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_FastestWallTime", BM_FastestWallTime)
        ->Arg(60)
        ->Arg(10)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_ChartRedrawAfterWeek", BM_ChartAfterWeek, kRedraw)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChartFollowAfterWeek", BM_ChartAfterWeek, kFollow)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChartPaintAfterWeek", BM_ChartAfterWeek, kPaint)
        ->Unit(benchmark::kMillisecond);
    formkit::bench::RunBenchmarks(argc, argv);
    return 0;
}

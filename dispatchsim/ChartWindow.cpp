/*
 * Plots a run's minute log as six lines against a shared time axis and saves the picture as SVG or
 * PNG. The constructor builds the chart once, taking each line's name from a table whose order
 * gives the line its index. Follow then refills those same lines from the whole log and refits the
 * axes, on each activation or whenever it is called. Saving renders the view as it stands, so it
 * shows what the last Follow drew.
 */
#include "ChartWindow.h"

#include "ChartPoints.h"

#include "formkit/AtomicFile.h"
#include "formkit/Boundary.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "model/FleetRun.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace dispatchsim {

namespace {

// One plotted line: its legend name as UTF-8 text, and the function that reads its value from a
// minute's row. The function returns nullopt for a minute that has no value to plot.
struct LineKind {
    const char* name;
    RowValue value;
};

// In the order of ChartWindow::Line.
const LineKind kLines[ChartWindow::LineCount] = {
    {"Авто на виїзді",
     [](const MinuteStatistics& r) -> std::optional<double> { return r.carsOut; }},
    {"Авто в гаражі",
     [](const MinuteStatistics& r) -> std::optional<double> { return r.carsInGarage; }},
    {"Замовлень в черзі",
     [](const MinuteStatistics& r) -> std::optional<double> { return r.ordersWaiting; }},
    {"Виконаних замовлень",
     [](const MinuteStatistics& r) -> std::optional<double> { return r.ordersDone; }},
    {"Середнє очікування, хв",
     [](const MinuteStatistics& r) -> std::optional<double> {
         // Before the first pickup there is no average, and the division would be by zero.
         // Afterwards the cast keeps the fraction: waitSum 7 over pickedUp 2 gives 3.5.
         if (r.pickedUp == 0) {
             return std::nullopt;
         }
         return static_cast<double>(r.waitSum) / r.pickedUp;
     }},
    {"Виручка, грн.",
     [](const MinuteStatistics& r) -> std::optional<double> {
         return static_cast<double>(r.revenue);
     }},
};

// The axis is made without a parent; addAxis in the constructor hands it to the chart, which then
// owns it. The five ticks are a starting value that applyNiceNumbers in Follow may change.
QValueAxis* MakeAxis(const QString& title) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTickCount(5);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

} // namespace

ChartWindow::ChartWindow(const FleetRun& run) : run(run) {
    SetCaption(QStringLiteral("Графік роботи"));

    Chart = new QChart;
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->legend()->setAlignment(Qt::AlignBottom);
    AxisTime = MakeAxis(QStringLiteral("Час, год"));
    AxisCount = MakeAxis(QStringLiteral("Кількість; хвилини очікування"));
    AxisMoney = MakeAxis(QStringLiteral("Виручка, грн."));
    Chart->addAxis(AxisTime, Qt::AlignBottom);
    Chart->addAxis(AxisCount, Qt::AlignLeft);
    Chart->addAxis(AxisMoney, Qt::AlignRight);
    // The axes are already in the chart and each series is added before it is attached, because
    // attachAxis fails for a series or an axis the chart does not hold. Revenue gets the
    // right-hand axis; the other lines share the left one.
    for (int i = 0; i < LineCount; ++i) {
        auto* series = new QLineSeries;
        series->setName(QString::fromUtf8(kLines[i].name));
        Chart->addSeries(series);
        series->attachAxis(AxisTime);
        series->attachAxis(i == Revenue ? AxisMoney : AxisCount);
        Lines[static_cast<std::size_t>(i)] = series;
    }

    // The view takes ownership of the chart, and with it the series and axes.
    ChartView = new QChartView(Chart, this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    BtSaveChart = new QPushButton(QStringLiteral("Зберегти графік…"), this);
    BtSaveChart->setObjectName(QStringLiteral("BtSaveChart"));
    formkit::onClick(BtSaveChart, [this] { BtSaveChartClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSaveChart);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ChartView, 1);
    layout->addLayout(buttons);

    ChartView->setAccessibleName(windowTitle());
    SetOuterGeometry(380, 160, 820, 520);
}

ChartWindow::~ChartWindow() = default;

void ChartWindow::FormActivate() {
    Follow();
}

void ChartWindow::Follow() {
    const std::vector<MinuteStatistics>& rows = run.MinuteLog();
    // At most two points a pixel of the window's width, a few a pixel of the plot: what a line
    // can show, and a redraw that does not grow with the run.
    const int buckets = std::max(1, ChartView->width());
    // One maximum for each vertical axis, since several lines share the left one and it must fit
    // the highest of them.
    double highestCount = 0;
    double highestMoney = 0;
    for (int i = 0; i < LineCount; ++i) {
        // The member points is a scratch buffer, filled anew for each line and handed to its
        // series before the next pass.
        const double highest = MinMaxPoints(rows, buckets, kLines[i].value, points);
        Lines[static_cast<std::size_t>(i)]->replace(points);
        double& highestOnAxis = i == Revenue ? highestMoney : highestCount;
        highestOnAxis = std::max(highestOnAxis, highest);
    }
    const double hours = rows.empty() ? 0 : static_cast<double>(rows.back().minute) / 60.0;
    // Round ends, so that the grid lines fall on round numbers.
    const auto show = [](QValueAxis* axis, double highest) {
        // The floor of 1 keeps the range from collapsing to 0..0 when the log is empty or a line
        // has stayed at zero.
        axis->setRange(0, std::max(highest, 1.0));
        axis->applyNiceNumbers();
    };
    show(AxisTime, hours);
    show(AxisCount, highestCount);
    show(AxisMoney, highestMoney);
}

void ChartWindow::BtSaveChartClick() {
    const std::optional<QString> fileName = formkit::RunSaveDialog(this);
    if (!fileName) {
        return;
    }
    SaveChart(*fileName);
    formkit::NoteSaved(*fileName);
}

void ChartWindow::SaveChart(const QString& path) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The suffix picks the format: "day.SVG" gives SVG, while another suffix or none gives PNG.
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(ChartView->size());
        svg.setViewBox(ChartView->rect());
        svg.setTitle(windowTitle());
        // Declared after svg, so destroyed before it at the end of the block. That ends the
        // painting and completes the SVG text before buffer is read below.
        QPainter painter(&svg);
        ChartView->render(&painter);
    } else {
        ChartView->grab().save(&buffer, "PNG");
    }
    // The target is opened only once the whole image is in memory, and Commit comes last to put it
    // in place.
    formkit::AtomicFile file(path);
    file.Write(buffer.data());
    file.Commit();
}

} // namespace dispatchsim

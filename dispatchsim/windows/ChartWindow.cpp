#include "windows/ChartWindow.h"

#include "windows/ChartPoints.h"

#include "formkit/AtomicFile.h"
#include "formkit/Boundary.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "model/FleetRun.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QStringList>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace dispatchsim {

namespace {

struct LineKind {
    const char* name;
    RowValue value;
    QRgb colour;
};

// In the order of ChartWindow::Line.
const LineKind kLines[ChartWindow::LineCount] = {
    {"Авто на виїзді", [](const MinuteStatistics& r) -> std::optional<double> { return r.carsOut; },
     0x1f77b4},
    {"Авто в гаражі",
     [](const MinuteStatistics& r) -> std::optional<double> { return r.carsInGarage; }, 0x2ca02c},
    {"Замовлень в черзі",
     [](const MinuteStatistics& r) -> std::optional<double> { return r.ordersWaiting; }, 0xff7f0e},
    {"Виконаних замовлень",
     [](const MinuteStatistics& r) -> std::optional<double> { return r.ordersDone; }, 0x9467bd},
    {"Середнє очікування, хв",
     [](const MinuteStatistics& r) -> std::optional<double> {
         if (r.pickedUp == 0) {
             return std::nullopt;
         }
         return static_cast<double>(r.waitSum) / r.pickedUp;
     },
     0xd62728},
    {"Виручка, грн.",
     [](const MinuteStatistics& r) -> std::optional<double> {
         return static_cast<double>(r.revenue);
     },
     0x505050},
};

QValueAxis* MakeAxis(const QString& title, const char* labelFormat) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QString::fromLatin1(labelFormat));
    return axis;
}

// The distance of about four grid lines over 0..highest: 1, 2 or 5 times a power of ten, never
// below `smallest`.
double RoundStep(double highest, double smallest) {
    const double rough = std::max(highest / 4, smallest);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return std::max(factor * power, smallest);
        }
    }
    return std::max(10 * power, smallest);
}

// The same for hours: parts of an hour, hours that divide a day, then whole days.
double HourStep(double hours) {
    const double rough = hours / 4;
    for (const double step : {1.0 / 60, 5.0 / 60, 0.25, 0.5, 1.0, 2.0, 3.0, 6.0, 12.0, 24.0}) {
        if (step >= rough) {
            return step;
        }
    }
    return 24 * RoundStep(hours / 24, 1);
}

// Shows 0 to the first grid line at or above `highest`. The axis is changed only when its end
// moves: a change of range makes every line attached to it again, several milliseconds for a
// long run, while the round end stays the same for most redraws.
void ShowUpTo(QValueAxis* axis, double highest, double step) {
    const double end = std::max(step, std::ceil(highest / step) * step);
    if (axis->min() == 0 && axis->max() == end) {
        return;
    }
    axis->setRange(0, end);
    axis->setTickCount(static_cast<int>(std::lround(end / step)) + 1);
}

} // namespace

ChartWindow::ChartWindow(const FleetRun& run) : run(run) {
    SetCaption(QStringLiteral("Графік роботи"));
    SetClosesOnEscape(true);

    Chart = new QChart;
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->legend()->setAlignment(Qt::AlignBottom);
    AxisTime = MakeAxis(QStringLiteral("Час, год"), "%g");
    AxisCount = MakeAxis(QStringLiteral("Кількість; хвилини очікування"), "%.0f");
    AxisMoney = MakeAxis(QStringLiteral("Виручка, грн."), "%.0f");
    Chart->addAxis(AxisTime, Qt::AlignBottom);
    Chart->addAxis(AxisCount, Qt::AlignLeft);
    Chart->addAxis(AxisMoney, Qt::AlignRight);
    for (int i = 0; i < LineCount; ++i) {
        auto* series = new QLineSeries;
        series->setName(QString::fromUtf8(kLines[i].name));
        Chart->addSeries(series);
        series->attachAxis(AxisTime);
        series->attachAxis(i == Revenue ? AxisMoney : AxisCount);
        // Six lines need six colours (the theme has five); the revenue, on the other axis, dashed.
        QPen pen = series->pen();
        pen.setColor(QColor::fromRgb(kLines[i].colour));
        if (i == Revenue) {
            pen.setStyle(Qt::DashLine);
        }
        series->setPen(pen);
        Lines[static_cast<std::size_t>(i)] = series;
        for (QLegendMarker* marker : Chart->legend()->markers(series)) {
            QObject::connect(marker, &QLegendMarker::clicked, this, [this, i] {
                formkit::guarded([this, i] {
                    ShowLine(static_cast<Line>(i),
                             !Lines[static_cast<std::size_t>(i)]->isVisible());
                });
            });
        }
    }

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

    // A reader cannot see the lines; it hears which they are (their numbers are in the export).
    ChartView->setAccessibleName(windowTitle());
    QStringList names;
    for (const QLineSeries* series : Lines) {
        names << series->name();
    }
    ChartView->setAccessibleDescription(names.join(QStringLiteral(", ")));
    SetOuterGeometry(380, 160, 820, 520);
}

ChartWindow::~ChartWindow() = default;

void ChartWindow::FormActivate() {
    Follow();
}

void ChartWindow::ShowLine(Line line, bool shown) {
    QLineSeries* series = Lines[static_cast<std::size_t>(line)];
    series->setVisible(shown);
    if (line == Revenue) {
        AxisMoney->setVisible(shown); // its only line
    }
    for (QLegendMarker* marker : Chart->legend()->markers(series)) {
        // A hidden line keeps its entry, greyed, so that a click shows it again.
        marker->setVisible(true);
        QColor label = marker->labelBrush().color();
        label.setAlphaF(shown ? 1.0 : 0.35);
        marker->setLabelBrush(label);
        QColor colour = QColor::fromRgb(kLines[line].colour);
        colour.setAlphaF(shown ? 1.0 : 0.35);
        marker->setBrush(colour);
    }
    Follow();
}

void ChartWindow::Follow() {
    const MinuteRows& rows = run.MinuteLog();
    // A bucket every two pixels of the plot (of the view, before the plot is laid out), its lowest
    // and highest point: about a point a pixel, what a line can show, and a redraw that does not
    // grow with the run (after a week 5.7 ms against 9.2 ms with a bucket a pixel).
    const int plotWidth = static_cast<int>(Chart->plotArea().width());
    const int buckets = std::max(1, (plotWidth > 0 ? plotWidth : ChartView->width()) / 2);
    double highestCount = 0;
    double highestMoney = 0;
    for (int i = 0; i < LineCount; ++i) {
        QLineSeries* series = Lines[static_cast<std::size_t>(i)];
        // A hidden line is left as it is until it is shown again, and its axis fits the others.
        if (!series->isVisible()) {
            continue;
        }
        const double highest = MinMaxPoints(rows, buckets, kLines[i].value, points);
        series->replace(points);
        double& highestOnAxis = i == Revenue ? highestMoney : highestCount;
        highestOnAxis = std::max(highestOnAxis, highest);
    }
    const double hours = rows.empty() ? 0 : static_cast<double>(rows.back().minute) / 60.0;
    ShowUpTo(AxisTime, hours, HourStep(hours));
    ShowUpTo(AxisCount, highestCount, RoundStep(highestCount, 1));
    ShowUpTo(AxisMoney, highestMoney, RoundStep(highestMoney, 1));
}

void ChartWindow::BtSaveChartClick() {
    const std::optional<QString> fileName = formkit::RunSaveDialog(
        this, QStringLiteral("PNG (*.png);;SVG (*.svg)"), QStringLiteral("графік.png"));
    if (!fileName) {
        return;
    }
    SaveChart(*fileName);
    formkit::NoteSaved(*fileName);
}

void ChartWindow::SaveChart(const QString& path) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(ChartView->size());
        svg.setViewBox(ChartView->rect());
        svg.setTitle(windowTitle());
        QPainter painter(&svg);
        ChartView->render(&painter);
    } else {
        ChartView->grab().save(&buffer, "PNG");
    }
    formkit::AtomicFile file(path);
    file.Write(buffer.data());
    file.Commit();
}

} // namespace dispatchsim

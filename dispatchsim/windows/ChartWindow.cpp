#include "windows/ChartWindow.h"

#include "formkit/AtomicFile.h"
#include "formkit/Boundary.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "model/FleetRun.h"
#include "model/RunSummary.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QFont>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QStringList>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dispatchsim {

namespace {

using Value = std::optional<double>;

constexpr int kMarginLeft = 4;
constexpr int kMarginRight = 12;

Value Hourly(const ChartRows& r, std::size_t i,
             std::int64_t (*total)(const ChartRows&, std::size_t)) {
    return static_cast<double>(total(r, i) - total(r, ChartRows::HourBefore(i)));
}

struct LineKind {
    const char* name;
    ChartWindow::Panel panel;
    RowValue value;
    QRgb colour;
    Qt::PenStyle style;
};

// In the order of ChartWindow::Line.
const LineKind kLines[ChartWindow::LineCount] = {
    {"Авто на виїзді", ChartWindow::FleetPanel,
     [](const ChartRows& r, std::size_t i) -> Value { return r.rows[i].carsOut; }, 0x1f77b4,
     Qt::SolidLine},
    {"Авто в гаражі", ChartWindow::FleetPanel,
     [](const ChartRows& r, std::size_t i) -> Value { return r.rows[i].carsInGarage; }, 0x2ca02c,
     Qt::SolidLine},
    {"В черзі", ChartWindow::OrdersPanel,
     [](const ChartRows& r, std::size_t i) -> Value { return r.rows[i].ordersWaiting; }, 0xff7f0e,
     Qt::SolidLine},
    {"Виконано за останню годину", ChartWindow::OrdersPanel,
     [](const ChartRows& r, std::size_t i) -> Value {
         return Hourly(r, i, [](const ChartRows& s, std::size_t k) -> std::int64_t {
             return s.rows[k].ordersDone;
         });
     },
     0x9467bd, Qt::SolidLine},
    {"Посадок за останню годину", ChartWindow::OrdersPanel,
     [](const ChartRows& r, std::size_t i) -> Value {
         return Hourly(r, i, [](const ChartRows& s, std::size_t k) { return s.pickedUpTo[k]; });
     },
     0x17becf, Qt::DashLine},
    {"Середнє за хвилину", ChartWindow::WaitPanel,
     [](const ChartRows& r, std::size_t i) -> Value {
         const MinuteStatistics& row = r.rows[i];
         if (row.pickedUp == 0) {
             return std::nullopt;
         }
         return static_cast<double>(row.waitSum) / row.pickedUp;
     },
     0xf4a3a3, Qt::SolidLine},
    {"Середнє від початку", ChartWindow::WaitPanel,
     [](const ChartRows& r, std::size_t i) -> Value {
         if (r.pickedUpTo[i] == 0) {
             return std::nullopt;
         }
         return static_cast<double>(r.waitSumTo[i]) / static_cast<double>(r.pickedUpTo[i]);
     },
     0xd62728, Qt::SolidLine},
    {"95-й процентиль за останню годину", ChartWindow::WaitPanel,
     [](const ChartRows& r, std::size_t i) -> Value {
         if (r.pickedUpTo[i] == r.pickedUpTo[ChartRows::HourBefore(i)]) {
             return std::nullopt; // nobody picked up in the last hour
         }
         return r.rows[i].waitP95LastHour;
     },
     0x000000, Qt::DashLine},
    {"Виручка за останню годину", ChartWindow::RevenuePanel,
     [](const ChartRows& r, std::size_t i) -> Value {
         return static_cast<double>(r.rows[i].revenue - r.rows[ChartRows::HourBefore(i)].revenue);
     },
     0x505050, Qt::SolidLine},
};

// In the order of ChartWindow::Panel: what each panel shows, its axis title with the unit.
const char* const kPanelNames[ChartWindow::PanelCount] = {"Автопарк", "Замовлення", "Очікування",
                                                          "Виручка"};
const char* const kAxisTitles[ChartWindow::PanelCount] = {"авто", "замовлень", "хвилин",
                                                          "грн за годину"};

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
    // Days: each of them up to eight (a week ends on its last day), then 2, 5, 10 … days.
    const double days = hours / 24;
    return 24 * (days <= 8 ? 1 : RoundStep(days, 1));
}

// Shows 0 to the first grid line at or above `highest`. The axis is changed only when its end
// moves: a change of range makes every line attached to it again, several milliseconds for a
// long run, while the round end stays the same for most redraws.
void ShowUpTo(QValueAxis* axis, double highest, double step) {
    const double end = std::max(step, std::ceil(highest / step) * step);
    const int ticks = static_cast<int>(std::lround(end / step)) + 1;
    // The axis is made with 0 to 1 and five ticks: an end of 1 still needs its own ticks.
    if (axis->min() == 0 && axis->max() == end && axis->tickCount() == ticks) {
        return;
    }
    axis->setRange(0, end);
    axis->setTickCount(ticks);
}

// The same for a count: whole numbers, grouped by thousands, one at each grid line (a value
// axis labels its ticks by a printf format, which groups nothing, and repeats a rounded "1"
// between 0 and 1).
// Whether the labels changed.
bool ShowCountUpTo(QCategoryAxis* axis, double highest, double& shownEnd) {
    const double step = RoundStep(highest, 1);
    const double end = std::max(step, std::ceil(highest / step) * step);
    if (end == shownEnd) {
        return false;
    }
    shownEnd = end;
    for (const QString& label : axis->categoriesLabels()) {
        axis->remove(label);
    }
    axis->setStartValue(0);
    const long long ticks = std::llround(end / step);
    for (long long k = 0; k <= ticks; ++k) {
        axis->append(GroupedNumber(static_cast<double>(k) * step), static_cast<double>(k) * step);
    }
    axis->setRange(0, end);
    return true;
}

QString Decimal(double value) {
    return QLocale(QLocale::Ukrainian).toString(value, 'f', 2);
}

QString MinutesText(const std::optional<std::int64_t>& minutes) {
    return minutes ? GroupedNumber(static_cast<double>(*minutes)) + QStringLiteral(" хв")
                   : QStringLiteral("немає");
}

} // namespace

QString GroupedNumber(double value) {
    return QLocale(QLocale::Ukrainian).toString(static_cast<qlonglong>(std::llround(value)));
}

ChartWindow::Panel ChartWindow::PanelOf(Line line) {
    return kLines[line].panel;
}

ChartWindow::ChartWindow(const FleetRun& run) : run(run) {
    SetCaption(QStringLiteral("Графік роботи"));
    SetClosesOnEscape(true);

    Panels = new QWidget(this);
    Panels->setObjectName(QStringLiteral("Panels"));
    Panels->setAutoFillBackground(true);
    Panels->setBackgroundRole(QPalette::Window);
    RunTitle = new QLabel(Panels);
    RunTitle->setObjectName(QStringLiteral("RunTitle"));
    RunTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = RunTitle->font();
    titleFont.setBold(true);
    RunTitle->setFont(titleFont);
    RunTitle->setText(windowTitle());
    auto* panelsLayout = new QVBoxLayout(Panels);
    panelsLayout->setContentsMargins(0, 4, 0, 0);
    panelsLayout->setSpacing(0);
    panelsLayout->addWidget(RunTitle);

    for (int p = 0; p < PanelCount; ++p) {
        auto* chart = new QChart;
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->legend()->setAlignment(Qt::AlignTop);
        chart->setMargins(QMargins(kMarginLeft, 0, kMarginRight, 0));
        auto* time = new QValueAxis;
        time->setLabelFormat(QStringLiteral("%g"));
        auto* values = new QCategoryAxis;
        values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        values->setTitleText(QString::fromUtf8(kAxisTitles[p]));
        // One time axis for all: its numbers and title under the lowest panel only.
        if (p == PanelCount - 1) {
            time->setTitleText(QStringLiteral("Час від початку, год"));
        } else {
            time->setLabelsVisible(false);
        }
        chart->addAxis(time, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
        auto* view = new QChartView(chart, Panels);
        view->setObjectName(QStringLiteral("Panel%1").arg(p));
        view->setRenderHint(QPainter::Antialiasing);
        view->setAccessibleName(QString::fromUtf8(kPanelNames[p]));
        view->setMinimumHeight(120);
        // The lowest panel carries the time axis's numbers and title.
        panelsLayout->addWidget(view, p == PanelCount - 1 ? 13 : 10);
        Views[static_cast<std::size_t>(p)] = view;
        Charts[static_cast<std::size_t>(p)] = chart;
        AxesTime[static_cast<std::size_t>(p)] = time;
        AxesValue[static_cast<std::size_t>(p)] = values;
        // A resized window lays its plots out anew: aligned again once that is done.
        QObject::connect(chart, &QChart::plotAreaChanged, this, [this] {
            if (aligning || alignPending) {
                return;
            }
            alignPending = true;
            QTimer::singleShot(0, this, [this] { formkit::guarded([this] { alignPlots(); }); });
        });
    }
    for (int i = 0; i < LineCount; ++i) {
        const auto p = static_cast<std::size_t>(kLines[i].panel);
        auto* series = new QLineSeries;
        series->setName(QString::fromUtf8(kLines[i].name));
        Charts[p]->addSeries(series);
        series->attachAxis(AxesTime[p]);
        series->attachAxis(AxesValue[p]);
        QPen pen = series->pen();
        pen.setColor(QColor::fromRgb(kLines[i].colour));
        pen.setStyle(kLines[i].style);
        pen.setWidthF(kLines[i].style == Qt::DashLine ? 1.5 : 2);
        series->setPen(pen);
        Lines[static_cast<std::size_t>(i)] = series;
        for (QLegendMarker* marker : Charts[p]->legend()->markers(series)) {
            QObject::connect(marker, &QLegendMarker::clicked, this, [this, i] {
                formkit::guarded([this, i] {
                    ShowLine(static_cast<Line>(i),
                             !Lines[static_cast<std::size_t>(i)]->isVisible());
                });
            });
        }
    }
    axisEnds.fill(-1);

    BtSaveChart = new QPushButton(QStringLiteral("Зберегти графік…"), this);
    BtSaveChart->setObjectName(QStringLiteral("BtSaveChart"));
    formkit::onClick(BtSaveChart, [this] { BtSaveChartClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSaveChart);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panels, 1);
    layout->addLayout(buttons);

    Panels->setAccessibleName(windowTitle());
    SetOuterGeometry(380, 60, 820, 760);
}

ChartWindow::~ChartWindow() = default;

QString ChartRunName(const RunSettings& run) {
    QString name = QString::fromStdString(run.cityName);
    if (!run.cityFile.empty()) {
        name +=
            QStringLiteral(" (%1)").arg(QFileInfo(QString::fromStdString(run.cityFile)).fileName());
    }
    name += QStringLiteral(" — %1 авто, %2 пунктів, ")
                .arg(GroupedNumber(run.cars), GroupedNumber(run.points));
    QStringList orders;
    if (run.ordersPerHour) {
        orders << QStringLiteral("%1 замовлень за годину, зерно %2")
                      .arg(GroupedNumber(*run.ordersPerHour))
                      .arg(run.seed.value_or(0));
    }
    if (!run.ordersFile.empty()) {
        orders << QStringLiteral("замовлення з файлу %1")
                      .arg(QFileInfo(QString::fromStdString(run.ordersFile)).fileName());
    }
    name +=
        orders.isEmpty() ? QStringLiteral("замовлення вручну") : orders.join(QStringLiteral(", "));
    return name;
}

void ChartWindow::SetRunName(const QString& name) {
    runName = name;
    sums.Clear();
    RunTitle->setText(name.isEmpty() ? windowTitle() : name);
    Panels->setAccessibleName(RunTitle->text());
}

void ChartWindow::FormActivate() {
    Follow();
}

void ChartWindow::ShowLine(Line line, bool shown) {
    QLineSeries* series = Lines[static_cast<std::size_t>(line)];
    series->setVisible(shown);
    for (QLegendMarker* marker : Charts[kLines[line].panel]->legend()->markers(series)) {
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
    const ChartRows rows = sums.Over(run.MinuteLog());
    // A bucket every two pixels of the plot (of the view, before the plot is laid out), its lowest
    // and highest point: about a point a pixel, what a line can show, and a redraw that does not
    // grow with the run (after a week 5.7 ms against 9.2 ms with a bucket a pixel).
    const int plotWidth = static_cast<int>(Charts[0]->plotArea().width());
    const int buckets = std::max(1, (plotWidth > 0 ? plotWidth : Views[0]->width()) / 2);
    std::array<double, PanelCount> highest{};
    for (int i = 0; i < LineCount; ++i) {
        QLineSeries* series = Lines[static_cast<std::size_t>(i)];
        // A hidden line is left as it is until it is shown again, and its axis fits the others.
        if (!series->isVisible()) {
            continue;
        }
        const double top = MinMaxPoints(rows, buckets, kLines[i].value, points);
        series->replace(points);
        double& panelTop = highest[static_cast<std::size_t>(kLines[i].panel)];
        panelTop = std::max(panelTop, top);
    }
    const double hours =
        rows.rows.empty() ? 0 : static_cast<double>(rows.rows.back().minute) / 60.0;
    bool labelsChanged = false;
    for (std::size_t p = 0; p < PanelCount; ++p) {
        ShowUpTo(AxesTime[p], hours, HourStep(hours));
        labelsChanged |= ShowCountUpTo(AxesValue[p], highest[p], axisEnds[p]);
    }
    // New labels on a value axis may be wider or narrower: the plots aligned again.
    if (labelsChanged) {
        alignPlots();
    }
    describe(rows);
}

void ChartWindow::describe(const ChartRows& rows) {
    // What a reader hears of each panel: its lines' values at the last minute.
    const std::size_t last = rows.rows.empty() ? 0 : rows.rows.size() - 1;
    std::array<QStringList, PanelCount> said;
    for (int i = 0; i < LineCount && !rows.rows.empty(); ++i) {
        const Value v = kLines[i].value(rows, last);
        const bool whole = i != MeanWaitOfMinute && i != MeanWaitSinceStart;
        said[kLines[i].panel] << QString::fromUtf8(kLines[i].name) + QStringLiteral(": ") +
                                     (!v      ? QStringLiteral("немає")
                                      : whole ? GroupedNumber(*v)
                                              : Decimal(*v));
    }
    // The whole run, as its summary gives it.
    const RunFigures f = SummarizeRun(run);
    const QString mean =
        f.pickedUp == 0
            ? QStringLiteral("немає")
            : Decimal(static_cast<double>(f.waitSum) / static_cast<double>(f.pickedUp)) +
                  QStringLiteral(" хв");
    const QString summary =
        QStringLiteral("Хвилин від початку: %1. Прийнято замовлень: %2, забрано: %3, виконано: "
                       "%4, в черзі: %5. Очікування: середнє %6, медіана %7, 95-й процентиль "
                       "%8, найдовше %9. Виручка: %10 грн.")
            .arg(GroupedNumber(static_cast<double>(f.minutes)),
                 GroupedNumber(static_cast<double>(f.accepted)),
                 GroupedNumber(static_cast<double>(f.pickedUp)),
                 GroupedNumber(static_cast<double>(f.done)),
                 GroupedNumber(static_cast<double>(f.waiting)), mean, MinutesText(f.medianWait),
                 MinutesText(f.p95Wait), MinutesText(f.maxWait))
            .arg(GroupedNumber(static_cast<double>(f.revenue)));
    if (Panels->accessibleDescription() != summary) {
        Panels->setAccessibleDescription(summary);
    }
    // The panels are what a reader reaches by Tab: the first also says the whole run.
    for (std::size_t p = 0; p < PanelCount; ++p) {
        QString text = said[p].join(QStringLiteral("; "));
        if (p == 0) {
            text += QStringLiteral(". ") + summary;
        }
        if (Views[p]->accessibleDescription() != text) {
            Views[p]->setAccessibleDescription(text);
        }
    }
}

void ChartWindow::alignPlots() {
    if (aligning) {
        return;
    }
    aligning = true; // the plots' own changes below are not asked to align again
    alignPending = false;
    // Where each plot stands with the base margins; then every plot gets the narrowest span of
    // them all. Each chart is laid out at once, so nothing of this waits for the event loop.
    const auto layOut = [this](std::size_t p, int moreLeft, int moreRight) {
        Charts[p]->setMargins(QMargins(kMarginLeft + moreLeft, 0, kMarginRight + moreRight, 0));
        if (QGraphicsLayout* layout = Charts[p]->layout()) {
            layout->activate();
        }
    };
    std::array<QRectF, PanelCount> plots;
    double left = 0;
    double right = std::numeric_limits<double>::max();
    for (std::size_t p = 0; p < PanelCount; ++p) {
        layOut(p, 0, 0);
        plots[p] = Charts[p]->plotArea();
        left = std::max(left, plots[p].left());
        right = std::min(right, plots[p].right());
    }
    if (left < right) {
        for (std::size_t p = 0; p < PanelCount; ++p) {
            layOut(p, static_cast<int>(std::lround(left - plots[p].left())),
                   static_cast<int>(std::lround(plots[p].right() - right)));
        }
    }
    aligning = false;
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
        svg.setSize(Panels->size());
        svg.setViewBox(Panels->rect());
        svg.setTitle(windowTitle());
        svg.setDescription(RunTitle->text());
        QPainter painter(&svg);
        Panels->render(&painter);
    } else {
        Panels->grab().save(&buffer, "PNG");
    }
    formkit::AtomicFile file(path);
    file.Write(buffer.data());
    file.Commit();
}

} // namespace dispatchsim

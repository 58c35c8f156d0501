#pragma once

#include "windows/ChartPoints.h"

#include "model/RunSummary.h"

#include "formkit/Form.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>

class FleetRun;
class QCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;

namespace dispatchsim {

// "Графік роботи": the run's figures over simulated time, on four panels one above the other
// over the same hours, each with its own axis and unit: the fleet (cars out, cars in the
// garage), the orders (waiting; done and picked up in the last hour), the waiting time (the
// mean of the minute, the mean since the start, the 95th percentile of the last hour) and the
// revenue of the last hour. Above them, the run's name (city, cars, orders per hour, seed).
// The window follows the run it is given; however long the run, it draws about one point a
// pixel of its plot. A click on a line's entry in its panel's legend hides the line (and fits
// the panel's axis to the others) or shows it again. A screen reader hears the run's figures
// as they stand: the summary on the panels' frame, each panel's figures on the panel.
class ChartWindow : public formkit::Form {
public:
    explicit ChartWindow(const FleetRun& run);
    ~ChartWindow() override;

    // The run's name for the title (empty: none). A new run, or new orders of the same run:
    // what was summed of the rows is summed again.
    void SetRunName(const QString& name);
    // Draws the run as it stands now.
    void Follow();
    void BtSaveChartClick();
    // Writes every panel with the title, as the window shows them, in one picture: SVG when the
    // name ends in ".svg", PNG otherwise, whole or not at all.
    void SaveChart(const QString& path);

    enum Panel { FleetPanel, OrdersPanel, WaitPanel, RevenuePanel, PanelCount };
    // The lines, panel after panel, in the legends' order.
    enum Line {
        CarsOut,
        CarsInGarage,
        OrdersWaiting,
        DoneLastHour,
        PickedUpLastHour,
        MeanWaitOfMinute,
        MeanWaitSinceStart,
        WaitP95LastHour,
        RevenueLastHour,
        LineCount
    };
    static Panel PanelOf(Line line);

    // What a click on the line's legend entry does.
    void ShowLine(Line line, bool shown);

    // The panels with the title: what is saved.
    QWidget* Panels;
    QLabel* RunTitle;
    std::array<QChartView*, PanelCount> Views;
    std::array<QChart*, PanelCount> Charts;
    std::array<QValueAxis*, PanelCount> AxesTime;
    std::array<QCategoryAxis*, PanelCount> AxesValue;
    std::array<QLineSeries*, LineCount> Lines;
    QPushButton* BtSaveChart;

protected:
    void FormActivate() override;

private:
    // Every panel's plot starts where the widest axis labels leave room, so that one hour stands
    // at the same place on all of them.
    void alignPlots();
    void describe(const ChartRows& rows);

    const FleetRun& run;
    QString runName;
    RunningSums sums;
    std::array<double, PanelCount> axisEnds{}; // the value axes' ends as they were last set
    bool aligning = false;
    bool alignPending = false;
    QList<QPointF> points; // kept from one redraw to the next for its storage
};

// The run as the chart's title names it: the city (its file), the cars and points, and where the
// orders come from: by themselves (their rate and seed), from a file, or typed.
QString ChartRunName(const RunSettings& run);

// A whole number with the thousands grouped as the program's users write them ("12 500").
QString GroupedNumber(double value);

} // namespace dispatchsim

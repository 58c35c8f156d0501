#pragma once

#include "formkit/Form.h"

#include <QList>
#include <QPointF>

#include <array>

class FleetRun;
class QChart;
class QChartView;
class QLineSeries;
class QPushButton;
class QValueAxis;

namespace dispatchsim {

// "Графік роботи": the run's figures over simulated time, minute by minute as the statistics
// labels showed them: cars out, cars in the garage, orders waiting, orders done and the mean
// waiting time on one axis, the revenue on its own. The window follows the run it is given;
// however long the run, it draws about one point a pixel of its plot. A click on a line's
// entry in the legend hides the line (and fits its axis to the others) or shows it again, so
// that the waiting time can be read beside a fleet of thousands.
class ChartWindow : public formkit::Form {
public:
    explicit ChartWindow(const FleetRun& run);
    ~ChartWindow() override;

    // Draws the run as it stands now.
    void Follow();
    void BtSaveChartClick();
    // Writes the chart as the window shows it: SVG when the name ends in ".svg", PNG otherwise,
    // whole or not at all.
    void SaveChart(const QString& path);

    // The lines, in the legend's order.
    enum Line { CarsOut, CarsInGarage, OrdersWaiting, OrdersDone, MeanWait, Revenue, LineCount };

    // What a click on the line's legend entry does.
    void ShowLine(Line line, bool shown);

    QChartView* ChartView;
    QChart* Chart;
    std::array<QLineSeries*, LineCount> Lines;
    QValueAxis* AxisTime;
    QValueAxis* AxisCount;
    QValueAxis* AxisMoney;
    QPushButton* BtSaveChart;

protected:
    void FormActivate() override;

private:
    const FleetRun& run;
    QList<QPointF> points; // kept from one redraw to the next for its storage
};

} // namespace dispatchsim

#pragma once

#include "files/CityText.h"
#include "files/TextFiles.h"
#include "model/RunSummary.h"
#include "study/Experiment.h"

#include "formkit/Form.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QAreaSeries;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QScatterSeries;
class QTableView;
class QTimer;
class QValueAxis;

namespace formkit {
class SpinEdit;
} // namespace formkit

namespace dispatchsim {

// "Експеримент": the current city run many times on every core, each run the one `dispatchsim
// --run` makes: the fleet from, to and by a step, lists of orders an hour and of fees, seeds a
// point from one master seed, the minutes of each run. While it runs: a progress bar, the time
// left, a cancel. Its result: the mean (or 95th percentile) wait against the fleet with the
// spread over the seeds as a band and a line for each rate and fee, a table, the smallest fleet
// that keeps within a bound, and the table exported as the summary table.
class ExperimentRows;

class ExperimentWindow : public formkit::Form {
public:
    ExperimentWindow();
    ~ExperimentWindow() override;

    // The city to experiment on, as the configuration window holds it now, and what its fields
    // propose (the cars and the fee).
    void SetCity(std::shared_ptr<const CityText> city, const RunSettings& base, int cars, int fee);

    void BtStartClick();
    void BtCancelClick();
    void BtExportClick();
    // The runs' progress and results shown as they stand; the window's timer calls it ten times
    // a second while the runs go on.
    void ShowProgress();
    // Writes the summary table of the runs ended so far.
    void WriteTable(const QString& path) const;
    // The experiment under way or ended (none before the first start).
    Experiment* Runs() { return experiment.get(); }

    // The smallest fleet of one line (a rate and a fee) from which on the wait of every seed
    // stays within the bound, at that fleet and every larger one of the experiment; none when no
    // fleet does. `p95`: the 95th percentile instead of the mean.
    static std::optional<int> SmallestFleet(const std::vector<ExperimentResult>& line, double bound,
                                            bool p95);

    formkit::SpinEdit* SeCarsFrom;
    formkit::SpinEdit* SeCarsTo;
    formkit::SpinEdit* SeCarsStep;
    QLineEdit* EdRates;
    QLineEdit* EdFees;
    formkit::SpinEdit* SeReplications;
    formkit::SpinEdit* SeMasterSeed;
    QLabel* LbSeeds;
    formkit::SpinEdit* SeMinutes;
    QLineEdit* EdBound;
    QComboBox* CbMeasure; // 0: the mean wait, 1: the 95th percentile
    QPushButton* BtStart;
    QPushButton* BtCancel;
    QPushButton* BtExport;
    QProgressBar* Progress;
    QLabel* LbTimeLeft;
    QLabel* LbAnswer;
    QChartView* ChartView;
    QChart* Chart;
    QValueAxis* AxisCars;
    QValueAxis* AxisWait;
    QTableView* Table;
    QTimer* Poll;

protected:
    void FormClose() override;

private:
    void showSeeds();
    void showResults(const std::vector<std::optional<ExperimentResult>>& results, bool withTable);
    void enableInputs(bool enabled);
    void writeTable(const TextSink& sink) const;

    std::unique_ptr<ExperimentRows> rows;
    std::shared_ptr<const CityText> city;
    RunSettings base;
    std::unique_ptr<Experiment> experiment;
    std::vector<RunSettings> runs;
    QElapsedTimer clock;
    std::size_t shownResults = std::size_t(-1);
    bool shownFinished = false;
};

} // namespace dispatchsim

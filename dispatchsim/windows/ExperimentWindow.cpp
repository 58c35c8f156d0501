/*
 * Lets a user plan a series of simulation runs over fleet sizes, order rates, fees and seeds,
 * starts them, and shows waiting time against fleet size as a chart, a table and a sentence naming
 * the smallest sufficient fleet. BtStartClick checks the fields, builds the plan and starts the
 * experiment; from then on a timer calls ShowProgress, which reads the experiment's state and
 * hands new results to showResults. That method rebuilds the chart, the answer and the table from
 * the results each time, so a changed bound or measure needs no new runs. The list of planned runs
 * stays beside the experiment to fix the chart's fleet axis, and the last count and end shown are
 * remembered so that a tick without news redraws nothing. The inputs are locked from the start of
 * an experiment until its end has been shown.
 */
#include "windows/ExperimentWindow.h"

#include "windows/ChartWindow.h"
#include "windows/RunFiles.h"

#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/SpinEdit.h"

#include <QAbstractTableModel>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace dispatchsim {

namespace {

// The largest fleet a run takes, as on the command line, and the most runs one experiment makes.
constexpr int kMaxCars = 100000;
constexpr std::size_t kMaxRuns = 10000;

const QRgb kLineColours[] = {0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd, 0xff7f0e,
                             0x8c564b, 0xe377c2, 0x17becf, 0x7f7f7f, 0xbcbd22};

// Whole numbers separated by commas, semicolons or spaces, each within min..max; none when any
// is not.
std::optional<std::vector<int>> NumberList(const QString& text, int min, int max) {
    std::vector<int> numbers;
    // A run of separators counts as one and empty pieces are skipped, so "3000; , 6000," gives
    // 3000 and 6000. One bad piece, such as "2.5", refuses the whole list rather than dropping
    // that piece. Repeated numbers are kept.
    for (const QString& piece :
         text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.toInt(&ok);
        if (!ok || n < min || n > max) {
            return std::nullopt;
        }
        numbers.push_back(n);
    }
    if (numbers.empty()) {
        return std::nullopt;
    }
    return numbers;
}

// The wait a line shows of a run: its mean, or its 95th percentile; none without pickups.
std::optional<double> WaitOf(const RunFigures& figures, bool p95) {
    if (figures.pickedUp == 0) {
        return std::nullopt;
    }
    // The percentile is dereferenced unchecked: this relies on figures with at least one pickup
    // having it set.
    if (p95) {
        return static_cast<double>(*figures.p95Wait);
    }
    return static_cast<double>(figures.waitSum) / static_cast<double>(figures.pickedUp);
}

// Two decimals with the Ukrainian decimal comma: 7.5 gives "7,50".
QString Decimal(double value) {
    return QLocale(QLocale::Ukrainian).toString(value, 'f', 2);
}

// Both the chart's legend and the answer below it use this name, so a line can be found in either
// by the same words.
QString LineName(const RunSettings& run) {
    return QStringLiteral("%1 замовлень за годину, плата %2")
        .arg(GroupedNumber(run.ordersPerHour.value_or(0)), GroupedNumber(run.fee));
}

// Rounds up to whole seconds first, so 59.2 becomes 60 and reads as 1 minute 0 seconds, and a
// fraction of a second left does not show as 0. There is no unit above minutes: an hour is 60
// minutes 0 seconds.
QString DurationText(double seconds) {
    const auto whole = static_cast<long long>(std::ceil(seconds));
    if (whole < 60) {
        return QStringLiteral("%1 с").arg(whole);
    }
    return QStringLiteral("%1 хв %2 с").arg(whole / 60).arg(whole % 60);
}

// The table's columns: what a student reads of each run (the export has every column of the
// summary table).
const char* const kColumns[] = {"Авто",
                                "Замовлень за годину",
                                "Плата",
                                "Зерно",
                                "Середнє, хв",
                                "Медіана, хв",
                                "95-й процентиль, хв",
                                "Найдовше, хв",
                                "Виконано",
                                "В черзі",
                                "Частка на виїзді",
                                "Виручка за годину"};

// A missing figure gives an empty cell, which keeps it apart from a real 0.
QString Optional(const std::optional<std::int64_t>& value) {
    return value ? GroupedNumber(static_cast<double>(*value)) : QString();
}

} // namespace

// The runs ended, a row each, in the table's columns; a cell's text is made when it is shown.
class ExperimentRows final : public QAbstractTableModel {
public:
    // Both vectors must have the same length, as data() looks up newBold by the row's index
    // without a check of its own. The swap stands between the reset calls so that an attached view
    // drops what it knew of the old rows.
    void Show(std::vector<ExperimentResult> newRows, std::vector<bool> newBold) {
        beginResetModel();
        rows = std::move(newRows);
        bold = std::move(newBold);
        endResetModel();
    }
    bool Empty() const { return rows.empty(); }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A valid parent is a cell, and cells of a flat table have no children.
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(std::size(kColumns));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < static_cast<int>(std::size(kColumns))) {
            return QString::fromUtf8(kColumns[section]);
        }
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The row is checked here because it indexes the vectors; an unknown column falls to the
        // default branch of Cell and gives an empty value.
        if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) {
            return {};
        }
        const auto row = static_cast<std::size_t>(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return Cell(rows[row], index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            if (bold[row]) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
        }
    }

private:
    static QString Cell(const ExperimentResult& result, int column) {
        const RunSettings& s = result.settings;
        const RunFigures& f = result.figures;
        // The case numbers are positions in kColumns, so a column added, removed or moved there
        // must change here too.
        switch (column) {
        case 0:
            return GroupedNumber(s.cars);
        case 1:
            return GroupedNumber(s.ordersPerHour.value_or(0));
        case 2:
            return GroupedNumber(s.fee);
        case 3:
            return QString::number(s.seed.value_or(0));
        case 4:
            // The text comes with a decimal point; the comma makes it match the cells formatted
            // through the Ukrainian locale.
            return QString::fromStdString(f.MeanWaitText()).replace(u'.', u',');
        case 5:
            return Optional(f.medianWait);
        case 6:
            return Optional(f.p95Wait);
        case 7:
            return Optional(f.maxWait);
        case 8:
            return GroupedNumber(static_cast<double>(f.done));
        case 9:
            return GroupedNumber(static_cast<double>(f.waiting));
        case 10:
            return QString::fromStdString(f.CarsOutShareText()).replace(u'.', u',');
        case 11:
            // A run of no minutes has no hourly revenue and leaves the cell empty. Otherwise the
            // text is parsed back to a number, which needs a decimal point in it, so that the
            // locale can group the thousands and write the comma.
            return f.minutes == 0
                       ? QString()
                       : QLocale(QLocale::Ukrainian)
                             .toString(QString::fromStdString(f.RevenuePerHourText()).toDouble(),
                                       'f', 2);
        default:
            return {};
        }
    }

    std::vector<ExperimentResult> rows;
    // bold[i] belongs to rows[i].
    std::vector<bool> bold;
};

// Builds the controls with their starting values, then lays them out, and connects the signals
// near the end, so that filling the fields and the measure list sets off none of these handlers.
// The seeds label is then filled by a direct call.
ExperimentWindow::ExperimentWindow() {
    using namespace formkit::controls;
    setObjectName(QStringLiteral("ExperimentWindow"));
    SetCaption(QStringLiteral("Експеримент"));
    SetClosesOnEscape(true);
    formkit::SetBackground(this, formkit::SystemColor::BtnFace);

    // The position is left at 0, 0 because the grid below places the field.
    const auto spin = [this](const char* name, int value, int min, int max) {
        formkit::SpinEdit* edit = SpinEdit(this, name, {0, 0, 90, 22}, value);
        edit->SetBounds(min, max);
        return edit;
    };
    SeCarsFrom = spin("SeCarsFrom", 100, 1, kMaxCars);
    SeCarsTo = spin("SeCarsTo", 1000, 1, kMaxCars);
    SeCarsStep = spin("SeCarsStep", 100, 1, kMaxCars);
    EdRates = Edit(this, "EdRates", {0, 0, 160, 22}, "3000");
    EdFees = Edit(this, "EdFees", {0, 0, 160, 22}, "2");
    SeReplications = spin("SeReplications", 3, 1, 100);
    SeMasterSeed = spin("SeMasterSeed", 1, 0, INT_MAX);
    LbSeeds = new QLabel(this);
    LbSeeds->setObjectName(QStringLiteral("LbSeeds"));
    SeMinutes = spin("SeMinutes", 1440, 1, 1000000);
    EdBound = Edit(this, "EdBound", {0, 0, 90, 22}, "5");
    CbMeasure = new QComboBox(this);
    CbMeasure->setObjectName(QStringLiteral("CbMeasure"));
    CbMeasure->addItems(
        {QStringLiteral("середнє очікування"), QStringLiteral("95-й процентиль очікування")});
    BtStart = Button(this, "BtStart", {0, 0, 100, 25}, "Почати");
    BtCancel = Button(this, "BtCancel", {0, 0, 100, 25}, "Скасувати");
    BtExport = Button(this, "BtExport", {0, 0, 120, 25}, "Експорт CSV…");
    BtCancel->setEnabled(false);
    BtExport->setEnabled(false);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    // The bar counts thousandths of the work, not runs, so it can move while a long run is still
    // under way. ShowProgress sets both the value and the text.
    Progress->setRange(0, 1000);
    Progress->setValue(0);
    Progress->setAccessibleName(QStringLiteral("Виконано прогонів"));
    LbTimeLeft = new QLabel(this);
    LbTimeLeft->setObjectName(QStringLiteral("LbTimeLeft"));
    LbAnswer = new QLabel(this);
    LbAnswer->setObjectName(QStringLiteral("LbAnswer"));
    LbAnswer->setWordWrap(true);
    LbAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout;
    // Puts a caption in column c and its field in column c + 1, so fields in one row start at
    // columns 0, 2 and 4. The buddy link ties the caption to its field.
    const auto row = [this, grid](int r, int c, const char* caption, QWidget* field) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, r, c);
        grid->addWidget(field, r, c + 1);
    };
    row(0, 0, "Авто від:", SeCarsFrom);
    row(0, 2, "до:", SeCarsTo);
    row(0, 4, "крок:", SeCarsStep);
    row(1, 0, "Замовлень за годину:", EdRates);
    row(1, 2, "Плата за 1 км:", EdFees);
    row(2, 0, "Повторів (зерен):", SeReplications);
    row(2, 2, "Головне зерно:", SeMasterSeed);
    grid->addWidget(LbSeeds, 2, 4, 1, 2);
    row(3, 0, "Хвилин кожного прогону:", SeMinutes);
    row(3, 2, "Межа, хв:", EdBound);
    row(3, 4, "за:", CbMeasure);
    EdRates->setToolTip(QStringLiteral("Через кому: 3000, 6000"));
    EdFees->setToolTip(QStringLiteral("Через кому: 2, 5"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtStart);
    buttons->addWidget(BtCancel);
    buttons->addWidget(Progress, 1);
    buttons->addWidget(LbTimeLeft);
    buttons->addWidget(BtExport);

    Chart = new QChart;
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->legend()->setAlignment(Qt::AlignTop);
    AxisCars = new QValueAxis;
    AxisCars->setTitleText(QStringLiteral("Авто"));
    AxisCars->setLabelFormat(QStringLiteral("%.0f"));
    AxisWait = new QValueAxis;
    AxisWait->setTitleText(QStringLiteral("Очікування, хв"));
    AxisWait->setLabelFormat(QStringLiteral("%g"));
    Chart->addAxis(AxisCars, Qt::AlignBottom);
    Chart->addAxis(AxisWait, Qt::AlignLeft);
    ChartView = new QChartView(Chart, this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setAccessibleName(QStringLiteral("Графік експерименту"));

    // The window owns the model through this pointer, not through a Qt parent, which is why the
    // destructor has to detach it from the table.
    rows = std::make_unique<ExperimentRows>();
    Table = new QTableView(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setAccessibleName(QStringLiteral("Прогони"));
    Table->setModel(rows.get());
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->setVisible(false);
    Table->resizeColumnsToContents();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(ChartView, 3);
    layout->addWidget(LbAnswer);
    layout->addWidget(Table, 2);

    // Only made here: BtStartClick starts it and ShowProgress stops it once the experiment has
    // finished.
    Poll = new QTimer(this);
    Poll->setInterval(100);
    QObject::connect(Poll, &QTimer::timeout, this,
                     [this] { formkit::guarded([this] { ShowProgress(); }); });
    formkit::onClick(BtStart, [this] { BtStartClick(); });
    formkit::onClick(BtCancel, [this] { BtCancelClick(); });
    formkit::onClick(BtExport, [this] { BtExportClick(); });
    const auto seeds = [this] { formkit::guarded([this] { showSeeds(); }); };
    QObject::connect(SeReplications, &QAbstractSpinBox::editingFinished, this, seeds);
    QObject::connect(SeMasterSeed, &QAbstractSpinBox::editingFinished, this, seeds);
    // The bound and the measure change how results are read, not the runs, so an edit redraws from
    // what the experiment already holds. Before the first experiment there is nothing to draw.
    const auto redraw = [this] {
        formkit::guarded([this] {
            if (experiment) {
                showResults(experiment->Results(), experiment->State().finished);
            }
        });
    };
    QObject::connect(EdBound, &QLineEdit::editingFinished, this, redraw);
    QObject::connect(CbMeasure, &QComboBox::currentIndexChanged, this, redraw);
    showSeeds();
    SetOuterGeometry(200, 40, 980, 800);
}

ExperimentWindow::~ExperimentWindow() {
    Table->setModel(nullptr); // the rows go before the view
}

void ExperimentWindow::SetCity(std::shared_ptr<const CityText> newCity, const RunSettings& newBase,
                               int cars, int fee) {
    if (experiment && !experiment->State().finished) {
        return; // the runs under way keep their city
    }
    city = std::move(newCity);
    base = newBase;
    SetCaption(QStringLiteral("Експеримент — %1").arg(QString::fromStdString(base.cityName)));
    // Proposes a range around the given fleet, but only until a first experiment exists;
    // afterwards the user's own entries stay. For 200 cars it is 100 to 400 by 20, that is 16
    // fleets. The lower limits matter for tiny fleets: 1 car gives 1 to 2 by 1, where plain
    // division would give a start and a step of 0.
    if (!experiment) {
        SeCarsFrom->SetValue(std::max(1, cars / 2));
        SeCarsTo->SetValue(std::min(kMaxCars, std::max(1, cars * 2)));
        SeCarsStep->SetValue(std::max(1, cars / 10));
        EdFees->setText(QString::number(fee));
    }
}

void ExperimentWindow::showSeeds() {
    QStringList seeds;
    // The values are clamped because this also runs outside the range check of BtStartClick; a
    // negative master seed would otherwise turn into a huge unsigned number.
    for (const std::uint64_t seed :
         ExperimentSeeds(static_cast<std::uint64_t>(std::max(0, SeMasterSeed->Value())),
                         std::clamp(SeReplications->Value(), 1, 100))) {
        seeds << QString::number(seed);
    }
    LbSeeds->setText(QStringLiteral("Зерна: ") + seeds.join(QStringLiteral(", ")));
}

// Switches the window between planning and running, with Cancel the reverse of the rest. The bound
// and the measure are left out, as they may change while runs go on. Export is left to the
// callers, since it depends on whether any run has ended.
void ExperimentWindow::enableInputs(bool enabled) {
    for (QWidget* input :
         std::initializer_list<QWidget*>{SeCarsFrom, SeCarsTo, SeCarsStep, EdRates, EdFees,
                                         SeReplications, SeMasterSeed, SeMinutes, BtStart}) {
        input->setEnabled(enabled);
    }
    BtCancel->setEnabled(!enabled);
}

// All checks come before the old experiment is touched, so a refused entry leaves the earlier
// results on show. Without a city there is nothing to simulate and the click does nothing.
void ExperimentWindow::BtStartClick() {
    if (!city) {
        return;
    }
    showSeeds();
    if (const QString refusal =
            formkit::OutOfRangeMessages({{SeCarsFrom, QStringLiteral("Авто від")},
                                         {SeCarsTo, QStringLiteral("до")},
                                         {SeCarsStep, QStringLiteral("крок")},
                                         {SeReplications, QStringLiteral("Повторів")},
                                         {SeMasterSeed, QStringLiteral("Головне зерно")},
                                         {SeMinutes, QStringLiteral("Хвилин")}});
        !refusal.isEmpty()) {
        formkit::ShowMessage(this, refusal);
        return;
    }
    const std::optional<std::vector<int>> rates = NumberList(EdRates->text(), 0, 100000);
    if (!rates) {
        formkit::ShowMessage(this, QStringLiteral("«Замовлень за годину» — цілі числа від 0 до "
                                                  "100000 через кому"));
        return;
    }
    // A fee has no limits but those of int, so negative ones are accepted too.
    const std::optional<std::vector<int>> fees = NumberList(EdFees->text(), INT_MIN, INT_MAX);
    if (!fees) {
        formkit::ShowMessage(this, QStringLiteral("«Плата за 1 км» — цілі числа через кому"));
        return;
    }
    // The count below relies on this order: from 300 to 200 by 50 would give (200 - 300) / 50 + 1
    // = -1, which turns into an enormous unsigned number.
    if (SeCarsFrom->Value() > SeCarsTo->Value()) {
        formkit::ShowMessage(this, QStringLiteral("«Авто від» не може бути більше, ніж «до»"));
        return;
    }
    ExperimentPlan plan;
    plan.base = base;
    plan.base.minutes = SeMinutes->Value();
    plan.carsFrom = SeCarsFrom->Value();
    plan.carsTo = SeCarsTo->Value();
    plan.carsStep = SeCarsStep->Value();
    plan.ordersPerHour = *rates;
    plan.fees = *fees;
    plan.replications = SeReplications->Value();
    plan.masterSeed = static_cast<std::uint64_t>(SeMasterSeed->Value());
    // The division drops an incomplete last step: 100 to 950 by 100 is 850 / 100 + 1 = 9 fleets.
    // The starting values give 10 fleets, one rate, one fee and 3 seeds, so 30 runs. The step is
    // at least 1 after the range check. Counting first means that a plan far too large is refused
    // before its list of runs is built.
    const std::size_t count =
        rates->size() * fees->size() * static_cast<std::size_t>(plan.replications) *
        static_cast<std::size_t>((plan.carsTo - plan.carsFrom) / plan.carsStep + 1);
    if (count > kMaxRuns) {
        formkit::ShowMessage(this, QStringLiteral("Забагато прогонів: %1 (щонайбільше %2)")
                                       .arg(GroupedNumber(static_cast<double>(count)),
                                            GroupedNumber(static_cast<double>(kMaxRuns))));
        return;
    }
    // Kept as a member for showResults, which takes the chart's fleet range from the planned runs,
    // ended or not.
    runs = ExperimentRuns(plan);
    experiment.reset(); // an earlier experiment has ended: its threads are gone
    experiment = std::make_unique<Experiment>(city, runs);
    // No number of ended runs equals this value, so the first ShowProgress redraws even with no
    // results yet and clears the previous experiment's chart.
    shownResults = std::size_t(-1);
    shownFinished = false;
    rows->Show({}, {});
    LbAnswer->clear();
    enableInputs(false);
    BtExport->setEnabled(false);
    clock.start();
    experiment->Start();
    // The timer must start before the direct call below. If that call already found the experiment
    // finished it would stop the timer, and a later start would leave it ticking with nothing to
    // follow.
    Poll->start();
    ShowProgress();
}

void ExperimentWindow::BtCancelClick() {
    if (experiment) {
        // This only asks for the end. The inputs stay locked until ShowProgress sees the finished
        // state, here or at a later tick.
        experiment->Cancel();
        ShowProgress();
    }
}

// Brings the window up to the experiment's present state. It may be called at any time and as
// often as wished: drawing and the closing steps each depend on what was shown before.
void ExperimentWindow::ShowProgress() {
    if (!experiment) {
        return;
    }
    const Experiment::Progress state = experiment->State();
    // Measured in simulated minutes over all runs: 10800 of 43200 gives 0.25 and a bar value of
    // 250. With no minutes to simulate the share is 1, which avoids dividing by zero.
    const double share = state.minutes == 0 ? 1.0
                                            : static_cast<double>(state.minutesDone) /
                                                  static_cast<double>(state.minutes);
    Progress->setValue(static_cast<int>(std::lround(1000 * share)));
    Progress->setFormat(QStringLiteral("%1 з %2 прогонів")
                            .arg(GroupedNumber(state.runsDone), GroupedNumber(state.runs)));
    if (state.finished) {
        LbTimeLeft->setText(
            state.cancelled
                ? QStringLiteral("Скасовано")
                : QStringLiteral("Готово за %1").arg(DurationText(clock.elapsed() / 1000.0)));
    } else if (share > 0) {
        // Assumes the rest goes at the average pace so far: 30 seconds for a share of 0.25 leaves
        // 30 * 0.75 / 0.25 = 90 seconds. The branch needs a share above 0 for this division.
        const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
        LbTimeLeft->setText(
            QStringLiteral("Залишилось: %1").arg(DurationText(elapsed * (1 - share) / share)));
    } else {
        LbTimeLeft->setText(QStringLiteral("Залишилось: …"));
    }
    // The results are read after the state. The other way round, a run ending between the two
    // calls could be missing from the last redraw, as a finished state stops the timer.
    const std::vector<std::optional<ExperimentResult>> results = experiment->Results();
    const auto ended = static_cast<std::size_t>(
        std::count_if(results.begin(), results.end(), [](const auto& r) { return r.has_value(); }));
    // A redraw rebuilds every series, so ticks that bring no newly ended run skip it. The end
    // forces one more even if the count stands still, because only then are the table's columns
    // fitted.
    if (ended != shownResults || state.finished != shownFinished) {
        shownResults = ended;
        showResults(results, state.finished);
    }
    // Runs once for each experiment, since shownFinished stays set until the next start. The timer
    // and the inputs are dealt with before an error is reported.
    if (state.finished && !shownFinished) {
        shownFinished = true;
        Poll->stop();
        enableInputs(true);
        // A cancelled experiment can be exported as well, with the runs that ended.
        BtExport->setEnabled(ended > 0);
        if (!state.error.empty()) {
            formkit::ShowMessage(this, QString::fromStdString(state.error));
        }
    }
}

// Finds the fleet from which every larger one tested also keeps within the bound, not simply the
// smallest that does. If 200, 400 and 500 cars pass but 100 and 300 fail, the answer is 400. There
// is none when the largest fleet fails or the line is empty.
std::optional<int> ExperimentWindow::SmallestFleet(const std::vector<ExperimentResult>& line,
                                                   double bound, bool p95) {
    // By fleet: whether every seed of it keeps within the bound.
    std::map<int, bool> within;
    for (const ExperimentResult& result : line) {
        const std::optional<double> wait = WaitOf(result.figures, p95);
        // A wait equal to the bound passes. A run without pickups has no wait and counts as
        // failing.
        const bool ok = wait && *wait <= bound;
        // The first seed of a fleet sets its entry; each further one can turn it to false but not
        // back to true.
        const auto [it, added] = within.emplace(result.settings.cars, ok);
        if (!added) {
            it->second = it->second && ok;
        }
    }
    std::optional<int> smallest;
    // The map is sorted by fleet, so this walks from the largest down and stops at the first that
    // fails.
    for (auto it = within.rbegin(); it != within.rend() && it->second; ++it) {
        smallest = it->first;
    }
    return smallest;
}

// Draws everything anew from the results, in which an empty entry is a run that has not ended. The
// table's rows are replaced on each call; withTable decides only whether its columns are fitted to
// them.
void ExperimentWindow::showResults(const std::vector<std::optional<ExperimentResult>>& results,
                                   bool withTable) {
    const bool p95 = CbMeasure->currentIndex() == 1;
    bool boundOk = false;
    // Accepts both "7,5" and "7.5". Text that is no number leaves boundOk false: then there is no
    // bound line, no mark and no bold row, and the answer gives way to a hint.
    const double bound = EdBound->text().trimmed().replace(u',', u'.').toDouble(&boundOk);

    // The lines, by rate and fee, in the order of the runs.
    std::vector<std::vector<ExperimentResult>> lines;
    // keys[l] is the rate and fee of lines[l]; the two grow together, so a position found in one
    // is valid in the other.
    std::vector<std::pair<int, int>> keys;
    for (const std::optional<ExperimentResult>& result : results) {
        if (!result) {
            continue;
        }
        const std::pair key{result->settings.ordersPerHour.value_or(0), result->settings.fee};
        const auto found = std::find(keys.begin(), keys.end(), key);
        if (found == keys.end()) {
            keys.push_back(key);
            lines.emplace_back();
            lines.back().push_back(*result);
        } else {
            lines[static_cast<std::size_t>(found - keys.begin())].push_back(*result);
        }
    }

    // The chart deletes the series it drops, so no pointer to a series may be kept from one call
    // to the next.
    Chart->removeAllSeries();
    // Starting from the bound keeps its line inside the wait axis even when all waits lie far
    // below it.
    double highest = boundOk ? bound : 0;
    // The range covers all planned fleets, so the axis stays put while results come in.
    int fewest = runs.empty() ? 0 : runs.front().cars;
    int most = fewest;
    for (const RunSettings& run : runs) {
        fewest = std::min(fewest, run.cars);
        most = std::max(most, run.cars);
    }
    QStringList answers;
    std::vector<std::pair<int, int>> marked; // (line, cars)
    // One series gathers the marks of all lines and so has a single legend entry. It joins the
    // chart after the lines.
    auto* marks = new QScatterSeries;
    marks->setName(QStringLiteral("Найменший автопарк у межах"));
    marks->setMarkerSize(11);
    marks->setColor(Qt::black);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // By fleet: the mean over the seeds, the lowest and the highest.
        std::map<int, std::vector<double>> byCars;
        for (const ExperimentResult& result : lines[l]) {
            // Runs without pickups add nothing here, and a fleet gets its entry with its first
            // wait. Each list in byCars therefore has at least one value, which the mean and the
            // two extremes below rely on.
            if (const std::optional<double> wait = WaitOf(result.figures, p95)) {
                byCars[result.settings.cars].push_back(*wait);
            }
        }
        auto* mean = new QLineSeries;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        for (const auto& [cars, waits] : byCars) {
            double sum = 0;
            for (const double w : waits) {
                sum += w;
            }
            // Waits of 4, 5 and 9 minutes give a point at 6 in a band from 4 to 9. With a bound of
            // 6 the point touches the bound, yet the fleet does not pass, as SmallestFleet looks
            // at each seed and not at the mean.
            const double average = sum / static_cast<double>(waits.size());
            mean->append(cars, average);
            lower->append(cars, *std::min_element(waits.begin(), waits.end()));
            upper->append(cars, *std::max_element(waits.begin(), waits.end()));
            highest = std::max(highest, *std::max_element(waits.begin(), waits.end()));
        }
        // The colours start again after the last one: with ten of them, the eleventh line looks
        // like the first.
        const QColor colour = QColor::fromRgb(kLineColours[l % std::size(kLineColours)]);
        auto* band = new QAreaSeries(upper, lower);
        // An area series does not own its edges: they go with it when the chart drops it.
        upper->setParent(band);
        lower->setParent(band);
        QColor fill = colour;
        fill.setAlphaF(0.2);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        // A series has to be in the chart before an axis can be attached to it, hence this order
        // for each series here. The band goes in before its mean line so that the line is drawn
        // over it.
        Chart->addSeries(band);
        band->attachAxis(AxisCars);
        band->attachAxis(AxisWait);
        // The band explains itself beside its line, so the legend keeps one entry for the pair.
        for (QLegendMarker* marker : Chart->legend()->markers(band)) {
            marker->setVisible(false);
        }
        mean->setName(LineName(lines[l].front().settings));
        QPen pen(colour);
        pen.setWidthF(2);
        mean->setPen(pen);
        mean->setPointsVisible(true);
        Chart->addSeries(mean);
        mean->attachAxis(AxisCars);
        mean->attachAxis(AxisWait);
        if (boundOk) {
            const std::optional<int> smallest = SmallestFleet(lines[l], bound, p95);
            answers << LineName(lines[l].front().settings) + QStringLiteral(": ") +
                           (smallest ? GroupedNumber(*smallest) + QStringLiteral(" авто")
                                     : QStringLiteral("жоден"));
            if (smallest) {
                marked.emplace_back(static_cast<int>(l), *smallest);
                // The mark sits on the mean line at the fleet found. Comparing for equality is
                // exact, as the x values were whole numbers of cars. A fleet that passed has
                // waits, so its point exists.
                for (const QPointF& point : mean->points()) {
                    if (point.x() == *smallest) {
                        marks->append(point);
                    }
                }
            }
        }
    }
    if (boundOk && !runs.empty()) {
        auto* boundLine = new QLineSeries;
        boundLine->setName(QStringLiteral("Межа %1 хв").arg(Decimal(bound)));
        QPen pen(Qt::black);
        pen.setStyle(Qt::DashLine);
        boundLine->setPen(pen);
        boundLine->append(fewest, bound);
        boundLine->append(most, bound);
        Chart->addSeries(boundLine);
        boundLine->attachAxis(AxisCars);
        boundLine->attachAxis(AxisWait);
    }
    Chart->addSeries(marks);
    marks->attachAxis(AxisCars);
    marks->attachAxis(AxisWait);
    // Round ends and grid lines: a few series of a few dozen points each, cheap to lay out again.
    // The fleets' axis from the first to the last fleet, a grid line at each while they are few.
    AxisCars->setRange(fewest, std::max(most, fewest + 1));
    // Counts the runs that share the first run's rate, fee and seed, which is one for each fleet
    // size. Fleets of 100 to 1000 by 100 give 10 ticks, and because the sizes are evenly spaced
    // each tick falls on a fleet. With a single fleet, or more than 13, seven ticks are used
    // instead.
    const int fleets =
        runs.empty() || runs.front().cars == most
            ? 1
            : static_cast<int>(std::count_if(runs.begin(), runs.end(), [&](const RunSettings& r) {
                  return r.ordersPerHour == runs.front().ordersPerHour &&
                         r.fee == runs.front().fee && r.seed == runs.front().seed;
              }));
    AxisCars->setTickCount(fleets >= 2 && fleets <= 13 ? fleets : 7);
    // Leaves 5 percent of room above the highest value and shows at least one minute, so that the
    // range is not empty without results. The rounding to nice numbers works on this range and has
    // to follow it.
    AxisWait->setRange(0, std::max(1.0, highest * 1.05));
    AxisWait->applyNiceNumbers();
    AxisWait->setTitleText(p95 ? QStringLiteral("95-й процентиль очікування, хв")
                               : QStringLiteral("Середнє очікування, хв"));
    LbAnswer->setText(
        boundOk
            ? QStringLiteral("Найменший автопарк, від якого %1 кожного зерна не перевищує %2 хв "
                             "(для нього і всіх більших): %3.")
                  .arg(p95 ? QStringLiteral("95-й процентиль очікування")
                           : QStringLiteral("середнє очікування"),
                       Decimal(bound), answers.join(QStringLiteral("; ")))
            : QStringLiteral("Межа — число хвилин, наприклад 5 або 7,5."));

    // The table: every run ended, in the order of the runs; the marked fleets in bold. Its cells
    // are made as they are shown, so ten thousand runs cost their copies only.
    std::vector<ExperimentResult> ended;
    // Grows in step with the rows gathered below, as the model expects one flag for each row.
    std::vector<bool> bold;
    for (const std::optional<ExperimentResult>& result : results) {
        if (!result) {
            continue;
        }
        const RunSettings& s = result->settings;
        // The key is sure to be found, since the first pass entered one for every ended run. The
        // index is the line number stored in marked, so all seeds of a marked fleet turn bold, but
        // only on the line it was marked for.
        const std::size_t l = static_cast<std::size_t>(
            std::find(keys.begin(), keys.end(), std::pair{s.ordersPerHour.value_or(0), s.fee}) -
            keys.begin());
        bold.push_back(std::find(marked.begin(), marked.end(),
                                 std::pair{static_cast<int>(l), s.cars}) != marked.end());
        ended.push_back(*result);
    }
    rows->Show(std::move(ended), std::move(bold));
    // Fitting the columns has to measure cell texts, so it is left to calls made once the
    // experiment has finished.
    if (withTable && !rows->Empty()) {
        Table->resizeColumnsToContents();
    }
}

// Writes the summary header and a line for each ended run, in the order of the runs; without an
// experiment it writes nothing. WriteTable and the export button share it, so both give the same
// content.
void ExperimentWindow::writeTable(const TextSink& sink) const {
    if (!experiment) {
        return;
    }
    sink(SummaryHeader());
    for (const std::optional<ExperimentResult>& result : experiment->Results()) {
        if (result) {
            sink(result->SummaryLine());
        }
    }
}

void ExperimentWindow::WriteTable(const QString& path) const {
    WriteTextFile(path, [this](const TextSink& sink) { writeTable(sink); });
}

void ExperimentWindow::BtExportClick() {
    // Returns before the dialog opens, so no file name is asked for when there is nothing to
    // write.
    if (!experiment) {
        return;
    }
    SaveThroughDialog(this, QStringLiteral("CSV (*.csv);;Усі файли (*)"),
                      QStringLiteral("експеримент.csv"),
                      [this](const TextSink& sink) { writeTable(sink); });
}

void ExperimentWindow::FormClose() {
    // The runs end with the window.
    if (experiment) {
        // Cancel comes before Wait so that closing does not have to sit through the remaining
        // runs. ShowProgress follows the wait to take up the final state, which stops the timer
        // and unlocks the inputs. The experiment itself is kept, and its results with it.
        experiment->Cancel();
        experiment->Wait();
        ShowProgress();
    }
}

} // namespace dispatchsim

#include "windows/PrkWrk.h"

#include "windows/ChartWindow.h"
#include "windows/GridColumns.h"
#include "windows/HelpMenu.h"
#include "windows/Main_Cond.h"
#include "windows/RunFiles.h"
#include "windows/RunSummaryDialog.h"

#include "files/OrdersFile.h"

#include "formkit/Accessibility.h"
#include "formkit/Announcement.h"
#include "formkit/AtomicFile.h"
#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/LogMemo.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/Timer.h"
#include "model/OrdersCsv.h"
#include "model/OrdersCsvWriter.h"
#include "model/RunBuildError.h"
#include "model/StatisticsCsv.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace dispatchsim {

namespace controls = formkit::controls;

TForm2* Form2 = nullptr;
FleetRun Fleet;

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A speed: the timer's interval and the simulated minutes of each of its ticks; 0 minutes runs
// as many minutes as fit into a slice of wall time, after which the event loop answers the
// user and repaints before the next slice.
struct SpeedKind {
    const char* caption;
    int interval;
    int minutes;
};
const SpeedKind kSpeeds[] = {
    {"Швидкість ×1", 1000, 1},  {"Швидкість ×10", 100, 1}, {"Швидкість ×60", 50, 3},
    {"Швидкість ×600", 50, 30}, {"Якнайшвидше", 1, 0},
};
// A slice well within the 50 ms in which a click must be answered, with room for a repaint of
// the log and the chart between two slices (about 35 ms from one turn of the event loop to the
// next with 20 ms slices, a day of 10,000 cars; dispatchsim_operation_bench).
constexpr std::int64_t kSliceMilliseconds = 15;
// The timer's interval at the fastest speed while a screen reader is active.
constexpr int kReaderRestMilliseconds = 50;
// The chart's redraws at the fastest speed, at most ten a second: a redraw costs several
// milliseconds that the run would otherwise have.
constexpr std::int64_t kChartPauseMilliseconds = 100;

const QString kCsvFilter = QStringLiteral("CSV (*.csv);;Усі файли (*)");

// Keeps the labels of each line of the statistics and of the clock clear of one another while
// their numbers grow: a label stays where the layout puts it until the one before it reaches it,
// then follows that one a few pixels on. A line that would run past the group's right edge moves
// left as a whole (the clock, right-aligned in the layout). At the sizes the layout was made for
// nothing moves.
class ReadOutPlacer : public QObject {
public:
    struct Row {
        std::vector<std::pair<QLabel*, int>> labels; // each with its left edge in the layout
        bool keepsInside = false;
    };
    ReadOutPlacer(QWidget* group, std::vector<Row> rows) : QObject(group), rows(std::move(rows)) {
        for (const Row& row : this->rows) {
            for (const auto& [label, left] : row.labels) {
                label->installEventFilter(this);
            }
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            Place();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kGap = 4;
    static constexpr int kMargin = 8;

    void Place() const {
        for (const Row& row : rows) {
            std::vector<int> lefts;
            int end = 0;
            for (const auto& [label, left] : row.labels) {
                const int placed = lefts.empty() || end <= left ? left : end + kGap;
                lefts.push_back(placed);
                end = placed + label->width();
            }
            const int inside = static_cast<QWidget*>(parent())->width() - kMargin;
            const int shift = row.keepsInside && end > inside ? end - inside : 0;
            for (std::size_t i = 0; i < lefts.size(); ++i) {
                QLabel* label = row.labels[i].first;
                const int left = std::max(lefts[i] - shift, kMargin);
                if (label->x() != left) {
                    label->move(left, label->y());
                }
            }
        }
    }

    std::vector<Row> rows;
};

// Keys that act while the focus is on `widget` (or inside it, with
// Qt::WidgetWithChildrenShortcut), as one of the window's buttons would.
void OnKeys(QWidget* widget, const QList<QKeySequence>& keys, Qt::ShortcutContext context,
            std::function<void()> handler) {
    auto* action = new QAction(widget);
    action->setShortcuts(keys);
    action->setShortcutContext(context);
    QObject::connect(action, &QAction::triggered, widget,
                     [handler = std::move(handler)] { formkit::guarded(handler); });
    widget->addAction(action);
}

std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TForm2::TForm2() : placedOrders(QStringLiteral("замовлення прогону")) {
    using namespace controls;
    SetCaption(QStringLiteral("Form2"));
    formkit::SetBackground(this, formkit::SystemColor::ActiveBorder);

    GroupBox1 = GroupBox(this, "GroupBox1", {8, 0, 497, 153}, "Інформація роботи автопарку", true);
    Label1 = Label(GroupBox1, "Label1", {368, 16, 28, 13}, "Час:");
    LbH = Label(GroupBox1, "LbH", {400, 16, 15, 13}, "00");
    Label3 = Label(GroupBox1, "Label3", {427, 16, 5, 13}, ":");
    LbM = Label(GroupBox1, "LbM", {435, 16, 15, 13}, "00");
    Label2 = Label(GroupBox1, "Label2", {16, 41, 118, 13}, "К-ть авто на виїзді:");
    LbCountAV = Label(GroupBox1, "LbCountAV", {192, 41, 8, 13}, "0");
    Label4 = Label(GroupBox1, "Label4", {226, 41, 115, 13}, "К-ть авто в гаражі:");
    LbCountAB = Label(GroupBox1, "LbCountAB", {384, 41, 8, 13}, "0");
    Label5 = Label(GroupBox1, "Label5", {16, 62, 165, 13}, "К-ть виконаних замовлень:");
    LbCountZV = Label(GroupBox1, "LbCountZV", {192, 62, 8, 13}, "0");
    Label6 = Label(GroupBox1, "Label6", {224, 62, 144, 13}, "К-ть замовлень в черзі:");
    LbCountZC = Label(GroupBox1, "LbCountZC", {384, 62, 8, 13}, "0");
    Label7 = Label(GroupBox1, "Label7", {16, 88, 86, 13}, "Сума виручки:");
    LbMoney = Label(GroupBox1, "LbMoney", {120, 88, 36, 13}, "0 грн.");
    BtAddZ = Button(GroupBox1, "BtAddZ", {16, 120, 185, 25}, "Генерувати замовлення");
    BtExit = Button(GroupBox1, "BtExit", {272, 120, 185, 25}, "Вийти");
    new ReadOutPlacer(GroupBox1,
                      {
                          {{{Label1, 368}, {LbH, 400}, {Label3, 427}, {LbM, 435}}, true},
                          {{{Label2, 16}, {LbCountAV, 192}, {Label4, 226}, {LbCountAB, 384}}},
                          {{{Label5, 16}, {LbCountZV, 192}, {Label6, 224}, {LbCountZC, 384}}},
                          {{{Label7, 16}, {LbMoney, 120}}},
                      });

    PnOrder = new QFrame(GroupBox1);
    PnOrder->setObjectName(QStringLiteral("PnOrder"));
    PnOrder->setGeometry(96, 32, 297, 73);
    PnOrder->setFrameStyle(QFrame::Panel | QFrame::Raised);
    formkit::SetBackground(PnOrder, formkit::SystemColor::MenuHighlight);
    Label8 = Label(PnOrder, "Label8", {8, 16, 56, 13}, "З пункту:");
    SeA = SpinEdit(PnOrder, "SeA", {72, 8, 73, 22}, 0);
    Label9 = Label(PnOrder, "Label9", {158, 16, 49, 13}, "в пункт:");
    SeB = SpinEdit(PnOrder, "SeB", {216, 8, 73, 22}, 0);
    BtYes = Button(PnOrder, "BtYes", {16, 40, 105, 25}, "Підтвердити");
    BtNo = Button(PnOrder, "BtNo", {160, 40, 99, 25}, "Відмінити");
    // Over the statistics while it is shown.
    PnOrder->raise();
    PnOrder->hide();

    GroupBox2 = GroupBox(this, "GroupBox2", {8, 152, 497, 241}, "Лог", true);
    Memo = new formkit::LogMemo(GroupBox2);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(8, 16, 481, 185);
    BtSave = Button(GroupBox2, "BtSave", {32, 208, 185, 25}, "Зберегти лог");
    BtClear = Button(GroupBox2, "BtClear", {288, 208, 185, 25}, "Очистити лог");

    Timer = new formkit::Timer(this);
    Timer->SetHandler([this] { TimerTimer(); });
    wallClock = SteadyMilliseconds;

    MnSimulation = new QMenu(QStringLiteral("Симуляція"), this);
    MnSimulation->setObjectName(QStringLiteral("MnSimulation"));
    const auto item = [this](const char* name, const char* caption, auto handler) {
        QAction* action = MnSimulation->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, this,
                         [handler] { formkit::guarded(handler); });
        // The shortcuts work wherever the focus is in the window, menu open or not.
        addAction(action);
        return action;
    };
    MnPause = item("MnPause", "Пауза", [this] { MnPauseClick(); });
    MnPause->setCheckable(true);
    MnPause->setShortcuts({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::CTRL | Qt::Key_P)});
    MnSimulation->addSeparator();
    auto* speeds = new QActionGroup(this);
    for (int i = 0; i < static_cast<int>(MnSpeed.size()); ++i) {
        const std::string name = "MnSpeed" + std::to_string(i);
        QAction* action = item(name.c_str(), kSpeeds[i].caption, [this, i] { MnSpeedClick(i); });
        action->setCheckable(true);
        speeds->addAction(action);
        MnSpeed[static_cast<std::size_t>(i)] = action;
    }
    MnSpeed[0]->setChecked(true);
    MnSimulation->addSeparator();
    MnAutoOrders = item("MnAutoOrders", "Автоматичні замовлення…", [this] { MnAutoOrdersClick(); });
    MnOrdersFromFile =
        item("MnOrdersFromFile", "Замовлення з файлу…", [this] { MnOrdersFromFileClick(); });
    MnSaveOrders = item("MnSaveOrders", "Зберегти замовлення…", [this] { MnSaveOrdersClick(); });
    MnSimulation->addSeparator();
    MnChart = item("MnChart", "Графік роботи", [this] { MnChartClick(); });
    MnExportStatistics =
        item("MnExportStatistics", "Експорт статистики…", [this] { MnExportStatisticsClick(); });
    MnSummary = item("MnSummary", "Підсумок прогону…", [this] { MnSummaryClick(); });
    AutoOrdersForm = std::make_unique<AutoOrdersDialog>();
    SummaryForm = std::make_unique<RunSummaryDialog>();

    TabOrder({BtAddZ, BtExit, SeA, SeB, BtNo, BtYes, Memo, BtSave, BtClear});

    // What a screen reader calls the controls: the label beside each; the read-outs are read as
    // that name and the value they show.
    PnOrder->setAccessibleName(QStringLiteral("Замовлення"));
    Label8->setBuddy(SeA);
    Label9->setBuddy(SeB);
    const std::pair<QLabel*, QLabel*> readOuts[] = {
        {Label1, LbH},       {Label2, LbCountAV}, {Label4, LbCountAB},
        {Label5, LbCountZV}, {Label6, LbCountZC}, {Label7, LbMoney},
    };
    for (const auto& [caption, readOut] : readOuts) {
        caption->setBuddy(readOut);
        formkit::MarkReadOut(readOut);
    }
    formkit::MarkReadOut(LbM);
    LbH->setAccessibleDescription(QStringLiteral("Час, години"));
    LbM->setAccessibleDescription(QStringLiteral("Час, хвилини"));
    Memo->setAccessibleName(GroupBox2->title());

    formkit::onClick(BtAddZ, [this] { BtAddZClick(); });
    formkit::onClick(BtYes, [this] { BtYesClick(); });
    formkit::onClick(BtNo, [this] { BtNoClick(); });
    formkit::onClick(BtExit, [this] { BtExitClick(); });
    formkit::onClick(BtSave, [this] { BtSaveClick(); });
    formkit::onClick(BtClear, [this] { BtClearClick(); });
    // The order panel from the keyboard: Escape cancels it as "Відмінити" does, Enter in a point
    // confirms it as "Підтвердити" does.
    // The focus then goes back to the button that proposed the order.
    const auto backToProposal = [this] {
        if (!PnOrder->isVisible()) {
            BtAddZ->setFocus();
        }
    };
    OnKeys(PnOrder, {QKeySequence(Qt::Key_Escape)}, Qt::WidgetWithChildrenShortcut,
           [this, backToProposal] {
               BtNoClick();
               backToProposal();
           });
    for (formkit::SpinEdit* point : {SeA, SeB}) {
        OnKeys(point, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
               Qt::WidgetShortcut, [this, backToProposal] {
                   if (BtYes->isEnabled()) {
                       BtYesClick();
                       backToProposal();
                   }
               });
    }
    // The clock and the statistics said on demand, with the values they show now, wherever
    // the focus is (a reader's review of the window keeps what it read last).
    OnKeys(this, {QKeySequence(Qt::CTRL | Qt::Key_I)}, Qt::WindowShortcut,
           [this] { formkit::Announce(this, StatusText()); });

    // Above the client area, whose controls keep their places.
    MainMenu = MenuBar();
    MainMenu->addMenu(MnSimulation);
    MnHelp = AddHelpMenu(MainMenu, this);

    EnableOrders(false);
    SetOuterGeometry(342, 130, 518, 430);
    setMinimumSize(size()); // resizable, but never so small that the buttons are cut off
}

TForm2::~TForm2() {
    // The record hands no order to a window that is gone, nor rows to its file.
    Fleet.Record().SetStreams({}, {});
    Fleet.Record().SetKeeping(true, true);
    Fleet.Record().SetMinuteSpill(nullptr);
    Fleet.Record().Clear();
}

void TForm2::FormActivate() {
    simulation.reset();
    ticking = false;
    Memo->Clear();
    Fleet.reset();
    ShowStatistics(FleetRun::initialStatistics());
    EnableOrders(false);
    ReleaseRun();
    // The window keeps the rows (its chart and the statistics file read them), their older blocks
    // in a temporary file, and spools the orders, which only "Зберегти замовлення…" reads.
    Fleet.Record().SetKeeping(true, false);
    Fleet.Record().SetMinuteSpill(&rowsFile, rowBlocks.first, rowBlocks.second);
    Fleet.Record().SetStreams({}, [this](const PlacedOrder& order) { placedOrders.Append(order); });
    try {
        Fleet.build(Form1->SeCountAvto->Value(), Form1->SeCount->Value(), Form1->SeMoney->Value(),
                    GridColumns(*Form1->Sg));
    } catch (const RunBuildError& error) {
        Timer->SetEnabled(false);
        if (error.column() >= 0) {
            Form1->SelectCellOnReturn(error.column(), error.row());
        }
        throw;
    } catch (...) {
        // A timer left running by a title-bar close would go on ticking a run that is gone.
        Timer->SetEnabled(false);
        throw;
    }
    EnableOrders(true);
    builtWith = RunSettings{};
    builtWith.cityName = Form1->EdNazva->text().toStdString();
    builtWith.cityFile = Form1->CityPath().toStdString();
    builtWith.cars = Form1->SeCountAvto->Value();
    builtWith.fee = Form1->SeMoney->Value();
    builtWith.points = Form1->SeCount->Value();
    ordersFile.clear();
    orderedBySelf = false;
    simulation.emplace(Fleet);
    StartAutoOrders();
    NameChartRun();
    ConfirmDueNow();
    ticking = true;
    UpdateTimer();
    FollowChart(true);
}

void TForm2::FormClose() {
    Form1->Show();
}

void TForm2::BtAddZClick() {
    const std::optional<Proposal> proposal = Fleet.propose();
    if (!proposal) {
        return;
    }
    PnOrder->show();
    SeA->SetValue(proposal->A);
    SeB->SetValue(proposal->B);
    SeA->setFocus(); // the first point is heard at once
}

void TForm2::BtYesClick() {
    // A point typed beyond the int range is refused as typed, never read as another point.
    if (const QString refusal =
            formkit::OutOfRangeMessages({{SeA, Label8->text()}, {SeB, Label9->text()}});
        !refusal.isEmpty()) {
        formkit::ShowMessage(this, refusal);
        return;
    }
    const ConfirmOutcome outcome = Fleet.confirm(
        SeA->Value(), SeB->Value(), LbH->text().toStdString(), LbM->text().toStdString());
    if (!outcome.accepted) {
        formkit::ShowMessage(this, FromUtf8(outcome.refusal));
        return;
    }
    PnOrder->hide();
    Memo->AppendLine(FromUtf8(outcome.logLine));
}

void TForm2::BtNoClick() {
    PnOrder->hide();
}

void TForm2::BtExitClick() {
    ticking = false;
    Timer->SetEnabled(false);
    Close();
    // What a run of automatic or file orders came to, beside the configuration window, where the
    // next run is set up.
    if (simulation && orderedBySelf) {
        SummaryForm->ShowBeside(CurrentRunSettings(),
                                SummarizeRun(Fleet, simulation->UnplacedCount()),
                                !ordersFile.empty());
    }
    // The run is over and its orders can no longer be saved; the chart may still show its rows.
    placedOrders.Clear();
    ::malloc_trim(0);
}

void TForm2::BtClearClick() {
    Memo->Clear();
}

void TForm2::BtSaveClick() {
    // Saved over an existing file without a question, as the log always was.
    const std::optional<QString> fileName =
        formkit::RunSaveDialog(this, QStringLiteral("Текстові файли (*.txt);;Усі файли (*)"),
                               QStringLiteral("лог.txt"), false);
    if (!fileName) {
        return;
    }
    Memo->SaveToFile(*fileName);
    formkit::NoteSaved(*fileName);
}

void TForm2::TimerTimer() {
    if (paused || clockStops > 0) {
        return;
    }
    const SpeedKind& kind = kSpeeds[speed];
    const std::int64_t start = kind.minutes == 0 ? wallClock() : 0;
    // With a screen reader, the turn's lines go into the log at once: one change for it to be
    // told of, instead of one a line (thousands a second at the fastest speed, which drowned
    // the reader). Without one, line by line is faster (a simulated day at the fastest speed,
    // dispatchsim_operation_bench: 148 ms, against 168 ms joined).
    const bool oneAppend = QAccessible::isActive();
    QString turnLines;
    bool anyLine = false;
    for (int minute = 1;; ++minute) {
        if (simulation) {
            simulation->Advance(tickReport);
        } else {
            Fleet.tick(tickReport);
        }
        const bool last =
            kind.minutes > 0 ? minute >= kind.minutes : wallClock() - start >= kSliceMilliseconds;
        // The clock as each tick leaves it, before the tick's lines; between the minutes of one
        // turn nobody sees it.
        if (last) {
            controls::SetCaption(LbM, tickReport.LbM);
            controls::SetCaption(LbH, tickReport.LbH);
        }
        if (!oneAppend) {
            AppendLog(tickReport.log);
        } else {
            for (const std::string_view line : tickReport.log) {
                if (std::exchange(anyLine, true)) {
                    turnLines += QLatin1Char('\n');
                }
                turnLines += FromUtf8(line);
            }
        }
        if (last) {
            break;
        }
    }
    if (anyLine) {
        Memo->AppendLine(turnLines);
    }
    ShowStatistics(tickReport.statistics);
    FollowChart(false);
    CheckStores();
    // A screen reader may have come or gone (a stopped interval, as a test sets, stays).
    if (kind.minutes == 0 && Timer->Interval() > 0 && Timer->Interval() != Interval()) {
        Timer->SetInterval(Interval());
    }
}

void TForm2::MnPauseClick() {
    paused = MnPause->isChecked();
    if (!paused && storeReported) {
        // The user has made room (saved and cleared the log, or freed the disk): try again.
        storeReported = false;
        Memo->RetryStore();
        placedOrders.RetryStore();
        Fleet.Record().RetryMinuteSpill();
    }
    UpdateTimer();
    FollowChart(true);
    // Heard wherever the focus is: the run stopped, or goes on.
    formkit::Announce(this, paused ? QStringLiteral("Пауза") : QStringLiteral("Продовжено"));
}

int TForm2::Interval() const {
    // With a screen reader, the fastest speed leaves the event loop a rest after each slice:
    // the reader asks for each change it is told of, one call at a time, and a call is
    // answered only between two slices (at 1 ms, Orca fell further behind with every slice and
    // dropped the keys it was handed).
    const SpeedKind& kind = kSpeeds[speed];
    return kind.minutes == 0 && QAccessible::isActive() ? kReaderRestMilliseconds : kind.interval;
}

QString TForm2::StatusText() const {
    // Each caption with its value, a sentence each: "Час: 00г.:05хв. К-ть авто на виїзді: 3."
    const auto sentence = [](const QString& caption, const QString& value) {
        const QString said = caption + QLatin1Char(' ') + value;
        return said.endsWith(QLatin1Char('.')) ? said : said + QLatin1Char('.');
    };
    QStringList said{sentence(Label1->text(), LbH->text() + Label3->text() + LbM->text())};
    const std::pair<QLabel*, QLabel*> readOuts[] = {
        {Label2, LbCountAV}, {Label4, LbCountAB}, {Label5, LbCountZV},
        {Label6, LbCountZC}, {Label7, LbMoney},
    };
    for (const auto& [caption, readOut] : readOuts) {
        said << sentence(caption->text(), readOut->text());
    }
    return said.join(QLatin1Char(' '));
}

void TForm2::MnSpeedClick(int chosen) {
    speed = chosen;
    MnSpeed[static_cast<std::size_t>(chosen)]->setChecked(true);
    Timer->SetInterval(Interval());
}

void TForm2::MnAutoOrdersClick() {
    WithClockStopped([this] {
        const std::optional<AutoOrders> chosen = AutoOrdersForm->Ask(autoOrders);
        // The same settings again keep the stream that runs.
        if (!chosen || (chosen->perHour == autoOrders.perHour && chosen->seed == autoOrders.seed)) {
            return;
        }
        autoOrders = *chosen;
        if (simulation) {
            StartAutoOrders();
            NameChartRun();
            ConfirmDueNow();
        }
    });
}

void TForm2::MnOrdersFromFileClick() {
    WithClockStopped([this] {
        const std::optional<QString> fileName = formkit::RunOpenDialog(this, kCsvFilter);
        if (!fileName || !simulation) {
            return;
        }
        std::vector<PlacedOrder> orders;
        try {
            orders = ReadOrdersFile(*fileName, Fleet.GetDisp().GetCountPoint());
        } catch (const BadOrdersFile& error) {
            formkit::ShowMessage(this, error.message());
            return;
        }
        const std::size_t skipped = simulation->SetSchedule(std::move(orders));
        ordersFile = fileName->toStdString();
        orderedBySelf = true;
        NameChartRun();
        ConfirmDueNow();
        if (skipped > 0) {
            formkit::ShowMessage(
                this, QStringLiteral("Пропущено замовлень з файлу: %1 — вони раніші за поточну "
                                     "хвилину прогону %2 (%3 : %4). Решту замовлень буде "
                                     "прийнято в їхні хвилини.")
                          .arg(skipped)
                          .arg(Fleet.GetMinutesRun())
                          .arg(LbH->text(), LbM->text()));
        }
    });
}

void TForm2::MnSaveOrdersClick() {
    WithClockStopped([this] {
        SaveThroughDialog(
            this, kCsvFilter, QStringLiteral("замовлення.csv"), [this](const TextSink& sink) {
                OrdersCsvWriter writer(sink);
                placedOrders.ForEach([&writer](const PlacedOrder& order) { writer.Order(order); });
                writer.Finish();
            });
    });
}

void TForm2::MnChartClick() {
    ChartForm().Show();
}

ChartWindow& TForm2::ChartForm() {
    if (!chart) {
        chart = std::make_unique<ChartWindow>(Fleet);
        chart->SetRunName(chartRunName);
    }
    return *chart;
}

void TForm2::NameChartRun() {
    chartRunName = ChartRunName(CurrentRunSettings());
    if (chart) {
        chart->SetRunName(chartRunName);
    }
}

void TForm2::MnExportStatisticsClick() {
    WithClockStopped([this] {
        SaveThroughDialog(
            this, kCsvFilter, QStringLiteral("статистика.csv"), [](const TextSink& sink) {
                StatisticsCsvWriter writer(sink);
                Fleet.MinuteLog().ForEachBlock([&writer](std::span<const MinuteStatistics> rows) {
                    for (const MinuteStatistics& row : rows) {
                        writer.Row(row);
                    }
                });
                writer.Finish();
            });
    });
}

void TForm2::MnSummaryClick() {
    WithClockStopped([this] {
        const std::int64_t unplaced = simulation ? simulation->UnplacedCount() : 0;
        SummaryForm->Ask(CurrentRunSettings(), SummarizeRun(Fleet, unplaced), !ordersFile.empty());
    });
}

RunSettings TForm2::CurrentRunSettings() const {
    RunSettings settings = builtWith;
    settings.minutes = Fleet.GetMinutesRun();
    if (generating) {
        settings.ordersPerHour = autoOrders.perHour;
        settings.seed = autoOrders.seed;
    }
    settings.ordersFile = ordersFile;
    return settings;
}

void TForm2::ShowStatistics(const StatisticsCaptions& captions) {
    controls::SetCaption(LbCountAB, captions.LbCountAB);
    controls::SetCaption(LbCountAV, captions.LbCountAV);
    controls::SetCaption(LbCountZV, captions.LbCountZV);
    controls::SetCaption(LbCountZC, captions.LbCountZC);
    controls::SetCaption(LbMoney, captions.LbMoney);
}

void TForm2::EnableOrders(bool enabled) {
    BtAddZ->setEnabled(enabled);
    BtYes->setEnabled(enabled);
    MnAutoOrders->setEnabled(enabled);
    MnOrdersFromFile->setEnabled(enabled);
}

void TForm2::AppendLog(const LineBlock& lines) {
    for (const std::string_view line : lines) {
        Memo->AppendLine(FromUtf8(line));
    }
}

void TForm2::ConfirmDueNow() {
    LineBlock lines;
    simulation->ConfirmDue(lines);
    AppendLog(lines);
}

void TForm2::StartAutoOrders() {
    generating = false;
    if (autoOrders.perHour == 0) {
        simulation->SetGenerator(std::nullopt);
        return;
    }
    const int points = Fleet.GetDisp().GetCountPoint();
    if (points < 2) {
        simulation->SetGenerator(std::nullopt);
        formkit::ShowMessage(this, QStringLiteral("Автоматичним замовленням потрібні щонайменше "
                                                  "два пункти"));
        return;
    }
    simulation->SetGenerator(OrderGenerator(autoOrders.seed, autoOrders.perHour, points));
    generating = true;
    orderedBySelf = true;
}

void TForm2::UpdateTimer() {
    Timer->SetEnabled(ticking && !paused && clockStops == 0);
}

template <class Dialog> void TForm2::WithClockStopped(Dialog&& dialog) {
    ++clockStops;
    UpdateTimer();
    struct GoOn {
        TForm2* form;
        ~GoOn() {
            --form->clockStops;
            form->UpdateTimer();
        }
    } goOn{this};
    std::forward<Dialog>(dialog)();
}

void TForm2::CheckStores() {
    const int logError = Memo->StoreError();
    const int ordersError = placedOrders.StoreError();
    const int rowsError = Fleet.Record().MinuteSpillError();
    if ((logError == 0 && ordersError == 0 && rowsError == 0) || storeReported) {
        return;
    }
    storeReported = true;
    MnPause->setChecked(true);
    MnPauseClick();
    const QString folder = formkit::ShownPath(QDir::tempPath());
    const int error = logError != 0 ? logError : ordersError != 0 ? ordersError : rowsError;
    if (ordersError == 0 && rowsError == 0) {
        formkit::ShowMessage(
            this,
            QStringLiteral(
                "Немає місця для давніших рядків логу в тимчасовій папці %1 (%2). Симуляцію "
                "призупинено; жоден рядок не втрачено, вони поки в пам'яті. Збережіть лог "
                "(«Зберегти лог») і очистіть його («Очистити лог») або звільніть місце на диску, "
                "потім зніміть паузу (Симуляція → Пауза).")
                .arg(folder, formkit::FileErrorReason(error)));
        return;
    }
    QStringList what;
    if (logError != 0) {
        what << QStringLiteral("рядків логу");
    }
    if (ordersError != 0) {
        what << QStringLiteral("замовлень прогону");
    }
    if (rowsError != 0) {
        what << QStringLiteral("рядків статистики прогону");
    }
    const QString listed = what.size() == 1
                               ? what[0]
                               : what.mid(0, what.size() - 1).join(QStringLiteral(", ")) +
                                     QStringLiteral(" і ") + what.back();
    formkit::ShowMessage(
        this,
        QStringLiteral("Немає місця для давніших %1 в тимчасовій папці %2 (%3). Симуляцію "
                       "призупинено; нічого не втрачено, усе поки в пам'яті. Збережіть лог "
                       "(«Зберегти лог») і очистіть його («Очистити лог») або звільніть місце на "
                       "диску, потім зніміть паузу (Симуляція → Пауза).")
            .arg(listed, folder, formkit::FileErrorReason(error)));
}

void TForm2::ReleaseRun() {
    placedOrders.Clear();
    Fleet.Record().Clear();
    // glibc keeps freed blocks for later allocations; a long run's record was most of them.
    ::malloc_trim(0);
}

void TForm2::FollowChart(bool always) {
    if (!chart || !chart->isVisible()) {
        return;
    }
    const std::int64_t now = wallClock();
    if (!always && kSpeeds[speed].minutes == 0 && now - chartFollowedAt < kChartPauseMilliseconds) {
        return;
    }
    chartFollowedAt = now;
    chart->Follow();
}

} // namespace dispatchsim

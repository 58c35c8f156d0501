#pragma once

#include "windows/AutoOrdersDialog.h"
#include "windows/MinuteRowsFile.h"

#include "formkit/Form.h"
#include "formkit/RecordSpool.h"
#include "model/FleetRun.h"
#include "model/PlacedOrder.h"
#include "model/RunSummary.h"
#include "model/Simulation.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace formkit {
class LogMemo;
class SpinEdit;
class Timer;
} // namespace formkit

namespace dispatchsim {

class ChartWindow;
class RunSummaryDialog;

// The operation window: one run of the fleet from its activation until it closes. It shows the
// clock and the statistics, takes orders through the order panel and keeps the log. Its
// handlers read the controls, call the run and write what the run returns. The menu
// "Симуляція" pauses the clock, sets its speed, brings orders by themselves or from a file, and
// saves the run's orders, chart and statistics; with none of it used the window runs one
// simulated minute a second, as it always has.
class TForm2 : public formkit::Form {
public:
    TForm2();
    ~TForm2() override;

    // The handlers; clicks and ticks run them inside the error boundary.
    void BtAddZClick();
    void BtYesClick();
    void BtNoClick();
    void BtExitClick();
    void BtClearClick();
    void BtSaveClick();
    void TimerTimer();
    void MnPauseClick();
    void MnSpeedClick(int speed); // an index into MnSpeed
    void MnAutoOrdersClick();
    void MnOrdersFromFileClick();
    void MnSaveOrdersClick();
    void MnChartClick();
    void MnExportStatisticsClick();
    void MnSummaryClick();
    // The clock and the statistics as they stand, in one sentence a screen reader says on demand
    // (Ctrl+I): "Час: 00г.:05хв. К-ть авто на виїзді: 3. … Сума виручки: 120 грн."
    QString StatusText() const;

    // Milliseconds of a steady clock: how the fastest speed bounds the minutes it runs between
    // two turns of the event loop. Tests hand in a clock of their own.
    using WallClock = std::function<std::int64_t()>;
    void SetWallClock(WallClock clock) { wallClock = std::move(clock); }

    // The run's accepted orders, in order of confirmation, for "Зберегти замовлення…": the
    // newest in memory, older ones in an unnamed temporary file, so that a run of any length
    // keeps them in bounded memory. Tests make its blocks small through SetLimits.
    formkit::RecordSpool<PlacedOrder>& PlacedOrders() { return placedOrders; }
    const formkit::RecordSpool<PlacedOrder>& PlacedOrders() const { return placedOrders; }
    // The statistics rows of the run (Fleet.MinuteLog()) keep their newest blocks in memory and
    // put older ones into a temporary file; tests make the blocks small, from the next start.
    void SetRowBlocks(std::size_t keptBlocks, std::size_t blockRows) {
        rowBlocks = {keptBlocks, blockRows};
    }

    // The controls, by their layout names.
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* LbH;
    QLabel* Label3;
    QLabel* LbM;
    QLabel* Label2;
    QLabel* LbCountAV;
    QLabel* Label4;
    QLabel* LbCountAB;
    QLabel* Label5;
    QLabel* LbCountZV;
    QLabel* Label6;
    QLabel* LbCountZC;
    QLabel* Label7;
    QLabel* LbMoney;
    QPushButton* BtAddZ;
    QPushButton* BtExit;
    QFrame* PnOrder;
    QLabel* Label8;
    formkit::SpinEdit* SeA;
    QLabel* Label9;
    formkit::SpinEdit* SeB;
    QPushButton* BtYes;
    QPushButton* BtNo;
    QGroupBox* GroupBox2;
    formkit::LogMemo* Memo;
    QPushButton* BtSave;
    QPushButton* BtClear;
    formkit::Timer* Timer;

    // The menu bar: "Симуляція" and "Довідка".
    QMenuBar* MainMenu;
    QMenu* MnSimulation;
    QAction* MnPause;
    // "Швидкість ×1" (the default), ×10, ×60, ×600 and "Якнайшвидше".
    std::array<QAction*, 5> MnSpeed;
    QAction* MnAutoOrders;
    QAction* MnOrdersFromFile;
    QAction* MnSaveOrders;
    QAction* MnChart;
    QAction* MnExportStatistics;
    QAction* MnSummary; // "Підсумок прогону…"
    QMenu* MnHelp;
    // "Графік роботи", made when it is first asked for (its menu item, a test), so that the
    // window's first showing does not wait for its chart.
    ChartWindow& ChartForm();
    std::unique_ptr<AutoOrdersDialog> AutoOrdersForm;
    std::unique_ptr<RunSummaryDialog> SummaryForm;

protected:
    // Starts a run from the configuration window's settings.
    void FormActivate() override;
    // Brings the configuration window back.
    void FormClose() override;

private:
    void ShowStatistics(const StatisticsCaptions& captions);
    // Orders are taken only while a run is built, so none reaches an earlier run.
    void EnableOrders(bool enabled);
    void AppendLog(const LineBlock& lines);
    // The orders that have become due at the current minute, confirmed and logged now.
    void ConfirmDueNow();
    void StartAutoOrders();
    // The clock runs while a run is ticking, the pause is off and no dialog of the menu is open.
    void UpdateTimer();
    // Runs a dialog of the menu "Симуляція" with the clock stopped; it goes on as it was after.
    template <class Dialog> void WithClockStopped(Dialog&& dialog);
    // When the log's older lines or the run's older orders found no room in their temporary
    // files: the clock pauses, once, with a message saying what to do.
    void CheckStores();
    // Gives the memory of the run that was back to the system: its record and its orders.
    void ReleaseRun();
    // The timer's interval at the chosen speed.
    int Interval() const;
    // The chart, when it is shown, follows the run; `always` even within its pause between
    // redraws at the fastest speed.
    void FollowChart(bool always);
    // The run's settings as it stands: what built it, its orders' rate, seed and file.
    RunSettings CurrentRunSettings() const;
    // The chart's title after a start or new orders, kept for a chart made later.
    void NameChartRun();

    TickReport tickReport; // kept from tick to tick, so that its lines' storage serves again
    std::optional<Simulation> simulation; // while a run is built
    AutoOrders autoOrders;                // kept for every later run, so that a run can be repeated
    int speed = 0;
    bool ticking = false; // the run's clock goes on (between the start and "Вийти")
    bool paused = false;
    int clockStops = 0;         // dialogs of the menu open
    bool storeReported = false; // the message of a full log or orders store shown, until resumed
    WallClock wallClock;
    std::int64_t chartFollowedAt = 0;
    RunSettings builtWith;      // the city and fleet the run was built from
    bool generating = false;    // automatic orders are on
    std::string ordersFile;     // the last file of orders given to this run
    bool orderedBySelf = false; // the run had automatic or file orders: its summary at "Вийти"
    formkit::RecordSpool<PlacedOrder> placedOrders;
    MinuteRowsFile rowsFile;
    std::unique_ptr<ChartWindow> chart;
    QString chartRunName;
    std::pair<std::size_t, std::size_t> rowBlocks{MinuteRows::kKeptBlocks, MinuteRows::kBlockRows};
};

extern TForm2* Form2;

// The state of the program's one run: the dispatcher, the cars, the clock and the counters.
extern FleetRun Fleet;

} // namespace dispatchsim

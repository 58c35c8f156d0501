#pragma once

#include "windows/AutoOrdersDialog.h"

#include "formkit/Form.h"
#include "model/FleetRun.h"
#include "model/Simulation.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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
    // The clock and the statistics as they stand, in one sentence a screen reader says on demand
    // (Ctrl+I): "Час: 00г.:05хв. К-ть авто на виїзді: 3. … Сума виручки: 120 грн."
    QString StatusText() const;

    // Milliseconds of a steady clock: how the fastest speed bounds the minutes it runs between
    // two turns of the event loop. Tests hand in a clock of their own.
    using WallClock = std::function<std::int64_t()>;
    void SetWallClock(WallClock clock) { wallClock = std::move(clock); }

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
    QMenu* MnHelp;
    std::unique_ptr<ChartWindow> Chart;
    std::unique_ptr<AutoOrdersDialog> AutoOrdersForm;

protected:
    // Starts a run from the configuration window's settings.
    void FormActivate() override;
    // Brings the configuration window back.
    void FormClose() override;

private:
    void ShowStatistics(const StatisticsCaptions& captions);
    // Orders are taken only while a run is built, so none reaches an earlier run.
    void EnableOrders(bool enabled);
    void AppendLog(const std::vector<std::string>& lines);
    // The orders that have become due at the current minute, confirmed and logged now.
    void ConfirmDueNow();
    void StartAutoOrders();
    // The clock runs while a run is ticking and the pause is off.
    void UpdateTimer();
    // The timer's interval at the chosen speed.
    int Interval() const;
    // The chart, when it is shown, follows the run; `always` even within its pause between
    // redraws at the fastest speed.
    void FollowChart(bool always);

    TickReport tickReport; // kept from tick to tick, so that its lines' storage serves again
    std::optional<Simulation> simulation; // while a run is built
    AutoOrders autoOrders;                // kept for every later run, so that a run can be repeated
    int speed = 0;
    bool ticking = false; // the run's clock goes on (between the start and "Вийти")
    bool paused = false;
    WallClock wallClock;
    std::int64_t chartFollowedAt = 0;
};

extern TForm2* Form2;

// The state of the program's one run: the dispatcher, the cars, the clock and the counters.
extern FleetRun Fleet;

} // namespace dispatchsim

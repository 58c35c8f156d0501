#pragma once

#include "formkit/Form.h"
#include "model/FleetRun.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace formkit {
class LogMemo;
class SpinEdit;
class Timer;
} // namespace formkit

namespace dispatchsim {

// The operation window: one run of the fleet from its activation until it closes. It shows the
// clock and the statistics, takes orders through the order panel and keeps the log. Its
// handlers read the controls, call the run and write what the run returns.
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

protected:
    // Starts a run from the configuration window's settings.
    void FormActivate() override;
    // Brings the configuration window back.
    void FormClose() override;

private:
    void ShowStatistics(const StatisticsCaptions& captions);
    // Orders are taken only while a run is built, so none reaches an earlier run.
    void EnableOrders(bool enabled);

    TickReport tickReport; // kept from tick to tick, so that its lines' storage serves again
};

extern TForm2* Form2;

// The state of the program's one run: the dispatcher, the cars, the clock and the counters.
extern FleetRun Fleet;

} // namespace dispatchsim

#pragma once

#include "formkit/Form.h"
#include "model/SeededDraws.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace formkit {
class SpinEdit;
class StringGrid;
} // namespace formkit

namespace dispatchsim {

// The configuration window "Настройка конфігурацій", the program's main window. Its controls are
// the fleet's settings: the operation window reads them straight from here whenever a run starts.
class TForm1 : public formkit::Form {
public:
    TForm1();
    ~TForm1() override;

    // The seconds that seed the generator of the random fill; ::time by default.
    void SetTimeSource(TimeSource source);

    // A run could not be built from the cell (column, row): the next activation selects it and
    // gives the grid the focus, so that the user can correct it at once.
    void SelectCellOnReturn(int column, int row);

    // The buttons' handlers; a click runs them inside the error boundary.
    void BtRandomClick();
    void BtRunClick();
    void BtExitClick();

    // The controls, by their layout names.
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* EdNazva;
    QLabel* Label2;
    formkit::SpinEdit* SeCountAvto; // 0..10000
    QLabel* Label4;
    formkit::SpinEdit* SeMoney;
    QLabel* Label5;
    QGroupBox* GroupBox2;
    QLabel* Label3;
    formkit::SpinEdit* SeCount; // 0..1000
    QGroupBox* GroupBox3;
    formkit::StringGrid* Sg;
    QPushButton* BtRandom;
    QPushButton* BtRun;
    QPushButton* BtExit;

protected:
    // Lays the grid out for the point count SeCount holds: headers only, data cells untouched.
    void FormActivate() override;

private:
    TimeSource timeSource;
    int cellToSelectColumn = -1;
    int cellToSelectRow = -1;
};

extern TForm1* Form1;

} // namespace dispatchsim

#pragma once

#include "files/CityText.h"
#include "formkit/Form.h"
#include "model/SeededDraws.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace formkit {
class SpinEdit;
class StringGrid;
} // namespace formkit

namespace dispatchsim {

// The configuration window "Настройка конфігурацій", the program's main window. Its controls are
// the fleet's settings: the operation window reads them straight from here whenever a run starts.
// The menu "Файл" keeps a city in a file: while one is open its name stands in the title, with
// Qt's modified mark after a change, and leaving asks whether to save it. With no file open the
// window behaves as it always has.
class ExperimentWindow;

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
    // The menu's handlers.
    void MnOpenClick();
    void MnSaveClick();
    void MnSaveAsClick();
    // "Експеримент…": the city as it stands, in the experiment's window.
    void MnExperimentClick();

    // Shows the city of a file exactly as if it had been typed: the fields, the grid laid out for
    // its point count, every cell. A file that cannot be read is refused with one message and
    // the window keeps what it showed. Unsaved changes to the open file are asked about first.
    // Returns whether the city was opened.
    bool OpenCity(const QString& path);
    // OpenCity for a name given as bytes (the program's argument): a name that is not UTF-8 is
    // refused in words, since Qt would turn its other bytes into U+FFFD and look for another file.
    bool OpenCityNamed(std::string_view name);
    // The open city file, or empty.
    const QString& CityPath() const { return cityPath; }
    // The fields' texts as they stand.
    CityFields Fields() const;
    // The cities last opened or saved, newest first, at most five; kept between runs.
    QStringList RecentCities() const;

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
    QMenuBar* MainMenu;
    QMenu* MnFile;
    QAction* MnOpen;
    QAction* MnSave;
    QAction* MnSaveAs;
    QMenu* MnRecent;
    QAction* MnExperiment;
    QAction* MnExit;
    std::unique_ptr<ExperimentWindow> ExperimentForm;
    QMenu* MnHelp;

protected:
    // Lays the grid out for the point count SeCount holds: headers only, data cells untouched.
    void FormActivate() override;
    // With unsaved changes to an open city: "Зберегти зміни?"
    bool FormCloseQuery() override;

private:
    // The start's checks on what the fields and the grid hold: true, with its message shown, when
    // they refuse a start (a run's or an experiment's).
    bool refusesStart();
    void layOutGrid();
    void showCity(const CityText& city);
    bool saveCity(const QString& path);
    // Whether the window may go on to drop the open city's unsaved changes.
    bool mayDropChanges();
    void setCityPath(const QString& path);
    void noteRecent(const QString& path);
    void fillRecentMenu();
    void noteChange();

    bool writingOwnControls = false; // the window's own writes are no user's change
    QString cityPath;
    TimeSource timeSource;
    int cellToSelectColumn = -1;
    int cellToSelectRow = -1;
};

extern TForm1* Form1;

} // namespace dispatchsim

#pragma once

#include "formkit/Form.h"

class QPushButton;
class QTextEdit;

namespace drivesim {

// "Результати поїздки": what the drive recorded (DriveRecord) as a text a reader walks line by
// line, saved as CSV or as text with one button each. It shows the drive as it stands when it
// opens.
class ResultsWindow : public formkit::Form {
public:
    ResultsWindow();

    // Fills the text from the drive, then shows the window modal; returns when it is closed.
    void ShowResults();
    // The saves behind the buttons: the save dialog, then the file written whole or not at all.
    void SaveCsvClick();
    void SaveTextClick();

    QTextEdit* Text;
    QPushButton* SaveCsv;
    QPushButton* SaveText;
    QPushButton* CloseButton;
};

} // namespace drivesim

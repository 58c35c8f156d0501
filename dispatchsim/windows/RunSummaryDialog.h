#pragma once

#include "formkit/Form.h"
#include "model/RunSummary.h"

#include <QString>

#include <vector>

class QLabel;
class QPushButton;

namespace dispatchsim {

// "Підсумок прогону": the run's settings and its figures as they stand, the same figures with the
// same rounding as `dispatchsim --run` prints. Each value is a label a reader hears with its
// caption and a user can select and copy.
class RunSummaryDialog : public formkit::Form {
public:
    RunSummaryDialog();

    // Writes the settings and figures into the labels; `withOrdersFile` shows the file's orders
    // not placed yet.
    void Fill(const RunSettings& settings, const RunFigures& figures, bool withOrdersFile);
    // Fills in and waits, modal, until closed.
    void Ask(const RunSettings& settings, const RunFigures& figures, bool withOrdersFile);
    // Fills in and shows it beside the program's windows (at the end of a run).
    void ShowBeside(const RunSettings& settings, const RunFigures& figures, bool withOrdersFile);

    void BtCloseClick();

    // A value by its object name ("LbAccepted", ...), for tests; null when there is none.
    QLabel* Value(const char* name) const;
    // Every caption and its value in order, a line each: what the window says, as text.
    QString Text() const;

    QPushButton* BtClose;

private:
    struct Row {
        QLabel* caption;
        QLabel* value;
    };
    std::vector<Row> rows;
};

// A whole number or a decimal text with its thousands apart ("12 345.67", with no-break spaces),
// as the window shows numbers; other texts as they are.
QString GroupedNumber(const std::string& text);

} // namespace dispatchsim

#pragma once

#include "windows/Main_Cond.h"
#include "windows/PrkWrk.h"

#include "formkit/SpinEdit.h"
#include "formkit/testing/MessageRecorder.h"

#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>

class QAbstractButton;
class QWidget;

namespace dispatchsim::testing {

// The two windows of a fresh program, created in the start-up's order (Form1 is the main
// window). Message boxes are recorded and closed at once. The random fill and the proposals are
// seeded from a fixed second. The operation window's timer is enabled and disabled as in the
// program, but it never ticks by itself: tests call TimerTimer instead.
class FleetWindowTest : public ::testing::Test {
protected:
    static constexpr std::time_t kSecond = 1'700'000'000;

    FleetWindowTest();
    ~FleetWindowTest() override;

    // Shows the configuration window as the start-up does and waits until it is active.
    void ShowConfiguration();
    // ShowConfiguration, the random fill and the start: the operation window runs.
    void StartRun();

    static void Click(QAbstractButton* button);
    // Replaces the text of an edit box or a spin edit, key by key.
    static void Type(QWidget* field, const QString& text);
    // Types the text into a shown cell of the grid and commits it with Enter.
    void TypeCell(int column, int row, const QString& text);
    // Proposes an order, types the two points over the proposal and confirms it.
    void Order(int a, int b);
    // Runs the operation window's tick handler `ticks` times.
    void Tick(int ticks = 1);
    static void ProcessEvents();

    // The distance the run takes from point x to point y: the grid's cell (x + 1, y + 1).
    int Distance(int x, int y) const;

    std::optional<formkit::testing::MessageRecorder> boxes;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

// "HHг.:MMхв." for a minute of a run, as the log's time stamps read.
QString Stamp(int minuteOfRun);

} // namespace dispatchsim::testing

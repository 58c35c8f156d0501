#pragma once

#include "windows/Main_Cond.h"
#include "windows/PrkWrk.h"

#include <QApplication>

#include <memory>

namespace dispatchsim::bench {

// The program's two windows for a benchmark, made as the start-up makes them, on the offscreen
// platform unless QT_QPA_PLATFORM chooses another. No box may open (a modal loop would stall
// the measurement): each is counted, its text printed, and it closes at once.
class FleetWindows {
public:
    FleetWindows(int& argc, char** argv);
    ~FleetWindows();
    FleetWindows(const FleetWindows&) = delete;
    FleetWindows& operator=(const FleetWindows&) = delete;

    // Boxes that would have opened so far.
    static int Boxes();

private:
    QApplication application;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

} // namespace dispatchsim::bench

#include "ProgramIcon.h"
#include "cli/CommandLine.h"
#include "windows/Main_Cond.h"

#include "formkit/Program.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    // `dispatchsim --run ...`, --help and --version need no display: no window is made for them.
    if (dispatchsim::IsCommandLineRun(argc, argv)) {
        return dispatchsim::RunCommandLine(argc, argv);
    }
    // Form1 is the main window, shown at start; Form2 is made when the first run starts, so that
    // the first frame does not wait for it.
    return formkit::runProgram(argc, argv, "dispatchsim", dispatchsim::DrawProgramIcon, [argv] {
        dispatchsim::Form1 = formkit::CreateForm<dispatchsim::TForm1>();
        // `dispatchsim FILE` opens a city; a bad one is refused with its message and the window
        // starts empty, as without a file. The application has taken its own options out of
        // argv, which now holds what arguments() holds, as the bytes given.
        if (QCoreApplication::arguments().size() > 1) {
            dispatchsim::Form1->OpenCityNamed(argv[1]);
        }
    });
}

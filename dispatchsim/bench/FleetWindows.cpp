/*
 * Makes the application first, then both windows, publishes them through the globals Form1 and
 * Form2, and destroys them in reverse.
 */
#include "FleetWindows.h"

#include "formkit/Dialogs.h"
#include "formkit/Program.h"
#include "formkit/Timer.h"
#include "formkit/bench/BenchSupport.h"

#include <cstdio>

namespace dispatchsim::bench {

namespace {

// Kept outside the class because the hook captures nothing and Boxes() is static.
int g_boxes = 0;

// Before the application: the platform is chosen when it is made.
int& OffscreenUnlessChosen(int& argc) {
    formkit::bench::UseOffscreenUnlessChosen();
    // Returned by reference, since QApplication holds on to argc for its whole life.
    return argc;
}

} // namespace

FleetWindows::FleetWindows(int& argc, char** argv)
    : application(OffscreenUnlessChosen(argc), argv) {
    formkit::InitProgram("dispatchsim");
    formkit::SetBoxHook([](formkit::BoxKind, const QString&, const QString& text) {
        ++g_boxes;
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
    });
    form1 = std::make_unique<TForm1>();
    form2 = std::make_unique<TForm2>();
    Form1 = form1.get();
    Form2 = form2.get();
}

FleetWindows::~FleetWindows() {
    // Goes through the global, so it must precede the resets.
    Form2->Timer->SetEnabled(false);
    form2.reset();
    form1.reset();
    Form2 = nullptr;
    Form1 = nullptr;
}

int FleetWindows::Boxes() {
    return g_boxes;
}

} // namespace dispatchsim::bench

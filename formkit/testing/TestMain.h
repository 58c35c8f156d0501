#pragma once

namespace formkit::testing {

// The main of a window-test executable:
//   int main(int argc, char** argv) { return formkit::testing::runTests(argc, argv, "drivesim"); }
// Chooses Qt's offscreen platform when neither DISPLAY nor WAYLAND_DISPLAY is set (and
// QT_QPA_PLATFORM is not set either), creates the QApplication, applies
// formkit::InitProgram(programName) so boxes carry the program's title and windows its font,
// and runs the GoogleTest suite.
int runTests(int argc, char** argv, const char* programName);

} // namespace formkit::testing

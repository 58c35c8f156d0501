#pragma once

class QTemporaryDir;

namespace formkit::testing {

// Points HOME and the XDG folders of configuration, data, state and cache into `home` and
// switches QStandardPaths to its test mode, so that nothing a test runs (Qt's settings with the
// file dialog's history, font caches) writes the user's own files. Call it before the
// QApplication is made. False when `home` could not be made.
bool UseOwnHome(const QTemporaryDir& home);

// The main of a window-test executable:
//   int main(int argc, char** argv) { return formkit::testing::runTests(argc, argv, "drivesim"); }
// Chooses Qt's offscreen platform when neither DISPLAY nor WAYLAND_DISPLAY is set (and
// QT_QPA_PLATFORM is not set either), gives the run a temporary home (UseOwnHome), creates the
// QApplication, applies formkit::InitProgram(programName) so boxes carry the program's title
// and windows its font, and runs the GoogleTest suite.
int runTests(int argc, char** argv, const char* programName);

} // namespace formkit::testing

#pragma once

#include "formkit/Form.h"

#include <QImage>

#include <functional>
#include <memory>
#include <utility>

class QPainter;

namespace formkit {

// Draws a program's icon on a canvas of 256 x 256 units; the painter is scaled to the size wanted.
using IconDrawing = void (*)(QPainter& painter);

// The icon drawn at size x size pixels on a transparent ground.
QImage IconImage(IconDrawing draw, int size);

// The whole start-up of a program:
//   int main(int argc, char** argv) {
//       return formkit::runProgram(argc, argv, "dispatchsim", DrawProgramIcon, [] {
//           Form1 = formkit::CreateForm<TForm1>();
//           Form2 = formkit::CreateForm<TForm2>();
//       });
//   }
// Without a graphical session (neither DISPLAY nor WAYLAND_DISPLAY set, and no QT_QPA_PLATFORM
// chosen) it writes one line saying so to stderr and returns 1 before Qt is started; when the X
// display named does not answer, it writes one line saying so and ends the process with 1 as
// Qt gives up (Qt's own messages of its start are held back until then). Otherwise
// it creates the QApplication (or uses the one that exists), applies InitProgram(name), gives
// every window the icon, runs createForms, shows the main form (the first one created; its
// FormActivate runs) and runs the event loop until the main form is closed. An error that
// escapes createForms is shown in the standard error box and the program ends without running
// the loop. The forms are destroyed in reverse order of creation before the function returns.
// Returns 0 once Qt has started.
int runProgram(int argc, char** argv, const char* name, IconDrawing icon,
               const std::function<void()>& createForms);

// True when the environment names no display and chooses no Qt platform either.
bool NoGraphicalSession();

// Sets the program's name (the title of every box, also QCoreApplication's application name),
// its version and desktop file name (the project's ID prefix, a dot and the name), Qt's own
// texts in Ukrainian (Qt's qtbase_uk translation, when installed), the program font, and that
// only closing the main form ends the program. runProgram() and the test main call it; needs an
// existing QApplication.
void InitProgram(const char* name);

// Qt's own texts (dialog buttons, the file dialog, the command line's help) in Ukrainian, from
// Qt's qtbase_uk translation when installed; once per application. Needs a QCoreApplication.
void LoadQtTranslations();

// The program font: "MS Sans Serif" 8 point, which the platform substitutes with "Liberation
// Sans", then "DejaVu Sans", then its default sans serif. Set on the whole application.
void ApplyProgramFont();
// The classic window style and its palette, for every window of the program.
void ApplyProgramStyle();

namespace detail {
Form* adoptForm(std::unique_ptr<Form> form);
}

// Creates a form owned by the program for the rest of runProgram(), as windows live from
// start-up to exit. Inside runProgram's createForms, or later while its loop runs for a window
// made on first use (destroyed before the forms created earlier); throws std::logic_error
// elsewhere. Tests own their forms themselves.
template <class T, class... Args> T* CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T* created = form.get();
    detail::adoptForm(std::move(form));
    return created;
}

} // namespace formkit

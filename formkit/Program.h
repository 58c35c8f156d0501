#pragma once

#include "formkit/Form.h"

#include <functional>
#include <memory>
#include <utility>

namespace formkit {

// The whole start-up of a program:
//   int main(int argc, char** argv) {
//       return formkit::runProgram(argc, argv, "dispatchsim", [] {
//           Form1 = formkit::CreateForm<TForm1>();
//           Form2 = formkit::CreateForm<TForm2>();
//       });
//   }
// Creates the QApplication (or uses the one that exists), applies InitProgram(name), runs
// createForms, shows the main form (the first one created; its FormActivate runs) and runs the
// event loop until the main form is closed. An error that escapes createForms is shown in the
// standard error box and the program ends without running the loop. The forms are destroyed in
// reverse order of creation before the function returns. Always returns 0.
int runProgram(int argc, char** argv, const char* name, const std::function<void()>& createForms);

// Sets the program's name (the title of every box, also QCoreApplication's application name),
// the program font, and that only closing the main form ends the program. runProgram() and the
// test main call it; needs an existing QApplication.
void InitProgram(const char* name);

// The program font: "MS Sans Serif" 8 point, which the platform substitutes with "Liberation
// Sans", then "DejaVu Sans", then its default sans serif. Set on the whole application.
void ApplyProgramFont();
// The classic window style and its palette, for every window of the program.
void ApplyProgramStyle();

namespace detail {
Form* adoptForm(std::unique_ptr<Form> form);
}

// Creates a form owned by the program for the rest of runProgram(), as windows live from
// start-up to exit. Only inside runProgram's createForms (throws std::logic_error elsewhere);
// tests own their forms themselves.
template <class T, class... Args> T* CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T* created = form.get();
    detail::adoptForm(std::move(form));
    return created;
}

} // namespace formkit

/*
 * Builds the about window as a fixed-size dialog with six text labels at hand-set coordinates,
 * then gives it its place on the screen. The constructor does all of this in one pass, and the
 * destructor clears the global pointer if it still names this window.
 */
#include "Unit3.h"

#include "formkit/Colors.h"
#include "formkit/Controls.h"

#include "ProjectInfo.h"

#include <QLabel>

namespace drivesim {

TForm3* Form3 = nullptr;

TForm3::TForm3() {
    using formkit::controls::Label;
    formkit::controls::SetFixedWindowFlags(this);
    SetCaption(QStringLiteral("Про Програму"));
    SetKind(Kind::Dialog);
    SetClosesOnEscape(true);
    // Nothing in it takes the focus: the window itself has it, so a reader hears where it is.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    formkit::SetBackground(this, formkit::SystemColor::CaptionText);
    setFixedSize(268, 250);

    Label2 = Label(this, "Label2", {96, 16, 71, 13}, "Назва Роботи");
    Label4 = Label(this, "Label4", {24, 48, 218, 13}, "Програма, що моделює роботу автомобіля");
    Label3 = Label(this, "Label3", {16, 80, 237, 13}, "Предмет: Обєктно Орієнтовне Програмування");
    Label5 = Label(this, "Label5", {64, 176, 166, 13}, "Розробка: команда drivesim");
    // VS_VERSION has to be a string literal, since it is joined to the text before it at compile
    // time.
    Label1 = Label(this, "Label1", {64, 200, 196, 13}, "Проєкт vehiclesims, версія " VS_VERSION);
    Label6 = Label(this, "Label6", {112, 224, 111, 13}, "Vorna Sedan");

    SetLeft(399);
    SetTop(247);
}

TForm3::~TForm3() {
    if (Form3 == this) {
        Form3 = nullptr;
    }
}

} // namespace drivesim

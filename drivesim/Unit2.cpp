#include "Unit2.h"

#include "formkit/Accessibility.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"

#include <QPalette>
#include <QStringList>
#include <QTextEdit>

namespace drivesim {

TForm2* Form2 = nullptr;

namespace {

// The spaces are part of the text: the title is centred by hand, and the arrows line up as
// they were typed.
const char* const kHelpLines[] = {
    "                     Справка",   "", "RETURN -> Завести автомобіль", "",
    "W -> Збільшитии швидкість",      "", "S -> Зменшити швидкість",      "",
    "A -> Поворот на ліво",           "", "D -> Поворот на право",        "",
    "UP -> Збільшити передачу ",      "", "DOWN -> Зменшити передачу ",   "",
    "SPACE -> Активувати ручник",     "", "Z ->  Заправити автомобіль",   "",
    "V -> Відремонтувати автомобіль",
};

} // namespace

TForm2::TForm2() {
    formkit::controls::SetFixedWindowFlags(this);
    SetCaption(QStringLiteral("Справка"));
    SetKind(Kind::Dialog);
    SetClosesOnEscape(true);
    // Nothing in it takes the focus: the window itself has it, so a reader hears where it is.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    formkit::SetBackground(this, formkit::SystemColor::BtnFace);
    setFixedSize(267, 372);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(40, 16, 193, 329);
    QStringList lines;
    for (const char* line : kHelpLines) {
        lines.append(QString::fromUtf8(line));
    }
    RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
    RichEdit1->setEnabled(false);
    formkit::MarkTextDisplay(RichEdit1);
    // Display only, yet a text to read: it keeps the colours of an enabled box.
    QPalette colours = RichEdit1->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base}) {
        colours.setColor(QPalette::Disabled, role, colours.color(QPalette::Active, role));
    }
    RichEdit1->setPalette(colours);
    RichEdit1->setAccessibleName(QStringLiteral("Клавіші керування"));

    SetLeft(508);
    SetTop(124);
}

TForm2::~TForm2() {
    if (Form2 == this) {
        Form2 = nullptr;
    }
}

} // namespace drivesim

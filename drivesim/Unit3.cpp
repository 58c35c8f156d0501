#include "Unit3.h"

#include "formkit/Colors.h"

#include <QLabel>

namespace drivesim {

TForm3* Form3 = nullptr;

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->resize(label->sizeHint());
    return label;
}

} // namespace

TForm3::TForm3() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    SetCaption(QStringLiteral("Про Програму"));
    SetKind(Kind::Dialog);
    SetClosesOnEscape(true);
    formkit::SetBackground(this, formkit::SystemColor::CaptionText);
    setFixedSize(268, 250);

    Label2 = MakeLabel(this, "Label2", 96, 16, "Назва Роботи");
    Label4 = MakeLabel(this, "Label4", 24, 48, "Програма, що моделює роботу автомобіля");
    Label3 = MakeLabel(this, "Label3", 16, 80, "Предмет: Обєктно Орієнтовне Програмування");
    Label5 = MakeLabel(this, "Label5", 64, 176, "Розробка: команда drivesim");
    Label1 = MakeLabel(this, "Label1", 64, 200, "Проєкт vehiclesims, версія 1.0");
    Label6 = MakeLabel(this, "Label6", 112, 224, "Vorna Sedan");

    SetLeft(399);
    SetTop(247);
}

TForm3::~TForm3() {
    if (Form3 == this) {
        Form3 = nullptr;
    }
}

} // namespace drivesim

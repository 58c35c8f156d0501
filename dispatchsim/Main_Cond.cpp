#include "Main_Cond.h"

#include "PrkWrk.h"

#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "model/RandomDistances.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dispatchsim {

namespace controls = formkit::controls;

TForm1* Form1 = nullptr;

namespace {

// The largest city and fleet the windows take: the grid of a 1000-point city already holds a
// million distances.
constexpr int kMaxPoints = 1000;
constexpr int kMaxCars = 10000;

} // namespace

TForm1::TForm1() : timeSource(SystemClock()) {
    using namespace controls;
    SetCaption(QStringLiteral("Настройка конфігурацій"));
    formkit::SetBackground(this, formkit::SystemColor::ActiveBorder);

    GroupBox1 = GroupBox(this, "GroupBox1", {8, 8, 457, 105}, "Настройка Атопарку", true);
    Label1 = Label(GroupBox1, "Label1", {16, 24, 42, 13}, "Назва:");
    EdNazva = Edit(GroupBox1, "EdNazva", {112, 16, 329, 21}, "Taxi");
    Label2 = Label(GroupBox1, "Label2", {16, 48, 61, 13}, "К-ть авто:");
    SeCountAvto = SpinEdit(GroupBox1, "SeCountAvto", {112, 40, 121, 22}, 5);
    SeCountAvto->SetBounds(0, kMaxCars);
    Label4 = Label(GroupBox1, "Label4", {16, 72, 90, 13}, "Плата за 1 км:");
    SeMoney = SpinEdit(GroupBox1, "SeMoney", {112, 64, 121, 22}, 2);
    Label5 = Label(GroupBox1, "Label5", {240, 72, 25, 13}, "грн.");

    GroupBox2 = GroupBox(this, "GroupBox2", {8, 112, 457, 313}, "Настройки міста", true);
    Label3 = Label(GroupBox2, "Label3", {16, 24, 210, 13}, "К-ть можливих точок призначення:");
    SeCount = SpinEdit(GroupBox2, "SeCount", {232, 16, 121, 22}, 10);
    SeCount->SetBounds(0, kMaxPoints);
    GroupBox3 =
        GroupBox(GroupBox2, "GroupBox3", {8, 48, 441, 225}, "Відстані між точками (км)", false);
    Sg = new formkit::StringGrid(GroupBox3);
    Sg->setObjectName(QStringLiteral("Sg"));
    Sg->setGeometry(8, 16, 425, 201);
    Sg->SetColCount(6);
    Sg->SetRowCount(6);
    BtRandom =
        Button(GroupBox2, "BtRandom", {192, 280, 241, 25}, "Ввести відстані випадковим чином");

    BtRun = Button(this, "BtRun", {296, 432, 161, 25}, "Почати роботу атопарку", true);
    BtExit = Button(this, "BtExit", {16, 432, 75, 25}, "Вийти", true);

    TabOrder({EdNazva, SeCountAvto, SeMoney, SeCount, Sg, BtRandom, BtRun, BtExit});

    // What a screen reader calls the settings: the label beside each.
    Label1->setBuddy(EdNazva);
    Label2->setBuddy(SeCountAvto);
    Label4->setBuddy(SeMoney);
    Label3->setBuddy(SeCount);
    SeMoney->setAccessibleDescription(Label5->text());
    Sg->setAccessibleName(GroupBox3->title());
    // A group inside a group is otherwise called by the outer group's title.
    GroupBox3->setAccessibleName(GroupBox3->title());

    formkit::onClick(BtRandom, [this] { BtRandomClick(); });
    formkit::onClick(BtRun, [this] { BtRunClick(); });
    formkit::onClick(BtExit, [this] { BtExitClick(); });

    SetOuterGeometry(273, 131, 479, 501);
    // Resizable, but never so small that the buttons are cut off.
    setMinimumSize(size());
}

TForm1::~TForm1() = default;

void TForm1::SetTimeSource(TimeSource source) {
    // Takes effect at the next BtRandomClick, which passes the source to RandomDistances::Draw;
    // distances already in the grid stay.
    timeSource = std::move(source);
}

void TForm1::FormActivate() {
    const int n = SeCount->Value();
    formkit::StringGrid::BulkUpdate update(*Sg);
    Sg->SetColCount(n + 2);
    Sg->SetRowCount(n + 2);
    Sg->SetCellUtf8(0, 1, "База");
    Sg->SetCellUtf8(1, 0, "База");
    for (int i = 0; i < n; ++i) {
        const std::string number = std::to_string(i + 1);
        Sg->SetCellUtf8(0, i + 2, number);
        Sg->SetCellUtf8(i + 2, 0, number);
    }
    if (cellToSelectColumn >= 1 && cellToSelectColumn < Sg->ColCount() && cellToSelectRow >= 1 &&
        cellToSelectRow < Sg->RowCount()) {
        Sg->SetCurrentCell(cellToSelectColumn, cellToSelectRow);
        Sg->setFocus();
    }
    cellToSelectColumn = -1;
    cellToSelectRow = -1;
}

void TForm1::SelectCellOnReturn(int column, int row) {
    // Only remembered here, because the grid gets its final size in FormActivate, which then
    // selects the cell.
    cellToSelectColumn = column;
    cellToSelectRow = row;
}

void TForm1::BtRandomClick() {
    // A table for another count than the one typed would be no help.
    if (const QString refusal = formkit::OutOfRangeMessage(*SeCount, Label3->text());
        !refusal.isEmpty()) {
        formkit::ShowMessage(this, refusal);
        return;
    }
    // writingOwnControls is left alone on purpose: a new table is a change the user asked for, not
    // the window's own bookkeeping.
    const RandomDistances distances = RandomDistances::Draw(SeCount->Value(), timeSource);
    // Written a whole column at a time, the order the grid keeps its cells in: a million cells
    // are written without a pause.
    formkit::StringGrid::BulkUpdate update(*Sg);
    // One buffer of views serves all columns. The views are refilled by `distances`, which
    // therefore has to outlive the loop.
    std::vector<std::string_view> column(static_cast<std::size_t>(distances.Side()));
    for (int c = 1; c <= distances.Side(); ++c) {
        distances.ColumnTexts(c, column);
        Sg->SetColumnUtf8(c, 1, column);
    }
}

void TForm1::BtRunClick() {
    // The counts as typed: a number beyond a field's range is refused below, never cut to it.
    const std::int64_t n = SeCount->TypedValue().value_or(0);
    // A negative count examines no cell; one beyond the range the cells of the largest city.
    const int lastCell = static_cast<int>(std::clamp<std::int64_t>(n, -1, kMaxPoints)) + 1;
    bool failed = false;
    failed |= EdNazva->text().isEmpty();
    failed |= n == 0;
    failed |= SeCountAvto->TypedValue().value_or(0) == 0;
    failed |= Sg->AnyCellEmpty(1, 1, lastCell, lastCell);
    if (failed) {
        formkit::ShowMessage(this, QStringLiteral("Впевніться що всі дані введені вірно!"));
        return;
    }
    if (const QString refusal = formkit::OutOfRangeMessages(
            {{SeCountAvto, Label2->text()}, {SeMoney, Label4->text()}, {SeCount, Label3->text()}});
        !refusal.isEmpty()) {
        formkit::ShowMessage(this, refusal);
        return;
    }
    // The operation window builds its run from these controls while it is being shown.
    Form2->Show();
    Form2->SetCaption(EdNazva->text());
    Hide();
}

void TForm1::BtExitClick() {
    Close();
}

} // namespace dispatchsim

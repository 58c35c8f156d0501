#include "Main_Cond.h"

#include "PrkWrk.h"

#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// The texts of the random distances, 5 to 14 km.
constexpr std::array<std::string_view, 10> kRandomDistances{"5",  "6",  "7",  "8",  "9",
                                                            "10", "11", "12", "13", "14"};

void Seed(const TForm1::TimeSource& timeSource) {
    std::srand(static_cast<unsigned>(timeSource()));
}

} // namespace

TForm1::TForm1() : timeSource([] { return std::time(nullptr); }) {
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
}

TForm1::~TForm1() = default;

void TForm1::SetTimeSource(TimeSource source) {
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
}

void TForm1::BtRandomClick() {
    // A table for another count than the one typed would be no help.
    if (const QString refusal = formkit::OutOfRangeMessage(*SeCount, Label3->text());
        !refusal.isEmpty()) {
        formkit::ShowMessage(this, refusal);
        return;
    }
    const int n = SeCount->Value();
    const auto side = static_cast<std::size_t>(n) + 1; // data cells 1..n + 1 each way
    // Each pair of locations gets one draw, in the order (1, 1), (1, 2) .. (1, n + 1), (2, 2) ..;
    // the draw at (i, i) is drawn and then overwritten by "0".
    Seed(timeSource);
    std::vector<std::uint8_t> draws;
    draws.reserve(side * (side + 1) / 2);
    for (std::size_t i = 1; i <= side; ++i) {
        for (std::size_t j = i; j <= side; ++j) {
            draws.push_back(static_cast<std::uint8_t>(std::rand() % 10));
        }
    }
    Seed(timeSource);

    // firstDraw[i]: where the draws for (i, i..n + 1) begin.
    std::vector<std::size_t> firstDraw(side + 1);
    for (std::size_t i = 1; i < side; ++i) {
        firstDraw[i + 1] = firstDraw[i] + (side - i + 1);
    }
    // Cell (i, j) and its mirror (j, i) hold the same draw. Written a whole column at a time, the
    // order the grid keeps its cells in: a million cells are written without a pause.
    formkit::StringGrid::BulkUpdate update(*Sg);
    std::vector<std::string_view> column(side);
    for (std::size_t c = 1; c <= side; ++c) {
        for (std::size_t r = 1; r < c; ++r) {
            column[r - 1] = kRandomDistances[draws[firstDraw[r] + (c - r)]];
        }
        column[c - 1] = "0";
        for (std::size_t r = c + 1; r <= side; ++r) {
            column[r - 1] = kRandomDistances[draws[firstDraw[c] + (r - c)]];
        }
        Sg->SetColumnUtf8(static_cast<int>(c), 1, column);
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
    QStringList outOfRange;
    for (const auto& [label, field] :
         {std::pair{Label2, SeCountAvto}, std::pair{Label4, SeMoney}, std::pair{Label3, SeCount}}) {
        const QString refusal = formkit::OutOfRangeMessage(*field, label->text());
        if (!refusal.isEmpty()) {
            outOfRange.append(refusal);
        }
    }
    if (!outOfRange.isEmpty()) {
        formkit::ShowMessage(this, outOfRange.join(QLatin1Char('\n')));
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

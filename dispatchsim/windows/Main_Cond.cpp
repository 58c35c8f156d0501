#include "windows/Main_Cond.h"

#include "windows/ExperimentWindow.h"

#include "windows/GridColumns.h"
#include "windows/HelpMenu.h"
#include "windows/PrkWrk.h"

#include "files/CityFile.h"
#include "files/StartCheck.h"
#include "files/Utf8.h"
#include "formkit/AtomicFile.h"
#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/Error.h"
#include "formkit/Program.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "model/RandomDistances.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>

#include <QStandardPaths>
#include <cstring>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
constexpr int kMaxPoints = kMaxCityPoints;
constexpr int kMaxCars = kMaxCityCars;

const QString kTitle = QStringLiteral("Настройка конфігурацій");
const QString kCityFilter = QStringLiteral("Міста dispatchsim (*.city.json);;Усі файли (*)");
constexpr int kRecentCities = 5;

// The standard place of the program's settings (QStandardPaths, so that tests never touch the
// user's own).
QSettings programSettings() {
    return QSettings(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                         .filePath(QStringLiteral("vehiclesims/dispatchsim.conf")),
                     QSettings::IniFormat);
}

// A name typed without an extension gets the city files' one.
QString withCitySuffix(const QString& path) {
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1String(kCityFileSuffix) : path;
}

// The file name a fleet's name proposes for its city: every character a file name cannot hold
// here or on the systems a file is copied to (/ \ : * ? " < > | and control characters) becomes
// "-", spaces and dots are trimmed from the ends, and the whole stays within the 255 bytes a file
// name may have. A name with nothing left proposes "місто".
QString CityFileName(const QString& fleetName) {
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString stem;
    stem.reserve(fleetName.size());
    for (const QChar c : fleetName) {
        stem += c.category() == QChar::Other_Control || forbidden.contains(c) ? QChar(u'-') : c;
    }
    while (!stem.isEmpty() && (stem.front() == u' ' || stem.front() == u'.')) {
        stem.remove(0, 1);
    }
    while (!stem.isEmpty() && (stem.back() == u' ' || stem.back() == u'.')) {
        stem.chop(1);
    }
    if (stem.isEmpty()) {
        stem = QStringLiteral("місто");
    }
    const qsizetype room = 255 - qsizetype(std::strlen(kCityFileSuffix));
    while (stem.toUtf8().size() > room) {
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    }
    return stem + QLatin1String(kCityFileSuffix);
}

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

    MainMenu = MenuBar();
    MnFile = MainMenu->addMenu(QStringLiteral("Файл"));
    MnOpen = MnFile->addAction(QStringLiteral("Відкрити місто…"));
    MnOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    MnSave = MnFile->addAction(QStringLiteral("Зберегти місто"));
    MnSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    MnSaveAs = MnFile->addAction(QStringLiteral("Зберегти місто як…"));
    MnSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    MnRecent = MnFile->addMenu(QStringLiteral("Недавні міста"));
    MnFile->addSeparator();
    MnExperiment = MnFile->addAction(QStringLiteral("Експеримент…"));
    MnExperiment->setObjectName(QStringLiteral("MnExperiment"));
    MnFile->addSeparator();
    MnExit = MnFile->addAction(QStringLiteral("Вийти"));
    MnExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    MnHelp = AddHelpMenu(MainMenu, this);
    const auto onTriggered = [this](QAction* action, void (TForm1::*handler)()) {
        QObject::connect(action, &QAction::triggered, this, [this, handler] {
            formkit::guarded([this, handler] { (this->*handler)(); });
        });
    };
    onTriggered(MnOpen, &TForm1::MnOpenClick);
    onTriggered(MnSave, &TForm1::MnSaveClick);
    onTriggered(MnSaveAs, &TForm1::MnSaveAsClick);
    onTriggered(MnExit, &TForm1::BtExitClick);
    onTriggered(MnExperiment, &TForm1::MnExperimentClick);
    fillRecentMenu();

    // A change to an open city marks the title; the window's own writes do not.
    for (QLineEdit* field : {EdNazva, SeCountAvto->findChild<QLineEdit*>(),
                             SeMoney->findChild<QLineEdit*>(), SeCount->findChild<QLineEdit*>()}) {
        QObject::connect(field, &QLineEdit::textChanged, this, [this] { noteChange(); });
    }
    QObject::connect(Sg->model(), &QAbstractItemModel::dataChanged, this, [this] { noteChange(); });

    SetOuterGeometry(273, 131, 479, 501);
    // Resizable, but never so small that the buttons are cut off.
    setMinimumSize(size());
}

TForm1::~TForm1() = default;

void TForm1::SetTimeSource(TimeSource source) {
    timeSource = std::move(source);
}

void TForm1::layOutGrid() {
    const bool wasWriting = std::exchange(writingOwnControls, true);
    {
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
    writingOwnControls = wasWriting;
}

void TForm1::FormActivate() {
    layOutGrid();
    if (cellToSelectColumn >= 1 && cellToSelectColumn < Sg->ColCount() && cellToSelectRow >= 1 &&
        cellToSelectRow < Sg->RowCount()) {
        Sg->SetCurrentCell(cellToSelectColumn, cellToSelectRow);
        Sg->setFocus();
    }
    cellToSelectColumn = -1;
    cellToSelectRow = -1;
}

void TForm1::SelectCellOnReturn(int column, int row) {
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
    const RandomDistances distances = RandomDistances::Draw(SeCount->Value(), timeSource);
    // Written a whole column at a time, the order the grid keeps its cells in: a million cells
    // are written without a pause.
    formkit::StringGrid::BulkUpdate update(*Sg);
    std::vector<std::string_view> column(static_cast<std::size_t>(distances.Side()));
    for (int c = 1; c <= distances.Side(); ++c) {
        distances.ColumnTexts(c, column);
        Sg->SetColumnUtf8(c, 1, column);
    }
}

bool TForm1::refusesStart() {
    // The counts as typed: a number beyond a field's range is refused, never cut to it.
    const auto anyCellEmpty = [this](int lastCell) {
        return Sg->AnyCellEmpty(1, 1, lastCell, lastCell);
    };
    // The largest counts are the fields' own bounds.
    if (const QString refusal =
            StartRefusal(Fields(), anyCellEmpty, {SeCountAvto->MaxValue(), SeCount->MaxValue()});
        !refusal.isEmpty()) {
        formkit::ShowMessage(this, refusal);
        return true;
    }
    return false;
}

void TForm1::MnExperimentClick() {
    // The city as a start would take it; the cars and the fee are the experiment's own.
    if (refusesStart()) {
        return;
    }
    // A copy that the runs read on their threads while the grid goes on being edited.
    auto city = std::make_shared<CityText>();
    city->fields = Fields();
    const int side = SeCount->Value() + 1;
    const GridColumns cells(*Sg);
    std::vector<std::string_view> column(static_cast<std::size_t>(side));
    for (int c = 1; c <= side; ++c) {
        cells.ReadColumn(c, 1, column);
        for (const std::string_view text : column) {
            city->AppendCell(text);
        }
        city->EndColumn();
    }
    RunSettings base;
    base.cityName = EdNazva->text().toStdString();
    base.cityFile = cityPath.toStdString();
    base.points = SeCount->Value();
    if (!ExperimentForm) {
        ExperimentForm = std::make_unique<ExperimentWindow>();
    }
    ExperimentForm->SetCity(std::move(city), base, SeCountAvto->Value(), SeMoney->Value());
    ExperimentForm->Show();
}

void TForm1::BtRunClick() {
    if (refusesStart()) {
        return;
    }
    // The operation window builds its run from these controls while it is being shown. The
    // program makes it at the first run (tests hand in their own).
    if (Form2 == nullptr) {
        Form2 = formkit::CreateForm<TForm2>();
    }
    Form2->Show();
    Form2->SetCaption(EdNazva->text());
    Hide();
}

void TForm1::BtExitClick() {
    Close();
}

CityFields TForm1::Fields() const {
    return CityFields{EdNazva->text(), SeCountAvto->Text(), SeMoney->Text(), SeCount->Text()};
}

void TForm1::noteChange() {
    if (!writingOwnControls && !cityPath.isEmpty()) {
        setWindowModified(true);
    }
}

void TForm1::setCityPath(const QString& path) {
    cityPath = path;
    SetCaption(path.isEmpty()
                   ? kTitle
                   : QStringLiteral("%1 — %2[*]").arg(kTitle, QFileInfo(path).fileName()));
    setWindowModified(false);
}

bool TForm1::mayDropChanges() {
    if (cityPath.isEmpty() || !isWindowModified()) {
        return true;
    }
    switch (formkit::AskYesNoCancel(this, QStringLiteral("Зберегти зміни?"))) {
    case formkit::Answer::Yes:
        return saveCity(cityPath);
    case formkit::Answer::No:
        return true;
    case formkit::Answer::Cancel:
        break;
    }
    return false;
}

bool TForm1::FormCloseQuery() {
    return mayDropChanges();
}

void TForm1::showCity(const CityText& city) {
    const bool wasWriting = std::exchange(writingOwnControls, true);
    EdNazva->setText(city.fields.name);
    SeCountAvto->SetText(city.fields.cars);
    SeMoney->SetText(city.fields.fee);
    SeCount->SetText(city.fields.points);
    {
        // Every cell a city can have is written: the file's, and empty ones where an earlier city
        // left text, so that no cell of it shows up when the point count is raised.
        constexpr int kLastCell = kMaxPoints + 1;
        const std::vector<std::string_view> empty(static_cast<std::size_t>(kLastCell));
        std::vector<std::string_view> column(static_cast<std::size_t>(city.Side()));
        formkit::StringGrid::BulkUpdate update(*Sg);
        for (int c = 1; c <= kLastCell; ++c) {
            if (c <= city.Side()) {
                city.ReadColumn(c, 1, column);
                Sg->SetColumnUtf8(c, 1, column);
                Sg->SetColumnUtf8(c, city.Side() + 1,
                                  std::span(empty).first(std::size_t(kLastCell - city.Side())));
            } else {
                Sg->SetColumnUtf8(c, 1, empty);
            }
        }
    }
    layOutGrid();
    writingOwnControls = wasWriting;
}

bool TForm1::OpenCity(const QString& path) {
    if (!mayDropChanges()) {
        return false;
    }
    CityText city;
    try {
        city = ReadCityFile(path);
    } catch (const formkit::Error& error) {
        formkit::ShowMessage(this, error.message());
        return false;
    }
    showCity(city);
    const QString opened = QFileInfo(path).absoluteFilePath();
    setCityPath(opened);
    noteRecent(opened);
    formkit::NoteSaved(opened); // the next dialog opens where the city came from
    return true;
}

bool TForm1::OpenCityNamed(std::string_view name) {
    if (FirstNonUtf8(name) != std::string_view::npos) {
        formkit::ShowMessage(this,
                             QStringLiteral("Не вдалося відкрити місто \"%1\": назва файлу не "
                                            "в кодуванні UTF-8, а програма відкриває лише "
                                            "файли, назви яких у UTF-8.")
                                 .arg(ShownBytes(name)));
        return false;
    }
    return OpenCity(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

bool TForm1::saveCity(const QString& path) {
    try {
        WriteCityFile(path, Fields(), GridColumns(*Sg));
    } catch (const formkit::Error& error) {
        formkit::ShowError(this, error.message());
        return false;
    }
    const QString saved = QFileInfo(path).absoluteFilePath();
    setCityPath(saved);
    noteRecent(saved);
    formkit::NoteSaved(saved);
    return true;
}

void TForm1::MnOpenClick() {
    if (const std::optional<QString> path = formkit::RunOpenDialog(this, kCityFilter)) {
        OpenCity(*path);
    }
}

void TForm1::MnSaveClick() {
    if (cityPath.isEmpty()) {
        MnSaveAsClick();
        return;
    }
    saveCity(cityPath);
}

void TForm1::MnSaveAsClick() {
    const QString suggested =
        cityPath.isEmpty() ? CityFileName(EdNazva->text()) : QFileInfo(cityPath).fileName();
    if (const std::optional<QString> path = formkit::RunSaveDialog(this, kCityFilter, suggested)) {
        saveCity(withCitySuffix(*path));
    }
}

QStringList TForm1::RecentCities() const {
    return programSettings().value(QStringLiteral("RecentCities")).toStringList();
}

void TForm1::noteRecent(const QString& path) {
    QStringList recent = RecentCities();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentCities) {
        recent.removeLast();
    }
    QSettings settings = programSettings();
    settings.setValue(QStringLiteral("RecentCities"), recent);
    settings.sync();
    fillRecentMenu();
}

void TForm1::fillRecentMenu() {
    MnRecent->clear();
    const QStringList recent = RecentCities();
    for (const QString& path : recent) {
        QString shown = formkit::ShownPath(path);
        QAction* action = MnRecent->addAction(shown.replace(u'&', QLatin1String("&&")));
        // A city that is gone stays in the list, shown as such, until five newer ones push it out.
        action->setEnabled(QFileInfo(path).isFile());
        QObject::connect(action, &QAction::triggered, this,
                         [this, path] { formkit::guarded([this, path] { OpenCity(path); }); });
    }
    MnRecent->setEnabled(!recent.isEmpty());
}

} // namespace dispatchsim

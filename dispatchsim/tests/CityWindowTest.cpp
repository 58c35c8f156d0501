// The configuration window's menus: a city opened and saved exactly as shown, the title while a
// file is open, the question before unsaved changes are dropped, the recent cities, and help.
#include "WindowFixture.h"

#include "files/CityFile.h"
#include "windows/HelpWindow.h"

#include "model/RunSummary.h"
#include "model/StatisticsCsv.h"

#include "formkit/StringGrid.h"
#include "formkit/testing/OpenDialogAnswer.h"
#include "formkit/testing/QuestionAnswer.h"
#include "formkit/testing/SaveDialogAnswer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace dispatchsim::testing {
namespace {

using formkit::Answer;
using formkit::testing::OpenDialogAnswer;
using formkit::testing::QuestionAnswer;
using formkit::testing::SaveDialogAnswer;

// The window as a city: its fields, the grid's displayed size and every data cell of the count.
struct Shown {
    CityFields fields;
    int colCount;
    int rowCount;
    // Column by column: WhatIsShown goes down the rows of column 1, then column 2. Both snapshots
    // use that order, so equality by position compares the same cells.
    std::vector<std::string> cells;

    // Member by member, so CityFields needs an equality of its own. Without one this operator
    // would be deleted and the comparisons below would not compile.
    bool operator==(const Shown&) const = default;
};

// Builds on the fixture's windows and its recorded message boxes. SaveAs and Open put a prepared
// answer in place and then trigger the real menu action, so a test goes through the window's own
// code with no dialog waiting for a person. WhatIsShown then takes a snapshot that can be compared
// before and after.
class CityWindow : public FleetWindowTest {
protected:
    // The recent cities go to the tests' own settings, never the user's, and none is left for
    // the next test.
    CityWindow() {
        // Test mode has to be on before SettingsFile() is first called. The path is worked out at
        // each call, so in the other order the remove below would delete the user's own settings
        // file.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(SettingsFile());
    }
    ~CityWindow() override {
        // The file goes first, because rmdir removes a folder only when it is empty. If anything
        // else lies in the folder, it stays and the failure is ignored.
        QFile::remove(SettingsFile());
        QDir().rmdir(QFileInfo(SettingsFile()).path());
    }

    // Must name the same file the window writes its settings to, or recent cities would leak from
    // one test into the next.
    static QString SettingsFile() {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("vehiclesims/dispatchsim.conf"));
    }

    QString PathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Data cells start at column and row 1, and the table is one larger each way than the count: 3
    // points give side 4, so 16 cells. Cells beyond that side are not read, so a test that cares
    // about leftovers there has to look at them itself.
    Shown WhatIsShown() const {
        Shown shown{form1->Fields(), form1->Sg->ColCount(), form1->Sg->RowCount(), {}};
        const int side = form1->SeCount->Value() + 1;
        for (int c = 1; c <= side; ++c) {
            for (int r = 1; r <= side; ++r) {
                shown.cells.push_back(form1->Sg->CellUtf8(c, r));
            }
        }
        return shown;
    }

    // The answer lives until this method returns, so the dialog has to be asked for and answered
    // inside trigger(). On success the path becomes the window's open file.
    void SaveAs(const QString& path) {
        SaveDialogAnswer answer(path);
        form1->MnSaveAs->trigger();
    }

    // If a file is open and has unsaved changes, the window asks about them before it opens
    // another. The caller then needs a QuestionAnswer in place before calling this.
    void Open(const QString& path) {
        OpenDialogAnswer answer(path);
        form1->MnOpen->trigger();
    }

    // Leaves the window shown with a 4 by 4 random table, the new file open and no unsaved
    // changes. The name comes in as UTF-8 since some tests use Cyrillic file names.
    QString SaveExampleCity(const char* name) {
        ShowConfiguration();
        Type(form1->SeCount, QStringLiteral("3"));
        Click(form1->BtRandom);
        const QString path = PathOf(QString::fromUtf8(name));
        SaveAs(path);
        return path;
    }

    // Deleted with its contents when the fixture object goes, and googletest makes a new fixture
    // for each test, so files of one test are not seen by another.
    QTemporaryDir folder;
};

TEST_F(CityWindow, MenusReadAsTheyShouldWithTheirKeys) {
    struct Item {
        QAction* action;
        const char* text;
        QKeySequence keys;
    };
    // The texts are compared whole, and empty braces for the keys mean that the action must have
    // no shortcut at all.
    const Item items[] = {
        {form1->MnFile->menuAction(), "Файл", {}},
        {form1->MnOpen, "Відкрити місто…", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {form1->MnSave, "Зберегти місто", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {form1->MnSaveAs, "Зберегти місто як…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {form1->MnRecent->menuAction(), "Недавні міста", {}},
        {form1->MnExperiment, "Експеримент…", {}},
        {form1->MnExit, "Вийти", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {form1->MnHelp->menuAction(), "Довідка", {}},
        {form1->MnHelp->actions().value(0), "Довідка", QKeySequence(Qt::Key_F1)},
        {form1->MnHelp->actions().value(1), "Про програму", {}},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.text);
        // value() gives null for an index past the end of the list, so a help menu that lost an
        // entry stops here and is not dereferenced below.
        ASSERT_NE(item.action, nullptr);
        EXPECT_EQ(item.action->text(), QString::fromUtf8(item.text));
        EXPECT_EQ(item.action->shortcut(), item.keys);
    }
    EXPECT_EQ(form1->MainMenu->actions(),
              (QList<QAction*>{form1->MnFile->menuAction(), form1->MnHelp->menuAction()}));
    // The end of the File menu is checked by position: a separator at 4, the experiment at 5, a
    // separator at 6 and exit at 7. An entry added above them shifts all four numbers.
    EXPECT_TRUE(form1->MnFile->actions().value(4)->isSeparator());
    EXPECT_EQ(form1->MnFile->actions().value(5), form1->MnExperiment);
    EXPECT_TRUE(form1->MnFile->actions().value(6)->isSeparator());
    EXPECT_EQ(form1->MnFile->actions().value(7), form1->MnExit);
}

TEST_F(CityWindow, F10OpensTheFileMenuAndCtrlOTheOpenDialog) {
    ShowConfiguration();
    form1->SeCount->setFocus();
    QTest::keyClick(form1->SeCount, Qt::Key_F10);
    EXPECT_EQ(form1->MainMenu->activeAction(), form1->MnFile->menuAction());
    EXPECT_TRUE(form1->MnFile->isVisible());
    // One Escape closes the popup and the next releases the menu bar. The window is then made
    // active again, because Qt delivers a window's shortcuts only while that window is active.
    QTest::keyClick(form1->MnFile, Qt::Key_Escape);
    QTest::keyClick(form1->MainMenu, Qt::Key_Escape);
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // nullopt stands for no file chosen, so nothing is opened. The answer still records the folder
    // of each dialog, and that count shows the dialog came up exactly once.
    OpenDialogAnswer answer(std::nullopt);
    QTest::keyClick(form1->Sg, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(answer.folders().size(), 1) << "Ctrl+O from the grid as from any field";
}

TEST_F(CityWindow, F1OpensTheHelpWindowAndEscClosesIt) {
    ShowConfiguration();
    form1->EdNazva->setFocus();
    QTest::keyClick(form1->EdNazva, Qt::Key_F1);
    auto* help =
        dynamic_cast<HelpWindow*>(form1->findChild<QWidget*>(QStringLiteral("HelpWindow")));
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->Caption(), QStringLiteral("Довідка"));
    // Searched as plain text, so formatting inside a phrase cannot hide it. The phrases must still
    // match letter for letter, including the number ranges.
    const QString text = help->Text->toPlainText();
    for (const char* topic :
         {"Назва", "К-ть авто", "від 1 до 10000", "Плата за 1 км", "від 1 до 1000", "Сума виручки",
          "К-ть замовлень в черзі", "Ctrl+V", "Ctrl+C", ".city.json", "F10", "Ctrl+Tab", "Esc"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    // The key goes to the text browser inside the window, which is where the focus is while
    // reading, so Esc has to work from that child too.
    QTest::keyClick(help->Text, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(form1->isVisible());
    // The same one comes back.
    form1->MnHelp->actions().value(0)->trigger();
    EXPECT_EQ(form1->findChildren<QWidget*>(QStringLiteral("HelpWindow")).size(), 1);
    EXPECT_TRUE(help->isVisible());
}

// The help says what a study rests on: the model's rules, every column of the two tables the
// runs write (taken from the writers themselves), and a worked study through the experiment.
TEST_F(CityWindow, TheHelpDescribesTheModelEveryColumnOfTheTablesAndAStudy) {
    form1->MnHelp->actions().value(0)->trigger();
    auto* help =
        dynamic_cast<HelpWindow*>(form1->findChild<QWidget*>(QStringLiteral("HelpWindow")));
    ASSERT_NE(help, nullptr);
    const QString text = help->Text->toPlainText();
    for (const char* topic :
         {"1 км за хвилину", "Вільна машина чекає на базі", "на одну хвилину довше",
          "чиє останнє замовлення закінчується найближче", "ті, що чекають у черзі",
          "від 5 до 14 км", "Пуассона", "змінює лише виручку", "Меню «Симуляція»", "Пауза",
          "Графік роботи", "95-й процентиль за останню годину", "Експорт статистики…",
          "Підсумок прогону…", "Експеримент…", "Приклад дослідження", "3000 замовлень за годину"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
    }
    std::string statistics;
    // Called with no samples, for the column names. The writer hands its text over in pieces, so
    // they are joined before being split into names.
    WriteStatisticsCsv({}, [&statistics](std::string_view piece) { statistics += piece; });
    std::string columns = SummaryHeader() + "," + statistics;
    // Line ends become commas so that one split serves both tables. For example "a,b\r\n" turns
    // into "a,b,,", and skipping empty parts leaves a and b.
    for (char& c : columns) {
        if (c == '\r' || c == '\n') {
            c = ',';
        }
    }
    // A column added to either writer fails here until the help text contains its exact name.
    for (const QString& column : QString::fromStdString(columns).split(u',', Qt::SkipEmptyParts)) {
        EXPECT_TRUE(text.contains(column)) << column.toStdString();
    }
}

TEST_F(CityWindow, AboutNamesTheProgramItsVersionLicenceAndProject) {
    form1->MnHelp->actions().value(1)->trigger();
    // The fixture records the box's text in place of showing a modal box, so trigger() returns and
    // the text can be read here.
    ASSERT_EQ(boxes->messages().size(), 1);
    const QString about = boxes->messages().value(0);
    for (const char* piece : {"dispatchsim", "Версія 1.0", "GPL-3.0-or-later", "vehiclesims"}) {
        EXPECT_TRUE(about.contains(QString::fromUtf8(piece))) << piece;
    }
}

TEST_F(CityWindow, ACityRoundTripsExactlyOverRandomWindowStates) {
    // Chosen to break a careless reader or writer: both sides of the 32-bit limit, numbers whose
    // spelling would be lost if kept as numbers ("05", "+5", " 5"), characters that JSON must
    // escape, and text that looks like JSON itself ("{}", "null").
    const std::vector<QString> texts = {"",   "0",  "7",    "-3",  "2147483647", "2147483648",
                                        "05", "+5", " 5",   "1.5", "x",          "Київ",
                                        "\"", "\\", "a\tb", "{}",  "null",       "9998"};
    // The seed is fixed and the generator's sequence is set by the standard, so a trial that fails
    // will fail again with the same values.
    std::mt19937 random(23);
    const auto pick = [&] { return texts[random() % texts.size()]; };
    ShowConfiguration();
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        form1->EdNazva->setText(pick());
        form1->SeCountAvto->SetText(pick());
        form1->SeMoney->SetText(pick());
        // Trials 3, 7 and 11 leave the count empty and the others draw 0 to 14. The side is then
        // taken from Value(), not from the text, so it is defined for the empty field as well.
        form1->SeCount->SetText(trial % 4 == 3 ? QString() : QString::number(random() % 15));
        const int side = form1->SeCount->Value() + 1;
        for (int c = 1; c <= side; ++c) {
            for (int r = 1; r <= side; ++r) {
                form1->Sg->SetCell(c, r, pick());
            }
        }
        form1->Hide();
        form1->Show(); // laid out for the count, as when the window comes back
        const Shown before = WhatIsShown();
        const QString path = PathOf(QStringLiteral("city%1.city.json").arg(trial));
        SaveAs(path);
        ASSERT_TRUE(QFile::exists(path));

        // Something else entirely, then the file again.
        form1->EdNazva->setText(QStringLiteral("інше"));
        // Larger than any drawn count: 20 points fill 21 by 21 cells against at most 15 by 15 for
        // a count of 14, so cells that opening failed to clear would show.
        form1->SeCount->SetText(QStringLiteral("20"));
        Click(form1->BtRandom);
        // SaveAs made the file the open one and the edits above changed it, so Open is expected to
        // ask once. No lets it go on without saving, which keeps the file as it was written.
        QuestionAnswer dropChanges(Answer::No);
        Open(path);
        EXPECT_EQ(dropChanges.questions(), QStringList{QStringLiteral("Зберегти зміни?")});
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->messages().join('\n').toStdString();
        EXPECT_EQ(WhatIsShown(), before);
        // No cell of the other city is left beyond the count.
        EXPECT_EQ(form1->Sg->CellUtf8(side + 1, 1), "");
        EXPECT_EQ(form1->Sg->CellUtf8(1, side + 1), "");
        // The far corner of the 20-point table. WhatIsShown stops at the side of the opened city
        // and would not notice text left here.
        EXPECT_EQ(form1->Sg->CellUtf8(21, 21), "");
        boxes->clear();
    }
}

TEST_F(CityWindow, TheTitleNamesTheOpenFileAndMarksUnsavedChanges) {
    EXPECT_EQ(form1->Caption(), QStringLiteral("Настройка конфігурацій"));
    Type(form1->EdNazva, QStringLiteral("Таксі"));
    EXPECT_FALSE(form1->isWindowModified()) << "no file, no mark";

    const QString path = SaveExampleCity("Київ.city.json");
    EXPECT_EQ(form1->CityPath(), path);
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it stands,
    // whether or not the mark is showing, so the mark is checked through isWindowModified().
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Настройка конфігурацій — Київ.city.json[*]"));
    EXPECT_FALSE(form1->isWindowModified());

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // Run in order on one window, each from the state the previous save left. A new entry must
    // really alter what is shown at that point, or the mark has no reason to appear.
    const Change changes[] = {
        {"name", [&] { Type(form1->EdNazva, QStringLiteral("Taxi2")); }},
        {"cars", [&] { Type(form1->SeCountAvto, QStringLiteral("7")); }},
        {"fee", [&] { Type(form1->SeMoney, QStringLiteral("3")); }},
        {"points", [&] { Type(form1->SeCount, QStringLiteral("4")); }},
        {"a cell", [&] { TypeCell(2, 3, QStringLiteral("99")); }},
        {"the random fill", [&] { Click(form1->BtRandom); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_TRUE(form1->isWindowModified());
        form1->MnSave->trigger(); // Ctrl+S: to the same file, no dialog
        EXPECT_FALSE(form1->isWindowModified());
        // Read back from disk, so a save that cleared the mark without writing the fields to this
        // path would be caught.
        EXPECT_EQ(ReadCityFile(path).fields, form1->Fields());
    }
    // Coming back from a run lays the grid out again: no change of the user's.
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    Click(form2->BtExit);
    EXPECT_FALSE(form1->isWindowModified());
}

TEST_F(CityWindow, LeavingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
    const QString path = SaveExampleCity("ask.city.json");
    struct Case {
        Answer answer;
        bool closes;
        const char* savedName;
    };
    // savedName is what the file must hold afterwards. Cancel and No leave the old name in it and
    // Yes writes the new one; Cancel alone keeps the window open.
    const Case cases[] = {
        {Answer::Cancel, false, "Taxi"},
        {Answer::No, true, "Taxi"},
        {Answer::Yes, true, "Змінено"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Needed in each round, since the No and Yes answers close the window.
        ShowConfiguration();
        Type(form1->EdNazva, QStringLiteral("Змінено"));
        QuestionAnswer question(c.answer);
        form1->MnExit->trigger(); // Ctrl+Q; "Вийти" and the title bar close the same way
        EXPECT_EQ(question.questions(), QStringList{QStringLiteral("Зберегти зміни?")});
        EXPECT_EQ(form1->isVisible(), !c.closes);
        EXPECT_EQ(ReadCityFile(path).fields.name, QString::fromUtf8(c.savedName));
        // Back to the file as saved, for the next case.
        form1->EdNazva->setText(QStringLiteral("Taxi"));
        form1->MnSave->trigger();
    }
    // Saved, or no file open at all: leaving asks nothing, as it always has.
    ShowConfiguration();
    // Cancel is the telling answer here: if the question were asked after all, the window would
    // stay open and both checks below would fail.
    QuestionAnswer question(Answer::Cancel);
    Click(form1->BtExit);
    EXPECT_FALSE(form1->isVisible());
    EXPECT_TRUE(question.questions().isEmpty());
}

TEST_F(CityWindow, WithNoFileOpenLeavingAsksNothing) {
    ShowConfiguration();
    Type(form1->EdNazva, QStringLiteral("Змінено"));
    Click(form1->BtRandom);
    // With no path there is no file to differ from, so even real edits raise no question. Cancel
    // would keep the window open if one came.
    QuestionAnswer question(Answer::Cancel);
    form1->close(); // the title-bar button
    EXPECT_FALSE(form1->isVisible());
    EXPECT_TRUE(question.questions().isEmpty());
}

TEST_F(CityWindow, ABadFileLeavesTheWindowAsItWas) {
    const QString good = SaveExampleCity("good.city.json");
    // Gives the window unsaved content that exists nowhere on disk, so a failed open that reloaded
    // the good file would also be noticed.
    TypeCell(2, 2, QStringLiteral("x"));
    const Shown before = WhatIsShown();
    QFile bad(PathOf(QStringLiteral("bad.city.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Valid JSON with believable fields, but 1 point needs a 2 by 2 table and the second list has
    // one entry. The fault comes last, so a window filled in while reading would already show the
    // name "Half".
    bad.write(R"({"format": "dispatchsim-city", "version": 1, "name": "Half", "cars": 1,
                  "fee": 1, "points": 1, "distances": [[0, 5], [5]]})");
    bad.close();
    QuestionAnswer question(Answer::No);
    Open(bad.fileName());
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(boxes->messages()[0].startsWith(
        QStringLiteral("Не вдалося відкрити місто \"%1\"").arg(bad.fileName())));
    // The question was answered No, yet the edits are still there: agreeing to drop them takes
    // effect only if the new city can be read.
    EXPECT_EQ(WhatIsShown(), before);
    EXPECT_EQ(form1->CityPath(), good) << "the open file stays the open file";
}

// `dispatchsim FILE`: the name as the bytes given. One that is not UTF-8 is refused in words, and
// no other file (the name with U+FFFD for its other bytes) is looked for.
TEST_F(CityWindow, ACityNamedOnTheCommandLineOpensByItsBytesOrIsRefusedInWords) {
    const QString good = SaveExampleCity("good.city.json");
    QFile saved(good);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray city = saved.readAll();
    TypeCell(2, 2, QStringLiteral("x"));
    const Shown before = WhatIsShown();
    const std::string folder = QFile::encodeName(QFileInfo(good).absolutePath()).toStdString();
    // The byte FF cannot occur in UTF-8, so this name has no exact QString form.
    const std::string notUtf8 = folder + "/\xff.city.json";
    const std::string replaced = folder + "/\xef\xbf\xbd.city.json"; // what Qt would look for
    // Both files get a full copy of a good city, so opening either would succeed. A refusal can
    // then come only from the name. They are made with fopen because it takes the bytes as they
    // are, while QFile goes through a QString.
    for (const std::string& name : {notUtf8, replaced}) {
        std::FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(city.constData(), 1, static_cast<std::size_t>(city.size()), file);
        std::fclose(file);
    }
    QuestionAnswer question(Answer::No);
    EXPECT_FALSE(form1->OpenCityNamed(notUtf8));
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(
        boxes->messages()[0],
        QStringLiteral("Не вдалося відкрити місто \"%1/\\xFF.city.json\": назва файлу не в "
                       "кодуванні UTF-8, а програма відкриває лише файли, назви яких у UTF-8.")
            .arg(QString::fromStdString(folder)));
    EXPECT_EQ(WhatIsShown(), before);
    EXPECT_EQ(form1->CityPath(), good);
    boxes->clear();
    // The path was already this one, so it is the returned true and the lack of messages that show
    // the open worked. The No above also answers for the edited cell.
    EXPECT_TRUE(form1->OpenCityNamed(QFile::encodeName(good).toStdString()));
    EXPECT_TRUE(boxes->messages().isEmpty());
    EXPECT_EQ(form1->CityPath(), good);
    for (const std::string& name : {notUtf8, replaced}) {
        // Deleted by the same bytes they were created with, before the temporary folder is cleared
        // through Qt.
        std::remove(name.c_str());
    }
}

TEST_F(CityWindow, AFileNeverBypassesTheStartsChecks) {
    // Writes the JSON, opens it and presses start. The path check proves that the reader accepted
    // the file, and clearing the boxes after it means that whatever they hold on return came from
    // the start.
    const auto open = [&](const char* name, const QByteArray& json) {
        QFile file(PathOf(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        QuestionAnswer dropChanges(Answer::No);
        Open(file.fileName());
        EXPECT_EQ(form1->CityPath(), file.fileName());
        boxes->clear();
        Click(form1->BtRun);
    };
    ShowConfiguration();
    // An empty cell and no name: the start's message, as for typed text.
    open("empty.city.json", R"({"format": "dispatchsim-city", "version": 1, "name": "",
        "cars": 2, "fee": 1, "points": 1, "distances": [[0, 5], ["", 0]]})");
    EXPECT_EQ(boxes->messages(),
              QStringList{QStringLiteral("Впевніться що всі дані введені вірно!")});
    EXPECT_FALSE(form2->isVisible());
    // A number that is no whole 32-bit value stays its text and the build refuses it, naming it.
    open("half.city.json", R"({"format": "dispatchsim-city", "version": 1, "name": "Taxi",
        "cars": 2, "fee": 1, "points": 1, "distances": [[0, 2.5], [5, 0]]})");
    // The outer list of distances is the column and the inner one the row, both counted from 0 in
    // the file and from 1 in the grid: distances[0][1] is 2.5 and lands in column 1, row 2.
    EXPECT_EQ(form1->Sg->Cell(1, 2), QStringLiteral("2.5"));
    ASSERT_EQ(boxes->errors().size(), 1);
    EXPECT_TRUE(boxes->errors()[0].contains(QStringLiteral("2.5")))
        << boxes->errors()[0].toStdString();
    EXPECT_FALSE(Fleet.isBuilt());
    // A fee that is no whole number in range is refused with the fee's words, never run as 0.
    if (form2->isVisible()) {
        // Without this the run window would still be up, and the checks below that it is not
        // visible would fail for the wrong reason.
        Click(form2->BtExit); // the run that could not be built
    }
    // Pieces of JSON, put in as the last value, as in "fee": 2.5}. The first two are numbers and
    // the others strings with their own quotes, so both ways of storing a fee are covered.
    for (const char* fee : {"2.5", "1e30", "\"1e+30\"", "\"\"", "\"+2\""}) {
        SCOPED_TRACE(fee);
        open("fee.city.json",
             QByteArray(R"({"format": "dispatchsim-city", "version": 1, "name": "Taxi",
                 "cars": 2, "points": 1, "distances": [[0, 5], [5, 0]], "fee": )") +
                 fee + "}");
        EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral(
                                         "Плата за 1 км має бути від -2147483648 до 2147483647")});
        EXPECT_FALSE(form2->isVisible());
    }
}

// A large city with Cyrillic in its cells, saved by the window and opened again: over 360 kB,
// so that characters stand across every 64 kB boundary of the file.
TEST_F(CityWindow, ALargeCitySavedWithCyrillicCellsOpensAgainAsItWas) {
    ShowConfiguration();
    Type(form1->SeCount, QStringLiteral("200"));
    // Lays the grid out for 200 points, 201 by 201 cells, before the loop writes to them.
    form1->Hide();
    form1->Show();
    for (int c = 1; c <= 201; ++c) {
        for (int r = 1; r <= 201; ++r) {
            // Column 2, row 3 gives (14 + 3) % 90, so "17 км". Each cell has two Cyrillic letters
            // of two bytes, which makes a split at a boundary likely.
            form1->Sg->SetCell(c, r, QStringLiteral("%1 км").arg(c == r ? 0 : (c * 7 + r) % 90));
        }
    }
    // A character across a boundary, found by the length of the name before the table.
    const QString path = PathOf(QStringLiteral("large.city.json"));
    const auto straddles = [&path] {
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        for (qsizetype at = 65536; at < bytes.size(); at += 65536) {
            // A UTF-8 continuation byte has 10 as its top bits, so finding one at a multiple of
            // 65536 means its character began before the boundary. The letter "к" is D0 BA: BA &
            // C0 is 80, while D0 & C0 is C0.
            if ((static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80) {
                return true;
            }
        }
        return false;
    };
    // Each added "!" moves the table one byte further, changing which bytes fall on the
    // boundaries. The loop stops at the first length that works and leaves that file and name in
    // place for the rest.
    for (int pad = 0; pad < 8; ++pad) {
        form1->EdNazva->setText(QStringLiteral("Таксі") + QString(pad, u'!'));
        SaveAs(path);
        if (straddles()) {
            break;
        }
    }
    // The loop can also end after 8 lengths with none found, and then the round trip below would
    // prove nothing.
    ASSERT_TRUE(straddles());
    // More than 327680 bytes, so the file crosses at least five boundaries.
    EXPECT_GT(QFileInfo(path).size(), 5 * 65536);
    const Shown before = WhatIsShown();

    form1->SeCount->SetText(QStringLiteral("3"));
    Click(form1->BtRandom);
    QuestionAnswer dropChanges(Answer::No);
    Open(path);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->messages().join('\n').toStdString();
    EXPECT_EQ(form1->CityPath(), path);
    EXPECT_TRUE(WhatIsShown() == before);
}

TEST_F(CityWindow, RecentCitiesKeepTheLastFiveNewestFirstAndShowAGoneOneDisabled) {
    ShowConfiguration();
    QStringList saved;
    for (int k = 1; k <= 6; ++k) {
        saved.prepend(PathOf(QStringLiteral("r%1.city.json").arg(k)));
        SaveAs(saved.front());
    }
    // Prepending put the newest first, r6 down to r1. The sixth and oldest, r1, has to have
    // dropped out, leaving r6 to r2.
    saved.removeLast();
    EXPECT_EQ(form1->RecentCities(), saved);
    QFile::remove(saved[2]);

    // Kept between runs: a new window reads them.
    form2.reset();
    form1.reset();
    form1 = std::make_unique<TForm1>();
    form2 = std::make_unique<TForm2>();
    // The globals still point at the destroyed windows, so they have to be set to the new ones
    // before anything uses them.
    Form1 = form1.get();
    Form2 = form2.get();
    const QList<QAction*> items = form1->MnRecent->actions();
    ASSERT_EQ(items.size(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(items[k]->text(), QDir::toNativeSeparators(saved[k]));
        // saved[2] is r4, the file deleted above. It keeps its place in the menu and is merely
        // disabled.
        EXPECT_EQ(items[k]->isEnabled(), k != 2);
    }
    items[3]->trigger();
    EXPECT_EQ(form1->CityPath(), saved[3]);
    // Opening r3 from the fourth place moves it to the front of the list.
    EXPECT_EQ(form1->RecentCities().value(0), saved[3]);
}

TEST_F(CityWindow, SaveAsGivesANameTheCitySuffixAndAFailedSaveSaysWhy) {
    ShowConfiguration();
    SaveAs(PathOf(QStringLiteral("plain")));
    EXPECT_EQ(form1->CityPath(), PathOf(QStringLiteral("plain.city.json")));
    EXPECT_TRUE(QFile::exists(form1->CityPath()));

    // A folder that is not there: the error box, and the open file stays as it was.
    SaveAs(PathOf(QStringLiteral("no/such/folder/x.city.json")));
    ASSERT_EQ(boxes->errors().size(), 1);
    EXPECT_TRUE(boxes->errors()[0].contains(QStringLiteral("Не вдалося записати файл")));
    EXPECT_EQ(form1->CityPath(), PathOf(QStringLiteral("plain.city.json")));

    // The next dialog opens where the last city was saved.
    SaveDialogAnswer answer(std::nullopt);
    // The failed save named another folder, so this also shows that only a successful one changes
    // where the dialog starts.
    form1->MnSaveAs->trigger();
    EXPECT_EQ(answer.folders(), QStringList{folder.path()});
}

} // namespace
} // namespace dispatchsim::testing

namespace dispatchsim::testing {
namespace {

// "Зберегти місто як…" proposes the fleet's name as a name a file can have, and the city files'
// filter with all files as the second choice.
TEST_F(CityWindow, SaveAsProposesTheFleetsNameAsAFileNameItCanHold) {
    ShowConfiguration();
    // 600 bytes in UTF-8, well over the limit. The suffix takes 10 of the 255 bytes and leaves
    // 245, so 122 letters (244 bytes) fit and a 123rd would not; the cut falls between letters.
    const QString longName(300, QChar(u'ж'));
    // Characters a file name may not hold become "-", then dots and spaces are trimmed from the
    // ends, and a name left empty becomes "місто". So ".." ends up empty and gets the stock name,
    // while "/" has already turned into "-" and keeps it.
    const struct {
        QString fleet;
        QString proposed;
    } cases[] = {
        {QStringLiteral("Taxi"), QStringLiteral("Taxi.city.json")},
        {QStringLiteral("Київ-Центр 24/7, нічний"),
         QStringLiteral("Київ-Центр 24-7, нічний.city.json")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a-b-c-d-e-f-g-h-i.city.json")},
        {QStringLiteral("таб\tі\nрядок"), QStringLiteral("таб-і-рядок.city.json")},
        {QStringLiteral("  ..таксі.. "), QStringLiteral("таксі.city.json")},
        {QStringLiteral(".."), QStringLiteral("місто.city.json")},
        {QString(), QStringLiteral("місто.city.json")},
        {QStringLiteral("/"), QStringLiteral("-.city.json")},
        // 255 bytes at most: 122 two-byte letters and the suffix.
        {longName, QString(122, QChar(u'ж')) + QStringLiteral(".city.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fleet.toStdString());
        form1->EdNazva->setText(c.fleet);
        // Nothing is chosen, so no file is written or opened and each case starts from the same
        // state; the request is recorded all the same.
        SaveDialogAnswer answer(std::nullopt);
        form1->MnSaveAs->trigger();
        ASSERT_EQ(answer.requests().size(), 1u);
        EXPECT_EQ(answer.requests()[0].suggestedName.toStdString(), c.proposed.toStdString());
        // Counted in UTF-8 bytes, not letters, as file systems commonly limit names that way.
        EXPECT_LE(answer.requests()[0].suggestedName.toUtf8().size(), 255);
        EXPECT_EQ(answer.requests()[0].filter,
                  QStringLiteral("Міста dispatchsim (*.city.json);;Усі файли (*)"));
    }
}

} // namespace
} // namespace dispatchsim::testing

// The drive's results window, the log's save, F10, the help read from the keyboard and the road
// pictures looked for at start-up: through the real windows.
#include "CarFixture.h"
#include "WindowFixture.h"

#include "ResultsWindow.h"

#include "formkit/LogMemo.h"
#include "formkit/PictureBox.h"
#include "formkit/testing/Accessible.h"
#include "formkit/testing/SaveDialogAnswer.h"
#include "model/DriveRecord.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <string>

namespace drivesim::testing {
namespace {

using formkit::testing::SaveDialogAnswer;

// Plays short drives through the real windows and compares the results window, the saved files and
// the start-up messages with the global Drive record and the log. Modal windows block the call
// that opens them, so their checks run in a callback queued beforehand, which WithModalWindow
// arranges and ends with Esc. Save dialogs are answered by a SaveDialogAnswer that has to exist
// before the button or menu item is used. Files are compared as raw bytes, so encoding and line
// ends count.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// The expected text is built from Drive itself. Lines are separated by a newline with none after
// the last; the saved text file has one more at its end, which the save test adds.
QString ResultsText() {
    QStringList lines;
    for (const std::string& line : Drive.TextLines()) {
        lines.append(QString::fromStdString(line));
    }
    return lines.join(QLatin1Char('\n'));
}

// Runs `whileOpen` on the modal window `open` shows, from the window's own event loop, then
// closes it with Esc pressed where the focus is. False when no modal window came.
bool WithModalWindow(const std::function<void()>& open,
                     const std::function<void(QWidget& window)>& whileOpen) {
    bool came = false;
    // Queued before open() is called, since open() returns only after the modal window has closed.
    // The lambda holds references to this function's locals and so must run before the function
    // returns.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr) {
            return;
        }
        came = true;
        // The keyboard reaches it once the window system has made it active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        whileOpen(*window);
        // Sent to the widget with the focus, not to the window, so that a text or button that
        // swallowed Esc would be noticed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (window->isVisible()) {
            ADD_FAILURE() << "Esc where the focus is left the window open";
            // Closing it by force lets open() return, so a failure here is reported and the test
            // run does not hang.
            window->close();
        }
    });
    open();
    // If open() showed no modal window, no event loop has run yet. This gives the queued call its
    // turn, where it finds no window and leaves came false.
    QApplication::processEvents();
    return came;
}

class DriveWindows : public WindowTest {
protected:
    // A red light at 0:00:20 in gear 1 at 10 km/h, braked with S from the picture on: judged an
    // accident at 9 km/h, then a pass after neutral and S.
    void DriveARedLight() {
        StartEngine();
        // Draws 2 and 3 stand for a red light, RedLightA with 6.bmp. The tick from second 19 to 20
        // sets it, because the car is moving at 10 km/h by then.
        ShiftUpTo(1);
        Press(Qt::Key_W, 10);
        UseTime(TimeGivingDraws(2, 3));
        Seconds = 19;
        form1->Timer1Timer();
        // From here on the draws name no event, so the red light stays the only one in the record.
        UseTime(TimeGivingDraws(0, 0));
        Press(Qt::Key_S);
        // Judging happens at the ninth tick. S has brought the speed from 10 to 9, and a red light
        // is passed only at 0, so this is an accident and the flag stays set.
        for (int tick = 0; tick < 9; ++tick) {
            form1->Timer2Timer();
        }
        // DOWN leaves gear 1 for neutral, where S stops the car at once.
        Press(Qt::Key_Down);
        Press(Qt::Key_S);
        // Eleven ticks make one full cycle: the count goes from 9 to 10, then through one silent
        // tick, then from 1 to 9, where the same light is judged again and passed.
        for (int tick = 0; tick < 11; ++tick) {
            form1->Timer2Timer();
        }
        ASSERT_EQ(Car.RedLightA, 0);
        ASSERT_EQ(boxes.messages(), QStringList(QStringLiteral("G-O-O-D")));
    }
};

TEST_F(DriveWindows, TheResultsShowWhatTheDriveRecordedAndAReaderReadsThem) {
    DriveARedLight();

    QString shown;
    bool textHasFocus = false;
    formkit::testing::AccessibleView heard;
    ASSERT_TRUE(WithModalWindow([this] { form1->N6->trigger(); },
                                [&](QWidget& window) {
                                    auto* results = dynamic_cast<ResultsWindow*>(&window);
                                    // This ends only the callback. The variables outside then keep
                                    // their initial values and the comparisons after the window
                                    // has closed fail too.
                                    ASSERT_NE(results, nullptr);
                                    EXPECT_EQ(results->Caption(),
                                              QStringLiteral("Результати поїздки"));
                                    shown = results->Text->toPlainText();
                                    textHasFocus = QApplication::focusWidget() == results->Text;
                                    // Read while the window is open, as the accessible view is
                                    // taken from the live text widget.
                                    heard = formkit::testing::Read(results->Text);
                                }));

    EXPECT_EQ(shown, ResultsText());
    // One event counts as both an accident and a pass, because it was judged twice: first at 9
    // km/h, then at a standstill.
    EXPECT_TRUE(shown.contains(QStringLiteral("Подій на дорозі: 1; пройдено: 1, аварій: 1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("0:00:20 Світлофор: червоне світло, проїзд "
                                              "заборонено (6.bmp) — реакція S за ")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Найбільша швидкість: 10 км/год")));
    EXPECT_TRUE(textHasFocus);
    EXPECT_EQ(heard, (formkit::testing::AccessibleView{"EditableText", "Результати поїздки",
                                                       ResultsText()}));
    // The single message is the pass. An accident shows a picture and a log line but opens no box,
    // and the results window is not a message either.
    EXPECT_EQ(boxes.messages().size(), 1) << "no message beside the pass";
}

TEST_F(DriveWindows, TheResultsAreSavedAsCsvOrTextWithOneButtonEach) {
    DriveARedLight();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The expected bytes are given as functions so that they are built from Drive at the moment of
    // comparison, after the drive has been recorded and the file saved.
    struct Case {
        const char* button;
        const char* file;
        std::function<QByteArray()> expected;
    };
    const Case cases[] = {
        {"SaveCsv", "drive.csv", [] { return QByteArray::fromStdString(Drive.Csv()); }},
        {"SaveText", "drive.txt", [] { return (ResultsText() + QLatin1Char('\n')).toUtf8(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        // Made anew for each row, so timesAsked counts this row's dialog alone and a button that
        // asked twice would show.
        SaveDialogAnswer answer(path);
        ASSERT_TRUE(WithModalWindow(
            [this] { form1->N6->trigger(); },
            [&](QWidget& window) {
                window.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            }));
        EXPECT_EQ(answer.timesAsked(), 1);
        EXPECT_EQ(FileBytes(path), c.expected());
    }
    EXPECT_TRUE(boxes.errors().isEmpty());

    // A folder where the file should be: said as every save of the program says it.
    SaveDialogAnswer answer(folder.path());
    WithModalWindow([this] { form1->N6->trigger(); },
                    [](QWidget& window) {
                        window.findChild<QPushButton*>(QStringLiteral("SaveCsv"))->click();
                    });
    EXPECT_EQ(boxes.errors(),
              QStringList(QStringLiteral("Не вдалося записати файл \"%1\": це папка, а не файл.")
                              .arg(QDir::toNativeSeparators(folder.path()))));
}

TEST_F(DriveWindows, ClosingTheMainWindowShowsTheResultsOnlyAfterADrive) {
    ShowMainWindow();
    Press(Qt::Key_Return);
    // The engine was started but no Timer1 tick followed, so there is no drive to report and
    // closing opens nothing. WithModalWindow returns false.
    EXPECT_FALSE(WithModalWindow([this] { form1->Close(); }, [](QWidget&) {}))
        << "the engine never ran a second";

    ShowMainWindow(); // a new showing: the activation stops the engine again
    Press(Qt::Key_Return);
    // A single tick with the engine running is enough to count as a drive.
    form1->Timer1Timer();
    QString title;
    EXPECT_TRUE(WithModalWindow([this] { form1->Close(); },
                                [&](QWidget& window) { title = window.windowTitle(); }));
    EXPECT_EQ(title, QStringLiteral("Результати поїздки"));
    // Closing the results lets the main window's own close go through; it is not cancelled by the
    // window shown in between.
    EXPECT_FALSE(form1->isVisible());
}

TEST_F(DriveWindows, TheLogIsSavedInWindows1251WithCrLfAsTheOtherProgramSavesItsLog) {
    StartEngine();
    // Two shifts from neutral to gear 2 write two identical lines, which together with the line
    // from the start gives a log of three.
    ShiftUpTo(2);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("journal.txt"));
    {
        SaveDialogAnswer answer(path);
        // The inner block ends this answer's life before the next one takes over, so the two
        // dialogs cannot be mixed up.
        form1->N7->trigger();
        EXPECT_EQ(answer.timesAsked(), 1);
    }
    // "Машина успішно заведена", "Увімкнена наступна передача" twice, in Windows-1251.
    const QByteArray started("\xCC\xE0\xF8\xE8\xED\xE0 \xF3\xF1\xEF\xB3\xF8\xED\xEE "
                             "\xE7\xE0\xE2\xE5\xE4\xE5\xED\xE0");
    const QByteArray next("\xD3\xE2\xB3\xEC\xEA\xED\xE5\xED\xE0 \xED\xE0\xF1\xF2\xF3\xEF\xED\xE0 "
                          "\xEF\xE5\xF0\xE5\xE4\xE0\xF7\xE0");
    // The last line is terminated too, so three lines give three CR LF pairs and nothing after
    // them.
    EXPECT_EQ(FileBytes(path), started + "\r\n" + next + "\r\n" + next + "\r\n");
    EXPECT_TRUE(boxes.boxes().empty());

    // The next dialog opens where the last save went; a cancel writes nothing.
    SaveDialogAnswer cancelled(std::nullopt);
    form1->N7->trigger();
    EXPECT_EQ(cancelled.folders(), QStringList(folder.path()));
    EXPECT_TRUE(boxes.boxes().empty());

    SaveDialogAnswer intoAFolder(folder.path());
    form1->N7->trigger();
    EXPECT_EQ(boxes.errors(),
              QStringList(QStringLiteral("Не вдалося записати файл \"%1\": це папка, а не файл.")
                              .arg(QDir::toNativeSeparators(folder.path()))));
    // Neither the successful save, the cancelled one nor the failed one adds to the log or clears
    // it.
    EXPECT_EQ(form1->Memo1->LineCount(), 3);
}

TEST_F(DriveWindows, F10OpensTheMenuBarAndTheNewItemsLeaveTheClientAreaAsItWas) {
    ShowMainWindow();
    const QRect client = form1->Client->geometry();

    QTest::keyClick(form1.get(), Qt::Key_F10);

    EXPECT_EQ(form1->MainMenu1->activeAction(), form1->N1->menuAction());
    EXPECT_TRUE(form1->N1->isVisible());
    // Two Escapes for two levels: the first closes the opened menu, the second takes the menu bar
    // out of its active state.
    QTest::keyClick(form1->N1, Qt::Key_Escape);
    QTest::keyClick(form1->MainMenu1, Qt::Key_Escape);
    EXPECT_EQ(form1->Client->geometry(), client);
    // Compared with the fixed layout as well, because a menu bar that wrapped onto a second row
    // would have pushed the client area down and changed its own height with it.
    EXPECT_EQ(client, QRect(0, form1->MainMenu1->height(), 642, 420));
}

// The help's text takes the focus: Tab stays on it, the arrows move its caret and a reader hears
// the line there, and Say All reads the keys and then the road events' reactions.
TEST_F(DriveWindows, TheHelpIsReadFromTheKeyboardLineByLine) {
    ShowMainWindow();
    formkit::testing::AccessibilityEvents events;
    bool focused = false;
    bool focusedAfterTab = false;
    QString lineAtCaret;
    QString wholeText;
    int caretMoves = 0;
    ASSERT_TRUE(
        WithModalWindow([this] { form1->N2Click(); },
                        [&](QWidget&) {
                            QTextEdit* text = form2->RichEdit1;
                            focused = QApplication::focusWidget() == text;
                            QTest::keyClick(text, Qt::Key_Tab);
                            focusedAfterTab = QApplication::focusWidget() == text;
                            // Opening the window and pressing Tab may raise events of their own;
                            // they are dropped so that only the two arrow presses are counted.
                            events.Clear();
                            QTest::keyClick(text, Qt::Key_Down);
                            QTest::keyClick(text, Qt::Key_Down);
                            // The text is read through the accessibility interface and not from
                            // the widget, since this is the path a screen reader takes.
                            QAccessibleTextInterface* reader =
                                QAccessible::queryAccessibleInterface(text)->textInterface();
                            int start = 0;
                            int end = 0;
                            lineAtCaret = reader->textAtOffset(
                                reader->cursorPosition(), QAccessible::LineBoundary, &start, &end);
                            wholeText = reader->text(0, reader->characterCount());
                            for (const auto& move : events.CaretMoves()) {
                                // Caret events of other objects do not count. Two presses of Down
                                // must give exactly two for the help's text.
                                caretMoves += move.object == text ? 1 : 0;
                            }
                        }));
    EXPECT_TRUE(focused);
    EXPECT_TRUE(focusedAfterTab);
    EXPECT_EQ(lineAtCaret.trimmed(), QStringLiteral("RETURN -> Завести автомобіль"));
    EXPECT_EQ(caretMoves, 2);
    EXPECT_TRUE(wholeText.startsWith(QStringLiteral("                     Справка\n")));
    for (const ExpectedReaction& expected : ExpectedReactions()) {
        // The reaction is a string view, which need not end in a null, so its length is passed
        // along.
        EXPECT_TRUE(wholeText.contains(QString::fromUtf8(
            expected.reaction.data(), static_cast<qsizetype>(expected.reaction.size()))));
    }
    EXPECT_FALSE(form2->isVisible()) << "Esc in the text closes the help";
}

TEST_F(DriveWindows, AFolderWithoutRoadPicturesIsSaidOnceAtStartUpNamingBothFolders) {
    const QString picturesFolder = QDir::currentPath();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ASSERT_TRUE(QDir::setCurrent(empty.path()));

    ShowMainWindow();

    const QStringList messages = boxes.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("Щоб почати роботу заведіть машину Press Enter"));
    // The eight names appear together in one message, and the folders are given in the platform's
    // own notation: the current one first, then the program's data folder.
    EXPECT_EQ(messages[1],
              QStringLiteral("Не знайдено малюнків дороги 1.bmp, 2.bmp, 3.bmp, 4.bmp, 5.bmp, "
                             "6.bmp, 7.bmp, 8.bmp ні в папці \"%1\", ні в \"%2\". Подія на дорозі "
                             "без свого малюнка зупинить поїздку повідомленням про помилку.")
                  .arg(QDir::toNativeSeparators(QDir::currentPath()),
                       QDir::toNativeSeparators(formkit::ProgramDataFolder())));
    // Starting the engine and running a tick must not repeat the notice; it belongs to the start,
    // not to the clock.
    Press(Qt::Key_Return);
    form1->Timer1Timer();
    EXPECT_EQ(boxes.messages().size(), 2) << "said once";
    ASSERT_TRUE(QDir::setCurrent(picturesFolder));
}

// The counterpart of the previous test: with the current folder left alone, the start prompt is
// the only message.
TEST_F(DriveWindows, WithThePicturesAtHandNothingIsSaidBesideTheStartPrompt) {
    ShowMainWindow();
    EXPECT_EQ(boxes.messages(),
              QStringList(QStringLiteral("Щоб почати роботу заведіть машину Press Enter")));
}

} // namespace
} // namespace drivesim::testing

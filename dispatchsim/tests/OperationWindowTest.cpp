// The operation window: starting and ending runs, the order panel, the ticks, the log's clear and
// save, and ticks inside a real message box.
#include "WindowFixture.h"

#include "formkit/LogMemo.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/Timer.h"
#include "formkit/testing/FullDisk.h"
#include "formkit/testing/SaveDialogAnswer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace dispatchsim::testing {
namespace {

using formkit::testing::SaveDialogAnswer;

// Adds the read-outs as texts, so that the tests compare what the user sees and not the numbers
// behind it.
class OperationWindow : public FleetWindowTest {
protected:
    // Captions of the statistics labels, in the order the tick writes them.
    QStringList Statistics() const {
        // Cars in the garage, cars out, orders completed, orders open, takings. {"4", "1", "0",
        // "1", "0грн."} is one car of five out on the only order.
        return {form2->LbCountAB->text(), form2->LbCountAV->text(), form2->LbCountZV->text(),
                form2->LbCountZC->text(), form2->LbMoney->text()};
    }

    QStringList Clock() const { return {form2->LbH->text(), form2->LbM->text()}; }
};

// The stamp comes in as text because it is made from the clock labels, whose form changes: "00:00"
// before any tick, "00г.:03хв." after three. Each arg fills the lowest marker still left, so the
// calls must stay in this order.
QString Accepted(const QString& stamp, int a, int b, int car) {
    return QStringLiteral("%1 : Прийнято замовлення з пункту %2 в пункт %3. Замовлення взяло авто "
                          "під номером: %4. ")
        .arg(stamp)
        .arg(a)
        .arg(b)
        .arg(car);
}

// Car lines are written by a tick, so a minute number is enough here and Stamp gives it the form
// the ticks use.
QString CarLine(int minute, int car, const char* what) {
    return QStringLiteral("%1 : Авто №%2 %3")
        .arg(Stamp(minute))
        .arg(car)
        .arg(QString::fromUtf8(what));
}

const char* const kArrived = "прибуло на місце призначення.";
const char* const kBackHome = "виконало замовлення і повернулось на базу.";

// Windows-1251 for the letters a log line can hold, written out here so that the file is checked
// against the code page itself rather than against the encoder that wrote it.
QByteArray Cp1251(const QString& text) {
    QByteArray bytes;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            // Below 0x80 the code page is the same as ASCII.
            bytes += static_cast<char>(c);
        } else if (c >= u'А' && c <= u'я') {
            // The letters from А to я are in one unbroken run in both Unicode and the code page,
            // so the distance from А carries over: П is 15 places on and becomes 0xCF.
            bytes += static_cast<char>(0xC0 + (c - u'А'));
        } else if (c == u'і') {
            // This letter and the next three characters are outside that run, and each has its own
            // byte.
            bytes += '\xB3';
        } else if (c == u'ї') {
            bytes += '\xBF';
        } else if (c == u'є') {
            bytes += '\xBA';
        } else if (c == u'№') {
            bytes += '\xB9';
        } else {
            // A character without a byte here fails the test instead of silently dropping out of
            // the expected text.
            ADD_FAILURE() << "no Windows-1251 byte written out for U+" << std::hex
                          << static_cast<int>(c);
        }
    }
    return bytes;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The failure is recorded because the empty result alone would look like an empty file,
        // which one of the tests expects.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// Returns nothing because the ASSERT macros leave the function with a plain return. The file is
// closed when the function ends, so its bytes are in place before the program saves over it.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST_F(OperationWindow, StartShowsZeroStatisticsAnEmptyLogAndTheClockAtZero) {
    StartRun();
    // Even the garage shows 0, as the statistics are first counted by a tick. The start writes "0
    // грн." with a space and the ticks write "0грн." without one, so the text also tells which of
    // the two wrote it.
    EXPECT_EQ(Statistics(), (QStringList{"0", "0", "0", "0", "0 грн."}));
    EXPECT_EQ(Clock(), (QStringList{"00", "00"}));
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());
    EXPECT_FALSE(form2->PnOrder->isVisible());
    EXPECT_TRUE(form2->Timer->Enabled());

    Tick();
    EXPECT_EQ(Clock(), (QStringList{"00г.", "01хв."}));
    // The first tick counts the five cars of the default configuration.
    EXPECT_EQ(Statistics(), (QStringList{"5", "0", "0", "0", "0грн."}));
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());
}

TEST_F(OperationWindow, AnOrderGoesFromProposalThroughConfirmationToItsCompletion) {
    StartRun();
    Click(form2->BtAddZ);
    ASSERT_TRUE(form2->PnOrder->isVisible());
    const int proposedA = form2->SeA->Value();
    const int proposedB = form2->SeB->Value();
    // The proposal is random, so only its range can be checked.
    EXPECT_TRUE(proposedA >= 1 && proposedA <= 10) << proposedA;
    EXPECT_TRUE(proposedB >= 1 && proposedB <= 10) << proposedB;
    Click(form2->BtAddZ);
    EXPECT_EQ(form2->SeA->Value(), proposedA) << "a proposal in the same second repeats";
    EXPECT_EQ(form2->SeB->Value(), proposedB);

    // The proposed points are replaced by known ones, so that the times and the takings can be
    // worked out below.
    Type(form2->SeA, QStringLiteral("3"));
    Type(form2->SeB, QStringLiteral("7"));
    Click(form2->BtYes);
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_FALSE(form2->PnOrder->isVisible());
    const QString accepted = Accepted(QStringLiteral("00:00"), 3, 7, 1);
    EXPECT_EQ(form2->Memo->Lines(), QStringList{accepted});
    EXPECT_EQ(Statistics(), (QStringList{"0", "0", "0", "0", "0 грн."})) << "until the tick";

    // A kilometre takes a minute, and the car starts counting with the first tick after the order,
    // hence the 1. With 4 km from the base to point 3 its first line comes at minute 5.
    const int pickup = Distance(0, 3) + 1;
    const int trip = Distance(3, 7);
    Tick();
    EXPECT_EQ(Statistics(), (QStringList{"4", "1", "0", "1", "0грн."}));
    // One of the ticks up to the pickup has already been made above.
    Tick(pickup - 1);
    EXPECT_EQ(form2->Memo->Lines(), (QStringList{accepted, CarLine(pickup, 1, kArrived)}));
    Tick(trip);
    EXPECT_EQ(form2->Memo->Lines(), (QStringList{accepted, CarLine(pickup, 1, kArrived),
                                                 CarLine(pickup + trip, 1, kBackHome)}));
    // The fee is 2 for each kilometre between the two points; the way from the base is not
    // charged. A trip of 6 km brings 12грн.
    EXPECT_EQ(Statistics(),
              (QStringList{"5", "0", "1", "0", QStringLiteral("%1грн.").arg(trip * 2)}));
    // Stamp joins the hour and minute texts with a colon, so its two sections are what the two
    // labels show.
    EXPECT_EQ(Clock(), (QStringList{Stamp(pickup + trip).section(':', 0, 0),
                                    Stamp(pickup + trip).section(':', 1, 1)}));

    // The next order is confirmed under the clock as the last tick left it.
    Order(0, 4);
    // Car 1 is back and is again the lowest free one. Point 0, the base, is allowed as a start.
    EXPECT_EQ(form2->Memo->Lines().last(), Accepted(Stamp(pickup + trip), 0, 4, 1));
}

TEST_F(OperationWindow, RefusedOrWithdrawnOrdersChangeNothing) {
    struct Case {
        const char* a;
        const char* b;
        const char* message;
    };
    // The city has ten points and the base, so 0 to 10 are valid. The cases cover equal points, a
    // number just outside each end, and numbers that do not fit an int, in one field and in both.
    const Case cases[] = {
        {"4", "4", "Пункти повинні бути різні"},
        {"11", "3", "Номер пункту має бути від 0 до 10"},
        {"2", "-1", "Номер пункту має бути від 0 до 10"},
        // Beyond int: refused as typed, never read as point 0.
        {"2147483648", "3", "З пункту має бути від -2147483648 до 2147483647"},
        {"2", "-2147483649", "В пункт має бути від -2147483648 до 2147483647"},
        {"2147483648", "99999999999999999999",
         "З пункту має бути від -2147483648 до 2147483647\n"
         "В пункт має бути від -2147483648 до 2147483647"},
    };
    StartRun();
    Click(form2->BtAddZ);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Without this the messages of earlier cases would still be in the list compared below.
        boxes->clear();
        Type(form2->SeA, QString::fromLatin1(c.a));
        Type(form2->SeB, QString::fromLatin1(c.b));
        Click(form2->BtYes);
        // There is one box for each attempt: when both fields are out of range, their two messages
        // share it as two lines.
        EXPECT_EQ(boxes->messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(form2->PnOrder->isVisible());
        // Text is compared, not Value, as the field must keep exactly what was typed, even where
        // that is no int. The user can then correct it in the open panel.
        EXPECT_EQ(form2->SeA->Text(), QString::fromLatin1(c.a));
        EXPECT_EQ(form2->SeB->Text(), QString::fromLatin1(c.b));
        EXPECT_TRUE(form2->Memo->Lines().isEmpty());
        EXPECT_EQ(Fleet.GetLastZ(), 0);
    }

    Type(form2->SeA, QStringLiteral("2"));
    Type(form2->SeB, QStringLiteral("9"));
    Click(form2->BtNo);
    EXPECT_FALSE(form2->PnOrder->isVisible());
    // BtNo closes the panel but leaves the points in their fields.
    EXPECT_EQ(form2->SeA->Value(), 2);
    EXPECT_EQ(form2->SeB->Value(), 9);
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());
    EXPECT_EQ(Fleet.GetLastZ(), 0);

    // A refusal used no order number.
    Order(2, 9);
    EXPECT_EQ(Fleet.GetLastZ(), 1);
    EXPECT_EQ(form2->Memo->Lines(), QStringList{Accepted(QStringLiteral("00:00"), 2, 9, 1)});
}

TEST_F(OperationWindow, SecondRunStartsFromOrderOneWithTheClockKeptUntilItsFirstTick) {
    StartRun();
    // The ticks come first so that the clock shows something the second run could wrongly clear.
    Tick(3);
    Order(2, 5);
    Order(6, 1);
    ASSERT_EQ(Fleet.GetLastZ(), 2);

    Click(form2->BtExit);
    // BtExit stops the timer, unlike a close from the title bar.
    EXPECT_FALSE(form2->Timer->Enabled());
    EXPECT_FALSE(form2->isVisible());
    ASSERT_TRUE(form1->isVisible());

    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    EXPECT_TRUE(form2->Timer->Enabled());
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());
    // Statistics and log start afresh, but the clock labels still show the last minute of the old
    // run.
    EXPECT_EQ(Statistics(), (QStringList{"0", "0", "0", "0", "0 грн."}));
    EXPECT_EQ(Clock(), (QStringList{"00г.", "03хв."}));

    Order(4, 6);
    EXPECT_EQ(Fleet.GetLastZ(), 1);
    // The order is stamped from the labels, so it carries the old run's time although the new run
    // is at minute 0.
    EXPECT_EQ(form2->Memo->Lines(), QStringList{Accepted(QStringLiteral("00г.:03хв."), 4, 6, 1)});
    Tick();
    // The first tick writes the new run's own minute, and the clock goes from 03 back to 01.
    EXPECT_EQ(Clock(), (QStringList{"00г.", "01хв."}));
}

// Closing the window only hides it and shows the configuration. The run behind it keeps its timer
// until the next start.
TEST_F(OperationWindow, TitleBarCloseLeavesTheTimerRunning) {
    StartRun();
    Tick(2);
    form2->close();
    EXPECT_FALSE(form2->isVisible());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_TRUE(form2->Timer->Enabled());

    // Unseen, the closed run goes on; the next run shows its last time until it ticks.
    Tick();
    Click(form1->BtRun);
    EXPECT_EQ(Clock(), (QStringList{"00г.", "03хв."}));
    // The label shows minute 3 of the old run, while the new one has not begun to count.
    EXPECT_EQ(Fleet.GetWorkMinute(), 0);
}

TEST_F(OperationWindow, FailedBuildStopsTheTimerAndRefusesOrdersUntilARunIsBuilt) {
    StartRun();
    Click(form2->BtAddZ);
    form2->close(); // the title-bar close: the old run's timer keeps running
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // A distance that is no number makes the build fail when it reads the grid.
    TypeCell(3, 4, QStringLiteral("ab"));

    Click(form1->BtRun);
    // The failure comes as an error box that names the text it could not read, and not as a plain
    // message.
    ASSERT_EQ(boxes->errors().size(), 1);
    EXPECT_TRUE(boxes->errors().front().contains(QStringLiteral("\"ab\"")))
        << boxes->errors().front().toStdString();
    EXPECT_TRUE(boxes->messages().isEmpty());
    // The operation window opens in spite of the failure, with its title set and its statistics at
    // zero, but there is no run behind it.
    EXPECT_EQ(form2->windowTitle(), QStringLiteral("Taxi"));
    EXPECT_FALSE(form1->isVisible());
    ASSERT_TRUE(form2->isVisible());
    EXPECT_FALSE(form2->Timer->Enabled());
    EXPECT_FALSE(Fleet.isBuilt());
    EXPECT_EQ(Statistics(), (QStringList{"0", "0", "0", "0", "0 грн."}));

    // The panel the old run left open takes no order.
    EXPECT_FALSE(form2->BtAddZ->isEnabled());
    EXPECT_FALSE(form2->BtYes->isEnabled());
    // The points are valid, so only the missing run can keep this order from being taken.
    Type(form2->SeA, QStringLiteral("1"));
    Type(form2->SeB, QStringLiteral("2"));
    Click(form2->BtYes);
    Click(form2->BtAddZ);
    // The typed 1 is still there: BtAddZ is disabled and makes no new proposal.
    EXPECT_EQ(form2->SeA->Value(), 1);
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());
    // Still the one box from the failed build; neither click added another.
    EXPECT_EQ(boxes->boxes().size(), 1);

    Click(form2->BtExit);
    EXPECT_FALSE(form2->isVisible());
    ASSERT_TRUE(form1->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // With a number in the cell the same configuration can be built.
    TypeCell(3, 4, QStringLiteral("7"));
    Click(form1->BtRun);
    // The boxes were not cleared, so a count of 1 means that this start raised no error.
    EXPECT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(Fleet.isBuilt());
    EXPECT_TRUE(form2->Timer->Enabled());
    EXPECT_TRUE(form2->BtAddZ->isEnabled());
    EXPECT_TRUE(form2->BtYes->isEnabled());
    Order(1, 2);
    // No tick has come since the window first opened, so the clock labels still read 00 and 00.
    EXPECT_EQ(form2->Memo->Lines(), QStringList{Accepted(QStringLiteral("00:00"), 1, 2, 1)});
}

TEST_F(OperationWindow, SavedLogHoldsTheLinesSinceTheClearInWindows1251WithCrLf) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    StartRun();
    Order(3, 7);
    const int pickup = Distance(0, 3) + 1;
    const int trip = Distance(3, 7);
    Tick(pickup);
    // The acceptance and the car's first line, both of which the clear has to remove.
    ASSERT_EQ(form2->Memo->Lines().size(), 2);

    Click(form2->BtClear);
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());
    // Clearing touches the log alone: car 1 is still out with its order, and the numbering goes
    // on.
    EXPECT_EQ(Statistics(), (QStringList{"4", "1", "0", "1", "0грн."}));
    EXPECT_EQ(Fleet.GetLastZ(), 1);

    // The ticks left until car 1 is back, which makes it free for the next order.
    Tick(trip);
    Order(2, 5);
    const QStringList lines{CarLine(pickup + trip, 1, kBackHome),
                            Accepted(Stamp(pickup + trip), 2, 5, 1)};
    ASSERT_EQ(form2->Memo->Lines(), lines);
    // Its 13 bytes are fewer than the log's, and none of them may remain after the save.
    WriteFile(path, "an older file");
    SaveDialogAnswer answer(path);
    Click(form2->BtSave);
    EXPECT_EQ(answer.timesAsked(), 1);
    EXPECT_TRUE(boxes->boxes().empty());
    // Every line ends in CR LF, the last one included.
    EXPECT_EQ(FileBytes(path), Cp1251(lines[0]) + "\r\n" + Cp1251(lines[1]) + "\r\n");

    Click(form2->BtClear);
    // The same answer is still in force, so this save goes to the same path and has to empty the
    // file.
    Click(form2->BtSave);
    EXPECT_EQ(FileBytes(path), QByteArray()) << "an empty log gives an empty file";
}

TEST_F(OperationWindow, CancelledOrFailedSaveLeavesFilesLogAndRunAsTheyWere) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    StartRun();
    Order(3, 7);
    Tick();
    const QStringList lines = form2->Memo->Lines();

    {
        WriteFile(path, "kept");
        // No path stands for a dialog that the user cancels.
        SaveDialogAnswer cancelled(std::nullopt);
        Click(form2->BtSave);
        EXPECT_EQ(cancelled.timesAsked(), 1);
        EXPECT_EQ(FileBytes(path), QByteArray("kept"));
        EXPECT_TRUE(boxes->boxes().empty());
    }
    {
        // The folder does not exist, so the file cannot be created. The answer holds only until
        // the end of this block, and the later save can be given another one.
        SaveDialogAnswer unwritable(folder.filePath(QStringLiteral("no-such-folder/log.txt")));
        Click(form2->BtSave);
        ASSERT_EQ(boxes->errors().size(), 1);
        EXPECT_TRUE(boxes->errors().front().contains(QStringLiteral("no-such-folder")));
        EXPECT_EQ(form2->Memo->Lines(), lines);
        // A failed save must not stop the run or give up the log, which is then the only copy.
        EXPECT_TRUE(form2->Timer->Enabled());
        EXPECT_EQ(Fleet.GetLastZ(), 1);
    }
    // The user may save again.
    SaveDialogAnswer answer(path);
    Click(form2->BtSave);
    EXPECT_EQ(FileBytes(path), Cp1251(lines[0]) + "\r\n");
}

// A full disk (a small tmpfs where the test may mount one, else a file size limit, which stops
// the write in the same way): the error box says why, and the old file, the log and the run go
// on as they were.
TEST_F(OperationWindow, ASaveOnAFullDiskShowsWhyKeepsTheOldFileAndMaySucceedLater) {
    formkit::testing::SmallTmpfs disk;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path =
        (disk.mounted() ? disk.path() : folder.path()) + QStringLiteral("/old.txt");
    // Written before the disk is filled or the limit is set, as it could not be written
    // afterwards.
    const QByteArray old = "23 bytes of an old log\n";
    WriteFile(path, old);
    StartRun();
    Order(3, 7);
    Tick();
    const QStringList lines = form2->Memo->Lines();
    {
        // Left empty when the tmpfs is used. Otherwise emplace starts the limit, and the end of
        // this block lifts it before the second save.
        std::optional<formkit::testing::FileSizeLimit> limit;
        QString reason = QStringLiteral("немає місця на пристрої");
        if (disk.mounted()) {
            ASSERT_TRUE(disk.Fill());
        } else {
            // A log line is longer than 16 bytes, so the write stops partway. The system then
            // reports a file that is too large, not a full disk, and the expected reason changes
            // with it.
            limit.emplace(16);
            reason = QStringLiteral("файл завеликий");
        }
        SaveDialogAnswer answer(path);
        Click(form2->BtSave);
        ASSERT_EQ(boxes->errors().size(), 1);
        EXPECT_EQ(boxes->errors().front(), QStringLiteral("Не вдалося записати файл \"%1\": %2.")
                                               .arg(QDir::toNativeSeparators(path), reason));
        // The old text must be whole, so the save may not empty the file before the new text has
        // been written.
        EXPECT_EQ(FileBytes(path), old);
        EXPECT_EQ(form2->Memo->Lines(), lines);
        EXPECT_TRUE(form2->Timer->Enabled());
    }
    disk.Unfill();
    SaveDialogAnswer answer(path);
    Click(form2->BtSave);
    // Still the one error from before: the second save raised none.
    EXPECT_EQ(boxes->errors().size(), 1);
    EXPECT_EQ(FileBytes(path), Cp1251(lines[0]) + "\r\n");
}

TEST_F(OperationWindow, TheSaveDialogOpensInTheFolderOfTheLastSuccessfulSave) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    StartRun();
    Order(3, 7);
    {
        // The first successful save sets the folder that the later dialogs should open in.
        SaveDialogAnswer saved(first.filePath(QStringLiteral("log.txt")));
        Click(form2->BtSave);
    }
    {
        SaveDialogAnswer failed(second.filePath(QStringLiteral("no-such-folder/log.txt")));
        Click(form2->BtSave);
        // folders gives the folder each dialog opened in. This one still opens in the folder of
        // the first save, since its own answer only comes afterwards.
        EXPECT_EQ(failed.folders(), QStringList{first.path()});
        EXPECT_EQ(boxes->errors().size(), 1);
    }
    {
        SaveDialogAnswer cancelled(std::nullopt);
        Click(form2->BtSave);
        // If the failed save had counted, this dialog would open under the second folder.
        EXPECT_EQ(cancelled.folders(), QStringList{first.path()}) << "a failed save is no save";
    }
    {
        // Now a save into the second folder succeeds, and the remembered folder has to move there.
        SaveDialogAnswer saved(second.filePath(QStringLiteral("log.txt")));
        Click(form2->BtSave);
    }
    Click(form2->BtExit); // the folder is the program's, not the fleet run's
    StartRun();
    SaveDialogAnswer next(std::nullopt);
    Click(form2->BtSave);
    EXPECT_EQ(next.folders(), QStringList{second.path()});
}

// Boxes open for real here: the modal loop runs, and so does the timer.
class OperationWindowWithRealBoxes : public OperationWindow {
protected:
    // Drops the fixture's box recorder before the test body starts, so tests of this class cannot
    // look into boxes and must find an open box through Qt.
    OperationWindowWithRealBoxes() { boxes.reset(); }
};

TEST_F(OperationWindowWithRealBoxes, TicksGoOnWhileTheEqualPointsMessageIsOpen) {
    StartRun();
    Click(form2->BtAddZ);
    Type(form2->SeA, QStringLiteral("5"));
    Type(form2->SeB, QStringLiteral("5"));

    // The clock labels are the sign of a tick: any change from these texts means that one came.
    const QStringList clockBefore = Clock();
    QString boxText;
    bool tickedWhileOpen = false;
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Clicking BtYes does not return while the box is open, so the box has to be watched and
    // closed from a timer that the box's own event loop runs. The locals used by the handler are
    // declared before the timer and outlive it.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box is not open yet, or some other modal widget is; the next round looks again.
        if (box == nullptr) {
            return;
        }
        boxText = box->text();
        tickedWhileOpen = Clock() != clockBefore;
        // The time limit only keeps a broken timer from hanging the suite.
        if (tickedWhileOpen || sinceStart.elapsed() > 10000) {
            // Closing the box ends its loop and lets the click below return.
            box->accept();
        }
    });
    watch.start();
    // A short interval for the time of the click only, so that a tick comes soon after the box
    // opens.
    form2->Timer->SetInterval(10);
    Click(form2->BtYes); // returns when the box has closed
    form2->Timer->SetInterval(0);
    watch.stop();

    EXPECT_EQ(boxText, QStringLiteral("Пункти повинні бути різні"));
    EXPECT_TRUE(tickedWhileOpen);
    // The ticks did not disturb the refusal: the panel stays open, and equal points write no line
    // and use no order number.
    EXPECT_TRUE(form2->PnOrder->isVisible());
    EXPECT_TRUE(form2->Memo->Lines().isEmpty());
    EXPECT_EQ(Fleet.GetLastZ(), 0);
}

} // namespace
} // namespace dispatchsim::testing

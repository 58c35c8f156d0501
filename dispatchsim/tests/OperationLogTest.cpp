// The operation window's log as a user meets it: clicked and walked with the keys while it is
// still empty or just cleared, and saved onto names that cannot take a file.
#include "WindowFixture.h"

#include "formkit/LogMemo.h"
#include "formkit/Timer.h"
#include "formkit/testing/SaveDialogAnswer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace dispatchsim::testing {
namespace {

using formkit::testing::SaveDialogAnswer;

using OperationLog = FleetWindowTest;

TEST_F(OperationLog, AClickOrAKeyInTheEmptyOrClearedLogLeavesTheRunGoing) {
    StartRun();
    ASSERT_TRUE(form2->Memo->Lines().isEmpty());
    // The first pass finds the log as the start left it, the second after lines were written and
    // cleared.
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "after Очистити лог" : "before the first line");
        // The order writes a line, so that BtClear has something to remove.
        if (cleared) {
            Order(3, 7);
            Tick();
            ASSERT_FALSE(form2->Memo->Lines().isEmpty());
            Click(form2->BtClear);
        }
        // A scrolling widget gets its mouse events through the viewport, while keys go to the
        // widget itself.
        QWidget* view = form2->Memo->viewport();
        QTest::mouseClick(view, Qt::LeftButton, {}, {30, 20});
        QTest::mouseDClick(view, Qt::LeftButton, {}, {30, 20});
        form2->Memo->setFocus();
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_PageDown}) {
            QTest::keyClick(form2->Memo, key);
            QTest::keyClick(form2->Memo, key, Qt::ShiftModifier);
        }
        // Work that the clicks and keys have queued runs here, before the state is checked.
        ProcessEvents();
        EXPECT_TRUE(form2->Memo->Lines().isEmpty());
        EXPECT_TRUE(form2->Timer->Enabled());
    }
    // Covers both passes, as the boxes are not cleared between them.
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(OperationLog, ASaveThatWritesNothingSaysWhyAndLeavesWhatStandsThere) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("log.fifo"));
    // Opening a named pipe for writing waits until someone reads from it, so a save that simply
    // opened this path would hang the program. It has to look at the kind of file first.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // 126 Cyrillic letters and ".log": 256 bytes, one more than a file name may have.
    const QString tooLong = folder.filePath(QString(126, QChar(u'л')) + QStringLiteral(".log"));
    StartRun();
    Order(3, 7);
    Tick();
    const QStringList lines = form2->Memo->Lines();
    struct Case {
        QString path;
        const char* reason;
    };
    for (const Case& c : {Case{fifo, "іменований канал не є звичайним файлом"},
                          Case{tooLong, "задовга назва файлу"}}) {
        SCOPED_TRACE(c.reason);
        // Each case must see its own error only.
        boxes->clear();
        SaveDialogAnswer answer(c.path);
        Click(form2->BtSave);
        EXPECT_EQ(
            boxes->errors(),
            QStringList(QStringLiteral("Не вдалося записати файл \"%1\": %2.")
                            .arg(QDir::toNativeSeparators(c.path), QString::fromUtf8(c.reason))));
        EXPECT_EQ(form2->Memo->Lines(), lines);
        EXPECT_TRUE(form2->Timer->Enabled());
    }
    // lstat looks at the name itself: the pipe must still be there and not have been replaced by a
    // regular file.
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Qt lists a pipe only with the System filter. With Hidden added, a temporary file left behind
    // by either save would show up as well.
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList(QStringLiteral("log.fifo")));
}

} // namespace
} // namespace dispatchsim::testing

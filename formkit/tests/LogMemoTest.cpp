/*
 * Drives a log widget through its public calls and through synthetic keys and clicks, then
 * compares what comes out with known bytes, with a QPlainTextEdit, or with a second log. Save
 * tests read the file back and, when a save must fail, also check that the old file, the folder's
 * listing and the log itself are unchanged. The root, disk and file-size helpers work by scope, so
 * where they are declared decides which steps they affect. Selection tests share a fixture holding
 * three short lines. The last test runs the same 2000 lines through two storage settings and
 * expects no visible difference.
 */
#include "formkit/LogMemo.h"
#include "formkit/Error.h"
#include "formkit/testing/FullDisk.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

namespace {

using formkit::testing::FileSizeLimit;
using formkit::testing::SmallTmpfs;

// Gives the marker text when the file can't be opened, so a missing file never compares equal to
// an empty one. A folder gives the marker too, which lets the failure tests compare before and
// after for any path.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    return file.readAll();
}

// The ASSERT leaves only this helper, not the test that called it. The bytes reach the disk when
// `file` is destroyed, so the file is complete once the call returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(LogMemo, SavesItsLinesInWindows1251WithCrLfAfterEveryLine) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    // These 46 bytes outnumber the 21 the save writes, so a save that wrote over the start without
    // cutting the file would leave a tail and fail the comparison.
    writeFile(path, "old contents that are longer than the new ones");
    formkit::LogMemo memo;
    memo.AppendLine(QStringLiteral("Авто 1"));
    memo.AppendLine(QStringLiteral("Їжак ґава"));
    memo.AppendLine(QString());
    memo.SaveToFile(path);
    // One byte per letter: А is c0, Ї is af, ґ is b4. The last two 0d0a pairs are the end of the
    // second line and the whole of the empty third one.
    EXPECT_EQ(contentsOf(path), QByteArray::fromHex("c0e2f2ee2031"
                                                    "0d0a"
                                                    "afe6e0ea20b4e0e2e0"
                                                    "0d0a"
                                                    "0d0a"));
}

// No lines means zero bytes, unlike one empty line, which is saved as a lone CR LF. Because a
// missing file reads as "<missing>", the comparison with an empty array also proves that the save
// created the file.
TEST(LogMemo, AnEmptyLogGivesAnEmptyFileAlsoAfterClear) {
    QTemporaryDir folder;
    formkit::LogMemo memo;
    memo.SaveToFile(folder.filePath(QStringLiteral("never.txt")));
    EXPECT_EQ(contentsOf(folder.filePath(QStringLiteral("never.txt"))), QByteArray());

    memo.AppendLine(QStringLiteral("00г.:01хв. Замовлення 1"));
    memo.Clear();
    EXPECT_TRUE(memo.Lines().isEmpty());
    memo.SaveToFile(folder.filePath(QStringLiteral("cleared.txt")));
    EXPECT_EQ(contentsOf(folder.filePath(QStringLiteral("cleared.txt"))), QByteArray());
}

TEST(LogMemo, AFailedSaveThrowsNamingTheFileAndLeavesTheOldFileAndTheLog) {
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("existing.txt"));
    writeFile(existing, "kept");
    struct Case {
        const char* name;
        QString line;
        QString path;
    };
    // The first case fails on the text, the others on the path. The first also aims at a file that
    // exists, so its "kept" must survive a failure that has nothing to do with the disk.
    const Case cases[] = {
        {"a character outside the code page", QStringLiteral("Таксі 日本"), existing},
        {"a folder that does not exist", QStringLiteral("Таксі"),
         folder.filePath(QStringLiteral("no/such/folder/log.txt"))},
        {"a folder in place of the file", QStringLiteral("Таксі"), folder.path()},
        // procfs takes no new files, so not even root can replace one of its files.
        {"a file whose folder takes no new files", QStringLiteral("Таксі"),
         QStringLiteral("/proc/version")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formkit::LogMemo memo;
        memo.AppendLine(c.line);
        // Taken before the attempt because the right answer differs by case: "kept", the marker
        // for a missing file or a folder, or whatever procfs gives.
        const QByteArray before = contentsOf(c.path);
        try {
            memo.SaveToFile(c.path);
            // Records the failure without leaving the loop, so the checks below and the remaining
            // cases still run.
            ADD_FAILURE() << "saved";
        } catch (const formkit::Error& error) {
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(c.path))) << error.what();
        }
        EXPECT_EQ(contentsOf(c.path), before);
        EXPECT_EQ(memo.Lines(), QStringList(c.line));
    }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList("existing.txt"));
}

// CR LF counts as one break, not two, so the second call adds three lines and no empty one between
// them: 1 + 3 = 4.
TEST(LogMemo, ALineWithLineBreaksBecomesSeveralLines) {
    formkit::LogMemo memo;
    memo.AppendLine(QStringLiteral("перший"));
    memo.AppendLine(QStringLiteral("другий\r\nтретій\nчетвертий"));
    EXPECT_EQ(memo.Lines(), QStringList({QStringLiteral("перший"), QStringLiteral("другий"),
                                         QStringLiteral("третій"), QStringLiteral("четвертий")}));
    EXPECT_EQ(memo.LineCount(), 4);
}

// While it lives, a process running as root acts as an ordinary user (uid and gid 65534, root
// kept as the saved id to come back to), so that file permissions apply to it.
class Unprivileged {
public:
    Unprivileged() : root_(geteuid() == 0) {
        if (root_) {
            // The group has to change first: once the effective user is no longer root, the
            // process may not switch to a group id it doesn't already hold.
            EXPECT_EQ(setresgid(65534, 65534, 0), 0);
            EXPECT_EQ(setresuid(65534, 65534, 0), 0);
        }
    }
    ~Unprivileged() {
        if (root_) {
            // Allowed although the process is no longer root, because 0 was kept as the saved user
            // id.
            EXPECT_EQ(setresuid(0, 0, 0), 0);
            EXPECT_EQ(setresgid(0, 0, 0), 0);
        }
    }
    // A copy's destructor would bring root back while the first object is still meant to keep it
    // away.
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    // Remembered from the start, since by the time the destructor runs the effective id is 65534
    // and could no longer tell.
    bool root_;
};

// An empty result means the save succeeded, so comparing it with an expected message fails in that
// case as well. Only formkit::Error is caught; another exception goes on to the test.
QString saveError(const formkit::LogMemo& memo, const QString& path) {
    try {
        memo.SaveToFile(path);
    } catch (const formkit::Error& error) {
        return error.message();
    }
    return QString();
}

formkit::LogMemo& memoOf(formkit::LogMemo& memo, int lines) {
    for (int i = 1; i <= lines; ++i) {
        memo.AppendLine(
            QStringLiteral("00г.:%1хв. : Авто №%1 прибуло на місце призначення.").arg(i));
    }
    return memo;
}

// A save that runs out of room fails with the reason, keeps the old file as it was, leaves no
// new or temporary file behind, and leaves the log as it was.
void expectRefusedForWantOfRoom(const QString& folder, const QString& reason) {
    // The caller must already have written old.txt with exactly the bytes below, before it takes
    // the room away.
    const QString old = folder + QStringLiteral("/old.txt");
    const QByteArray oldBytes = "23 bytes of an old log\n";
    // Whatever else the folder holds is in this list too, so the later comparison reports only
    // what a save added or removed.
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    formkit::LogMemo memo;
    memoOf(memo, 20); // about 1.4 kB: less than a write buffer holds
    const QStringList lines = memo.Lines();
    // The first path replaces a file and the second creates one. After both, old.txt is checked,
    // and the listing shows whether new.txt was left behind.
    for (const QString& path : {old, folder + QStringLiteral("/new.txt")}) {
        SCOPED_TRACE(path.toStdString());
        const QString message = saveError(memo, path);
        // Passing both values to one arg call puts them in together, so a percent sign in the path
        // can't be taken for a place mark.
        EXPECT_EQ(message, QStringLiteral("Не вдалося записати файл \"%1\": %2.")
                               .arg(QDir::toNativeSeparators(path), reason));
        EXPECT_EQ(contentsOf(old), oldBytes);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        EXPECT_EQ(memo.Lines(), lines);
    }
}

TEST(LogMemo, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhyAndMaySucceedLater) {
    SmallTmpfs disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << "no full disk to try: " << disk.whyNot().toStdString();
    }
    // Must come before Fill, while there is still room for the old file.
    writeFile(disk.filePath(QStringLiteral("old.txt")), "23 bytes of an old log\n");
    ASSERT_TRUE(disk.Fill());
    expectRefusedForWantOfRoom(disk.path(), QStringLiteral("немає місця на пристрої"));

    disk.Unfill();
    formkit::LogMemo memo;
    memo.AppendLine(QStringLiteral("Авто 1"));
    // Called directly rather than through saveError: if the save still failed, the exception would
    // end the test with its reason.
    memo.SaveToFile(disk.filePath(QStringLiteral("old.txt")));
    EXPECT_EQ(contentsOf(disk.filePath(QStringLiteral("old.txt"))),
              QByteArray::fromHex("c0e2f2ee2031"
                                  "0d0a"));
}

TEST(LogMemo, ASaveBeyondTheFileSizeLimitKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("old.txt")), "23 bytes of an old log\n");
    // Declared after the folder and the old file, so it covers only the saves. The twenty lines
    // need more than 512 bytes, while the 23-byte old file fits well within.
    const FileSizeLimit limit(512);
    expectRefusedForWantOfRoom(folder.path(), QStringLiteral("файл завеликий"));
}

TEST(LogMemo, AFailedSaveSaysWhyInUkrainian) {
    QTemporaryDir folder;
    // Reachable for the ordinary user the cases run as.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString readOnlyFolder = folder.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkdir(readOnlyFolder));
    // Write is withheld from both owner and others because the test may be either: the owner when
    // started by an ordinary user, one of the others after root steps down to 65534.
    QFile::setPermissions(readOnlyFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString readOnlyFile = folder.filePath(QStringLiteral("read-only.txt"));
    writeFile(readOnlyFile, "kept");
    QFile::setPermissions(readOnlyFile, QFileDevice::ReadOwner | QFileDevice::ReadOther);

    struct Case {
        const char* name;
        QString path;
        const char* reason;
    };
    // The read-only file lies in a folder that does allow writing, where the system would let a
    // new file be renamed over it. The save is expected to refuse all the same and to name the
    // file, not the folder, as the cause.
    const Case cases[] = {
        {"a read-only folder", readOnlyFolder + QStringLiteral("/log.txt"),
         "немає дозволу на запис"},
        {"a folder that does not exist", folder.filePath(QStringLiteral("missing/log.txt")),
         "такої папки немає"},
        {"a read-only file", readOnlyFile, "файл лише для читання"},
        {"a folder in place of the file", readOnlyFolder, "це папка, а не файл"},
        {"a file in place of a folder", readOnlyFile + QStringLiteral("/log.txt"),
         "частина шляху не є папкою"},
    };
    formkit::LogMemo memo;
    memo.AppendLine(QStringLiteral("Таксі"));
    // Declared last so that it is destroyed first: root is back before `folder` removes its tree.
    // The files and permissions above have to be in place before this line.
    const Unprivileged user;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = contentsOf(c.path);
        EXPECT_EQ(saveError(memo, c.path),
                  QStringLiteral("Не вдалося записати файл \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(c.path), QString::fromUtf8(c.reason)));
        EXPECT_EQ(contentsOf(c.path), before);
    }
}

// The look of a plain-text memo, which the log has always had: the same lines drawn by a
// QPlainTextEdit set up as a read-only log, pixel for pixel (the scroll bar's thumb aside: the
// log's scroll bar counts lines, the plain-text one visual lines).
TEST(LogMemo, LooksAsAPlainTextMemoWrappingLongLinesAndFollowingTheNewestLine) {
    struct Case {
        const char* name;
        QSize size;
        int lines;
        bool bold;
        bool enabled;
        bool atTop;
    };
    const Case cases[] = {
        {"a few wrapped lines", {481, 185}, 4, true, true, false},
        {"many lines, the newest in view", {481, 185}, 40, true, true, false},
        {"many lines, scrolled to the top", {481, 185}, 40, true, true, true},
        {"narrow, each long line in three", {200, 190}, 41, false, true, false},
        {"disabled", {249, 113}, 30, false, false, false},
        {"empty", {481, 185}, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit plain;
        plain.setReadOnly(true);
        plain.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // By default the bar appears only when the text overflows, which would change the width
        // available for wrapping between the short and the long cases.
        plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        formkit::LogMemo memo;
        for (QAbstractScrollArea* view : {static_cast<QAbstractScrollArea*>(&plain),
                                          static_cast<QAbstractScrollArea*>(&memo)}) {
            QFont font = view->font();
            font.setBold(c.bold);
            view->setFont(font);
            view->resize(c.size);
            view->setEnabled(c.enabled);
            view->show();
        }
        for (int i = 0; i < c.lines; ++i) {
            // Each third line is the long one, so wrapped and short lines alternate. With i = 3
            // both marks become 3.
            const QString line =
                i % 3 == 0
                    ? QStringLiteral("00г.:%1хв. : Прийнято замовлення з пункту 3 в пункт 7. "
                                     "Замовлення взяло авто під номером: %1.")
                          .arg(i)
                    : QStringLiteral("00г.:%1хв. : Авто №1 прибуло на місце призначення.").arg(i);
            plain.appendPlainText(line);
            // The plain memo is scrolled by hand after each line, while the log gets no such call:
            // following the newest line is its own behaviour, checked below through its scroll
            // bar.
            plain.verticalScrollBar()->setValue(plain.verticalScrollBar()->maximum());
            memo.AppendLine(line);
        }
        // Lets pending layout and resize work finish first; scrolling to the top before that could
        // be undone or measured against old sizes.
        QApplication::processEvents();
        if (c.atTop) {
            plain.verticalScrollBar()->setValue(0);
            memo.verticalScrollBar()->setValue(0);
        }
        EXPECT_EQ(memo.verticalScrollBar()->value(),
                  c.atTop ? 0 : memo.verticalScrollBar()->maximum());
        const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage actual = memo.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(actual.size(), expected.size());
        // Leaves the scroll bar out of the comparison. With a bar 16 pixels wide, a 481-pixel view
        // is compared over columns 0 to 462.
        const int textWidth = c.size.width() - plain.verticalScrollBar()->width() - 2;
        // Differences are counted rather than checked one by one, so a mismatch gives a single
        // failure with its extent instead of thousands.
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < textWidth; ++x) {
                differing += expected.pixel(x, y) != actual.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// Each test gets a new fixture, so a selection or caret position never carries over. The log is
// shown, focused and laid out before a test sends keys or asks for positions.
class LogMemoSelection : public ::testing::Test {
protected:
    LogMemoSelection() {
        memo.resize(300, 120);
        for (const char* line : {"Перший рядок", "Другий рядок журналу", "Третій"}) {
            memo.AppendLine(QString::fromUtf8(line));
        }
        memo.show();
        memo.setFocus();
        QApplication::processEvents();
        // The clipboard is shared by the whole process, so text left by an earlier test could
        // otherwise satisfy a check here.
        QGuiApplication::clipboard()->clear();
    }

    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&memo, static_cast<Qt::Key>(key), modifiers);
    }
    // A point in the text: the middle of visual line `line`, `x` pixels in.
    QPoint At(int line, int x) const {
        const int height = memo.fontMetrics().height();
        return {x, 4 + line * height + height / 2};
    }

    formkit::LogMemo memo;
};

TEST_F(LogMemoSelection, TheKeyboardSelectsAndCtrlCCopiesWhileTheTextStaysAsItIs) {
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    // Moving by a word may take the space after it as well, hence the trim.
    EXPECT_EQ(memo.SelectedText().trimmed(), QStringLiteral("Перший"));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_End, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("Перший рядок\nДругий рядок журналу"));

    // Typing, deleting and pasting change nothing.
    Key(Qt::Key_X);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Return);
    EXPECT_EQ(memo.Lines(),
              QStringList({QStringLiteral("Перший рядок"), QStringLiteral("Другий рядок журналу"),
                           QStringLiteral("Третій")}));

    // Selecting everything adds no break after the last line, unlike a saved file, where the last
    // line ends with CR LF too.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("Перший рядок\nДругий рядок журналу\nТретій"));

    // Shift+Left from the start of a line takes the line break before it.
    Key(Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End has dropped the selection of the whole text, and Home now puts the caret before
    // "Третій", so the next key crosses exactly one line break.
    Key(Qt::Key_Home);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    // A plain LF is expected here, not the U+2029 separator that QTextCursor gives for a selected
    // break.
    EXPECT_EQ(memo.SelectedText(), QStringLiteral("\n"));
}

TEST_F(LogMemoSelection, TheMouseSelectsByDraggingAndAWordByADoubleClick) {
    QWidget* view = memo.viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, At(0, 1));
    // x = 290 lies to the right of the text, so the drag takes the line up to its end without
    // depending on letter widths.
    QTest::mouseMove(view, At(1, 290));
    QTest::mouseRelease(view, Qt::LeftButton, {}, At(1, 290));
    EXPECT_EQ(memo.SelectedText(), QStringLiteral("Перший рядок\nДругий рядок журналу"));

    // Shift+click moves the end of the selection.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, At(2, 290));
    // The anchor stays where the first press put it, at the start of the first line; only the
    // other end moves.
    EXPECT_EQ(memo.SelectedText(), QStringLiteral("Перший рядок\nДругий рядок журналу\nТретій"));

    // Measured with the log's own font, so the point falls inside the second word whichever font
    // the platform supplies.
    const int intoSecondWord =
        memo.fontMetrics().horizontalAdvance(QStringLiteral("Другий ряд")) + 4;
    QTest::mouseDClick(view, Qt::LeftButton, {}, At(1, intoSecondWord));
    EXPECT_EQ(memo.SelectedText(), QStringLiteral("рядок"));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("рядок"));
}

TEST(LogMemo, ScreenReadersSeeAReadOnlyTextAreaWithItsName) {
    formkit::LogMemo memo;
    memo.setAccessibleName(QStringLiteral("Лог"));
    memo.show();
    // Qt owns the returned interface, so the test doesn't delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&memo);
    ASSERT_NE(accessible, nullptr);
    // The role alone would suggest a field to type in; the readOnly state checked below is what
    // tells a reader otherwise.
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Лог"));
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_TRUE(accessible->state().multiLine);
}

// The store keeps its text in large blocks: lines that fill a block, one longer than a block,
// and the lines after them all read back as appended.
TEST(LogMemo, KeepsLongLogsAndLongLinesInOrder) {
    const auto line = [](int i) {
        const int length = i == 700 ? 300'000 : 1000 + i % 7;
        return QString(length, QChar(u'а' + i % 32)) + QString::number(i);
    };
    formkit::LogMemo memo;
    for (int i = 0; i < 1500; ++i) {
        memo.AppendLine(line(i));
    }
    ASSERT_EQ(memo.LineCount(), 1500);
    for (int i = 0; i < 1500; ++i) {
        // ASSERT stops at the first wrong line, since one misplaced line would probably shift
        // those after it and print megabytes.
        ASSERT_EQ(memo.Line(i), line(i)) << "line " << i;
    }
    // An index just past the end gives an empty string instead of failing.
    EXPECT_EQ(memo.Line(1500), QString());
    memo.Clear();
    EXPECT_EQ(memo.LineCount(), 0);
    memo.AppendLine(QStringLiteral("після"));
    EXPECT_EQ(memo.Lines(), QStringList{QStringLiteral("після")});
}

} // namespace

namespace {

// A log whose older lines went to the temporary file saves, copies, scrolls and reads to a
// screen reader exactly as one kept all in memory.
TEST(LogMemo, ALogWithItsOlderLinesInTheTemporaryFileReadsBackWhole) {
    formkit::LogMemo kept;
    formkit::LogMemo stored;
    // Set while the log is still empty, so the small limits apply from the first line. A line here
    // has 38 units, so two of them with their break don't fit into 64.
    stored.SetStoreLimits({64, 1, QString()});
    for (formkit::LogMemo* memo : {&kept, &stored}) {
        memo->resize(481, 185);
        memo->show();
        for (int i = 0; i < 2000; ++i) {
            memo->AppendLine(QStringLiteral("%1г.:%2хв. : Авто №%3 прибуло в пункт %4")
                                 .arg(i / 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 7 + 1)
                                 .arg(i % 10));
        }
    }
    // Without this the test could pass while comparing two logs that both sit in memory.
    ASSERT_GT(stored.StoredBytes(), 100'000);
    EXPECT_EQ(kept.StoredBytes(), 0);

    QTemporaryDir folder;
    kept.SaveToFile(folder.filePath(QStringLiteral("kept.txt")));
    stored.SaveToFile(folder.filePath(QStringLiteral("stored.txt")));
    EXPECT_EQ(contentsOf(folder.filePath(QStringLiteral("stored.txt"))),
              contentsOf(folder.filePath(QStringLiteral("kept.txt"))));

    kept.SelectAll();
    stored.SelectAll();
    EXPECT_EQ(stored.SelectedText(), kept.SelectedText());
    // Only the stored log is copied, and the clipboard is compared with the other log's selection,
    // so the text can't be matched against itself.
    stored.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kept.SelectedText());

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&stored);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->textInterface(), nullptr);
    EXPECT_EQ(reader->textInterface()->text(0, reader->textInterface()->characterCount()),
              kept.Text(0, kept.CharacterCount()));
    QAccessibleInterface* keptReader = QAccessible::queryAccessibleInterface(&kept);
    // Spread over the 77,999 characters of 2000 lines of 38 and the breaks between them. Offset
    // 123, for example, is in the fourth line, which begins at 3 * 39 = 117.
    for (const int offset : {0, 123, 40'000, 70'001}) {
        int start = 0;
        int end = 0;
        int keptStart = 0;
        int keptEnd = 0;
        EXPECT_EQ(
            reader->textInterface()->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
            keptReader->textInterface()->textAtOffset(offset, QAccessible::LineBoundary, &keptStart,
                                                      &keptEnd));
        EXPECT_EQ(start, keptStart);
        EXPECT_EQ(end, keptEnd);
    }

    for (formkit::LogMemo* memo : {&kept, &stored}) {
        memo->ScrollTo(0);
        // Position 40 is in the second line, which begins at 39, so the highlight is part of the
        // image compared below. At the top the view shows the oldest lines, those the stored log
        // has moved out of memory.
        memo->Select(40, 45);
    }
    EXPECT_EQ(stored.grab().toImage(), kept.grab().toImage()) << "the first lines in view";
    EXPECT_EQ(stored.SelectedText(), kept.SelectedText());

    stored.Clear();
    // Clearing must also give up what was kept in the file, not just forget the lines.
    EXPECT_EQ(stored.StoredBytes(), 0);
    EXPECT_EQ(stored.LineCount(), 0);
}

} // namespace

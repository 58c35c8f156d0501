#include "formkit/LogMemo.h"
#include "formkit/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(LogMemo, SavesItsLinesInWindows1251WithCrLfAfterEveryLine) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    writeFile(path, "old contents that are longer than the new ones");
    formkit::LogMemo memo;
    memo.AppendLine(QStringLiteral("Авто 1"));
    memo.AppendLine(QStringLiteral("Їжак ґава"));
    memo.AppendLine(QString());
    memo.SaveToFile(path);
    EXPECT_EQ(contentsOf(path), QByteArray::fromHex("c0e2f2ee2031"
                                                    "0d0a"
                                                    "afe6e0ea20b4e0e2e0"
                                                    "0d0a"
                                                    "0d0a"));
}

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
        const QByteArray before = contentsOf(c.path);
        try {
            memo.SaveToFile(c.path);
            ADD_FAILURE() << "saved";
        } catch (const formkit::Error& error) {
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(c.path))) << error.what();
        }
        EXPECT_EQ(contentsOf(c.path), before);
        EXPECT_EQ(memo.Lines(), QStringList(c.line));
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList("existing.txt"));
}

TEST(LogMemo, ALineWithLineBreaksBecomesSeveralLines) {
    formkit::LogMemo memo;
    memo.AppendLine(QStringLiteral("перший"));
    memo.AppendLine(QStringLiteral("другий\r\nтретій\nчетвертий"));
    EXPECT_EQ(memo.Lines(), QStringList({QStringLiteral("перший"), QStringLiteral("другий"),
                                         QStringLiteral("третій"), QStringLiteral("четвертий")}));
    EXPECT_EQ(memo.LineCount(), 4);
}

} // namespace

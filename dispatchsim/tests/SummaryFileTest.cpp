/*
 * Appends lines to a CSV table with AppendSummaryLine and compares the file byte for byte with
 * what is expected. The tests prepare the path in some state (absent, empty, unended, with other
 * columns, not a regular file), append, and read it back through Contents. Refusals must arrive as
 * formkit::Error and leave the path as it was. The last test forks writers that share one path and
 * checks that the finished table holds each line exactly once.
 */
#include "cli/SummaryFile.h"

#include "formkit/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dispatchsim {
namespace {

// Ends with its line break, as the lines passed in do. It views a literal, so data() is
// null-terminated, which the last test relies on.
constexpr std::string_view kHeader = "cars,revenue\n";

QByteArray Contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(SummaryFile, ANewTableStartsWithItsHeaderAndLaterLinesFollowIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sweep.csv"));
    AppendSummaryLine(path, kHeader, "5,100\n");
    AppendSummaryLine(path, kHeader, "10,250\n");
    EXPECT_EQ(Contents(path), "cars,revenue\n5,100\n10,250\n");
    // Nothing else, such as a lock or temporary file, may be listed beside the table.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("sweep.csv")});
}

TEST(SummaryFile, AnExistingTableGetsTheLineOnALineOfItsOwnUnderItsHeader) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sweep.csv"));
    // The same path is rewritten for each case, so `before` is the whole content the append meets.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"cars,revenue\n1,2\n", "cars,revenue\n1,2\n5,100\n"},
        {"cars,revenue\n1,2", "cars,revenue\n1,2\n5,100\n"}, // the last line lacked its break
        {"", "cars,revenue\n5,100\n"},                       // an empty table
        {"cars,revenue", "cars,revenue\n5,100\n"},           // its header only, unended
        {"cars,revenue\r\n1,2\r\n", "cars,revenue\r\n1,2\r\n5,100\n"}, // saved with CR LF
    };
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.before);
        // Closing flushes the bytes; AppendSummaryLine opens the path on its own and would
        // otherwise miss them.
        file.close();
        AppendSummaryLine(path, kHeader, "5,100\n");
        EXPECT_EQ(Contents(path), c.after) << c.before;
    }
}

TEST(SummaryFile, ATableOfOtherColumnsIsRefusedNamedAndLeftAsItWas) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.csv"));
    // Comparing prefixes is not enough: "cars,revenue,wall_s" begins with the header, and
    // "cars,revenu" is the beginning of it. In the last case the right header stands on the second
    // line, which does not count.
    for (const char* before : {"cars,fee\n1,2\n", "cars,revenue,wall_s\n1,2,3\n", "kept\n",
                               "cars,revenu", "1,2\ncars,revenue\n"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
        file.close();
        try {
            AppendSummaryLine(path, kHeader, "5,100\n");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "appended to " << before;
        } catch (const formkit::Error& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("old.csv")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("заголовком")));
        }
        EXPECT_EQ(Contents(path), before);
    }
}

TEST(SummaryFile, WhatCannotTakeALineIsRefusedAndLeftAsItWas) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.csv"));
    // Opening a FIFO for writing in blocking mode waits for a reader, and there is none here, so
    // the refusal has to come without such a wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString missing = folder.filePath(QStringLiteral("no-such-folder/sweep.csv"));
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {fifo, "не є звичайним файлом"},
        {missing, "такої папки немає"},
        {folder.path(), "не є звичайним файлом"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            AppendSummaryLine(c.path, kHeader, "5,100\n");
            ADD_FAILURE() << "no error";
        } catch (const formkit::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // QDir::System makes the listing include the FIFO, which must be the only entry: a refused
    // append leaves no file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System).size(), 1);
}

// Runs of a sweep are processes of their own that finish at about the same time: the table gets
// one header and every line whole, whichever run creates the file.
TEST(SummaryFile, ManyProcessesAppendingAtOnceLoseAndMixNothing) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sweep.csv"));
    constexpr int kProcesses = 8;
    constexpr int kLines = 200;
    // The text depends on the two numbers alone, so the parent can rebuild each child's lines to
    // compare. A line is 205 to 207 bytes long.
    const auto lineOf = [](int process, int line) {
        // Long enough to span more than one write of a careless writer.
        std::string text = std::to_string(process);
        text += ',';
        text += std::to_string(line);
        text += ',';
        // Process 0 fills with 'a', process 7 with 'h', so bytes of two writers mixed in one line
        // make it match no expected line.
        text.append(200, static_cast<char>('a' + process));
        text += '\n';
        return text;
    };
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must end in _exit and never return into the test: it would run the remaining
        // tests a second time, and its copy of `folder` would delete the directory the others
        // write to.
        if (child == 0) {
            int status = 0;
            // An exception that left this block would unwind the child into the test framework; it
            // becomes exit status 1 instead, which the parent checks.
            try {
                for (int l = 0; l < kLines; ++l) {
                    AppendSummaryLine(path, kHeader, lineOf(p, l));
                }
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    // The table is read only after every child has been waited for, when no writer is left.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QList<QByteArray> lines = Contents(path).split('\n');
    ASSERT_EQ(lines.size(),
              1 + kProcesses * kLines + 1); // the header, the lines, after the last LF
    // split() took the line break away, so it is put back for the comparison.
    EXPECT_EQ(lines.front() + '\n', QByteArray(kHeader.data()));
    EXPECT_TRUE(lines.back().isEmpty());
    std::set<std::string> expected;
    for (int p = 0; p < kProcesses; ++p) {
        for (int l = 0; l < kLines; ++l) {
            expected.insert(lineOf(p, l));
        }
    }
    std::set<std::string> found;
    // Skips the header at the front and the empty piece after the last line break.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        found.insert(lines[i].toStdString() + "\n");
    }
    // A set hides duplicates, but the count above allows just 1600 lines and 1600 different ones
    // are expected, so equality means each came once.
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace dispatchsim

// The orders file as the window and the command line read it: only a regular file is opened,
// what is read is bounded, and every refusal names the file once, in Ukrainian.
#include "files/OrdersFile.h"
#include "formkit/testing/AddressSpace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dispatchsim {
namespace {

// What ReadOrdersFile makes of the file, found in a child process bounded in time and memory, so
// that a reader that would wait for ever or read without end fails alone: "read N" (orders),
// "bad: MESSAGE", "error: MESSAGE", or how the child ended.
std::string ReadInChild(const QString& path, OrdersCsvLimits limits = {}) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::alarm(30);
        formkit::testing::LimitAddressSpace(rlim_t{1} << 30);
        std::string outcome;
        try {
            outcome = "read " + std::to_string(ReadOrdersFile(path, 3, limits).size());
        } catch (const BadOrdersFile& error) {
            outcome = std::string("bad: ") + error.what();
        } catch (const formkit::Error& error) {
            outcome = std::string("error: ") + error.what();
        } catch (const std::exception& error) {
            outcome = std::string("other: ") + error.what();
        }
        (void)!::write(pipeEnds[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string outcome;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        outcome.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        return "ended by signal " + std::to_string(WTERMSIG(status));
    }
    return outcome;
}

class OrdersFile : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QString Write(const char* name, const QByteArray& bytes) const {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return PathOf(name);
    }
    static std::string Named(const QString& path) {
        return "Файл замовлень \"" + path.toStdString() + "\"";
    }

    QTemporaryDir folder;
};

TEST_F(OrdersFile, WhatIsNoRegularFileIsRefusedBeforeItIsOpened) {
    const QByteArray fifo = QFile::encodeName(PathOf("orders.fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), PathOf("zero.csv")));
    ASSERT_TRUE(QFile::link(PathOf("b.csv"), PathOf("a.csv")));
    ASSERT_TRUE(QFile::link(PathOf("a.csv"), PathOf("b.csv")));
    ASSERT_TRUE(QFile::link(PathOf("gone.csv"), PathOf("left.csv")));
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {PathOf("orders.fifo"), "іменований канал не є звичайним файлом"},
        {PathOf("zero.csv"), "символьний пристрій не є звичайним файлом"},
        {QStringLiteral("/dev/null"), "символьний пристрій не є звичайним файлом"},
        {folder.path(), "це папка, а не файл"},
        {PathOf("a.csv"), "символьні посилання в шляху утворюють коло"},
        {PathOf("left.csv"), "символьне посилання веде до файлу, якого немає"},
        {PathOf("missing.csv"), "такого файлу немає"},
        {PathOf("missing.csv/x"), "такого файлу немає"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(ReadInChild(c.path), "error: " + Named(c.path) + ": " + c.reason + ".");
    }
    // Root reads a file of any mode.
    if (::geteuid() != 0) {
        const QString locked = Write("locked.csv", "minute,from,to\n");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        EXPECT_EQ(ReadInChild(locked), "error: " + Named(locked) + ": немає дозволу на читання.");
    }
}

TEST_F(OrdersFile, ALargeFileIsReadInPiecesAsItIsParsedWhole) {
    // About 3.4 MB: lines cut at every 1 MB boundary, some ended by CR LF.
    std::string text = "minute,from,to\r\n";
    for (int i = 0; text.size() < (3u << 20) + 500000; ++i) {
        text += std::to_string(i / 7) + "," + std::to_string(i % 3 + 1) + "," +
                std::to_string((i + 1) % 3 + 1) + (i % 2 == 0 ? "\r\n" : "\n");
    }
    const QString path = Write("large.csv", QByteArray::fromStdString(text));
    EXPECT_EQ(ReadOrdersFile(path, 3), ParseOrdersCsv(text, 3));
}

TEST_F(OrdersFile, ARefusalNamesTheFileOnceAndItsLineWithTheWholeReason) {
    const QString bad = Write("bad.csv", QByteArray("minute,from,to\n0,1,2\n1,\0x,3\n", 27));
    EXPECT_EQ(ReadInChild(bad),
              "bad: " + Named(bad) + ", рядок 3: \"\xE2\x90\x80x\" не є цілим числом.");
    const QString many = Write("many.csv", "minute,from,to\n0,1,2\n0,2,3\n1,3,1\n");
    EXPECT_EQ(ReadInChild(many, {2, 64}),
              "bad: " + Named(many) +
                  ", рядок 4: замовлень у файлі більше за 2, найбільше, що програма читає з "
                  "одного файлу.");
    // A regular file of 8 MB of NULs, as from /dev/zero: refused at its first 1 MB, not read
    // into memory whole.
    const QString zeros = PathOf("zeros.csv");
    {
        QFile file(zeros);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("minute,from,to\n");
        ASSERT_TRUE(file.resize(8 << 20));
    }
    EXPECT_EQ(ReadInChild(zeros),
              "bad: " + Named(zeros) + ", рядок 2: рядок довший за 1048576 байтів.");
    EXPECT_EQ(ReadInChild(Write("good.csv", "minute,from,to\n0,1,2\n")), "read 1");
}

} // namespace
} // namespace dispatchsim
